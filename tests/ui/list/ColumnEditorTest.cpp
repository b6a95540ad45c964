// "Edit Columns" from the list, and the column widths the list remembers.
#include "AccessibleTree.h"
#include "CAppTestHome.h"

#include "list/CListColumns.h"
#include "settings/CAppSettings.h"
#include "settings/CSettingsStore.h"
#include "ui/framework/CModalRunner.h"
#include "ui/list/CEditColumnsDlg.h"
#include "ui/list/CMainFrame.h"
#include "ui/list/CRecListModel.h"
#include "ui/list/CRecListView.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// The settings section under which the list keeps its column letters, the full column order and
// the widths.
const QString kListView = QStringLiteral("ListView");

class ColumnEditorTest : public CAppTestHome {
protected:
    // Runs "Edit Columns" with `work` acting in the open dialog; the dialog is cancelled if
    // `work` leaves it open.
    void EditColumns(const std::function<void(CEditColumnsDlg&)>& work) {
        // Set only when the script runs, so a command that opens no dialog fails the check below.
        bool opened = false;
        // The script is registered before RunCommand, which is the call that opens the dialog.
        CModalRunner::ScriptAs<CEditColumnsDlg>([&](CEditColumnsDlg& dialog) {
            opened = true;
            work(dialog);
            // Rejecting closes a dialog the work left open, so the command can return.
            if (dialog.isVisible())
                dialog.reject();
        });
        Frame()->RunCommand(CommandId::EditColumns);
        EXPECT_TRUE(opened);
    }

    QStringList HeaderTitles() const {
        QStringList titles;
        // Collects the model's horizontal header text for each column, in order.
        for (int i = 0; i < View()->Model()->columnCount(); ++i)
            titles << View()->Model()->headerData(i, Qt::Horizontal).toString();
        return titles;
    }

    // A negative row clears the current item, which is how the no-selection case is set up.
    static void Select(CEditColumnsDlg& dialog, int row) {
        QTreeWidget* list = dialog.ColumnList();
        if (row < 0)
            list->setCurrentItem(nullptr);
        else
            list->setCurrentItem(list->topLevelItem(row));
    }

    // Drags the right divider of a column of the list by `dx` with the mouse, as a user does.
    void DragDivider(int column, int dx) {
        QHeaderView* header = View()->horizontalHeader();
        QWidget* window = Frame()->window();
        // The press lands one pixel inside the section's right edge, at half the header height;
        // for a section starting at 100 that is 80 wide, x is 179.
        const QPoint divider(header->sectionViewportPosition(column) + header->sectionSize(column) -
                                 1,
                             header->height() / 2);
        // Events go to the window handle, so the point is mapped from the header's viewport to
        // window coordinates.
        const QPoint from = header->viewport()->mapTo(window, divider);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, from);
        // Moving in two steps gives the header motion between press and release, so it sees a
        // drag.
        QTest::mouseMove(window->windowHandle(), from + QPoint(dx / 2, 0));
        QTest::mouseMove(window->windowHandle(), from + QPoint(dx, 0));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
};

TEST_F(ColumnEditorTest, StoredColumnsWithInvalidLettersListEachValidLetterOnce) {
    CSettingsStore().WriteText(kListView, QStringLiteral("Columns"), QStringLiteral("G1hZH-G"));
    Start();
    // 1, h, Z and - are dropped, while G, H and the repeated G are kept.
    EXPECT_EQ(View()->ColumnLetters(), QStringLiteral("GHG")) << "the list shows valid letters";
    Frame()->UpdateCommandStates();
    EXPECT_TRUE(Frame()->Action(CommandId::EditColumns)->isEnabled());

    EditColumns([&](CEditColumnsDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Columns"));
        EXPECT_EQ(UnnamedControls(&dialog).join(", "), QString());
        EXPECT_EQ(dialog.ColumnList()->headerItem()->text(0), QStringLiteral("Column"));
        // The editor lists each of the 19 letters A to S once, with the checked G and H first and
        // the rest in alphabetical order.
        EXPECT_EQ(dialog.Letters(), QStringLiteral("GHABCDEFIJKLMNOPQRS"));
        EXPECT_EQ(dialog.Letters(true), QStringLiteral("GH"));
        EXPECT_EQ(dialog.ColumnList()->topLevelItem(1)->text(0), QStringLiteral("Waypoint"));
        // This click is what puts the help topic into ui.helpTopics below.
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
    });
    EXPECT_EQ(ui.helpTopics, QStringList{CEditColumnsDlg::kHelpTopic});
    // Leaving without OK writes nothing.
    EXPECT_FALSE(CSettingsStore().HasValue(kListView, QStringLiteral("AllColumns")));
}

TEST_F(ColumnEditorTest, MoveButtonsFollowTheSelectionAndMovesKeepTheCheck) {
    Start();
    EditColumns([](CEditColumnsDlg& dialog) {
        const struct {
            int row;
            bool up;
            bool down;
        } cases[] = {{-1, false, false}, {0, false, true}, {7, true, true}, {18, true, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.row);
            Select(dialog, c.row);
            EXPECT_EQ(dialog.MoveUpButton()->isEnabled(), c.up);
            EXPECT_EQ(dialog.MoveDownButton()->isEnabled(), c.down);
        }

        // "CDEHG" then the rest: move Name (checked, row 4) to the top, then A (unchecked) down.
        Select(dialog, 4);
        // Four moves take Name from row 4 to row 0, giving GCDEH, then A, B, F and onward.
        for (int i = 0; i < 4; ++i)
            dialog.MoveUpButton()->click();
        EXPECT_FALSE(dialog.MoveUpButton()->isEnabled()) << "at the top";
        EXPECT_EQ(dialog.ColumnList()->currentItem()->text(0), QStringLiteral("Name"));
        // Row 5 is A; moving it down puts B before it, so A ends on row 6.
        Select(dialog, 5);
        dialog.MoveDownButton()->click();
        EXPECT_EQ(dialog.ColumnList()->indexOfTopLevelItem(dialog.ColumnList()->currentItem()), 6);
        EXPECT_EQ(dialog.Letters(), QStringLiteral("GCDEHBAFIJKLMNOPQRS"));
        EXPECT_EQ(dialog.Letters(true), QStringLiteral("GCDEH"));
        // Checking A makes the checked letters, in list order, GCDEHA.
        dialog.ColumnList()->topLevelItem(6)->setCheckState(0, Qt::Checked); // A
        dialog.accept();
    });
    EXPECT_EQ(CListColumns::ReadColumns(), QStringLiteral("GCDEHA"));
    EXPECT_EQ(CListColumns::ReadAllColumns(), QStringLiteral("GCDEHBAFIJKLMNOPQRS"));
    EXPECT_EQ(View()->ColumnLetters(), QStringLiteral("GCDEHA"));
    EXPECT_EQ(HeaderTitles().first(), QStringLiteral("Name"));

    // The stored order comes back in the editor.
    EditColumns([](CEditColumnsDlg& dialog) {
        EXPECT_EQ(dialog.Letters(), QStringLiteral("GCDEHBAFIJKLMNOPQRS"));
        EXPECT_EQ(dialog.Letters(true), QStringLiteral("GCDEHA"));
    });
}

TEST_F(ColumnEditorTest, NothingCheckedRestoresTheDefaultColumns) {
    // K and L alone are the stored visible columns.
    CSettingsStore().WriteText(kListView, QStringLiteral("Columns"), QStringLiteral("KL"));
    Start();
    EXPECT_EQ(HeaderTitles(), QStringList({"Distance", "Bearing"}));
    EditColumns([](CEditColumnsDlg& dialog) {
        for (int i = 0; i < dialog.ColumnList()->topLevelItemCount(); ++i)
            dialog.ColumnList()->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        dialog.accept();
    });
    // With nothing checked the default letters return, while the full order still puts the
    // previously checked K and L first.
    EXPECT_EQ(CListColumns::ReadColumns(), QStringLiteral("CDEHG"));
    EXPECT_EQ(CListColumns::ReadAllColumns(), QStringLiteral("KLABCDEFGHIJMNOPQRS"));
    EXPECT_EQ(HeaderTitles(), QStringList({"Bug", "Notes", "Found", "Wpt", "Name"}));
}

TEST_F(ColumnEditorTest, OkSizesTheColumnsAfreshAndRemembersTheNewWidths) {
    CSettingsStore().WriteInt(kListView, QStringLiteral("SaveColumns"), 1);
    CSettingsStore().WriteText(kListView, QStringLiteral("ColumnWidths"),
                               QStringLiteral("30;30;30;300;300;"));
    Start();
    AddRecord({QStringLiteral("Mill"), QStringLiteral("GC1")});
    View()->Reload();
    ASSERT_EQ(View()->columnWidth(4), 300);
    // The stored width of 30 does not apply to column 0.
    ASSERT_EQ(View()->columnWidth(0), 11) << "icon columns have their fixed width";

    // The same columns confirmed: still sized afresh.
    EditColumns([](CEditColumnsDlg& dialog) { dialog.accept(); });
    EXPECT_LT(View()->columnWidth(3), 300);
    EXPECT_LT(View()->columnWidth(4), 300);
    EXPECT_EQ(View()->columnWidth(0), 11);
    QString widths;
    for (int column = 0; column < 5; ++column)
        widths += QString::number(View()->columnWidth(column)) + QLatin1Char(';');
    // The stored text is each of the five widths followed by a semicolon.
    EXPECT_EQ(CSettingsStore().ReadText(kListView, QStringLiteral("ColumnWidths")), widths);
}

TEST_F(ColumnEditorTest, DraggingADividerIsRememberedOnlyWithSaveColumns) {
    // Each pass starts from no stored widths, first with SaveColumns off and then with it on.
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        CSettingsStore().WriteInt(kListView, QStringLiteral("SaveColumns"), save ? 1 : 0);
        CSettingsStore().DeleteValue(kListView, QStringLiteral("ColumnWidths"));
        Start();
        AddRecord({QStringLiteral("Mill")});
        View()->Reload();
        const int name = 4;
        const int before = View()->columnWidth(name);
        DragDivider(name, 60);
        // Makes sure the synthetic drag really resized the column before anything else is checked.
        ASSERT_EQ(View()->columnWidth(name), before + 60) << "the drag reached the divider";
        // The store is looked at only after the timer has run.
        RunTimer(1);
        EXPECT_EQ(CSettingsStore().HasValue(kListView, QStringLiteral("ColumnWidths")), save);
        Stop();
        Start();
        EXPECT_EQ(CSettingsStore().HasValue(kListView, QStringLiteral("ColumnWidths")), save);
        // After a restart, the dragged width comes back only when it was stored.
        EXPECT_EQ(View()->columnWidth(name) == before + 60, save);
        Stop();
    }
}

} // namespace

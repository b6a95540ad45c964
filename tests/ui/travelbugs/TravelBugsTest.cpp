// The travel bug dialogs: the inventory from the menu, the details, and the log editor's Bugs
// page taking a bug from one cache and dropping it into another.
#include "AccessibleTree.h"
#include "CAppTestHome.h"

#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "db/CWaypointBug.h"
#include "list/CRecordList.h"
#include "settings/CAppSettings.h"
#include "travelbugs/CBugInventory.h"
#include "ui/editors/CLogEditDlg.h"
#include "ui/editors/CLogNotesPage.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/edit/CMenuEdit.h"
#include "ui/framework/edit/CMenuTextEdit.h"
#include "ui/list/CRecListView.h"
#include "ui/travelbugs/CBugDetailsDlg.h"
#include "ui/travelbugs/CBugInventoryDlg.h"
#include "ui/travelbugs/CLogBugsPage.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace {

// Helpers on top of CAppTestHome for driving the travel bug dialogs and for reading back what they
// wrote to the log file and the database.
class TravelBugsTest : public CAppTestHome {
protected:
    // Opens the inventory from the menu and runs `work` in it while it is open.
    void RunInventory(const std::function<void(CBugInventoryDlg&)>& work) {
        RunWithDialog<CBugInventoryDlg>(CommandId::BugInventory, work);
    }
    // Queues the details dialog's step: it types the texts given (null leaves a field) and
    // confirms.
    static void ScriptDetails(const char* tbNum, const char* serial, const char* name,
                              const std::function<void(CBugDetailsDlg&)>& look = {}) {
        // The step is queued before the button that opens the dialog is clicked. The lambda copies
        // the three pointers, so the texts they point to must still exist when the dialog runs;
        // every call here passes string literals.
        CModalRunner::ScriptAs<CBugDetailsDlg>([=](CBugDetailsDlg& details) {
            // `look` runs before anything is typed, so it sees the fields as the dialog filled
            // them itself.
            if (look)
                look(details);
            if (tbNum)
                details.TbNumEdit()->setText(QString::fromUtf8(tbNum));
            if (serial)
                details.SerialEdit()->setText(QString::fromUtf8(serial));
            if (name)
                details.NameEdit()->setText(QString::fromUtf8(name));
            // Whether accept really closes the dialog is up to the dialog's own checks; in the
            // web-link test an empty serial keeps it open.
            details.accept();
        });
    }
    // Each top-level row becomes "column0|column1|column2", so a whole list compares in one check.
    // In the inventory these columns are TB number, name and serial, e.g. "TB1|Frog|11".
    QStringList Rows(const CBugInventoryDlg& dialog) {
        QStringList rows;
        for (int i = 0; i < dialog.List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = dialog.List()->topLevelItem(i);
            rows << row->text(0) + "|" + row->text(1) + "|" + row->text(2);
        }
        return rows;
    }
    QList<QByteArray> LogLines() {
        QList<QByteArray> lines = ReadFile("TravelBugs.txt").split('\n');
        // Removes the empty pieces, including the one after the trailing newline, so the size is
        // the number of log entries.
        lines.removeAll(QByteArray());
        return lines;
    }
    quint32 AddCache(const QString& name, const QString& wpt) {
        CCacheRecord record;
        record.name = name;
        record.wpt = wpt;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
        // returns a value; a failed save still returns record.id.
        EXPECT_TRUE(Db()->SaveRecord(record, true));
        return record.id;
    }
};

// Covers the inventory opened from the menu: adding, editing with fields left alone, deleting
// after a Yes/No question, and the overdue colour.
TEST_F(TravelBugsTest, InventoryAddEditDeleteAndOverdueRows) {
    Start();
    RunInventory([&](CBugInventoryDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TB Inventory"));
        EXPECT_EQ(UnnamedControls(&dialog).join(", "), QString());
        EXPECT_FALSE(dialog.DropButton()->isEnabled());
        EXPECT_FALSE(dialog.EditButton()->isEnabled());
        EXPECT_TRUE(dialog.AddButton()->isEnabled());

        // Zebra is added first, yet it ends up on the second row, so the rows are not kept in the
        // order they were added.
        ScriptDetails("TB9", "99", "Zebra");
        dialog.AddButton()->click();
        // The trailing spaces are trimmed: both the row and the log line show "Frog".
        ScriptDetails("TB1", "11", "Frog  ");
        dialog.AddButton()->click();
        EXPECT_EQ(Rows(dialog), QStringList({"TB1|Frog|11", "TB9|Zebra|99"}));
        EXPECT_EQ(dialog.List()->currentItem()->text(0), QStringLiteral("TB1"));
        EXPECT_TRUE(dialog.EditButton()->isEnabled());
        // The inventory offers Drop only when it is opened from the log editor's Bugs page.
        EXPECT_FALSE(dialog.DropButton()->isEnabled()) << "never from the menu";

        // Only the name is typed, so the TB number and serial keep their values; the log below
        // shows that the edit writes no line.
        ScriptDetails(nullptr, nullptr, "Frog Prince");
        dialog.EditButton()->click();
        EXPECT_EQ(Rows(dialog), QStringList({"TB1|Frog Prince|11", "TB9|Zebra|99"}));

        dialog.List()->setCurrentItem(dialog.List()->topLevelItem(1));
        // The answer is queued for the confirmation box, and ui.Texts then returns the question it
        // showed.
        ui.AnswerYes();
        dialog.DeleteButton()->click();
        EXPECT_EQ(ui.Texts(), QStringList({"Delete the selected travel bug?"}));
        EXPECT_EQ(Rows(dialog), QStringList({"TB1|Frog Prince|11"}));
        // After the deletion no row is current, so Edit is disabled even though TB1 is still
        // listed.
        EXPECT_FALSE(dialog.EditButton()->isEnabled());
    });
    // Only the two additions were written to the log.
    const QList<QByteArray> lines = LogLines();
    // Exactly two entries, in the order the bugs were added; the edit and the delete write nothing
    // to the log.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("Grabbed \"Zebra\" (TB9, serial=99)"));
    EXPECT_TRUE(lines[1].endsWith("Grabbed \"Frog\" (TB1, serial=11)"));

    // Carried two days: red with a limit of one day, black again once the limit is raised.
    CBugInventory& inventory = CBugInventory::Global();
    // A list pass (BeginList/NextBug/EndList) finds the only carried bug and its id. It is then
    // reloaded by that id and its insert_ts is set back two days.
    CBugRecord frog;
    ASSERT_TRUE(inventory.BeginList(true));
    ASSERT_TRUE(inventory.NextBug(frog));
    inventory.EndList();
    ASSERT_TRUE(inventory.LoadBug(frog.id, frog));
    frog.insert_ts = LocalToTimestamp(QDateTime::currentDateTime().addDays(-2));
    ASSERT_TRUE(inventory.SaveBug(frog));
    // The same two-day-old bug is checked twice: its name column is red (255, 0, 0) with a one-day
    // limit and not red with a thirty-day limit.
    for (const int maxDays : {1, 30}) {
        SCOPED_TRACE(maxDays);
        CAppSettings::Global().m_bugMaxDays = maxDays;
        RunInventory([&](CBugInventoryDlg& dialog) {
            const QColor color = dialog.List()->topLevelItem(0)->foreground(1).color();
            EXPECT_EQ(color == QColor(255, 0, 0), maxDays == 1);
        });
    }
}

TEST_F(TravelBugsTest, GrabWithAWebLinkThenCancelTheLog) {
    Start();
    View()->ChooseCategory(0, QStringLiteral("All"));
    const quint32 id = AddCache(QStringLiteral("Pond"), QStringLiteral("GC55"));
    CWaypointBug bug;
    bug.wpt_id = id;
    bug.tb_num = QStringLiteral("TB5");
    bug.name = QStringLiteral("Frog");
    bug.url = QStringLiteral("https://coord.info/TB5");
    // The bug is stored against the cache and the kFlagBugs flag is set by hand; Reload then
    // brings both into the view.
    ASSERT_TRUE(Db()->SaveBug(bug, true));
    ASSERT_TRUE(Db()->SetRecordFlags(id, kFlagBugs));
    View()->Reload();
    View()->SelectRecord(id);

    // The log editor is modal; its step is queued here and runs once the LogFound command below
    // opens it.
    CModalRunner::ScriptAs<CLogEditDlg>([&](CLogEditDlg& sheet) {
        EXPECT_EQ(sheet.TabCaption(2), QStringLiteral("Bugs"));
        // Page 2 is the Bugs page, as the caption check above shows.
        ASSERT_TRUE(sheet.SetActivePage(2));
        CLogBugsPage* page = sheet.BugsPage();
        ASSERT_EQ(page->List()->count(), 1);
        EXPECT_FALSE(page->GrabButton()->isEnabled());
        EXPECT_FALSE(page->DropButton()->isEnabled()) << "the inventory is empty";
        page->List()->setCurrentRow(0);
        EXPECT_TRUE(page->GrabButton()->isEnabled());

        // The texts from the web page are fixed; the serial is asked for and required.
        CModalRunner::ScriptAs<CBugDetailsDlg>([&](CBugDetailsDlg& details) {
            EXPECT_TRUE(details.TbNumEdit()->isReadOnly());
            EXPECT_TRUE(details.NameEdit()->isReadOnly());
            EXPECT_FALSE(details.SerialEdit()->isReadOnly());
            EXPECT_TRUE(details.ViewOnlineButton()->isEnabled());
            EXPECT_EQ(details.focusWidget(), details.SerialEdit());
            // The first accept has an empty serial. The dialog stays open, shows kMissingDetails
            // and puts the focus back on the serial.
            details.accept();
            EXPECT_TRUE(details.isVisible());
            EXPECT_EQ(ui.Texts(), QStringList({CBugDetailsDlg::kMissingDetails}));
            EXPECT_EQ(details.focusWidget(), details.SerialEdit());
            // The trailing space is trimmed; the log line shows serial=55.
            details.SerialEdit()->setText(QStringLiteral("55 "));
            details.accept();
        });
        // The grab moves the bug out of the cache's list and into the inventory. It also appends a
        // note line and sets the log type to Found while the sheet is still open.
        page->GrabButton()->click();
        EXPECT_EQ(page->List()->count(), 0);
        EXPECT_TRUE(page->DropButton()->isEnabled());
        EXPECT_TRUE(sheet.NotesPage()->NotesEdit()->Text().endsWith("- Bug \"Frog\" taken"));
        EXPECT_EQ(sheet.NotesPage()->TypeList()->currentText(), QStringLiteral("Found"));
        // Cancelling the sheet does not undo the grab: the bug move and the log line stay.
        sheet.reject();
    });
    // HandleCommand still reports that the command was handled, even though the sheet was
    // cancelled.
    EXPECT_TRUE(View()->HandleCommand(CommandId::LogFound));

    // The bug moved and the log line is written; the note was not saved, the flag was.
    EXPECT_EQ(Db()->CountBugsOf(id), 0);
    EXPECT_EQ(CBugInventory::Global().CountBugs(), 1);
    const QList<QByteArray> lines = LogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith("Took \"Frog\" (TB5, serial=55) from \"Pond\" (GC55)"));
    CCacheRecord stored;
    ASSERT_TRUE(Db()->LoadRecord(id, stored));
    EXPECT_TRUE(stored.log_notes.isEmpty());
    EXPECT_EQ(stored.log_type, 0);
    // The note and log type stay unsaved (empty and 0). The flag is cleared all the same, because
    // the cache no longer holds any bug.
    EXPECT_FALSE(stored.flags & kFlagBugs);
    ASSERT_NE(View()->SelectedSummary(), nullptr);
    EXPECT_FALSE(View()->SelectedSummary()->flags & kFlagBugs) << "the row follows at once";
}

TEST_F(TravelBugsTest, DropIntoACacheWhileLoggingIt) {
    Start();
    View()->ChooseCategory(0, QStringLiteral("All"));
    const quint32 id = AddCache(QStringLiteral("Meadow"), QStringLiteral("GC77"));
    CBugRecord carried;
    carried.tb_num = QStringLiteral("TB5");
    carried.name = QStringLiteral("Frog");
    carried.serial = QStringLiteral("55");
    // The bug is written straight into the inventory, so this adds no line to the log; the only
    // line later is the drop.
    ASSERT_TRUE(CBugInventory::Global().SaveBug(carried));
    View()->Reload();
    View()->SelectRecord(id);

    CModalRunner::ScriptAs<CLogEditDlg>([&](CLogEditDlg& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(2));
        CLogBugsPage* page = sheet.BugsPage();
        EXPECT_TRUE(page->DropButton()->isEnabled());
        // Drop on the Bugs page opens the inventory modally. There, Drop is offered once a row is
        // selected, and clicking it picks that bug.
        CModalRunner::ScriptAs<CBugInventoryDlg>([&](CBugInventoryDlg& inventory) {
            EXPECT_FALSE(inventory.DropButton()->isEnabled()) << "nothing selected yet";
            inventory.List()->setCurrentItem(inventory.List()->topLevelItem(0));
            EXPECT_TRUE(inventory.DropButton()->isEnabled());
            inventory.DropButton()->click();
        });
        page->DropButton()->click();
        ASSERT_EQ(page->List()->count(), 1);
        EXPECT_EQ(page->List()->currentItem()->text(), QStringLiteral("Frog"));
        // The only carried bug has been dropped, so the inventory is empty and Drop is disabled
        // again.
        EXPECT_FALSE(page->DropButton()->isEnabled());
        // Accepting the sheet saves the log: log type 1 and a note holding only the drop line,
        // which starts with "\r\n" even though the note was empty.
        sheet.accept();
    });
    EXPECT_TRUE(View()->HandleCommand(CommandId::EditLog));

    EXPECT_EQ(CBugInventory::Global().CountBugs(), 0);
    EXPECT_EQ(Db()->CountBugsOf(id), 1);
    CCacheRecord stored;
    ASSERT_TRUE(Db()->LoadRecord(id, stored));
    EXPECT_EQ(stored.log_type, 1);
    EXPECT_EQ(stored.log_notes, QStringLiteral("\r\n- Bug \"Frog\" dropped"));
    EXPECT_TRUE(stored.flags & kFlagBugs);
    const QList<QByteArray> lines = LogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith("Dropped \"Frog\" (TB5, serial=55) into \"Meadow\" (GC77)"));
    ASSERT_NE(View()->SelectedSummary(), nullptr);
    EXPECT_TRUE(View()->SelectedSummary()->flags & kFlagBugs);
}

} // namespace

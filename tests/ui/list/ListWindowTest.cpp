// The list window: request texts, type-ahead search, the category menu, the record menu and the
// table model.
#include "AccessibleTree.h"
#include "CAppTestHome.h"
#include "CManualClock.h"

#include "db/CCacheDb.h"
#include "list/CRecordList.h"
#include "settings/CAppSettings.h"
#include "settings/CSettingsStore.h"
#include "ui/framework/CModalRunner.h"
#include "ui/list/CMainFrame.h"
#include "ui/list/CRecListModel.h"
#include "ui/list/CRecListView.h"
#include "ui/recordview/CRecViewWnd.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>

namespace {

class ListWindowTest : public CAppTestHome {
protected:
    // The texts of a menu's items and which of them is checked.
    static QStringList MenuTexts(const QMenu& menu, QString* checked = nullptr) {
        QStringList texts;
        for (const QAction* action : menu.actions()) {
            texts << action->text();
            if (checked && action->isChecked())
                *checked = action->text();
        }
        return texts;
    }
};

// The table mixes scheme case, the "//" and "\\" forms and a bare code, each of which must find
// "Wanted". The last two cases must fail: "GC12AB" is a prefix of the wanted code, and an extra
// path segment is not accepted. "GC1" also exists and is a prefix of the wanted code, so the
// search must not settle for a record whose code merely starts the requested one.
TEST_F(ListWindowTest, RequestsFindTheirRecordWithoutRegardToCaseAndPrefix) {
    Start();
    AddRecord({QStringLiteral("Some"), QStringLiteral("GC1")});
    const quint32 wanted = AddRecord({QStringLiteral("Wanted"), QStringLiteral("GC12ABC")});
    View()->Reload();

    struct Case {
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"qbook://GC12ABC", true}, {"\\GC12abc", true},     {"QBOOK:gc12abc", true},
        {"GC12ABC", true},         {"qbook:GC12AB", false}, {"qbook:/x/GC12ABC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears what earlier cases left behind, so that the one-message and no-message checks
        // below see only this case's output.
        ui.Clear();
        // The not-found cases expect no selection afterwards, so each case starts from id 0 rather
        // than from the record the previous case selected.
        View()->SelectRecord(0);
        quint32 viewed = 0;
        if (c.found) {
            // A view is scripted only when one is expected. The script records which record it
            // shows and rejects it so the request can finish; for the not-found cases `viewed`
            // stays 0.
            CModalRunner::ScriptAs<CRecViewWnd>([&viewed](CRecViewWnd& view) {
                viewed = view.Record().id;
                view.reject();
            });
        }
        View()->OnRequest(QString::fromLatin1(c.text));
        // The first tick finds the main window in front, the second serves the request: it
        // opens the record's view.
        RunTimer(2);
        EXPECT_EQ(viewed, c.found ? wanted : 0u);
        // Whether the record is found or not, the request must leave no command pending behind it.
        EXPECT_TRUE(Frame()->PendingCommand().isEmpty());
        if (c.found) {
            ASSERT_NE(View()->SelectedSummary(), nullptr);
            EXPECT_EQ(View()->SelectedSummary()->id, wanted);
            EXPECT_TRUE(ui.messages.empty());
        } else {
            EXPECT_EQ(View()->SelectedSummary(), nullptr);
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, QStringLiteral("Requested record not found."));
            EXPECT_EQ(ui.messages[0].icon, MsgIcon::Stop);
        }
    }
}

TEST_F(ListWindowTest, DialogOverTheMainWindowIsClosedBeforeTheRequestIsServed) {
    Start();
    const quint32 id = AddRecord({QStringLiteral("Wanted"), QStringLiteral("GC12ABC")});
    View()->Reload();

    QDialog dialog(Frame());
    dialog.setWindowTitle(QStringLiteral("Left open"));
    dialog.setModal(true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Activation can arrive later than the call, so the test waits until the dialog really is the
    // active modal widget before it sends the request.
    ASSERT_TRUE(
        QTest::qWaitFor([&dialog] { return QApplication::activeModalWidget() == &dialog; }));

    View()->OnRequest(QStringLiteral("qbook:GC12ABC"));
    // With a modal dialog over the frame, the first tick only closes the dialog, and the record is
    // not selected yet.
    RunTimer(1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(View()->SelectedSummary(), nullptr);
    CModalRunner::ScriptAs<CRecViewWnd>([](CRecViewWnd& view) { view.reject(); });
    // Two further ticks, as for a request with nothing in the way: the scripted view is then
    // opened and rejected, and the record is selected.
    RunTimer(2);
    ASSERT_NE(View()->SelectedSummary(), nullptr);
    EXPECT_EQ(View()->SelectedSummary()->id, id);
}

TEST_F(ListWindowTest, TypeAheadSearchesTheSortFieldAndStartsOverAfterAPause) {
    // Time is advanced by hand below, so the pause that clears the typed text can be crossed
    // exactly, one millisecond short of it and then at it.
    CManualClock clock;
    Start();
    for (const char* name : {"Charlie", "bravo", "alpha", "Beta", "Abacus", "delta"})
        AddRecord({QString::fromLatin1(name)});
    CAppSettings& settings = CAppSettings::Global();
    settings.m_sortColumn = kKindName;
    settings.m_sortAscend = 1;
    View()->Reload();
    // Sorting by name ignores case, which is why "Abacus" comes before "alpha" and "Beta" before
    // "bravo".
    ASSERT_EQ(RowNames(), QStringList({"Abacus", "alpha", "Beta", "bravo", "Charlie", "delta"}));

    auto selectedName = [this] {
        const CRecordSummary* summary = View()->SelectedSummary();
        return summary ? summary->name : QString();
    };
    // "b" selects the first name at or after it, ignoring case: "Beta".
    QTest::keyClicks(View(), QStringLiteral("b"));
    EXPECT_EQ(selectedName(), QStringLiteral("Beta"));
    // Typed characters are appended, so the search text becomes "bR". That passes "Beta" and stops
    // at "bravo", which again shows that case is ignored.
    QTest::keyClicks(View(), QStringLiteral("R"));
    EXPECT_EQ(View()->TypedText(), QStringLiteral("bR"));
    EXPECT_EQ(selectedName(), QStringLiteral("bravo"));
    // Nothing at or after "bz" but "Charlie".
    QTest::keyClicks(View(), QStringLiteral("z"));
    EXPECT_EQ(selectedName(), QStringLiteral("Charlie"));

    // Two seconds without typing: the next character starts a new search.
    clock.Advance(CRecListView::kTypeAheadResetMs - 1);
    RunTimer(1);
    EXPECT_FALSE(View()->TypedText().isEmpty());
    clock.Advance(1);
    RunTimer(1);
    EXPECT_TRUE(View()->TypedText().isEmpty());
    // Descending: the first row whose name is at or before the typed text.
    settings.m_sortAscend = 0;
    // The settings are written directly, so the view is refiltered before the typing that relies
    // on the new order.
    View()->Refilter();
    // The typed text was cleared above, so "bet" starts a new search. In descending order the rows
    // run delta, Charlie, bravo, Beta, alpha, Abacus, and the search passes the first three and
    // stops at Beta.
    QTest::keyClicks(View(), QStringLiteral("bet"));
    EXPECT_EQ(View()->TypedText(), QStringLiteral("bet"));
    EXPECT_EQ(selectedName(), QStringLiteral("Beta"));

    // A sort kind that is not searched: the last row.
    settings.m_sortColumn = kKindDistance;
    View()->Refilter();
    QTest::keyClicks(View(), QStringLiteral("b"));
    ASSERT_NE(View()->SelectedSummary(), nullptr);
    // The selection moves to the last visible row, whatever was typed.
    EXPECT_EQ(View()->SelectedRow(), View()->List().VisibleCount() - 1);
}

TEST_F(ListWindowTest, CategoryMenuListsAllSortedCategoriesAndUnfiledLast) {
    Start();
    // Zeta is added before Alpine, so a sorted menu cannot come straight from the order the
    // categories were added in.
    const quint16 zeta = AddCategory(QStringLiteral("Zeta"));
    AddCategory(QStringLiteral("Alpine"));
    AddRecord({QStringLiteral("In Zeta"), QString(), zeta});
    AddRecord({QStringLiteral("Unfiled one")});
    View()->Reload();

    QStringList expected;
    // The expected menu is built independently: the database's names sorted, "All" put first and
    // "Unfiled" last.
    Db()->GetCategoryNames(expected, true);
    expected.sort();
    expected.prepend(QStringLiteral("All"));
    expected.append(QStringLiteral("Unfiled"));

    QMenu menu;
    View()->FillCategoryMenu(menu);
    QString checked;
    EXPECT_EQ(MenuTexts(menu, &checked), expected);
    // At the start the view is on Unfiled, which is why only the unfiled record is listed.
    EXPECT_EQ(checked, QStringLiteral("Unfiled"));
    EXPECT_EQ(RowNames(), QStringList({"Unfiled one"}));

    // Choosing an item filters the list and shows the name on the category button.
    const int zetaIndex = int(expected.indexOf(QStringLiteral("Zeta")));
    // Triggering the action stands in for the user choosing it. Its index matches the position in
    // `expected`, because the menu's order was checked just above.
    menu.actions().at(zetaIndex)->trigger();
    EXPECT_EQ(View()->List().CategoryId(), zeta);
    EXPECT_EQ(Frame()->CategoryButton()->text(), QStringLiteral("Zeta"));
    EXPECT_EQ(RowNames(), QStringList({"In Zeta"}));

    QMenu again;
    View()->FillCategoryMenu(again);
    // `checked` still holds "Unfiled" here, and MenuTexts overwrites it only when an action is
    // checked. The "Zeta" check therefore also shows that the new menu checks an item.
    MenuTexts(again, &checked);
    EXPECT_EQ(checked, QStringLiteral("Zeta"));
    // Index 0 is "All", because it was put first in `expected`.
    again.actions().at(0)->trigger();
    EXPECT_EQ(View()->List().CategoryId(), kAllCategoryId);
    EXPECT_EQ(View()->List().VisibleCount(), 2);
}

TEST_F(ListWindowTest, RecordMenuOffersSetAsCenterOnlyWithCoordinates) {
    Start();
    AddRecord({QStringLiteral("Nowhere")});
    // This record has coordinates; "Nowhere" has none.
    AddRecord({QStringLiteral("Somewhere"), QString(), 0, 0, 47.6, -122.3});
    View()->Reload();
    for (int row = 0; row < 2; ++row) {
        // The rows are taken by position, so both records are covered whatever order the list
        // shows them in.
        View()->SelectRecord(View()->List().VisibleAt(row)->id);
        QMenu menu;
        View()->FillRecordMenu(menu, *View()->SelectedSummary());
        EXPECT_EQ(MenuTexts(menu),
                  QStringList({"View Record", "Edit Record", "Cache Logs", "Delete Record",
                               "Move Record", "Bookmark Record", "Set As Center"}));
        // The menu's items are the same for both records; only the enabled state of "Set As
        // Center" follows whether the record has coordinates.
        EXPECT_EQ(menu.actions().last()->isEnabled(),
                  View()->List().VisibleAt(row)->HasCoordinates());
    }
}

TEST_F(ListWindowTest, HeaderTapTogglesOrSwitchesTheSort) {
    Start();
    for (const char* name : {"b", "c", "a"})
        AddRecord({QString::fromLatin1(name), QStringLiteral("W") + QString::fromLatin1(name)});
    CAppSettings& settings = CAppSettings::Global();
    settings.m_sortColumn = kKindWpt;
    settings.m_sortAscend = 1;
    View()->Reload();
    // Columns are found by their letter in ColumnLetters, so the test does not depend on the
    // position of a column.
    const int nameColumn = int(View()->ColumnLetters().indexOf(QLatin1Char('G')));
    const int wptColumn = int(View()->ColumnLetters().indexOf(QLatin1Char('H')));
    ASSERT_GE(nameColumn, 0);

    // The list is already sorted on this column ascending, so clicking it turns the order around:
    // "c", "b", "a".
    View()->SortByColumn(wptColumn);
    EXPECT_EQ(settings.m_sortAscend, 0);
    EXPECT_EQ(RowNames(), QStringList({"c", "b", "a"}));
    // A different column switches the sort kind and starts again ascending.
    View()->SortByColumn(nameColumn);
    EXPECT_EQ(settings.m_sortColumn, int(kKindName));
    EXPECT_EQ(settings.m_sortAscend, 1);
    EXPECT_EQ(RowNames(), QStringList({"a", "b", "c"}));
}

TEST_F(ListWindowTest, ResizedColumnsAreSavedByTheTimerAndComeBack) {
    // Written before Start() so that the setting is already in the store when the view starts.
    CSettingsStore().WriteInt(QStringLiteral("ListView"), QStringLiteral("SaveColumns"), 1);
    Start();
    AddRecord({QStringLiteral("Name")});
    View()->Reload();
    const int name = int(View()->ColumnLetters().indexOf(QLatin1Char('G')));
    // The user double-taps a divider (the column fits its contents), then drags it.
    emit View()->horizontalHeader()->sectionHandleDoubleClicked(name);
    View()->setColumnWidth(name, 150);
    // One timer tick writes the widths to the store.
    RunTimer(1);
    const QString stored =
        CSettingsStore().ReadText(QStringLiteral("ListView"), QStringLiteral("ColumnWidths"));
    // The stored text holds one width per column, separated by ';', in column order, so the name
    // column's width is at its index.
    EXPECT_EQ(stored.split(QLatin1Char(';')).value(name), QStringLiteral("150"));

    // A stop and a fresh start must bring the saved width back into the view.
    Stop();
    Start();
    EXPECT_EQ(View()->columnWidth(name), 150);
}

// Sizing columns to their contents measures up to 1,000 texts a column, and the list's delegate
// keeps what it measured: a kept size must be what measuring the text gives, also after the list's
// font changed, and the columns then fit the texts in the new font.
TEST_F(ListWindowTest, ColumnsFitTheirTextsAlsoAfterTheFontChanged) {
    Start();
    AddRecord({QStringLiteral("Short")});
    AddRecord({QStringLiteral("A name much longer than the other one")});
    View()->Reload();
    const int name = int(View()->ColumnLetters().indexOf(QLatin1Char('G')));
    // A fresh standard delegate keeps nothing, so it gives the size that measuring the text gives
    // now.
    QStyledItemDelegate measured;
    // The option is built from the view and its current font, so both delegates measure with the
    // font the view shows.
    auto expectMeasuredSizes = [&] {
        QStyleOptionViewItem option;
        option.initFrom(View());
        option.widget = View();
        option.font = View()->font();
        for (int row = 0; row < View()->Model()->rowCount(); ++row) {
            const QModelIndex cell = View()->Model()->index(row, name);
            EXPECT_EQ(View()->itemDelegate()->sizeHint(option, cell),
                      measured.sizeHint(option, cell))
                << row;
        }
    };
    expectMeasuredSizes();
    expectMeasuredSizes(); // now from what the delegate kept
    const int before = View()->columnWidth(name);

    QFont bigger = View()->font();
    // QFontInfo gives the font's real pixel size even when the font was set in points, so the new
    // font is twice the old one in pixels.
    bigger.setPixelSize(QFontInfo(bigger).pixelSize() * 2);
    View()->setFont(bigger);
    // Sizes kept under the old font must not be handed out for the new one.
    expectMeasuredSizes();
    View()->Refilter();
    // Refiltering fits the columns again, so the name column must now be wider than under the
    // smaller font.
    EXPECT_GT(View()->columnWidth(name), before);
}

TEST_F(ListWindowTest, TableModelKeepsItsContract) {
    Start();
    for (int i = 0; i < 12; ++i)
        AddRecord({QStringLiteral("Rec %1").arg(i), QString(), 0, quint32(i % 16)});
    // The tester is attached before Reload so that it also checks the reset the reload causes. In
    // Fatal mode the first broken rule ends the test.
    QAbstractItemModelTester tester(View()->Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    View()->Reload();
    EXPECT_EQ(View()->Model()->rowCount(), 12);
    EXPECT_EQ(View()->Model()->columnCount(), View()->ColumnLetters().size());
    // After sorting by the first column, rows are matched to records through VisibleAt rather than
    // the order the records were added in.
    View()->SortByColumn(0);

    // Icon columns answer an icon number, text columns their text.
    const QString letters = View()->ColumnLetters();
    const int bug = int(letters.indexOf(QLatin1Char('C')));
    const int name = int(letters.indexOf(QLatin1Char('G')));
    for (int row = 0; row < View()->Model()->rowCount(); ++row) {
        const CRecordSummary* summary = View()->List().VisibleAt(row);
        const QModelIndex bugCell = View()->Model()->index(row, bug);
        // An icon column answers icon 0 when the flag is set and -1 when it is not, and gives no
        // display text.
        EXPECT_EQ(bugCell.data(CRecListModel::IconRole).toInt(),
                  (summary->flags & kFlagBugs) ? 0 : -1);
        EXPECT_FALSE(bugCell.data(Qt::DisplayRole).isValid());
        EXPECT_EQ(View()->Model()->index(row, name).data().toString(), summary->name);
    }

    // Row removal and refiltering through the commands.
    View()->SelectRecord(View()->List().VisibleAt(3)->id);
    // The answer to the delete confirmation is set before the command runs.
    ui.AnswerYes();
    Frame()->RunCommand(CommandId::DeleteRecord);
    EXPECT_EQ(View()->Model()->rowCount(), 11);
    // With found-only on, the model's row count must follow the list's visible count after a
    // refilter.
    CAppSettings::Global().m_foundOnly = 1;
    View()->Refilter();
    EXPECT_EQ(View()->Model()->rowCount(), View()->List().VisibleCount());
    // A suspended view shows no rows, and resuming brings back exactly the visible ones.
    View()->Suspend();
    EXPECT_EQ(View()->Model()->rowCount(), 0);
    View()->Resume();
    EXPECT_EQ(View()->Model()->rowCount(), View()->List().VisibleCount());
}

TEST_F(ListWindowTest, ScreenReadersFindEveryControlNamedAndTheIconsAsWords) {
    Start();
    const quint32 flagged = AddRecord({QStringLiteral("Flagged"), QString(), 0,
                                       kFlagBugs | kFlagBookmarked | kFlagFound | kFlagDisabled});
    AddRecord({QStringLiteral("Plain")});
    View()->Reload();
    Frame()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));

    // The names of any controls left unnamed are printed with the failure.
    const QStringList unnamed = UnnamedControls(Frame());
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral("\n")).toStdString();

    // The icon cells read as the words the command-line tool prints.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(View());
    ASSERT_TRUE(table && table->tableInterface());
    const QString letters = View()->ColumnLetters();
    // A row of -1 would mean the flagged record is not visible.
    const int row = View()->List().IndexInVisible(flagged);
    ASSERT_GE(row, 0);
    struct Cell {
        QChar letter;
        const char* word;
    };
    // Two icon columns and the name column. An icon cell's accessible name is a word, and the name
    // cell's is the record's name.
    for (const Cell& c : {Cell{u'C', "bug"}, Cell{u'E', "found"}, Cell{u'G', "Flagged"}}) {
        SCOPED_TRACE(c.word);
        const int column = int(letters.indexOf(c.letter));
        ASSERT_GE(column, 0);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromLatin1(c.word));
    }
}

TEST_F(ListWindowTest, OpenRecordMenuIsOnTheAccessibilityTreeWithItsStates) {
    Start();
    AddRecord({QStringLiteral("Nowhere")});
    View()->Reload();
    Frame()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    View()->SelectRecord(View()->List().VisibleAt(0)->id);

    bool looked = false;
    // The script runs while the context menu is open. That is the only time the menu can be found
    // from the accessibility root.
    CModalRunner::ScriptMenu([&looked](QMenu& menu) {
        looked = true;
        QAccessibleInterface* found = OpenMenuFromRoot();
        EXPECT_TRUE(found && found->object() == &menu) << "the menu is reachable from the root";
        QStringList names;
        QStringList enabled;
        for (const CAccessibleItem& item : MenuItemsOf(found)) {
            names << item.name;
            if (item.enabled)
                enabled << item.name;
        }
        EXPECT_EQ(names, QStringList({"View Record", "Edit Record", "Cache Logs", "Delete Record",
                                      "Move Record", "Bookmark Record", "Set As Center"}));
        // The states on the bus are the menu's own; a record without coordinates cannot be the
        // centre.
        QStringList expected;
        // The expected enabled items are read from the menu's own actions, so the accessible
        // states are compared with the widget, not with a fixed list.
        for (const QAction* action : menu.actions()) {
            if (action->isEnabled())
                expected << action->text();
        }
        EXPECT_EQ(enabled, expected);
        EXPECT_FALSE(enabled.contains(QStringLiteral("Set As Center")));
        EXPECT_TRUE(enabled.contains(QStringLiteral("Delete Record")));
        return nullptr;
    });
    // The event is aimed at the centre of the first cell, in viewport coordinates, with the
    // matching global position.
    const QRect cell = View()->visualRect(View()->Model()->index(0, 0));
    QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(),
                            View()->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(View()->viewport(), &event);
    // `looked` shows that the event did open the menu and run the script.
    EXPECT_TRUE(looked);
    // Once the menu has closed, it must no longer be reachable from the root.
    EXPECT_EQ(OpenMenuFromRoot(), nullptr);
}

} // namespace

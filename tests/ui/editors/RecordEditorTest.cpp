// The record editor from the list: Edit Record, New Record and Mark Waypoint.
#include "AccessibleTree.h"
#include "CAppTestHome.h"

#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "list/CRecordList.h"
#include "plugins/CPluginMgr.h"
#include "settings/COptionList.h"
#include "ui/editors/CRecCustomPage.h"
#include "ui/editors/CRecEditDlg.h"
#include "ui/editors/CRecHintsPage.h"
#include "ui/editors/CRecInfo2Page.h"
#include "ui/editors/CRecInfoPage.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/edit/CMenuEdit.h"
#include "ui/framework/edit/CMenuTextEdit.h"
#include "ui/list/CRecListView.h"
#include "ui/plugins/CRecordPluginBar.h"
#include "util/Coordinates.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// Mark Waypoint's plug-in delivers this position.
double g_markLat = 47.25;
// The hook writes both coordinates into the invoke, and the Mark Waypoint test compares the stored
// record with these same globals, so changing them keeps that test consistent.
double g_markLon = 8.5;

// Its address reaches the script plug-in as a hex number in the QB_TEST_INVOKE_HOOK variable; it
// ignores its string argument, writes the two coordinates into the invoke and returns 1.
extern "C" int32_t RecordEditorTestHook(const char*, QBEX_INVOKE* invoke) {
    invoke->lat = g_markLat;
    invoke->lon = g_markLon;
    return 1;
}

class RecordEditorTest : public CAppTestHome {
protected:
    // Runs a list command whose record editor `fill` works in while it is open.
    void RunEditor(CommandId command, const std::function<void(CRecEditDlg&)>& fill) {
        RunWithDialog<CRecEditDlg>(command, fill);
    }

    // Saves one record whose type and container are not among the option lists and whose flags
    // carry only kFlagExtraWaypoint. It then reloads the view so the new row exists before it is
    // selected, and returns the id read from the record after the save.
    quint32 AddCache() {
        CCacheRecord record;
        record.name = QStringLiteral("Old Mill");
        record.wpt = QStringLiteral("GC12AB");
        record.rtype = QStringLiteral("Wherigo Cache");
        record.cont = QStringLiteral("Ammo can");
        record.hints = QStringLiteral("Under the stone");
        record.flags = kFlagExtraWaypoint;
        record.lat = 47.0;
        record.lon = 8.0;
        EXPECT_TRUE(Db()->SaveRecord(record, true));
        View()->Reload();
        View()->SelectRecord(record.id);
        return record.id;
    }

    // Reads the record back from the database, not from the list; a failed load is reported but
    // still returns a default record.
    CCacheRecord Load(quint32 id) {
        CCacheRecord record;
        EXPECT_TRUE(Db()->LoadRecord(id, record));
        return record;
    }
};

TEST_F(RecordEditorTest, EditRecordShowsTheRecordAndStoresTheEdits) {
    Start();
    const quint32 id = AddCache();
    // The editor must add the missing type to its list before it can show it, which this
    // precondition makes sure of.
    ASSERT_FALSE(COptionList::CacheTypes().Contains(QStringLiteral("Wherigo Cache")));

    RunEditor(CommandId::EditRecord, [&](CRecEditDlg& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Edit Record"));
        QStringList tabs;
        for (int i = 0; i < sheet.PageCount(); ++i)
            tabs << sheet.TabCaption(i);
        EXPECT_EQ(tabs, QStringList({"Info", "Info2", "Desc", "Hints", "Custom"}));
        // An empty join means the helper found no control on the sheet without a name.
        EXPECT_EQ(UnnamedControls(&sheet).join(", "), QString());

        CRecInfoPage* info = sheet.InfoPage();
        EXPECT_EQ(info->NameEdit()->text(), QStringLiteral("Old Mill"));
        EXPECT_EQ(info->TypeList()->currentText(), QStringLiteral("Wherigo Cache"))
            << "a type missing from the list joins it and shows";
        // AddCache sets no category, and the page shows such a record as Unfiled.
        EXPECT_EQ(info->CategoryList()->currentText(), QStringLiteral("Unfiled"));
        EXPECT_EQ(info->CoordsEdit()->text(), FormatCoordinates(47.0, 8.0));

        // Coordinates that do not parse keep the sheet open on the page with the focus there.
        info->CoordsEdit()->setText(QStringLiteral("N91 00.000 E181 00.000"));
        // Latitude 91 and longitude 181 are out of range, so OK is refused with an exclamation
        // message instead of closing the sheet.
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(ui.Texts(), QStringList({kInvalidCoordinatesMessage}));
        EXPECT_EQ(ui.messages.back().icon, MsgIcon::Exclamation);
        EXPECT_EQ(sheet.ActiveIndex(), 0);
        // Focus can be checked only while the sheet is the active window, which a test run does
        // not always give.
        EXPECT_TRUE(info->CoordsEdit()->hasFocus() || !sheet.isActiveWindow());
        EXPECT_FALSE(sheet.SetActivePage(1)) << "nor can the page be left";

        info->CoordsEdit()->setText(QStringLiteral("N47 30.000 E008 15.000"));
        // Once the coordinates parse, leaving the page is allowed again.
        ASSERT_TRUE(sheet.SetActivePage(1));
        // The container that is not in the list stays shown.
        EXPECT_EQ(sheet.Info2Page()->ContainerList()->currentText(), QStringLiteral("Ammo can"));
        // This sets the disabled flag that the stored record is checked for below.
        sheet.Info2Page()->DisabledCheck()->click();

        ASSERT_TRUE(sheet.SetActivePage(3));
        CRecHintsPage* hints = sheet.HintsPage();
        // The encode button toggles: a second click restores the plain text, and the third leaves
        // it encoded, which is the text that gets stored.
        hints->EncodeButton()->click();
        EXPECT_EQ(hints->HintsEdit()->Text(), QStringLiteral("Haqre gur fgbar"));
        hints->EncodeButton()->click();
        EXPECT_EQ(hints->HintsEdit()->Text(), QStringLiteral("Under the stone"));
        hints->EncodeButton()->click();

        ASSERT_TRUE(sheet.SetActivePage(4));
        // The control character in the middle is dropped when the sheet stores the field.
        sheet.CustomPage()->CustomEdit(0)->setText(QStringLiteral("one\x01two"));
        sheet.accept();
        EXPECT_FALSE(sheet.isVisible());
    });

    const CCacheRecord stored = Load(id);
    // N47 30.000 is 47 + 30/60 = 47.5, and E008 15.000 is 8 + 15/60 = 8.25.
    EXPECT_DOUBLE_EQ(stored.lat, 47.5);
    EXPECT_DOUBLE_EQ(stored.lon, 8.25);
    EXPECT_EQ(stored.hints, QStringLiteral("Haqre gur fgbar"));
    EXPECT_EQ(stored.cont, QStringLiteral("Ammo can"));
    EXPECT_EQ(stored.custom1, QStringLiteral("onetwo"));
    EXPECT_EQ(stored.flags, kFlagDisabled) << "the extra-waypoint bit is dropped";
    // The list row follows at once, still selected.
    ASSERT_NE(View()->SelectedSummary(), nullptr);
    EXPECT_EQ(View()->SelectedSummary()->id, id);
    EXPECT_EQ(View()->SelectedSummary()->flags, kFlagDisabled);
}

TEST_F(RecordEditorTest, NewRecordStoresNothingUntilTouched) {
    Start();
    View()->ChooseCategory(0, QStringLiteral("All"));
    // Accepting a new record without any edit adds nothing to the database or the list.
    RunEditor(CommandId::NewRecord, [](CRecEditDlg& sheet) { sheet.accept(); });
    EXPECT_EQ(Db()->CountRecords(), 0);
    EXPECT_TRUE(RowNames().isEmpty());

    // Ticking "Found" and unticking it counts as a change.
    QString name;
    RunEditor(CommandId::NewRecord, [&](CRecEditDlg& sheet) {
        // A new record starts with the same generated text as name and waypoint, and with no
        // coordinates.
        name = sheet.InfoPage()->NameEdit()->text();
        EXPECT_EQ(sheet.InfoPage()->WaypointEdit()->text(), name);
        EXPECT_TRUE(sheet.InfoPage()->CoordsEdit()->text().isEmpty());
        // The two clicks leave the box as it was, yet the record is still stored.
        sheet.InfoPage()->FoundCheck()->click();
        sheet.InfoPage()->FoundCheck()->click();
        sheet.accept();
    });
    EXPECT_EQ(Db()->CountRecords(), 1);
    EXPECT_EQ(RowNames(), QStringList({name}));
    ASSERT_NE(View()->SelectedSummary(), nullptr);
    EXPECT_EQ(View()->SelectedSummary()->name, name);
    EXPECT_EQ(View()->SelectedSummary()->cid, 0) << "all categories shown: Unfiled";
}

TEST_F(RecordEditorTest, MarkWaypointTakesThePluginsPosition) {
    Start();
    RemovePlugins();
    bool enabled = true;
    // CommandState returns true for a known command and writes into `enabled` whether the command
    // is on.
    ASSERT_TRUE(View()->CommandState(CommandId::MarkWaypoint, enabled));
    EXPECT_FALSE(enabled) << "no plug-in delivers positions";

    // Copies the script plug-in into the home's plug-in folder so Mark Waypoint has a provider.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QB_SCRIPT_PLUGIN),
                            Path(QStringLiteral("Plugins/tp_script.so"))));
    qputenv("QB_TEST_INVOKE_HOOK",
            QByteArray::number(reinterpret_cast<quintptr>(&RecordEditorTestHook), 16));
    // After Release the command is expected on, so the copied plug-in is found on the next query.
    CPluginMgr::Global().Release();
    ASSERT_TRUE(View()->CommandState(CommandId::MarkWaypoint, enabled));
    EXPECT_TRUE(enabled);

    QString name;
    RunEditor(CommandId::MarkWaypoint, [&](CRecEditDlg& sheet) {
        // The editor opens already filled with the position the hook delivered.
        EXPECT_EQ(sheet.InfoPage()->CoordsEdit()->text(), FormatCoordinates(g_markLat, g_markLon));
        name = sheet.InfoPage()->NameEdit()->text();
        // The toolbar offers the plug-in's other roles.
        EXPECT_TRUE(sheet.Toolbar()->Action(1)->isEnabled());
        sheet.accept();
    });
    // The variable is removed so no later test in the process reaches the hook.
    qunsetenv("QB_TEST_INVOKE_HOOK");
    ASSERT_EQ(Db()->CountRecords(), 1) << "a position counts as a change: stored at once";
    ASSERT_NE(View()->SelectedSummary(), nullptr);
    const CCacheRecord stored = Load(View()->SelectedSummary()->id);
    EXPECT_EQ(stored.name, name);
    EXPECT_EQ(stored.wpt, name);
    EXPECT_DOUBLE_EQ(stored.lat, g_markLat);
    EXPECT_DOUBLE_EQ(stored.lon, g_markLon);
}

TEST_F(RecordEditorTest, FailedSaveKeepsTheSheetOpenWithTheEdits) {
    Start();
    const quint32 id = AddCache();
    // The trigger aborts every update of t_main, so saving the existing record fails for as long
    // as the trigger exists.
    ASSERT_TRUE(
        Db()->Execute(QStringLiteral("create trigger locked before update on t_main "
                                     "begin select raise(abort, 'database is locked'); end")));
    RunEditor(CommandId::EditRecord, [&](CRecEditDlg& sheet) {
        sheet.InfoPage()->NameEdit()->setText(QStringLiteral("Renamed"));
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        // The failure is reported, and the typed name stays in the edit.
        EXPECT_EQ(ui.Texts().last(), QStringLiteral("Error saving database record!"));
        EXPECT_EQ(sheet.InfoPage()->NameEdit()->text(), QStringLiteral("Renamed"));
        ASSERT_TRUE(Db()->Execute(QStringLiteral("drop trigger locked")));
        // With the trigger dropped, the same edits are saved and the sheet closes.
        sheet.accept();
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_EQ(Load(id).name, QStringLiteral("Renamed"));
    EXPECT_EQ(RowNames(), QStringList({"Renamed"}));
}

} // namespace

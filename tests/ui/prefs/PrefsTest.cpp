// "Preferences" from the list: the five pages, the centre point, the actions pages, the restart
// question and what the list does afterwards.
#include "AccessibleTree.h"
#include "CAppTestHome.h"

#include "db/CCacheDb.h"
#include "list/CListColumns.h"
#include "list/CRecordList.h"
#include "plugins/CPluginMgr.h"
#include "settings/CAppSettings.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/ScreenDensity.h"
#include "ui/framework/edit/CMenuEdit.h"
#include "ui/list/CMainFrame.h"
#include "ui/list/CRecListView.h"
#include "ui/prefs/CPrefActionsPage.h"
#include "ui/prefs/CPrefListPage.h"
#include "ui/prefs/CPrefOptionsPage.h"
#include "ui/prefs/CPrefPluginPage.h"
#include "ui/prefs/CPrefsDlg.h"
#include "util/Coordinates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace {

// Fills in a fixed position of 10.5, 20.25 and ignores its first argument. Its address is passed
// in hex through QB_TEST_INVOKE_HOOK below.
extern "C" int32_t PrefsTestHook(const char*, QBEX_INVOKE* invoke) {
    invoke->lat = 10.5;
    invoke->lon = 20.25;
    return 1;
}

class PrefsTest : public CAppTestHome {
protected:
    // Runs "Preferences" with `work` on the open sheet.
    void RunPrefs(const std::function<void(CPrefsDlg&)>& work) {
        // Opens the sheet through the Preferences command and runs `work` on it while it is open.
        RunWithDialog<CPrefsDlg>(CommandId::Preferences, work);
    }
};

TEST_F(PrefsTest, PagesCaptionsAndActionsModes) {
    Start();
    // With no plugins there is no Mark Waypoint, so Acquire is disabled and the plugin list is
    // empty.
    RemovePlugins();
    // The database lacks the configured "Found" category.
    Db()->DeleteCategory(QStringLiteral("Found"));
    ASSERT_TRUE(Db()->SaveCategories());
    CAppSettings& settings = CAppSettings::Global();
    // The Found settings name a category the database no longer has. The page then shows "Unfiled"
    // with its change box unchecked, and accepting writes those back.
    settings.m_changeFound = 1;
    settings.m_categFound = QStringLiteral("Found");
    settings.m_foundCount = 57;
    settings.m_changeNF = 1;
    settings.m_markFound = 1;

    RunPrefs([&](CPrefsDlg& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Preferences"));
        QStringList tabs;
        for (int i = 0; i < sheet.PageCount(); ++i)
            tabs << sheet.TabCaption(i);
        EXPECT_EQ(tabs, QStringList({"List", "Options", "Found", "DNF", "Plugins"}));
        EXPECT_EQ(UnnamedControls(&sheet).join(", "), QString());
        EXPECT_FALSE(sheet.ListPage()->AcquireButton()->isEnabled()) << "no Mark Waypoint";
        EXPECT_FALSE(sheet.PluginPage()->ConfigButton()->isEnabled());
        EXPECT_EQ(sheet.PluginPage()->List()->count(), 0);

        CPrefActionsPage* found = sheet.FoundPage();
        EXPECT_EQ(found->Group()->title(), QStringLiteral("On \"Found\" note"));
        EXPECT_EQ(found->CategoryList()->currentText(), QStringLiteral("Unfiled"));
        EXPECT_FALSE(found->ChangeCategoryCheck()->isChecked());
        EXPECT_EQ(found->CounterEdit()->text(), QStringLiteral("57"));
        CPrefActionsPage* dnf = sheet.NotFoundPage();
        EXPECT_EQ(dnf->Group()->title(), QStringLiteral("On \"Not Found\" note"));
        EXPECT_TRUE(dnf->ChangeCategoryCheck()->isChecked());
        EXPECT_TRUE(dnf->MarkFoundCheck()->isHidden());
        EXPECT_TRUE(dnf->CounterEdit()->isHidden());

        // The DNF page stores no counter and no found mark.
        ASSERT_TRUE(sheet.SetActivePage(3));
        // These two controls are hidden on the DNF page. The values put into them, 999 and an
        // unchecked box, must not reach the settings: the counter becomes 60 from the Found page,
        // and the found mark stays 1.
        dnf->CounterEdit()->setText(QStringLiteral("999"));
        dnf->MarkFoundCheck()->setChecked(false);
        ASSERT_TRUE(sheet.SetActivePage(2));
        found->CounterEdit()->setText(QStringLiteral("60"));
        sheet.accept();
    });
    EXPECT_EQ(settings.m_categFound, QStringLiteral("Unfiled"));
    EXPECT_EQ(settings.m_changeFound, 0);
    EXPECT_EQ(settings.m_foundCount, 60);
    EXPECT_EQ(settings.m_markFound, 1);
    // The last page is remembered.
    RunPrefs([](CPrefsDlg& sheet) {
        // Events are processed so the sheet can restore its page; 2 was the page active when the
        // sheet was accepted.
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet.ActiveIndex(), 2);
    });
}

TEST_F(PrefsTest, CenterChangesResortTheList) {
    Start();
    CAppSettings& settings = CAppSettings::Global();
    settings.m_sortColumn = kKindDistance;
    settings.m_sortAscend = 1;
    // North is at 48°, South at 46°, on the same meridian.
    AddRecord({QStringLiteral("North"), {}, 0, 0, 48.0, 8.0});
    AddRecord({QStringLiteral("South"), {}, 0, 0, 46.0, 8.0});
    View()->Reload();
    RunPrefs([](CPrefsDlg& sheet) {
        // From a centre at 45° N, South is 1° away and North 3°, so South comes first.
        sheet.ListPage()->CenterEdit()->setText(QStringLiteral("N45 00.000 E008 00.000"));
        sheet.accept();
    });
    const QStringList southFirst = RowNames();

    // A text that does not parse keeps the sheet open on the page.
    RunPrefs([&](CPrefsDlg& sheet) {
        sheet.ListPage()->CenterEdit()->setText(QStringLiteral("banana"));
        // The unit choice is made together with the bad centre. After the centre is corrected and
        // accepted, the choice must still be 2.
        sheet.ListPage()->UnitsList()->setCurrentIndex(2);
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(ui.Texts(), QStringList({kInvalidCoordinatesMessage}));
        EXPECT_EQ(ui.messages.back().icon, MsgIcon::Exclamation);
        sheet.ListPage()->CenterEdit()->setText(QStringLiteral("N45 00.000 E008 00.000"));
        sheet.accept();
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_EQ(settings.m_distUnits, 2);
    // The centre is the same as before, so the order must not change.
    EXPECT_EQ(RowNames(), southFirst);

    // Moving the centre to the north turns the order over.
    RunPrefs([](CPrefsDlg& sheet) {
        // From 50° N, North is 2° away and South 4°, so the order turns over.
        sheet.ListPage()->CenterEdit()->setText(QStringLiteral("N50 00.000 E008 00.000"));
        sheet.accept();
    });
    EXPECT_EQ(RowNames(), QStringList({southFirst[1], southFirst[0]}));
    EXPECT_EQ(southFirst.first(), QStringLiteral("South"));
}

TEST_F(PrefsTest, SmallTextOnlyAbove130DpiAndTheRestartQuestion) {
    for (const int dpi : {130, 131}) {
        SCOPED_TRACE(dpi);
        // The DPI is set before Start(), so each pass starts the application at that density.
        SetScreenDpi(dpi, dpi);
        // Accepts the notice that comes up when the application starts.
        CModalRunner::Script([](QDialog& notice) { notice.accept(); }); // the VGA notice
        Start();
        RunPrefs([&](CPrefsDlg& sheet) {
            EXPECT_EQ(sheet.ListPage()->SmallTextCheck()->isHidden(), dpi == 130);
            if (dpi == 131) {
                sheet.ListPage()->SmallTextCheck()->setChecked(true);
                // Declines the restart question that comes up when the small-text box is changed.
                // The setting must still be stored, and the main window must stay open.
                ui.AnswerNo();
                sheet.accept();
            }
        });
        if (dpi == 131) {
            EXPECT_EQ(ui.Texts(), QStringList({CPrefsDlg::kRestartQuestion}));
            EXPECT_EQ(ui.messages.back().icon, MsgIcon::Information);
            EXPECT_EQ(CAppSettings::Global().m_useSmallFont, 1) << "kept for the next start";
            EXPECT_TRUE(Frame()->isVisible());
        }
        // Stopping here lets the next pass start again at the other density.
        Stop();
    }
}

TEST_F(PrefsTest, AcquireTakesThePositionOfTheMarkWaypointPlugin) {
    Start();
    RemovePlugins();
    // Copies the script plugin into the Plugins folder so the sheet can find a Mark Waypoint
    // plugin.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QB_SCRIPT_PLUGIN),
                            Path(QStringLiteral("Plugins/tp_script.so"))));
    qputenv("QB_TEST_INVOKE_HOOK",
            QByteArray::number(reinterpret_cast<quintptr>(&PrefsTestHook), 16));
    // The copy is made while the application is running, so the plugin manager is released before
    // the sheet opens.
    CPluginMgr::Global().Release();
    RunPrefs([](CPrefsDlg& sheet) {
        ASSERT_TRUE(sheet.ListPage()->AcquireButton()->isEnabled());
        sheet.ListPage()->AcquireButton()->click();
        // Acquire takes the position from the hook and writes it into the centre field in the
        // usual format.
        EXPECT_EQ(sheet.ListPage()->CenterEdit()->text(), FormatCoordinates(10.5, 20.25));
        sheet.accept();
    });
    // Unset right after the sheet closes, so no later code calls the hook.
    qunsetenv("QB_TEST_INVOKE_HOOK");
    // The two values can be compared exactly: 10.5 and 20.25 are exact in binary, and they go
    // through the formatted text unchanged.
    EXPECT_EQ(CAppSettings::Global().m_centerLat, 10.5);
    EXPECT_EQ(CAppSettings::Global().m_centerLon, 20.25);
}

} // namespace

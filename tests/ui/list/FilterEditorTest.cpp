// "Edit List Filters" from the list: its pages, Reset, the remembered page and the list after OK.
#include "AccessibleTree.h"
#include "CAppTestHome.h"

#include "db/CCacheDb.h"
#include "list/CRecordList.h"
#include "settings/CAppSettings.h"
#include "settings/CSettingsStore.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/edit/CMenuEdit.h"
#include "ui/list/CFilterBearingPage.h"
#include "ui/list/CFilterEditDlg.h"
#include "ui/list/CFilterInfoPage.h"
#include "ui/list/CFilterMiscPage.h"
#include "ui/list/CMainFrame.h"
#include "ui/list/CRecListView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

class FilterEditorTest : public CAppTestHome {
protected:
    // Runs "Edit Filters" with `work` acting in the open sheet; the sheet is cancelled if `work`
    // leaves it open.
    void EditFilters(const std::function<void(CFilterEditDlg&)>& work) {
        bool opened = false;
        // The script is registered before RunCommand opens the sheet, and the flag proves it ran.
        CModalRunner::ScriptAs<CFilterEditDlg>([&](CFilterEditDlg& sheet) {
            opened = true;
            work(sheet);
            if (sheet.isVisible())
                sheet.reject();
        });
        Frame()->RunCommand(CommandId::EditFilters);
        EXPECT_TRUE(opened);
    }

    // Returns the captions of the checked boxes among the eight bearing sectors, in sector order.
    static QStringList SectorStates(const CFilterBearingPage& page) {
        QStringList checked;
        for (int i = 0; i < 8; ++i) {
            if (page.SectorCheck(i)->isChecked())
                checked << page.SectorCheck(i)->text();
        }
        return checked;
    }
};

TEST_F(FilterEditorTest, PagesShowTheFiltersAndOkStoresThemAndFiltersTheList) {
    Start();
    CAppSettings& settings = CAppSettings::Global();
    // Distance units of 2 make the page label its distance in miles.
    settings.m_distUnits = 2;
    settings.m_maxDistance = QStringLiteral("25");
    // 2 | 64 shows as the N and S sectors checked.
    settings.m_bearingFilter = 2 | 64;
    settings.m_filterType = QStringLiteral("traditional CACHE"); // letter case differs
    settings.m_filterContainer = QStringLiteral("Shoebox");      // not in the option list
    settings.m_minDiff = QStringLiteral("1.5");
    settings.m_notesOnly = 1;
    Frame()->UpdateCommandStates();
    EXPECT_TRUE(Frame()->Action(CommandId::EditFilters)->isEnabled());
    AddRecord({QStringLiteral("Tower")});
    View()->Reload();
    // Notes-only is on and no record has notes, so the list starts empty.
    ASSERT_TRUE(RowNames().isEmpty()) << "no record has log notes";

    EditFilters([&](CFilterEditDlg& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Edit List Filters"));
        EXPECT_EQ(QStringList({sheet.TabCaption(0), sheet.TabCaption(1), sheet.TabCaption(2)}),
                  QStringList({"Distance", "Info", "Misc"}));
        EXPECT_EQ(sheet.ResetButton()->text(), QStringLiteral("Reset"));
        EXPECT_EQ(UnnamedControls(&sheet).join(", "), QString());
        sheet.CommandBar()->button(QDialogButtonBox::Help)->click();

        CFilterBearingPage* distance = sheet.BearingPage();
        EXPECT_EQ(distance->DistanceLabel()->text(), QStringLiteral("Max Distance (mi):"));
        // The accessible name is the label text without its colon.
        EXPECT_EQ(distance->DistanceEdit()->accessibleName(), QStringLiteral("Max Distance (mi)"));
        EXPECT_EQ(distance->DistanceEdit()->text(), QStringLiteral("25"));
        EXPECT_EQ(SectorStates(*distance), QStringList({"N", "S"}));
        // Digits only, at most five of them.
        distance->DistanceEdit()->clear();
        // Letters, the dot and the minus are refused, and only the first five digits are kept.
        QTest::keyClicks(distance->DistanceEdit(), QStringLiteral("1a2.3-45678"));
        EXPECT_EQ(distance->DistanceEdit()->text(), QStringLiteral("12345"));
        // This adds 1 to the sector bits, so 2 | 64, which is 66, becomes 67 after OK.
        distance->SectorCheck(0)->click(); // NW on

        ASSERT_TRUE(sheet.SetActivePage(1));
        EXPECT_EQ(UnnamedControls(&sheet).join(", "), QString());
        CFilterInfoPage* info = sheet.InfoPage();
        EXPECT_EQ(info->TypeList()->itemText(0), QString()) << "the empty entry comes first";
        // The type list starts with an empty entry, and the stored type is matched to its list
        // entry regardless of letter case.
        EXPECT_EQ(info->TypeList()->currentText(), QStringLiteral("Traditional Cache"));
        // Shoebox is not in the container list, so the empty entry at index 0 is chosen.
        EXPECT_EQ(info->ContainerList()->currentIndex(), 0);
        EXPECT_EQ(info->MinDiffEdit()->text(), QStringLiteral("1.5"));
        EXPECT_EQ(info->MinDiffEdit()->maxLength(), 4);

        ASSERT_TRUE(sheet.SetActivePage(2));
        EXPECT_EQ(UnnamedControls(&sheet).join(", "), QString());
        CFilterMiscPage* misc = sheet.MiscPage();
        EXPECT_TRUE(misc->NotesOnlyCheck()->isChecked());
        misc->NotesOnlyCheck()->click();
        // The match text is stored in lower case, so TOW becomes tow.
        misc->TextEdit()->setText(QStringLiteral("TOW"));
        sheet.accept();
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_EQ(ui.helpTopics, QStringList{CFilterEditDlg::kHelpTopic});

    // What the next start reads: the Info page was shown and left, so its texts are the
    // entries' own.
    CAppSettings stored;
    stored.LoadSettings();
    EXPECT_EQ(stored.m_maxDistance, QStringLiteral("12345"));
    EXPECT_EQ(stored.m_bearingFilter, 1 | 2 | 64);
    EXPECT_EQ(stored.m_filterType, QStringLiteral("Traditional Cache"));
    EXPECT_EQ(stored.m_filterContainer, QString());
    EXPECT_EQ(stored.m_matchText, QStringLiteral("tow"));
    EXPECT_EQ(stored.m_notesOnly, 0);
}

TEST_F(FilterEditorTest, OkRefiltersTheListAndKeepsTheSelection) {
    Start();
    AddRecord({QStringLiteral("Old Mill")});
    const quint32 tower = AddRecord({QStringLiteral("Tower")});
    AddRecord({QStringLiteral("Tower Hill")});
    View()->Reload();
    View()->SelectRecord(tower);

    EditFilters([](CFilterEditDlg& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(2));
        sheet.MiscPage()->TextEdit()->setText(QStringLiteral("TOWER"));
        sheet.accept();
    });
    EXPECT_EQ(CAppSettings::Global().m_matchText, QStringLiteral("tower"));
    // Old Mill lacks the text and drops out; both names containing "Tower" stay, and the selected
    // record stays selected.
    EXPECT_EQ(RowNames(), QStringList({"Tower", "Tower Hill"}));
    ASSERT_NE(View()->SelectedSummary(), nullptr);
    EXPECT_EQ(View()->SelectedSummary()->id, tower);
}

TEST_F(FilterEditorTest, UncheckingEveryBearingKeepsOnlyRecordsWithoutCoordinates) {
    Start();
    CAppSettings::Global().m_centerLat = 47.0;
    CAppSettings::Global().m_centerLon = 8.0;
    // North lies 0.1 degree north of the centre and south lies 0.1 degree south; nowhere has no
    // coordinates.
    AddRecord({QStringLiteral("north"), QString(), 0, 0, 47.1, 8.0});
    AddRecord({QStringLiteral("south"), QString(), 0, 0, 46.9, 8.0});
    AddRecord({QStringLiteral("nowhere")});
    View()->Reload();
    ASSERT_EQ(RowNames().size(), 3);

    EditFilters([](CFilterEditDlg& sheet) {
        for (int i = 0; i < 8; ++i)
            sheet.BearingPage()->SectorCheck(i)->setChecked(false);
        sheet.accept();
    });
    // A value of 0 allows no sector, so every record that has a bearing drops out.
    EXPECT_EQ(CAppSettings::Global().m_bearingFilter, 0);
    EXPECT_EQ(RowNames(), QStringList{"nowhere"});
}

TEST_F(FilterEditorTest, ResetReloadsTheActivePageOnlyAndCancelKeepsTheFilters) {
    Start();
    CAppSettings& settings = CAppSettings::Global();
    settings.m_maxDistance = QStringLiteral("7");
    settings.m_bearingFilter = 16;
    settings.m_matchText = QStringLiteral("mill");
    settings.m_foundOnly = 1;
    // Only Old Mill carries kFlagFound, so found-only hides Tower.
    AddRecord({QStringLiteral("Old Mill"), QString(), 0, kFlagFound});
    AddRecord({QStringLiteral("Tower")});
    View()->Reload();
    ASSERT_EQ(RowNames(), QStringList{"Old Mill"});
    const QString storedText =
        CSettingsStore().ReadText(QStringLiteral("ListView"), QStringLiteral("MatchText"));

    // Reset, then Cancel: nothing changes, in memory or stored.
    EditFilters([](CFilterEditDlg& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(2));
        CFilterMiscPage* misc = sheet.MiscPage();
        // Reset on the Misc page empties its text and unticks found-only at once.
        sheet.ResetButton()->click();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(misc->TextEdit()->text(), QString());
        EXPECT_FALSE(misc->FoundOnlyCheck()->isChecked());
        // The page not on display still shows the old values until it is shown again.
        EXPECT_EQ(sheet.BearingPage()->DistanceEdit()->text(), QStringLiteral("7"));
        ASSERT_TRUE(sheet.SetActivePage(0));
        EXPECT_EQ(sheet.BearingPage()->DistanceEdit()->text(), QString());
        // Showing the Distance page loads the defaults: no distance and all eight sectors checked.
        EXPECT_EQ(SectorStates(*sheet.BearingPage()).size(), 8);
        sheet.reject();
    });
    EXPECT_EQ(settings.m_maxDistance, QStringLiteral("7"));
    EXPECT_EQ(settings.m_bearingFilter, 16);
    EXPECT_EQ(settings.m_matchText, QStringLiteral("mill"));
    EXPECT_EQ(settings.m_foundOnly, 1);
    // The stored match text is compared with what was read before the session, so Cancel wrote
    // nothing.
    EXPECT_EQ(CSettingsStore().ReadText(QStringLiteral("ListView"), QStringLiteral("MatchText")),
              storedText);
    EXPECT_EQ(RowNames(), QStringList{"Old Mill"});

    // Reset, then OK: the defaults, stored, and every record listed; the category stays.
    EditFilters([](CFilterEditDlg& sheet) {
        // This session opens on the Distance page, the last one shown before, yet OK also brings
        // the Misc values back to their defaults.
        sheet.ResetButton()->click();
        sheet.accept();
    });
    EXPECT_EQ(settings.m_maxDistance, QString());
    // 255 has all eight sector bits set.
    EXPECT_EQ(settings.m_bearingFilter, 255);
    EXPECT_EQ(settings.m_matchText, QString());
    EXPECT_EQ(settings.m_foundOnly, 0);
    // The default of 1 would make a missing value fail, so this check proves that 0 was written.
    EXPECT_EQ(CSettingsStore().ReadInt(QStringLiteral("ListView"), QStringLiteral("FoundOnly"), 1),
              0);
    EXPECT_EQ(RowNames().size(), 2);
}

TEST_F(FilterEditorTest, TheLastPageShownIsRememberedUnderFilterEditor) {
    Start();
    EditFilters([](CFilterEditDlg& sheet) {
        EXPECT_EQ(sheet.ActiveIndex(), 0);
        ASSERT_TRUE(sheet.SetActivePage(2));
        ASSERT_TRUE(sheet.SetActivePage(1));
    });
    // The helper rejected the sheet, so the page is remembered even without OK, and it is stored
    // by its caption, not by its index.
    EXPECT_EQ(CSettingsStore().ReadText(QStringLiteral("LastTab"), QStringLiteral("FilterEditor")),
              QStringLiteral("Info"));
    // The next session opens on the remembered page, index 1.
    EditFilters([](CFilterEditDlg& sheet) { EXPECT_EQ(sheet.ActiveIndex(), 1); });
}

} // namespace

// The filter editor's working copy: taking the settings, Reset, the stored forms and the texts.
#include "ListTestHome.h"

#include "list/CFilterSettings.h"
#include "settings/CSettingsStore.h"

namespace {

class FilterSettingsTest : public ListTestHome {};

TEST_F(FilterSettingsTest, ApplyStoresEveryFilterAndResetRestoresTheDefaults) {
    CFilterSettings f = CFilterSettings::FromSettings(*settings);
    f.m_maxDistance = "12";
    // 2 | 64 sets the N and S sector bits, so the value read back is 66.
    f.m_bearingFilter = 2 | 64;
    f.m_filterType = "Multi-cache";
    f.m_filterContainer = "Micro";
    f.m_minDiff = "1.5";
    f.m_maxDiff = "3";
    // A bound that is not a number is stored and read back as typed.
    f.m_minTerr = "x";
    f.m_maxTerr = "4.5";
    // SetMatchText stores the text lower-cased, so the next start reads "old mill".
    f.SetMatchText("Old MILL");
    // All six switches are set, even ones that exclude each other, such as found only and not
    // found only; Apply stores them as they are.
    f.m_exactMatch = f.m_foundOnly = f.m_notFoundOnly = true;
    f.m_activeOnly = f.m_inactiveOnly = f.m_notesOnly = true;
    f.Apply(*settings);

    // What the next start reads.
    CAppSettings reread;
    // A fresh settings object loaded from the store shows what Apply saved, not the fixture's copy
    // in memory.
    reread.LoadSettings();
    const CFilterSettings back = CFilterSettings::FromSettings(reread);
    EXPECT_EQ(back.m_maxDistance, "12");
    EXPECT_EQ(back.m_bearingFilter, 66);
    EXPECT_EQ(back.m_filterType, "Multi-cache");
    EXPECT_EQ(back.m_filterContainer, "Micro");
    EXPECT_EQ(QStringList({back.m_minDiff, back.m_maxDiff, back.m_minTerr, back.m_maxTerr}),
              QStringList({"1.5", "3", "x", "4.5"}));
    EXPECT_EQ(back.m_matchText, "old mill");
    EXPECT_TRUE(back.m_exactMatch && back.m_foundOnly && back.m_notFoundOnly && back.m_activeOnly &&
                back.m_inactiveOnly && back.m_notesOnly);
    // The raw value in the store is checked too: the switch is saved as the integer 1 under
    // ListView/NotesOnly.
    EXPECT_EQ(CSettingsStore().ReadInt("ListView", "NotesOnly", 0), 1);

    // Reset changes only the working copy; applied, it gives what Clear Filters gives.
    f.Reset();
    // Reset alone leaves the shared settings as the earlier Apply left them.
    EXPECT_EQ(settings->m_filterType, "Multi-cache");
    f.Apply(*settings);
    CAppSettings cleared;
    cleared.LoadSettings();
    // One switch is set before ClearFilters, so the comparison below sees ClearFilters turn it off
    // rather than a value that was off already.
    cleared.m_foundOnly = 1;
    cleared.ClearFilters();
    const CFilterSettings a = CFilterSettings::FromSettings(*settings);
    const CFilterSettings b = CFilterSettings::FromSettings(cleared);
    // After Reset the bearing filter is kAllSectors, every sector checked, not 0, which would hide
    // every record with a position.
    EXPECT_EQ(a.m_bearingFilter, CFilterSettings::kAllSectors);
    EXPECT_EQ(a.m_bearingFilter, b.m_bearingFilter);
    for (const QString* text :
         {&a.m_maxDistance, &a.m_filterType, &a.m_filterContainer, &a.m_minDiff, &a.m_maxDiff,
          &a.m_minTerr, &a.m_maxTerr, &a.m_matchText})
        EXPECT_TRUE(text->isEmpty());
    EXPECT_FALSE(a.m_exactMatch || a.m_foundOnly || a.m_notFoundOnly || a.m_activeOnly ||
                 a.m_inactiveOnly || a.m_notesOnly);
    EXPECT_EQ(b.m_foundOnly, a.m_foundOnly);
}

TEST_F(FilterSettingsTest, SearchTextTypedInCapitalsMatchesWithoutRegardToCase) {
    Add({"Old Mill"});
    Add({"Tower"});
    CFilterSettings f = CFilterSettings::FromSettings(*settings);
    f.SetMatchText("OLD M");
    EXPECT_EQ(f.m_matchText, "old m");
    f.ToSettings(*settings);
    list.ApplyFilters();
    EXPECT_EQ(VisibleNames(), QStringList{"Old Mill"});
}

TEST_F(FilterSettingsTest, DistanceLabelNamesTheUnit) {
    const struct {
        int units;
        const char* label;
    } cases[] = {
        {0, "Max Distance (km):"},
        {1, "Max Distance (nm):"},
        {2, "Max Distance (mi):"},
        {7, "Max Distance (km):"},
    };
    // A unit number other than 1 or 2, such as 7, gives the km label.
    for (const auto& c : cases)
        EXPECT_EQ(CFilterSettings::DistanceLabel(c.units), QLatin1String(c.label)) << c.units;
}

TEST_F(FilterSettingsTest, ChoiceIsTheFirstEntryEqualWithoutRegardToCase) {
    const QStringList entries = {"", "Micro", "micro", "Regular"};
    const struct {
        const char* text;
        int index;
    } cases[] = {
        {"micro", 1}, {"MICRO", 1}, {"Regular", 3}, {"Nano", 0}, {"", 0}, {"Micro ", 0},
    };
    // Case is ignored but spaces are not, so "Micro " gives 0; with both "Micro" and "micro"
    // present the earlier index 1 wins; 0 is also the answer for no match and for an empty list.
    for (const auto& c : cases)
        EXPECT_EQ(CFilterSettings::ChoiceIndex(entries, c.text), c.index) << c.text;
    EXPECT_EQ(CFilterSettings::ChoiceIndex({}, "x"), 0);
}

TEST_F(FilterSettingsTest, CompassBoxesCarryTheBitsOfTheirSectors) {
    // Each box's bit is the one the list filter uses for bearings in the sector of its caption.
    for (double bearing = 0.0; bearing < 360.0; bearing += 15.0) {
        const QString sector = CRecordList::SectorText(bearing);
        // Stays 0 when no caption equals the sector text, which then fails against the list's bit.
        int boxBit = 0;
        for (const auto& box : CFilterSettings::kSectors) {
            if (sector == QLatin1String(box.caption))
                boxBit = box.bit;
        }
        EXPECT_EQ(boxBit, CRecordList::BearingFilterBit(bearing)) << bearing;
    }
    std::array<bool, 8> checks{};
    EXPECT_EQ(CFilterSettings::BitsFromChecks(checks), 0);
    checks.fill(true);
    EXPECT_EQ(CFilterSettings::BitsFromChecks(checks), 255);
    checks.fill(false);
    // Check index i stands for bit 1 << i: index 1 gives 2 and index 6 gives 64.
    checks[1] = checks[6] = true; // N and S
    const int bits = CFilterSettings::BitsFromChecks(checks);
    EXPECT_EQ(bits, 2 | 64);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(CFilterSettings::SectorChecked(bits, i), checks[size_t(i)]) << i;
    // Bits above the eight sectors are not kept by the boxes.
    EXPECT_FALSE(CFilterSettings::SectorChecked(256, 0));
}

} // namespace

/*
 * Tests the record list's filters: each case sets fields of the shared settings, runs ApplyFilters
 * through Filtered and compares the visible names in the list's sort order. The cases cover the
 * maximum distance and bearing sectors, difficulty and terrain bounds, type, container and
 * category, the search text and the status switches. Records without coordinates, with empty
 * values or with values holding no number show how each filter treats missing data. Each case
 * either clears the filters first or sets every field it relies on.
 */
#include "ListTestHome.h"

#include <cmath>

namespace {

class FilterTest : public ListTestHome {
protected:
    // Filtering runs again on each call, so a test can change the settings between calls and see
    // the new result.
    QStringList Filtered() {
        list.ApplyFilters();
        return VisibleNames();
    }
};

// Degrees of latitude for a distance in kilometres along a meridian.
double KmNorth(double km) {
    // Dividing by the earth radius of 6378.137 km gives radians, dividing by pi/180 gives degrees:
    // 5 km is about 0.0449 degrees.
    return km / 6378.137 / 0.017453292519943295;
}

TEST_F(FilterTest, DistanceAndBearingKeepRecordsWithoutCoordinates) {
    SetCenter(47.0, 8.0);
    Add({"at centre", 47.0, 8.0});
    // 4.9 and 5.1 km lie on both sides of the 5 km limit of the second case.
    Add({"4.9 km N", 47.0 + KmNorth(4.9), 8.0});
    Add({"5.1 km N", 47.0 + KmNorth(5.1), 8.0});
    Add({"south", 46.9, 8.0});
    Add({"nowhere"});

    struct Case {
        const char* maxDistance;
        int bearingFilter;
        int units;
        QStringList visible;
    };
    const Case cases[] = {
        {"", 255, 0, {"at centre", "4.9 km N", "5.1 km N", "south", "nowhere"}},
        {"5", 255, 0, {"at centre", "4.9 km N", "nowhere"}},
        {"0", 255, 0, {"at centre", "nowhere"}},
        {"", 0, 0, {"nowhere"}},
        {"", 64, 0, {"south", "nowhere"}}, // S only; the record at the centre has bearing 0: N
        {"", 2, 0, {"at centre", "4.9 km N", "5.1 km N", "nowhere"}},
        {"4", 255, 2, {"at centre", "4.9 km N", "5.1 km N", "nowhere"}}, // 4 mi = 6.4 km
        {"abc", 255, 0, {"at centre", "nowhere"}},                       // no number reads as 0
    };
    // Sorting by distance gives a fixed order to compare; it puts the record without coordinates
    // first, so each expected list is rearranged to match.
    settings->m_sortColumn = kKindDistance;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.maxDistance) + " / " + std::to_string(c.bearingFilter));
        settings->m_maxDistance = QLatin1String(c.maxDistance);
        settings->m_bearingFilter = c.bearingFilter;
        settings->m_distUnits = c.units;
        QStringList expected = c.visible;
        expected.move(expected.indexOf("nowhere"), 0); // unknown distance sorts first
        EXPECT_EQ(Filtered(), expected);
    }
}

TEST_F(FilterTest, MaxDistanceIsInclusive) {
    SetCenter(47.0, 8.0);
    // The coordinates alone would put the record about 11 km north; marking it computed makes the
    // filter use the distance set here instead.
    CRecordSummary* edge = Add({"edge", 47.1, 8.0});
    // A record exactly at the limit, as computed.
    edge->computed = true;
    // Distances are held in units of the earth radius, so exactly 5 km is 5 / 6378.137.
    edge->distance = 5.0 / 6378.137;
    edge->bearing = 0.0;
    settings->m_maxDistance = QStringLiteral("5");
    EXPECT_EQ(Filtered(), QStringList{"edge"});
    // The next larger double already fails, so the limit is compared with <= and no tolerance.
    edge->distance = std::nextafter(edge->distance, 1.0);
    EXPECT_EQ(Filtered(), QStringList());
}

TEST_F(FilterTest, DifficultyAndTerrainBounds) {
    // Name, difficulty and terrain hold the same text, so the visible names show which values
    // pass.
    for (const char* diff : {"1.5", "2", "2.5", "10", "", "abc", "3 stars"}) {
        CRecordSummary* s = Add({QString::fromLatin1(diff)});
        s->diff = QString::fromLatin1(diff);
        s->terr = s->diff;
    }
    struct Case {
        const char *min, *max;
        QStringList visible; // sorted by name
    };
    // Values compare as numbers read from their leading digits: "10" passes a minimum of 2, "3
    // stars" counts as 3 and "abc" as 0. An empty value is dropped as soon as either bound is set,
    // while "abc" passes a minimum of 0 and a maximum of 2.
    const Case cases[] = {
        {"", "", {"", "1.5", "10", "2", "2.5", "3 stars", "abc"}},
        {"2", "", {"10", "2", "2.5", "3 stars"}},
        {"", "2", {"1.5", "2", "abc"}},
        {"2", "3", {"2", "2.5", "3 stars"}},
        {"x", "", {"1.5", "10", "2", "2.5", "3 stars", "abc"}}, // a bound without digits is 0
    };
    for (bool terrain : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(terrain ? "terr " : "diff ") + c.min + ".." + c.max);
            // ClearFilters drops the bounds the previous case set, including those of the other
            // field.
            settings->ClearFilters();
            (terrain ? settings->m_minTerr : settings->m_minDiff) = QLatin1String(c.min);
            (terrain ? settings->m_maxTerr : settings->m_maxDiff) = QLatin1String(c.max);
            EXPECT_EQ(Filtered(), c.visible);
        }
    }
}

TEST_F(FilterTest, TypeContainerAndCategory) {
    Rec a{"a"};
    a.rtype = "Traditional Cache";
    a.cont = "Micro";
    a.cid = 1;
    Rec b{"b"};
    b.rtype = "traditional cache";
    b.cont = "Regular";
    b.cid = 2;
    Add(a);
    Add(b);

    settings->m_filterType = "Traditional Cache";
    // The type filter takes letter case into account: b's "traditional cache" does not match.
    EXPECT_EQ(Filtered(), QStringList{"a"});
    settings->m_filterType.clear();
    settings->m_filterContainer = "Regular";
    EXPECT_EQ(Filtered(), QStringList{"b"});
    settings->m_filterContainer.clear();

    // The category filter keeps only records whose category id is 2.
    list.SetCategory(2, "Two");
    EXPECT_EQ(Filtered(), QStringList{"b"});
    // The all-categories id lifts the category filter again.
    list.SetCategory(kAllCategoryId, kAllCategory);
    EXPECT_EQ(Filtered(), (QStringList{"a", "b"}));
}

TEST_F(FilterTest, MatchText) {
    Rec byWpt{"Old Mill"};
    byWpt.wpt = "GC12AB";
    Rec byName{"GC12"};
    byName.wpt = "GC99";
    Rec byContainer{"Bridge"};
    byContainer.cont = "Gc12";
    Rec other{"Tower"};
    other.wpt = "GC1";
    for (const Rec& r : {byWpt, byName, byContainer, other})
        Add(r);

    settings->m_matchText = "gc12";
    // "gc12" is found inside the waypoint GC12AB, the name GC12 and the container Gc12, but not in
    // GC1 or GC99.
    EXPECT_EQ(Filtered(), (QStringList{"Bridge", "GC12", "Old Mill"}));
    settings->m_exactMatch = 1;
    // Exact match needs a whole field equal to the text, so the waypoint GC12AB no longer matches.
    EXPECT_EQ(Filtered(), (QStringList{"Bridge", "GC12"}));
    settings->m_matchText = "old";
    // "old" is only the start of "Old Mill", so exact match drops it; without exact match it is
    // found again.
    EXPECT_EQ(Filtered(), QStringList());
    settings->m_exactMatch = 0;
    EXPECT_EQ(Filtered(), QStringList{"Old Mill"});
}

// The search text is kept in lower case and compared with the lower-cased fields; fields of ASCII
// characters are compared without being copied, others are lower-cased first (which may change
// their length).
TEST_F(FilterTest, MatchTextComparesTheLowerCasedField) {
    const struct {
        const char* name;
        const char* match;
        bool exact;
        bool passes;
    } cases[] = {
        {"Old MILL Creek", "mill", false, true},
        {"Old MILL Creek", "creek", false, true},
        {"aab", "ab", false, true},
        {"MIL", "mill", false, false},
        {"Mill", "mill", true, true},
        {"Mills", "mill", true, false},
        {"Mill", "Mill", false, false}, // an upper-case letter in the search never matches
        {"Cafe", "caf\u00e9", false, false},
        {"Caf\u00e9", "cafe", false, false},
        {"Das \u00c4rger-Versteck", "\u00e4rger", false, true},
        {"\u00c4RGER", "\u00e4rger", true, true},
        {"\u0130zmir", "i\u0307zmir", true, true}, // lower case of U+0130 is two characters
        {"\u0130zmir", "zmir", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case filters a list holding a single record.
        list.Clear();
        Add({QString::fromUtf8(c.name)});
        settings->m_matchText = QString::fromUtf8(c.match);
        settings->m_exactMatch = c.exact ? 1 : 0;
        EXPECT_EQ(Filtered().size(), c.passes ? 1 : 0) << c.match;
    }
}

TEST_F(FilterTest, StatusSwitches) {
    Add({"plain"});
    // Both coordinates kNoCoordinate: the record has no position, only its flags matter here.
    Add({"found", kNoCoordinate, kNoCoordinate, kFlagFound});
    Add({"disabled", kNoCoordinate, kNoCoordinate, kFlagDisabled});
    Rec noted{"noted"};
    // Log type 3 makes this the one record the notes-only switch keeps.
    noted.log_type = 3;
    Add(noted);

    struct Case {
        // Pointers to members let each case name the switches it turns on; second is null when a
        // case sets one switch.
        int CAppSettings::*first;
        int CAppSettings::*second;
        QStringList visible;
    };
    const Case cases[] = {
        {&CAppSettings::m_foundOnly, nullptr, {"found"}},
        {&CAppSettings::m_notFoundOnly, nullptr, {"disabled", "noted", "plain"}},
        {&CAppSettings::m_activeOnly, nullptr, {"found", "noted", "plain"}},
        {&CAppSettings::m_inactiveOnly, nullptr, {"disabled"}},
        {&CAppSettings::m_notesOnly, nullptr, {"noted"}},
        {&CAppSettings::m_foundOnly, &CAppSettings::m_notFoundOnly, {}},
        {&CAppSettings::m_activeOnly, &CAppSettings::m_inactiveOnly, {}},
        {&CAppSettings::m_foundOnly, &CAppSettings::m_inactiveOnly, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Every switch is reset first, so only the one or two switches of this case are on; each
        // pair of switches that exclude each other leaves nothing visible.
        settings->ClearFilters();
        settings.get()->*cases[i].first = 1;
        if (cases[i].second)
            settings.get()->*cases[i].second = 1;
        EXPECT_EQ(Filtered(), cases[i].visible);
    }
}

} // namespace

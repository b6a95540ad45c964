/*
 * Checks how CAppSettings loads its values from the settings store, falls back to defaults for
 * missing or rejected ones, and saves them back, with each test running in a fresh home folder
 * from SettingsTestHome. A table of section, key, member and default drives the before-load,
 * default and round-trip checks, so every kept value is tested the same way. The centre point and
 * the role plugin choices are checked on their own. Parameterized cases each write one stored line
 * and show which integers are kept and which fall back. The last tests cover ClearFilters and
 * copying between CAppSettings and CPreferences.
 */
#include "SettingsTestHome.h"

#include "settings/CAppSettings.h"
#include "settings/CPreferences.h"
#include "settings/CSettingsStore.h"
#include "util/Coordinates.h"
#include "util/HomeFolder.h"

#include <QTemporaryDir>

using S = CAppSettings;

namespace {

// Every value CAppSettings keeps (except the centre point and the role choices), with the default
// an empty store gives.
struct Value {
    const char* section;
    const char* name;
    int S::*intMember;
    QString S::*textMember;
    int intDefault;
    const char* textDefault;
};

constexpr Value I(const char* section, const char* name, int S::*member, int def) {
    return {section, name, member, nullptr, def, nullptr};
}
constexpr Value T(const char* section, const char* name, QString S::*member, const char* def) {
    return {section, name, nullptr, member, 0, def};
}

// Section and key must match what the store holds, since SaveWritesEveryValueAndLoadReadsItBack
// looks each entry up by these names and fails if a value lands in another section.
const Value kValues[] = {
    I("Config", "DistUnits", &S::m_distUnits, 0),
    T("Config", "Database", &S::m_database, "Default"),
    I("Config", "GpsAveraging", &S::m_gpsAveraging, 1),
    I("Config", "AutoVoiceNotes", &S::m_autoVoiceNotes, 0),
    I("Config", "AutoInsLogTmpl", &S::m_autoInsLogTmpl, 0),
    I("Config", "AutoOpenDB", &S::m_autoOpenDb, 1),
    I("Config", "DbChangeClearFilter", &S::m_dbChangeClearFilter, 0),
    I("Config", "BugMaxDays", &S::m_bugMaxDays, 30),
    I("Config", "EnableBugNag", &S::m_enableBugNag, 1),
    T("ListView", "FilterType", &S::m_filterType, ""),
    T("ListView", "FilterContainer", &S::m_filterContainer, ""),
    T("ListView", "MinDiff", &S::m_minDiff, ""),
    T("ListView", "MaxDiff", &S::m_maxDiff, ""),
    T("ListView", "MinTerr", &S::m_minTerr, ""),
    T("ListView", "MaxTerr", &S::m_maxTerr, ""),
    T("ListView", "MaxDistance", &S::m_maxDistance, ""),
    T("ListView", "MatchText", &S::m_matchText, ""),
    I("ListView", "BearingFilter", &S::m_bearingFilter, 255),
    I("ListView", "ExactMatch", &S::m_exactMatch, 0),
    I("ListView", "FoundOnly", &S::m_foundOnly, 0),
    I("ListView", "NotFoundOnly", &S::m_notFoundOnly, 0),
    I("ListView", "ActiveOnly", &S::m_activeOnly, 0),
    I("ListView", "InactiveOnly", &S::m_inactiveOnly, 0),
    I("ListView", "NotesOnly", &S::m_notesOnly, 0),
    I("ListView", "SortColumn", &S::m_sortColumn, 6),
    I("ListView", "SortAscend", &S::m_sortAscend, 1),
    I("ListView", "SaveColumns", &S::m_saveColumns, 0),
    I("ListView", "UseSmallFont", &S::m_useSmallFont, 0),
    I("ListView", "ShowDistUnits", &S::m_showDistUnits, 1),
    T("Actions", "CategFound", &S::m_categFound, "Found"),
    T("Actions", "CategNF", &S::m_categNF, "Not Found"),
    I("Actions", "ChangeFound", &S::m_changeFound, 0),
    I("Actions", "TimeFound", &S::m_timeFound, 0),
    I("Actions", "MarkFound", &S::m_markFound, 1),
    I("Actions", "ChangeNF", &S::m_changeNF, 0),
    I("Actions", "TimeNF", &S::m_timeNF, 0),
    I("Actions", "FoundCount", &S::m_foundCount, 1),
    T("Plugins", "ImpDatabase", &S::m_impDatabase, "Default"),
    T("Plugins", "ImpCateg", &S::m_impCateg, "Unfiled"),
    T("Plugins", "ImpCategOwned", &S::m_impCategOwned, "Owned"),
    T("Plugins", "ImpCategFound", &S::m_impCategFound, "Found"),
    T("Plugins", "ImpCategExtra", &S::m_impCategExtra, "Other"),
    T("Plugins", "ExpMaxRec", &S::m_expMaxRec, ""),
    I("Plugins", "ImpForceCateg", &S::m_impForceCateg, 0),
    I("Plugins", "ImpMerge", &S::m_impMerge, 1),
    I("Plugins", "ImpSaveDB", &S::m_impSaveDb, 1),
};

// Expected state of a freshly loaded object whose store has nothing in it: each table default, no
// centre point, and no plugin chosen for roles 1 to 15.
void ExpectStoreDefaults(const CAppSettings& s) {
    for (const Value& v : kValues) {
        // The loop covers dozens of values, so the key name is attached to any failure.
        SCOPED_TRACE(v.name);
        if (v.intMember)
            EXPECT_EQ(s.*v.intMember, v.intDefault);
        else
            EXPECT_EQ(s.*v.textMember, QString::fromUtf8(v.textDefault));
    }
    EXPECT_FALSE(s.HasCenterPoint());
    for (int role = 1; role <= 15; ++role)
        EXPECT_EQ(s.GetRolePlugin(role), QString()) << "role " << role;
}

// A new object filled by LoadSettings from the store of the current home; it only reads, and each
// call gives an independent copy.
CAppSettings Loaded() {
    CAppSettings s;
    s.LoadSettings();
    return s;
}

} // namespace

class AppSettingsTest : public SettingsTestHome {};

// The constructor alone sets SortColumn to 6 and SortAscend and ImpMerge to 1. It leaves every
// other integer at 0, every text empty and both coordinates at kNoCoordinate, so these differ from
// the loaded defaults, such as BugMaxDays 30.
TEST_F(AppSettingsTest, BeforeLoadingOnlyTheSortAndMergeValuesAreSet) {
    const CAppSettings s;
    EXPECT_EQ(s.m_centerLat, kNoCoordinate);
    EXPECT_EQ(s.m_centerLon, kNoCoordinate);
    for (const Value& v : kValues) {
        SCOPED_TRACE(v.name);
        if (!v.intMember) {
            EXPECT_EQ(s.*v.textMember, QString());
            continue;
        }
        const QString name = v.name;
        // For example, "SortAscend" expects 1, "SortColumn" expects 6 and "BugMaxDays" expects 0.
        const bool one = name == "SortAscend" || name == "ImpMerge";
        EXPECT_EQ(s.*v.intMember, name == "SortColumn" ? 6 : one ? 1 : 0);
    }
}

TEST_F(AppSettingsTest, EmptyStoreGivesTheDefaults) {
    ExpectStoreDefaults(Loaded());
    // The defaults come from reading alone; an empty store must not gain a settings file just
    // because it was loaded.
    EXPECT_FALSE(QFile::exists(Path("Quarrybook.ini"))) << "loading must not write";
}

// Values saved in one home must not leak into another. The first home is given changed values and
// is checked to hold them before the switch.
TEST_F(AppSettingsTest, AnotherHomeStartsFromItsOwnEmptyStore) {
    CAppSettings changed = Loaded();
    changed.m_database = "Elsewhere";
    changed.m_bugMaxDays = 3;
    changed.SetRolePlugin(2, "Nav");
    changed.SaveSettings();
    ASSERT_EQ(Loaded().m_database, QStringLiteral("Elsewhere"));

    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    // The old value is kept so the home can be restored. After each change of the variable, the
    // test relies on ResetHomeFolder so that the next load sees the changed variable.
    const QByteArray home = qgetenv("QUARRYBOOK_HOME");
    qputenv("QUARRYBOOK_HOME", other.path().toLocal8Bit());
    ResetHomeFolder();
    ExpectStoreDefaults(Loaded());
    // Restores the first home so that the fixture's own clean-up and later tests see the folder
    // they expect.
    qputenv("QUARRYBOOK_HOME", home);
    ResetHomeFolder();
}

struct IntegerCase {
    const char* section;
    const char* name;
    const char* stored;
    int S::*member;
    int expected;
};

// Lets googletest print a failing parameter as, for example, "BugMaxDays=45" rather than as raw
// bytes.
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << c.name << "=" << c.stored;
}

// Each case in a home of its own, so that every load reads a file of its own.
class IntegerLoadTest : public SettingsTestHome,
                        public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerLoadTest, OutOfRangeAndUnreadableValuesLoadAsDefaults) {
    const IntegerCase& c = GetParam();
    // For the first case the file holds "[Config]\nBugMaxDays=0\n"; every other key is absent, so
    // only the tested member can differ from its default.
    WriteSettings(QByteArray("[") + c.section + "]\n" + c.name + "=" + c.stored + "\n");
    EXPECT_EQ(Loaded().*c.member, c.expected);
}

// The kept ranges shown here are BugMaxDays 1 to 30, DistUnits 0 to 2 and SortColumn 0 to 18.
// "abc", an empty text and 4294967296 (beyond 32 bits) fall back to the default. FoundCount keeps
// -5, so it has no range check.
INSTANTIATE_TEST_SUITE_P(
    AppSettings, IntegerLoadTest,
    ::testing::Values(IntegerCase{"Config", "BugMaxDays", "0", &S::m_bugMaxDays, 30},
                      IntegerCase{"Config", "BugMaxDays", "45", &S::m_bugMaxDays, 30},
                      IntegerCase{"Config", "BugMaxDays", "1", &S::m_bugMaxDays, 1},
                      IntegerCase{"Config", "BugMaxDays", "30", &S::m_bugMaxDays, 30},
                      IntegerCase{"Config", "DistUnits", "3", &S::m_distUnits, 0},
                      IntegerCase{"Config", "DistUnits", "-1", &S::m_distUnits, 0},
                      IntegerCase{"Config", "DistUnits", "2", &S::m_distUnits, 2},
                      IntegerCase{"ListView", "SortColumn", "19", &S::m_sortColumn, 6},
                      IntegerCase{"ListView", "SortColumn", "-1", &S::m_sortColumn, 6},
                      IntegerCase{"ListView", "SortColumn", "18", &S::m_sortColumn, 18},
                      IntegerCase{"ListView", "SortColumn", "0", &S::m_sortColumn, 0},
                      IntegerCase{"ListView", "BearingFilter", "abc", &S::m_bearingFilter, 255},
                      IntegerCase{"ListView", "BearingFilter", "4294967296", &S::m_bearingFilter,
                                  255},
                      IntegerCase{"ListView", "BearingFilter", "12", &S::m_bearingFilter, 12},
                      IntegerCase{"Actions", "FoundCount", "", &S::m_foundCount, 1},
                      IntegerCase{"Actions", "FoundCount", "-5", &S::m_foundCount, -5},
                      IntegerCase{"Plugins", "ImpSaveDB", "0", &S::m_impSaveDb, 0}));

// Only the two database names turn an empty stored text into "Default"; ImpCateg, stored empty,
// stays empty even though its default is "Unfiled".
TEST_F(AppSettingsTest, EmptyDatabaseNamesBecomeDefault) {
    WriteSettings("[Config]\nDatabase=\n[Plugins]\nImpDatabase=\nImpCateg=\n");
    const CAppSettings s = Loaded();
    EXPECT_EQ(s.m_database, QStringLiteral("Default"));
    EXPECT_EQ(s.m_impDatabase, QStringLiteral("Default"));
    // Other texts keep a stored empty value.
    EXPECT_EQ(s.m_impCateg, QString());
}

TEST_F(AppSettingsTest, CenterPointIsParsedAndAnUnparsableOneIsSavedBackEmpty) {
    WriteSettings("[Config]\nCenterPoint=somewhere nice\n");
    CAppSettings s = Loaded();
    EXPECT_FALSE(s.HasCenterPoint());
    EXPECT_EQ(s.m_centerLat, kNoCoordinate);
    EXPECT_EQ(s.m_centerLon, kNoCoordinate);
    s.SaveSettings();
    // StoredValue gives an optional; comparing with an empty QString checks that the key is
    // present and empty, not missing.
    EXPECT_EQ(StoredValue("Config", "CenterPoint"), QString());

    s.m_centerLat = 47.5;
    s.m_centerLon = -122.25;
    s.SaveSettings();
    // The saved text must equal what FormatCoordinates makes, so saving and reading share one
    // format; the reload then parses it back to the same doubles.
    const QString stored = FormatCoordinates(47.5, -122.25);
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(CSettingsStore().ReadText("Config", "CenterPoint"), stored);
    const CAppSettings back = Loaded();
    EXPECT_DOUBLE_EQ(back.m_centerLat, 47.5);
    EXPECT_DOUBLE_EQ(back.m_centerLon, -122.25);
}

// Role keys outside 1 to 15 are not loaded, and an empty value counts as no choice.
TEST_F(AppSettingsTest, RoleChoicesAreOnlyNonEmptyValuesOfRolesOneToFifteen) {
    WriteSettings("[Plugins]\nRole1=Mapper\nRole3=\nRole15=Calc\nRole16=Ghost\nRole0=Zero\n");
    CAppSettings s = Loaded();
    EXPECT_EQ(s.GetRolePlugin(1), QStringLiteral("Mapper"));
    EXPECT_EQ(s.GetRolePlugin(3), QString());
    EXPECT_EQ(s.GetRolePlugin(15), QStringLiteral("Calc"));
    EXPECT_EQ(s.GetRolePlugin(16), QString());
    EXPECT_EQ(s.GetRolePlugin(0), QString());

    // Setting role 16 is ignored; clearing role 1 makes the save remove its key.
    s.SetRolePlugin(16, "Ignored");
    s.SetRolePlugin(7, "Importer");
    s.SetRolePlugin(1, QString());
    s.SaveSettings();
    EXPECT_EQ(StoredValue("Plugins", "Role7"), QStringLiteral("Importer"));
    EXPECT_FALSE(StoredValue("Plugins", "Role1").has_value()) << "a cleared choice is removed";
    // Role3 was stored empty and is removed by the save as well.
    EXPECT_FALSE(StoredValue("Plugins", "Role3").has_value());
    // Keys outside the role range stay in the file, since the save neither rewrites nor removes
    // them.
    EXPECT_EQ(StoredValue("Plugins", "Role16"), QStringLiteral("Ghost")) << "never touched";

    const CAppSettings back = Loaded();
    EXPECT_EQ(back.GetRolePlugin(1), QString());
    EXPECT_EQ(back.GetRolePlugin(7), QStringLiteral("Importer"));
    EXPECT_EQ(back.GetRolePlugin(15), QStringLiteral("Calc"));
    EXPECT_EQ(back.GetRolePlugin(16), QString());
}

TEST_F(AppSettingsTest, SaveWritesEveryValueAndLoadReadsItBack) {
    CAppSettings s = Loaded();
    for (const Value& v : kValues) {
        // In range for the corrected values, and different from every default.
        if (v.intMember)
            s.*v.intMember = v.intDefault == 2 ? 1 : 2;
        else
            s.*v.textMember = QStringLiteral("@%1, \"Café\" = #;").arg(v.name);
    }
    s.m_centerLat = -33.75;
    s.m_centerLon = 151.5;
    s.SetRolePlugin(9, "Linker");
    s.SaveSettings();

    for (const Value& v : kValues) {
        SCOPED_TRACE(v.name);
        const auto stored = StoredValue(v.section, v.name);
        ASSERT_TRUE(stored.has_value()) << "not written in its section";
        if (v.intMember) {
            // Integers are checked as decimal text, such as "2", not as quoted or typed values.
            EXPECT_EQ(*stored, QString::number(s.*v.intMember)) << "integers are stored as numbers";
        }
    }

    const CAppSettings back = Loaded();
    for (const Value& v : kValues) {
        SCOPED_TRACE(v.name);
        if (v.intMember)
            EXPECT_EQ(back.*v.intMember, s.*v.intMember);
        else
            EXPECT_EQ(back.*v.textMember, s.*v.textMember);
    }
    EXPECT_DOUBLE_EQ(back.m_centerLat, -33.75);
    EXPECT_DOUBLE_EQ(back.m_centerLon, 151.5);
    EXPECT_EQ(back.GetRolePlugin(9), QStringLiteral("Linker"));
}

// After loading, DistUnits is changed behind the object's back to 2. Saving writes the object's 0
// over it, while the unknown key ListView/Category, which the object does not keep, survives.
TEST_F(AppSettingsTest, SaveOverwritesValuesChangedOutsideAndKeepsOthers) {
    CAppSettings s = Loaded();
    CSettingsStore().WriteText("ListView", "Category", "Found");
    CSettingsStore().WriteInt("Config", "DistUnits", 2);
    s.SaveSettings();
    CSettingsStore store;
    EXPECT_EQ(store.ReadInt("Config", "DistUnits", -1), 0);
    EXPECT_EQ(store.ReadText("ListView", "Category"), QStringLiteral("Found"));
}

TEST_F(AppSettingsTest, ClearFiltersResetsFiltersOnlyAndSaves) {
    CAppSettings s = Loaded();
    for (QString S::*text :
         {&S::m_maxDistance, &S::m_matchText, &S::m_filterType, &S::m_filterContainer,
          &S::m_minDiff, &S::m_maxDiff, &S::m_minTerr, &S::m_maxTerr})
        s.*text = "x";
    for (int S::*flag : {&S::m_exactMatch, &S::m_foundOnly, &S::m_notFoundOnly, &S::m_activeOnly,
                         &S::m_inactiveOnly, &S::m_notesOnly})
        s.*flag = 1;
    // Bearing, sort and database values are changed as well, to tell which ones ClearFilters
    // resets.
    s.m_bearingFilter = 6;
    s.m_sortColumn = 3;
    s.m_sortAscend = 0;
    s.m_database = "Trip";
    CSettingsStore().WriteText("ListView", "Category", "Found");

    // ClearFilters saves by itself: the state is checked only through a fresh load, with no
    // SaveSettings call in between.
    s.ClearFilters();

    const CAppSettings back = Loaded();
    for (QString S::*text :
         {&S::m_maxDistance, &S::m_matchText, &S::m_filterType, &S::m_filterContainer,
          &S::m_minDiff, &S::m_maxDiff, &S::m_minTerr, &S::m_maxTerr})
        EXPECT_EQ(back.*text, QString());
    for (int S::*flag : {&S::m_exactMatch, &S::m_foundOnly, &S::m_notFoundOnly, &S::m_activeOnly,
                         &S::m_inactiveOnly, &S::m_notesOnly})
        EXPECT_EQ(back.*flag, 0);
    // The bearing filter returns to its default of 255, while the sort column and sort order keep
    // the changed values 3 and 0.
    EXPECT_EQ(back.m_bearingFilter, 255);
    EXPECT_EQ(back.m_sortColumn, 3);
    EXPECT_EQ(back.m_sortAscend, 0);
    EXPECT_EQ(back.m_database, QStringLiteral("Trip")) << "the whole object is saved";
    EXPECT_EQ(CSettingsStore().ReadText("ListView", "Category"), QStringLiteral("Found"));
}

// The preferences' centre-changed flag: a change of unit alone does not set it, one digit of the
// longitude does; the DNF actions keep no counter and no found mark.
TEST_F(AppSettingsTest, PreferencesCopiesAndTheCentreChangedFlag) {
    CAppSettings settings;
    settings.LoadSettings();
    settings.m_centerLat = 45.0;
    settings.m_centerLon = 8.0;
    settings.m_foundCount = 57;
    settings.m_markFound = 1;
    CPreferences prefs;
    prefs.Read(settings);
    prefs.m_distUnits = 2;
    // Changing only the distance unit leaves the centre unchanged.
    EXPECT_FALSE(prefs.CenterChanged(settings));
    ASSERT_TRUE(ParseCoordinates("N45 00.000 E008 00.001", prefs.m_centerLat, prefs.m_centerLon));
    EXPECT_TRUE(prefs.CenterChanged(settings));
    // The not-found actions are changed here to show that Write does not copy them into
    // m_markFound or m_foundCount.
    prefs.m_notFound.markFound = false;
    prefs.m_notFound.foundCount = 999;
    prefs.m_found.foundCount = 60;
    // Write copies the preferences into the settings and saves them; the reread shows this with
    // distUnits 2, foundCount 60 from the found actions, and markFound still 1.
    prefs.Write(settings);
    CAppSettings reread;
    reread.LoadSettings();
    EXPECT_EQ(reread.m_distUnits, 2);
    EXPECT_EQ(reread.m_foundCount, 60);
    EXPECT_EQ(reread.m_markFound, 1);
    EXPECT_NE(reread.m_centerLon, 8.0);
}

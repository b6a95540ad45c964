// Desktop Map, Search Nearby and Calculations, loaded and run against the stand-in host. Nothing
// is opened: QUARRYBOOK_OPEN_LOG collects the addresses, and a stand-in "xdg-mime" on PATH
// answers the question for a "geo:" program.
#include "CHostSettings.h"
#include "PluginTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sets an environment variable for the life of the object.
class CScopedEnv {
public:
    // m_had is kept apart from m_old, so a variable that existed with an empty value is restored
    // as empty rather than removed.
    CScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~CScopedEnv() {
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so name must outlive the object; the callers pass string literals.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// A folder with a stand-in "xdg-mime" put first on PATH, and the file the opened addresses go to.
class CDesktopStandIn {
public:
    // `handler`: what "xdg-mime query default" prints (nothing: no program for the scheme).
    explicit CDesktopStandIn(const QByteArray& handler)
        : m_path("PATH", QFile::encodeName(m_dir.path()) + ':' + qgetenv("PATH")),
          m_log("QUARRYBOOK_OPEN_LOG", QFile::encodeName(m_dir.filePath(QStringLiteral("open")))) {
        // Because m_dir comes first on PATH, this script is found before any installed xdg-mime.
        // Each call appends its arguments to "asked".
        QFile script(m_dir.filePath(QStringLiteral("xdg-mime")));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\necho \"$*\" >> \"" +
                     QFile::encodeName(m_dir.filePath(QStringLiteral("asked"))) + "\"\n");
        if (!handler.isEmpty()) {
            script.write("echo " + handler + "\n");
        }
        script.close();
        // Owner execute permission lets the shell run the script when it is found on PATH.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Opened() const { return Read(QStringLiteral("open")); }
    QString Asked() const { return Read(QStringLiteral("asked")); }

private:
    // Returns an empty string when the file was never written, for example when nothing was
    // opened.
    QString Read(const QString& name) const {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    CScopedEnv m_path;
    CScopedEnv m_log;
};

// url defaults to empty, which the Search Nearby tests use for a record without a web page.
CHostRecord Cache(const char* wpt, double lat, double lon, const char* url = "") {
    CHostRecord r;
    r.wpt = QString::fromUtf8(wpt);
    r.name = QStringLiteral("Old Quarry Rim");
    r.lat = lat;
    r.lon = lon;
    r.url = QString::fromUtf8(url);
    return r;
}

} // namespace

TEST(FieldPlugins, SearchNearbyNamesItsLinkCaption) {
    // The caption of the record page's link follows the name.
    CPluginLibrary nearby(QB_SEARCH_NEARBY_PLUGIN);
    // name holds two null-terminated strings back to back. The test steps past the first string
    // and its terminator to read the link caption.
    const char16_t* name = nearby.Info()->name;
    EXPECT_EQ(std::u16string(name + std::char_traits<char16_t>::length(name) + 1),
              u"Search nearby");
}

TEST(FieldPlugins, MapOpensAGeoLinkOrOpenStreetMapWhenNoProgramTakesOne) {
    struct Case {
        QByteArray handler;
        const char* opened;
    };
    // With a handler the plug-in opens a geo: URI with six decimals. With no handler it opens an
    // OpenStreetMap page marking the point at zoom 16.
    const Case cases[] = {
        {"org.gnome.Maps.desktop", "geo:47.609700,-122.333100\n"},
        {"", "https://www.openstreetmap.org/?mlat=47.609700&mlon=-122.333100"
             "#map=16/47.609700/-122.333100\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler.constData());
        CDesktopStandIn desktop(c.handler);
        CPluginLibrary map(QB_DESKTOP_MAP_PLUGIN);
        CFakeHost host;
        host.queue = {Cache("GC2M4Q", 47.6097, -122.3331, "https://coord.info/GC2M4Q")};
        QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_MAPPING);
        EXPECT_EQ(map.Invoke(invoke), 1);
        EXPECT_EQ(desktop.Asked(), QStringLiteral("query default x-scheme-handler/geo\n"));
        EXPECT_EQ(desktop.Opened(), QString::fromUtf8(c.opened));
        EXPECT_TRUE(host.added.empty());
    }
}

TEST(FieldPlugins, MapRefusesARecordWithoutPosition) {
    CDesktopStandIn desktop("org.gnome.Maps.desktop");
    CPluginLibrary map(QB_DESKTOP_MAP_PLUGIN);
    // A record at 200, 200 (CHostRecord's own default, not a position) and an empty queue both
    // return 0 with the same message.
    for (const bool queued : {true, false}) {
        CFakeHost host;
        if (queued) {
            host.queue = {Cache("GC2M4Q", 200.0, 200.0)};
        }
        QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_MAPPING);
        CStderrCapture err;
        EXPECT_EQ(map.Invoke(invoke), 0);
        EXPECT_EQ(err.Text(),
                  QStringLiteral("Desktop Map: The record has no coordinates to show.\n"));
    }
    // Checked once after both cases; the open log belongs to the one desktop object shared by
    // both.
    EXPECT_EQ(desktop.Opened(), QString());
}

TEST(FieldPlugins, SearchNearbyLinkOnlyForRecordsWithAPosition) {
    CPluginLibrary nearby(QB_SEARCH_NEARBY_PLUGIN);
    const auto show =
        reinterpret_cast<qbex_show_hyperlink_fn>(nearby.Symbol(QBEX_SHOWHYPERLINK_SYMBOL));
    ASSERT_NE(show, nullptr);
    struct Case {
        double lat, lon;
        int32_t shown;
    };
    // Latitude must lie within -90..90 and both values must be real numbers. The limits -90 and
    // 180 are accepted, while 91, 200 and NaN are not.
    const Case cases[] = {{47.6097, -122.3331, 1}, {0.0, 0.0, 1},    {-90.0, 180.0, 1},
                          {200.0, 200.0, 0},       {47.6, 200.0, 0}, {200.0, 11.5, 0},
                          {NAN, 11.5, 0},          {91.0, 11.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lat << " " << c.lon);
        // version 3 makes every later field present; all other fields stay zero.
        QBEX_RECORD record{};
        record.version = 3;
        record.lat = c.lat;
        record.lon = c.lon;
        EXPECT_EQ(show(&record), c.shown);
    }
}

TEST(FieldPlugins, SearchNearbyOpensTheRecordsWebPageOrTheSearchAroundIt) {
    struct Case {
        const char* url;
        const char* opened;
    };
    const char* search = "https://www.geocaching.com/play/search?lat=-33.869000&lng=151.209000\n";
    const Case cases[] = {
        {"https://coord.info/GC2M4Q", "https://coord.info/GC2M4Q\n"},
        {"", search},
        // Record links that are not web pages never reach the desktop.
        {"file:///etc/passwd", search},
        {"javascript:alert(1)", search},
        {"xdg-open /bin/sh", search},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A fresh object for each case, so Opened() shows only this case's address.
        CDesktopStandIn desktop("");
        CPluginLibrary nearby(QB_SEARCH_NEARBY_PLUGIN);
        CFakeHost host;
        host.queue = {Cache("GC2M4Q", -33.869, 151.209, c.url)};
        QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_HYPERLINK);
        EXPECT_EQ(nearby.Invoke(invoke), 1);
        EXPECT_EQ(desktop.Opened(), QString::fromUtf8(c.opened));
    }
}

// Calculations, scripted through QUARRYBOOK_CALC.
class Calculations : public ::testing::Test {
protected:
    // The library is loaded afresh on each run. host, and with it the home folder, lasts for the
    // whole test, so every run shares them.
    int Run(int role, const char* script) {
        CScopedEnv calc("QUARRYBOOK_CALC", script);
        CPluginLibrary library(QB_CALCULATIONS_PLUGIN);
        m_invoke = host.Invoke(role);
        CStderrCapture err;
        const int result = library.Invoke(m_invoke);
        summary = err.Text();
        return result;
    }
    // Read after the run, from the copy of the invoke that the plug-in was given.
    int ShowSaved() const { return m_invoke.show_saved; }

    CFakeHost host;
    QString summary;

private:
    QBEX_INVOKE m_invoke{};
};

TEST_F(Calculations, ProjectionFromTheRecordStoresAWaypointAndAsksToShowIt) {
    // GeographicLib's test geodesic from 55.52454, 106.05087 at 22.020059880982801° over
    // 4105086.1713924406 m ends at 77.03196, 197.18234.
    host.queue = {Cache("GC1A2B3", 55.52454, 106.05087)};
    // The distance is given in kilometres, the unit the description reports: 4105086.17 m becomes
    // 4105.086.
    ASSERT_EQ(Run(QBEX_ROLE_CALCULATION, "action=project\nbearing=22.020059880982801\n"
                                         "distance=4105.0861713924406\nname=Far North"),
              1);
    ASSERT_EQ(host.added.size(), 1u);
    const CHostRecord& added = host.added[0];
    EXPECT_NEAR(added.lat, 77.03196, 1e-9);
    // The end longitude 197.18234 comes back within -180..180 as -162.81766, which the summary
    // prints as W162 49.060.
    EXPECT_NEAR(added.lon, 197.18234 - 360.0, 1e-9);
    EXPECT_EQ(added.name, QStringLiteral("Far North"));
    EXPECT_EQ(added.rtype, QStringLiteral("Waypoint"));
    EXPECT_EQ(added.descr, QStringLiteral("Projected from N55 31.472 E106 03.052: 22.0\u00B0, "
                                          "4105.086 km."));
    EXPECT_EQ(ShowSaved(), 1);
    EXPECT_EQ(
        summary,
        QStringLiteral("Calculations: %1 stored at N77 01.918 W162 49.060.\n").arg(added.wpt));
}

TEST_F(Calculations, ProjectionTakesTheUsersUnitOrTheOneGiven) {
    // Statute miles in the program's settings.
    CHostSettings(host.Home()).WriteInt(QStringLiteral("Config"), QStringLiteral("DistUnits"), 2);
    struct Case {
        const char* script;
        double metres;
    };
    // 10 mi is 16093.44 m and 500 ft is 152.4 m. The second case names its own unit, which takes
    // the place of the miles set in the settings.
    const Case cases[] = {
        {"action=project\nfrom=N0 00.000 E000 00.000\nbearing=90\ndistance=10", 16093.44},
        {"action=project\nfrom=N0 00.000 E000 00.000\nbearing=90\ndistance=500\nunit=ft", 152.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // added is cleared so each case checks only its own record.
        host.added.clear();
        ASSERT_EQ(Run(QBEX_ROLE_LIST_CALCULATION, c.script), 1);
        ASSERT_EQ(host.added.size(), 1u);
        // Along the equator the longitude grows by the distance over the equatorial radius.
        EXPECT_NEAR(host.added[0].lon, c.metres / 6378137.0 * 180.0 / M_PI, 1e-9);
        EXPECT_NEAR(host.added[0].lat, 0.0, 1e-12);
    }
}

TEST_F(Calculations, BadInputOrARefusedRecordStoresNothingAndSaysSo) {
    struct Case {
        int role;
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        // From the list there is no record to start from.
        {QBEX_ROLE_LIST_CALCULATION, "action=project\nbearing=10\ndistance=1",
         "The start point is missing or not a position."},
        {QBEX_ROLE_CALCULATION, "action=project\nbearing=north\ndistance=1",
         "The bearing, distance or unit is not valid."},
        {QBEX_ROLE_CALCULATION, "action=project\nbearing=10\ndistance=1\nunit=yd",
         "The bearing, distance or unit is not valid."},
        {QBEX_ROLE_CALCULATION, "action=distance",
         "The second point is missing or not a position."},
        {QBEX_ROLE_CALCULATION,
         "action=distance\nfrom=N0 00.000 E000 00.000\n"
         "to=N0 30.000 E179 42.000",
         "The points are too nearly opposite each other."},
        {QBEX_ROLE_CALCULATION, "action=square", "Unknown calculation \"square\"."},
    };
    host.queue = {Cache("GC1A2B3", 48.137154, 11.576124)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Every bad script returns 0 and stores nothing, as the check after the loop confirms.
        EXPECT_EQ(Run(c.role, c.script), 0);
        EXPECT_EQ(summary, QStringLiteral("Calculations: %1\n").arg(QString::fromUtf8(c.message)));
    }
    EXPECT_TRUE(host.added.empty());

    // The host refuses the record: nothing to show.
    host.refuseAfter = 0;
    // With refuseAfter 0 add_record returns 0 for the first record, so show_saved stays 0.
    EXPECT_EQ(Run(QBEX_ROLE_CALCULATION, "action=project\nbearing=10\ndistance=1"), 0);
    EXPECT_EQ(ShowSaved(), 0);
    EXPECT_EQ(summary, QStringLiteral("Calculations: The projected waypoint was not stored.\n"));
}

TEST_F(Calculations, DistanceAndMidpointBetweenTheRecordAndARememberedOne) {
    // The first record is remembered in one invocation ...
    host.queue = {Cache("GC1A2B3", 55.52454, 106.05087)};
    ASSERT_EQ(Run(QBEX_ROLE_CALCULATION, "action=remember"), 1);
    EXPECT_EQ(summary, QStringLiteral("Calculations: N55 31.472 E106 03.052 is the second "
                                      "point.\n"));
    // ... and the second record's calculation measures to it (GeographicLib's geodesic reversed).
    host.queue = {Cache("GC9XY12", 77.03196, 197.18234 - 360.0)};
    // Measuring from the second record back to the remembered first reverses the projection test's
    // geodesic, so the distance is again 4105.086 km.
    ASSERT_EQ(Run(QBEX_ROLE_CALCULATION, "action=distance"), 1);
    EXPECT_EQ(summary, QStringLiteral("Calculations: 4105.086 km, bearing 289.1\u00B0, arriving "
                                      "at 202.0\u00B0.\n"));
    // The midpoint lies between the remembered point and the current record; save=1 stores it
    // under the given name.
    ASSERT_EQ(Run(QBEX_ROLE_CALCULATION, "action=midpoint\nsave=1\nname=Halfway"), 1);
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0].name, QStringLiteral("Halfway"));
    EXPECT_EQ(ShowSaved(), 1);
    // Without save=1 the midpoint is only shown.
    ASSERT_EQ(Run(QBEX_ROLE_CALCULATION, "action=midpoint"), 1);
    EXPECT_EQ(host.added.size(), 1u);
    EXPECT_EQ(ShowSaved(), 0);
}

// Distance, bearing and their texts, the gpsd address, averaging and the host's distance unit:
// the parts of the GPS plug-ins that need no receiver.
#include "CFixAverager.h"
#include "CGpsPosition.h"
#include "CGpsState.h"
#include "CHostSettings.h"
#include "GpsdAddress.h"
#include "NavMath.h"

#include "CGpsFake.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>

namespace {

CGpsState Fix(double lat, double lon, double time = NAN) {
    CGpsState state;
    state.mode = CGpsState::Fix3D;
    state.lat = lat;
    state.lon = lon;
    state.time = time;
    return state;
}

} // namespace

TEST(NavMath, CourseAgainstReferenceValues) {
    // The first case is the aviation formulary's worked example (LAX to JFK: 0.623585 radians,
    // initial course 1.150035 radians); the others are exact on any sphere.
    struct Case {
        double lat1, lon1, lat2, lon2, distance, bearing;
    };
    const double degree = kPi / 180.0;
    const Case cases[] = {
        {33.95, -118.4, 40.633333, -73.783333, 0.623585, 1.150035 / degree},
        {0, 0, 0, 1, degree, 90},
        {0, 0, 1, 0, degree, 0},
        {0, 0, -1, 0, degree, 180},
        {0, 0, 0, -1, degree, 270},
        {0, 179.5, 0, -179.5, degree, 90}, // across the 180th meridian, not round the world
        {89, 0, 89, 180, 2 * degree, 0},   // over the pole
        {48.1, 11.5, 48.1, 11.5, 0, 0},    // no distance, no bearing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lat1 << ',' << c.lon1 << " -> " << c.lat2 << ',' << c.lon2);
        const CCourse course = CourseBetween(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(course.distance, c.distance, 1e-6);
        EXPECT_NEAR(course.bearing, c.bearing, 1e-4);
        EXPECT_GE(course.bearing, 0.0);
        EXPECT_LT(course.bearing, 360.0);
    }
    // Short distances stay exact: one metre east on the equator.
    const CCourse metre = CourseBetween(0, 0, 0, 1.0 / (kEarthRadiusMetres * kPi / 180.0));
    EXPECT_NEAR(metre.distance * kEarthRadiusMetres, 1.0, 1e-9);
}

TEST(NavMath, DistanceTextInEachUnit) {
    struct Case {
        double metres;
        int units;
        const char* text;
    };
    const Case cases[] = {
        {123456, 0, "123 km"},    {12340, 0, "12.3 km"},  {1250, 0, "1.25 km"},
        {99.6, 0, "100 m"},       {85.4, 0, "85 m"},      {0, 0, "0 m"},
        {740.8, 1, "0.40 nm"},    {100, 1, "328 ft"},     {3977000, 1, "2147 nm"},
        {1609.344, 2, "1.00 mi"}, {80.4672, 2, "264 ft"}, {1250, 7, "1.25 km"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DistanceText(c.metres / kEarthRadiusMetres, c.units), QLatin1String(c.text));
    }
}

TEST(NavMath, CompassPointsAndCoordinates) {
    const std::pair<double, const char*> points[] = {
        {0, "N"},     {23, "N"},   {23.5, "NE"}, {66.9, "NE"}, {67, "E"},    {157, "S"},
        {202.9, "S"}, {203, "SW"}, {293, "NW"},  {337, "NW"},  {337.5, "N"}, {359.9, "N"},
    };
    for (const auto& [bearing, name] : points) {
        EXPECT_EQ(CompassPoint(bearing), QLatin1String(name)) << bearing;
    }
    EXPECT_EQ(CoordinatesText(48.1184, 11.576116667), QStringLiteral("N48 07.104 E011 34.567"));
    EXPECT_EQ(CoordinatesText(-33.5, -70.25), QStringLiteral("S33 30.000 W070 15.000"));
    // 59.9999 minutes round up into the next degree instead of showing "60.000".
    EXPECT_EQ(CoordinatesText(10.9999999, -0.0000001), QStringLiteral("N11 00.000 W000 00.000"));
}

TEST(NavMath, NavigationLineSaysWhenThereIsNoFix) {
    CGpsState noFix;
    noFix.mode = CGpsState::NoFix;
    EXPECT_EQ(NavigationLine(noFix, 1, 1, 0), QStringLiteral("No GPS fix"));
    CGpsState noPosition;
    noPosition.mode = CGpsState::Fix3D; // a mode without a position is no fix either
    EXPECT_EQ(NavigationLine(noPosition, 1, 1, 0), QStringLiteral("No GPS fix"));
    EXPECT_EQ(NavigationLine(Fix(0, 0), 0, 0.01, 0), QStringLiteral("1.11 km, bearing 90° E"));
    EXPECT_EQ(NavigationLine(Fix(0, 0), -0.01, 0, 1), QStringLiteral("0.60 nm, bearing 180° S"));
}

TEST(GpsdAddress, ParsesWhatUsersWrite) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        const char* port;
        const char* shown;
    };
    const Case cases[] = {
        {"", true, "localhost", "2947", "localhost:2947"},
        {"gps.local", true, "gps.local", "2947", "gps.local:2947"},
        {":3000", true, "localhost", "3000", "localhost:3000"},
        {" 10.0.0.2:2948 ", true, "10.0.0.2", "2948", "10.0.0.2:2948"},
        {"[::1]:2950", true, "::1", "2950", "[::1]:2950"},
        {"::1", true, "::1", "2947", "[::1]:2947"},
        {"host:0", false, "", "", ""},
        {"host:70000", false, "", "", ""},
        {"host:abc", false, "", "", ""},
        {"[::1", false, "", "", ""},
        {"[::1]x", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CGpsdAddress address;
        address.host = QStringLiteral("unchanged");
        ASSERT_EQ(ParseGpsdAddress(QString::fromLatin1(c.text), address), c.ok);
        if (c.ok) {
            EXPECT_EQ(address.host, QLatin1String(c.host));
            EXPECT_EQ(address.port, QLatin1String(c.port));
            EXPECT_EQ(address.Text(), QLatin1String(c.shown));
        } else {
            EXPECT_EQ(address.host, QStringLiteral("unchanged"));
        }
    }
    CScopedEnv env("QUARRYBOOK_GPSD", "gps.example:1234");
    EXPECT_EQ(NoGpsdMessage(GpsdAddressFromEnvironment()),
              QStringLiteral("No GPS receiver: gpsd is not running on gps.example:1234"));
    qputenv("QUARRYBOOK_GPSD", "nonsense:port");
    EXPECT_EQ(GpsdAddressFromEnvironment().Text(), QStringLiteral("localhost:2947"));
}

TEST(FixAverager, MeanAndSpreadOfKnownFixes) {
    // Four corners of a square round (48, 11): the mean is its centre, and every fix lies one
    // half-diagonal from it.
    CFixAverager averager;
    EXPECT_EQ(averager.Count(), 0);
    EXPECT_EQ(averager.SpreadMetres(), 0.0);
    const double d = 0.0001;
    averager.Add(48 + d, 11 + d);
    EXPECT_EQ(averager.SpreadMetres(), 0.0);
    EXPECT_DOUBLE_EQ(averager.Latitude(), 48 + d);
    averager.Add(48 + d, 11 - d);
    averager.Add(48 - d, 11 - d);
    averager.Add(48 - d, 11 + d);
    EXPECT_EQ(averager.Count(), 4);
    EXPECT_NEAR(averager.Latitude(), 48.0, 1e-12);
    EXPECT_NEAR(averager.Longitude(), 11.0, 1e-12);
    const double halfDiagonal = CourseBetween(48, 11, 48 + d, 11 + d).distance * kEarthRadiusMetres;
    EXPECT_NEAR(averager.SpreadMetres(), halfDiagonal, 0.01);

    averager.Reset();
    EXPECT_EQ(averager.Count(), 0);
    // Fixes on both sides of the 180th meridian average to it, not to the prime meridian.
    averager.Add(-16.5, 179.9999);
    averager.Add(-16.5, -179.9999);
    EXPECT_NEAR(std::fabs(averager.Longitude()), 180.0, 1e-9);
    EXPECT_NEAR(averager.SpreadMetres(),
                0.0001 * kEarthRadiusMetres * kPi / 180 * std::cos(16.5 * kPi / 180), 0.01);
}

TEST(GpsPosition, LatestFixOrAverage) {
    CGpsPosition latest(false);
    EXPECT_FALSE(latest.HasPosition());
    EXPECT_EQ(latest.Text(), QString());
    latest.AddFix(Fix(10, 20));
    latest.AddFix(Fix(11, 21));
    CGpsState noFix;
    noFix.mode = CGpsState::NoFix;
    latest.AddFix(noFix); // ignored
    ASSERT_TRUE(latest.HasPosition());
    EXPECT_EQ(latest.Latitude(), 11);
    EXPECT_EQ(latest.Longitude(), 21);
    EXPECT_EQ(latest.Text(), QStringLiteral("N11 00.000 E021 00.000"));
    // Once the fix is gone, the last one no longer says where the user stands.
    latest.FixLost();
    EXPECT_FALSE(latest.HasPosition());

    CGpsPosition averaged(true);
    averaged.AddFix(Fix(10, 20));
    averaged.AddFix(Fix(11, 21));
    averaged.FixLost(); // the fixes taken stay
    ASSERT_TRUE(averaged.HasPosition());
    EXPECT_DOUBLE_EQ(averaged.Latitude(), 10.5);
    EXPECT_DOUBLE_EQ(averaged.Longitude(), 20.5);
    EXPECT_TRUE(averaged.Text().startsWith(
        QStringLiteral("N10 30.000 E020 30.000 (average of 2 fixes, spread ")));
}

TEST(HostSettings, DistanceUnitFromTheHostsSettingsFile) {
    QTemporaryDir home;
    const QString folder = home.path() + u'/';
    CScopedEnv env("QUARRYBOOK_HOME", QFile::encodeName(home.path()));
    EXPECT_EQ(CHostSettings::PathFor(folder),
              QDir(home.path()).filePath(QStringLiteral("Quarrybook.ini")));
    EXPECT_EQ(CHostSettings(folder).DistanceUnit(), 0); // no file yet
    const std::pair<const char*, int> values[] = {{"1", 1}, {"2", 2},  {"0", 0},
                                                  {"5", 0}, {"-1", 0}, {"x", 0}};
    for (const auto& [text, units] : values) {
        // Written as the host writes it, through QSettings in the same process.
        QSettings(CHostSettings::PathFor(folder), QSettings::IniFormat)
            .setValue(QStringLiteral("Config/DistUnits"), QString::fromLatin1(text));
        EXPECT_EQ(CHostSettings(folder).DistanceUnit(), units) << text;
    }
    // A home that is not self-contained keeps its settings in the user's configuration folder.
    qunsetenv("QUARRYBOOK_HOME");
    EXPECT_TRUE(
        CHostSettings::PathFor(folder).endsWith(QStringLiteral("/Quarrybook/Quarrybook.ini")));
    EXPECT_FALSE(CHostSettings::PathFor(folder).startsWith(home.path()));
}

// The calculations' geodesics and position texts, against GeographicLib's published test
// geodesics on WGS84.
#include "Geodesy.h"
#include "CoordText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using qbgeodesy::GeoPoint;

// Rows of GeographicLib's geodesic test set (GeodTest): start, initial azimuth, end (longitude
// unrolled as published), final azimuth, distance in metres.
struct GeodesicRow {
    double lat1, lon1, azi1, lat2, lon2, azi2, s12;
};

const GeodesicRow kRows[] = {
    {35.60777, -139.44815, 111.098748429560326, -11.17491, -69.95921, 129.289270889708762,
     8935244.5604818305},
    {55.52454, 106.05087, 22.020059880982801, 77.03196, 197.18234, 109.112041110671519,
     4105086.1713924406},
    {-21.97856, 142.59065, -32.44456876433189, 41.84138, 98.56635, -41.84359951440466,
     8394328.894657671},
    {-66.99028, 112.2363, 173.73491240878403, -12.70631, 285.90344, 2.512956620913668,
     11150344.2312080241},
    {-17.42761, 173.34268, -159.033557661192928, -15.84784, 5.93557, -20.787484651536988,
     16076603.1631180673},
    {32.84994, 48.28919, 150.492927788121982, -56.28556, 202.29132, 48.113449399816759,
     16727068.9438164461},
    {6.96833, 52.74123, 92.581585386317712, -7.39675, 206.17291, 90.721692165923907,
     17102477.2496958388},
    {-87.85331, 85.66836, -65.120313040242748, 66.48646, 16.09921, -4.888658719272296,
     17286615.3147144645},
    {-25.72959, -144.90758, -153.647468693117198, -57.70581, -269.17879, -48.343983158876487,
     9413446.7452453107},
};

// Angles compared on the circle, so that -20.8 and 339.2 are the same azimuth.
double AngleDiff(double a, double b) {
    return std::fabs(std::remainder(a - b, 360.0));
}

// 1e-9 degrees is about 0.1 mm on the ground.
constexpr double kDegreeTolerance = 1e-9;
constexpr double kMetreTolerance = 1e-4;

} // namespace

TEST(Geodesy, DirectAndInverseMatchGeographicLibsTestGeodesics) {
    for (const GeodesicRow& row : kRows) {
        SCOPED_TRACE(::testing::Message() << row.lat1 << " " << row.lon1);
        const auto direct = qbgeodesy::Direct({row.lat1, row.lon1}, row.azi1, row.s12);
        EXPECT_NEAR(direct.end.lat, row.lat2, kDegreeTolerance);
        EXPECT_LT(AngleDiff(direct.end.lon, row.lon2), kDegreeTolerance);
        EXPECT_LE(std::fabs(direct.end.lon), 180.0);
        EXPECT_LT(AngleDiff(direct.finalAzimuth, row.azi2), kDegreeTolerance);

        const auto inverse =
            qbgeodesy::Inverse({row.lat1, row.lon1}, {row.lat2, std::remainder(row.lon2, 360.0)});
        ASSERT_TRUE(inverse.converged);
        EXPECT_NEAR(inverse.distance, row.s12, kMetreTolerance);
        EXPECT_LT(AngleDiff(inverse.initialAzimuth, row.azi1), kDegreeTolerance);
        EXPECT_LT(AngleDiff(inverse.finalAzimuth, row.azi2), kDegreeTolerance);
        EXPECT_GE(inverse.initialAzimuth, 0.0);
        EXPECT_LT(inverse.initialAzimuth, 360.0);
    }
}

TEST(Geodesy, SpecialLines) {
    // The same point: no distance, and no iteration that divides by zero.
    const auto same = qbgeodesy::Inverse({47.5, -122.25}, {47.5, -122.25});
    EXPECT_TRUE(same.converged);
    EXPECT_EQ(same.distance, 0.0);
    // Pole to pole along a meridian: twice the meridian quadrant of WGS84, 10,001,965.7293 m.
    const auto meridian = qbgeodesy::Inverse({90, 0}, {-90, 0});
    ASSERT_TRUE(meridian.converged);
    EXPECT_NEAR(meridian.distance, 2 * 10001965.7293, 1e-3);
    // Along the equator a quarter of the way round: a quarter of 2πa.
    const auto equator = qbgeodesy::Inverse({0, 0}, {0, 90});
    ASSERT_TRUE(equator.converged);
    EXPECT_NEAR(equator.distance, qbgeodesy::kEquatorialRadius * M_PI / 2, kMetreTolerance);
    EXPECT_NEAR(equator.initialAzimuth, 90.0, 1e-12);
    // Across the date line the short way.
    const auto dateLine = qbgeodesy::Inverse({0, 179.5}, {0, -179.5});
    ASSERT_TRUE(dateLine.converged);
    EXPECT_NEAR(dateLine.distance, qbgeodesy::kEquatorialRadius * M_PI / 180, kMetreTolerance);
    // Nearly antipodal points: no answer rather than a wrong one, for the midpoint too.
    EXPECT_FALSE(qbgeodesy::Inverse({0, 0}, {0.5, 179.7}).converged);
    GeoPoint middle{1, 1};
    EXPECT_FALSE(qbgeodesy::Midpoint({0, 0}, {0.5, 179.7}, middle));
}

TEST(Geodesy, MidpointIsHalfwayAlongTheGeodesic) {
    for (const GeodesicRow& row : {kRows[0], kRows[1], kRows[8]}) {
        const GeoPoint a{row.lat1, row.lon1};
        const GeoPoint b{row.lat2, std::remainder(row.lon2, 360.0)};
        GeoPoint m;
        ASSERT_TRUE(qbgeodesy::Midpoint(a, b, m));
        EXPECT_NEAR(qbgeodesy::Inverse(a, m).distance, row.s12 / 2, kMetreTolerance);
        EXPECT_NEAR(qbgeodesy::Inverse(m, b).distance, row.s12 / 2, kMetreTolerance);
    }
}

TEST(CoordText, ParsesTheUsualFormsAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        double lat, lon;
    };
    const Case cases[] = {
        {"N47 30.000 W122 15.000", true, 47.5, -122.25},
        {"n 47° 30.000' w 122° 15.000'", true, 47.5, -122.25},
        {"S33 52.140 E151 12.558", true, -(33 + 52.14 / 60), 151 + 12.558 / 60},
        {"N 47 30 36 W 122 15 0.5", true, 47.51, -(122.25 + 0.5 / 3600)},
        {"N47.5 W122.25", true, 47.5, -122.25},
        {"47.5, -122.25", true, 47.5, -122.25},
        {"-33.869 151.209", true, -33.869, 151.209},
        {"N90 00.000 E180 00.000", true, 90, 180},
        {"N47 60.000 W122 15.000", false, 0, 0},   // minutes must be below 60
        {"N47.5 30.000 W122 15.000", false, 0, 0}, // decimals only in the last number
        {"N91 00.000 W122 15.000", false, 0, 0},   // latitude beyond the pole
        {"N47 30.000 W181 00.000", false, 0, 0},   // longitude beyond 180
        {"95.0 10.0", false, 0, 0},
        {"N47 30.000", false, 0, 0},
        {"47.5", false, 0, 0},
        {"", false, 0, 0},
        {"GC1A2B3", false, 0, 0},
        {"N47 3O.000 W122 15.000", false, 0, 0}, // a letter O for a zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GeoPoint p{1, 2};
        EXPECT_EQ(qbcoord::Parse(QString::fromUtf8(c.text), p), c.ok);
        if (c.ok) {
            EXPECT_NEAR(p.lat, c.lat, 1e-12);
            EXPECT_NEAR(p.lon, c.lon, 1e-12);
        } else {
            EXPECT_EQ(p.lat, 1);
            EXPECT_EQ(p.lon, 2);
        }
    }
}

TEST(CoordText, FormatsInTheDisplayFormAndReadsItBack) {
    EXPECT_EQ(qbcoord::Format({47.5, -122.25}), QStringLiteral("N47 30.000 W122 15.000"));
    EXPECT_EQ(qbcoord::Format({-5.0625, 7.001}), QStringLiteral("S05 03.750 E007 00.060"));
    // 59.9996 minutes round up into the next degree, not to "60.000".
    EXPECT_EQ(qbcoord::Format({47.99999999, 0}), QStringLiteral("N48 00.000 E000 00.000"));
    GeoPoint p;
    ASSERT_TRUE(qbcoord::Parse(qbcoord::Format({48.137154, 11.576124}), p));
    // Thousandths of a minute: within half of one.
    EXPECT_NEAR(p.lat, 48.137154, 0.0005 / 60);
    EXPECT_NEAR(p.lon, 11.576124, 0.0005 / 60);
}

TEST(CoordText, NumbersAndUnits) {
    double v = 0;
    EXPECT_TRUE(qbcoord::ParseNumber(QStringLiteral(" 1,5 "), v));
    EXPECT_EQ(v, 1.5);
    for (const char* bad : {"", "1.5km", "inf", "nan", "1e3", "1.2.3", "-"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(qbcoord::ParseNumber(QString::fromUtf8(bad), v));
    }
    EXPECT_EQ(qbcoord::UnitFromSetting(0), qbcoord::EUnit::Kilometres);
    EXPECT_EQ(qbcoord::UnitFromSetting(1), qbcoord::EUnit::NauticalMiles);
    EXPECT_EQ(qbcoord::UnitFromSetting(2), qbcoord::EUnit::StatuteMiles);
    EXPECT_EQ(qbcoord::UnitFromSetting(7), qbcoord::EUnit::Kilometres);
    qbcoord::EUnit unit = qbcoord::EUnit::Kilometres;
    EXPECT_TRUE(qbcoord::UnitFromName(QStringLiteral("FT"), unit));
    EXPECT_EQ(unit, qbcoord::EUnit::Feet);
    EXPECT_FALSE(qbcoord::UnitFromName(QStringLiteral("yards"), unit));
}

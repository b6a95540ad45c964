// The gpsd session and both GPS plug-ins against gpsfake replaying NMEA logs written here, on a
// loopback port of each test's own; and both without gpsd.
#include "CFakeHost.h"
#include "CGpsFake.h"
#include "CGpsPosition.h"
#include "CGpsdSession.h"
#include "GpsText.h"
#include "NavMath.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace {

// The guard against a test hanging when gpsfake stops delivering; reports come several times a
// second, so this is never reached while things work.
constexpr int kGuardMsec = 60000;

// Four corners of a square of 0.01 minutes round N48 07.005 E011 34.005, one per cycle: any
// four fixes in a row average to the centre.
const double kSouth = 48 + 7.0 / 60, kNorth = 48 + 7.01 / 60;
const double kWest = 11 + 34.0 / 60, kEast = 11 + 34.01 / 60;
// The centre is the mean of the corners on each axis. In latitude that is 48 + 7.005/60, which the
// position plug-in prints as N48 07.005, and the same holds for E011 34.005.
const double kCentreLat = (kSouth + kNorth) / 2, kCentreLon = (kWest + kEast) / 2;

// Each entry gives one cycle's fix, in the order south-west, north-west, north-east, south-east.
// The tests only rely on reading corners, never on which corner comes first.
QByteArray SquareLog() {
    return NmeaLog({{kSouth, kWest}, {kNorth, kWest}, {kNorth, kEast}, {kSouth, kEast}});
}

// Two cycles flagged false, which the tests below read back as reports without a fix: FixCount
// stays 0 and HasFix is false.
QByteArray NoFixLog() {
    return NmeaLog({{0, 0, false}, {0, 0, false}});
}

bool IsCorner(double lat, double lon) {
    const double eps = 1e-7;
    return (std::fabs(lat - kSouth) < eps || std::fabs(lat - kNorth) < eps) &&
           (std::fabs(lon - kWest) < eps || std::fabs(lon - kEast) < eps);
}

// m_env is declared after m_fake, so QUARRYBOOK_GPSD is restored before gpsfake is stopped.
class GpsdTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp also skips the test body, so machines without gpsd report these
        // tests as skipped rather than failed.
        if (!CGpsFake::Available()) {
            GTEST_SKIP() << "gpsfake and gpsd are not installed (Debian gpsd, gpsd-clients)";
        }
    }

    // Starts gpsfake with `log` and points QUARRYBOOK_GPSD at it.
    void StartReceiver(const QByteArray& log) {
        ASSERT_TRUE(m_fake.Start(log)) << m_fake.Output().toStdString();
        // The plug-ins find gpsd through this variable, while the session tests below are given
        // Address() directly; both reach the same gpsfake.
        m_env = std::make_unique<CScopedEnv>("QUARRYBOOK_GPSD", m_fake.Address().toUtf8());
    }

    // Parses the same text that QUARRYBOOK_GPSD carries into host and port.
    CGpsdAddress Address() const {
        CGpsdAddress address;
        ParseGpsdAddress(m_fake.Address(), address);
        return address;
    }

    // Reads until `done` or the guard; false when the guard ended it.
    template <typename Done> bool ReadUntil(CGpsdSession& session, Done done) {
        QDeadlineTimer guard(kGuardMsec);
        // Stops as soon as done holds, the session closes or the guard runs out. WaitForReport is
        // given 1000 on each round, so the guard is checked between waits.
        while (!done() && session.IsOpen() && !guard.hasExpired()) {
            session.WaitForReport(1000);
        }
        // done is tested again here instead of being remembered. A session that closed right after
        // the report that satisfied it therefore still counts as done.
        return done();
    }

    CGpsFake m_fake;
    // Held by pointer because the variable can only be set once gpsfake has chosen its address.
    std::unique_ptr<CScopedEnv> m_env;
};

// No gpsd on a port that nobody listens on.
CGpsdAddress Nowhere() {
    CGpsdAddress address;
    address.host = QStringLiteral("127.0.0.1");
    // A loopback port that is free at that moment, so nothing answers there.
    address.port = QString::number(CGpsFake::FreePort());
    return address;
}

} // namespace

TEST_F(GpsdTest, SessionReportsFixSatellitesAndAccuracy) {
    StartReceiver(SquareLog());
    CGpsdSession session;
    ASSERT_TRUE(session.Open(Address()));
    int updates = 0;
    QObject::connect(&session, &CGpsdSession::Updated, [&] { ++updates; });
    // Six fixes is more than one full round of the four corners.
    ASSERT_TRUE(ReadUntil(session, [&] { return session.FixCount() >= 6; }));
    EXPECT_GE(updates, 6);
    // Updated is expected once per report, so its count matches ReportCount rather than FixCount.
    EXPECT_EQ(updates, session.ReportCount());
    const CGpsState& state = session.State();
    EXPECT_TRUE(state.HasFix());
    EXPECT_EQ(state.mode, CGpsState::Fix3D);
    // The last fix read may be any corner, depending on where reading stopped.
    EXPECT_TRUE(IsCorner(state.lat, state.lon)) << state.lat << ' ' << state.lon;
    EXPECT_NEAR(state.altitude, 545.4, 1e-6);
    EXPECT_EQ(state.satellitesUsed, 8);
    EXPECT_EQ(state.satellitesVisible, 9);
    EXPECT_TRUE(std::isfinite(state.eph));
    EXPECT_NEAR(state.epv, 34.5, 1e-6);
    EXPECT_EQ(FixText(state), QStringLiteral("3D fix"));
    EXPECT_EQ(SatellitesText(state), QStringLiteral("8 used, 9 in view"));
}

TEST_F(GpsdTest, AveragingOverTheReplayedFixes) {
    StartReceiver(SquareLog());
    CGpsdSession session;
    ASSERT_TRUE(session.Open(Address()));
    CGpsPosition position(true);
    bool cornersOnly = true;
    // One read may bring several fixes; the first eight count.
    QObject::connect(&session, &CGpsdSession::NewFix, [&] {
        // The cap keeps the averager at exactly eight. Further fixes that arrive in the same read
        // as the eighth are ignored, even though FixCount may already be past eight.
        if (position.Averager().Count() < 8) {
            cornersOnly = cornersOnly && IsCorner(session.State().lat, session.State().lon);
            position.AddFix(session.State());
        }
    });
    ASSERT_TRUE(ReadUntil(session, [&] { return session.FixCount() >= 8; }));
    EXPECT_TRUE(cornersOnly);
    // Exactly eight fixes, two rounds of the square, whichever corner came first.
    ASSERT_EQ(position.Averager().Count(), 8);
    EXPECT_NEAR(position.Latitude(), kCentreLat, 1e-9);
    EXPECT_NEAR(position.Longitude(), kCentreLon, 1e-9);
    // CourseBetween gives the distance as an angle, which is multiplied by kEarthRadiusMetres to
    // get metres. Every fix lies this far from the centre: half a side is about 9.3 m north-south
    // and 6.2 m east-west, so the spread should be about 11.1 m.
    const double halfDiagonal =
        CourseBetween(kCentreLat, kCentreLon, kNorth, kEast).distance * kEarthRadiusMetres;
    EXPECT_NEAR(position.Averager().SpreadMetres(), halfDiagonal, 0.01);
}

TEST_F(GpsdTest, ReceiverWithoutFixGivesNoPosition) {
    StartReceiver(NoFixLog());
    CGpsdSession session;
    ASSERT_TRUE(session.Open(Address()));
    // The wait is on ReportCount because FixCount never rises with this log.
    ASSERT_TRUE(ReadUntil(session, [&] { return session.ReportCount() >= 4; }));
    EXPECT_EQ(session.FixCount(), 0);
    EXPECT_FALSE(session.State().HasFix());
    EXPECT_EQ(FixText(session.State()), QStringLiteral("No fix"));
    // With no fix, the line says "No GPS fix" whatever the target (48, 11) and the arguments after
    // it are.
    EXPECT_EQ(NavigationLine(session.State(), 48, 11, 0), QStringLiteral("No GPS fix"));
}

// A plain TEST with no fixture, so it also runs where gpsd is not installed.
TEST(GpsdSession, NoGpsdFailsToOpen) {
    CGpsdSession session;
    EXPECT_FALSE(session.Open(Nowhere()));
    EXPECT_FALSE(session.IsOpen());
    // A session that never opened returns false at once when asked to wait.
    EXPECT_FALSE(session.WaitForReport(0));
}

// The plug-in libraries, run against the stand-in host without a user: QUARRYBOOK_GPS_FIXES
// names how many fixes (GPS Position) or receiver reports (Navigation) they take.

TEST_F(GpsdTest, GpsPositionDeliversTheReceiversPosition) {
    StartReceiver(SquareLog());
    CPluginLibrary plugin(QB_GPS_POSITION_PLUGIN);
    ASSERT_TRUE(plugin.Loaded());
    // The first role both marks a waypoint and stores no records, which the empty host.added below
    // confirms.
    EXPECT_EQ(plugin.Info()->roles[0], QBEX_ROLE_MARK_WAYPOINT | QBEX_ROLE_NO_RECORDS);

    struct Case {
        int averaging;
        const char* fixes;
    };
    // With averaging 0 one fix is taken and a corner comes back. With averaging 1 eight fixes are
    // taken through QUARRYBOOK_GPS_FIXES and the centre comes back, as in the averaging test.
    for (const Case c : {Case{0, "1"}, Case{1, "8"}}) {
        SCOPED_TRACE(c.averaging);
        CScopedEnv fixes("QUARRYBOOK_GPS_FIXES", c.fixes);
        CFakeHost host;
        QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_MARK_WAYPOINT);
        invoke.gps_averaging = c.averaging;
        CStderrText err;
        // The position comes back in invoke.lat and invoke.lon, not as a record; the summary goes
        // to stderr, which err captures.
        EXPECT_EQ(plugin.Invoke(invoke), 1);
        const QString text = err.Text();
        EXPECT_TRUE(host.added.empty());
        if (c.averaging) {
            EXPECT_NEAR(invoke.lat, kCentreLat, 1e-9);
            EXPECT_NEAR(invoke.lon, kCentreLon, 1e-9);
            EXPECT_TRUE(text.contains(QStringLiteral("GPS Position: N48 07.005 E011 34.005 "
                                                     "(average of 8 fixes, spread ")))
                << text.toStdString();
        } else {
            EXPECT_TRUE(IsCorner(invoke.lat, invoke.lon)) << invoke.lat << ' ' << invoke.lon;
            // A single corner may read 07.000 or 07.010, so only the prefix common to both is
            // checked.
            EXPECT_TRUE(text.startsWith(QStringLiteral("GPS Position: N48 07.0")))
                << text.toStdString();
        }
    }
}

TEST_F(GpsdTest, NavigationReportsDistanceAndBearingInTheHostsUnit) {
    StartReceiver(SquareLog());
    CPluginLibrary plugin(QB_NAVIGATION_PLUGIN);
    ASSERT_TRUE(plugin.Loaded());
    EXPECT_EQ(plugin.Info()->roles[0], QBEX_ROLE_NAVIGATION);

    // The target lies about 1.1 km north of the square.
    struct Case {
        const char* units;
        const char* pattern;
    };
    // The target is 0.01 degrees of latitude north of the centre, about 1112 m. Corners lie about
    // 9 m nearer or farther, giving 1103 to 1121 m: that is 1.10 to 1.12 km, 0.60 to 0.61 nm and
    // 0.69 to 0.70 mi. Corners east or west of the target's meridian put it about 0.3 degrees
    // either side of north, hence 359 or 0. Units 0, 1 and 2 stand for km, nm and mi.
    const Case cases[] = {
        {"0", R"(^Navigation: QB0001: 1\.1\d km, bearing (359|0)° N$)"},
        {"1", R"(^Navigation: QB0001: 0\.6\d nm, bearing (359|0)° N$)"},
        {"2", R"(^Navigation: QB0001: 0\.(69|70) mi, bearing (359|0)° N$)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        QTemporaryDir home;
        // folder must outlive invoke, because app_folder keeps a pointer into it.
        const std::u16string folder = (home.path() + u'/').toStdU16String();
        CScopedEnv homeEnv("QUARRYBOOK_HOME", QFile::encodeName(home.path()));
        QFile ini(home.filePath(QStringLiteral("Quarrybook.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Each case writes its own settings file with its own DistUnits into a fresh folder.
        ini.write(QByteArray("[Config]\nDistUnits=") + c.units + "\n");
        ini.close();

        // Six reports, each expected to print one line.
        CScopedEnv reports("QUARRYBOOK_GPS_FIXES", "6");
        CFakeHost host;
        CHostRecord target;
        target.wpt = QStringLiteral("QB0001");
        target.name = QStringLiteral("Quarry Lookout");
        target.lat = kCentreLat + 0.01;
        target.lon = kCentreLon;
        host.queue.push_back(target);
        QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_NAVIGATION);
        // app_folder is changed to the folder holding this ini. By this point the host's
        // constructor has already set QUARRYBOOK_HOME to the host's own folder.
        invoke.app_folder = folder.c_str();
        CStderrText err;
        EXPECT_EQ(plugin.Invoke(invoke), 1);
        // While gpsd starts up its first reports may carry no position yet.
        const QStringList lines = err.Text().split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 6) << err.Text().toStdString();
        const QRegularExpression pattern(QString::fromUtf8(c.pattern));
        bool fixed = false;
        // Once one line matches, every later line must match too. Lines before the first fix may
        // only say "No GPS fix", never anything else.
        for (const QString& line : lines) {
            fixed = fixed || pattern.match(line).hasMatch();
            EXPECT_TRUE(fixed ? pattern.match(line).hasMatch()
                              : line == QStringLiteral("Navigation: QB0001: No GPS fix"))
                << line.toStdString();
        }
        EXPECT_TRUE(fixed);
    }
}

TEST_F(GpsdTest, NavigationWithoutFixSaysSo) {
    StartReceiver(NoFixLog());
    CPluginLibrary plugin(QB_NAVIGATION_PLUGIN);
    // Two reports give two lines, both without a fix.
    CScopedEnv reports("QUARRYBOOK_GPS_FIXES", "2");
    CFakeHost host;
    CHostRecord target;
    target.wpt = QStringLiteral("QB0002");
    target.lat = 48;
    target.lon = 11;
    host.queue.push_back(target);
    QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_NAVIGATION);
    CStderrText err;
    EXPECT_EQ(plugin.Invoke(invoke), 1);
    EXPECT_EQ(err.Text(), QStringLiteral("Navigation: QB0002: No GPS fix\n"
                                         "Navigation: QB0002: No GPS fix\n"));
}

TEST(GpsPlugins, WithoutGpsdNothingIsDelivered) {
    const CGpsdAddress nowhere = Nowhere();
    // Both plug-ins are pointed at the unused port, and the message below names that same host and
    // port.
    CScopedEnv gpsd("QUARRYBOOK_GPSD", nowhere.Text().toUtf8());
    CScopedEnv fixes("QUARRYBOOK_GPS_FIXES", "1");
    const QString message =
        QStringLiteral("No GPS receiver: gpsd is not running on 127.0.0.1:%1\n").arg(nowhere.port);

    CPluginLibrary position(QB_GPS_POSITION_PLUGIN);
    ASSERT_TRUE(position.Loaded());
    {
        CFakeHost host;
        QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_MARK_WAYPOINT);
        invoke.gps_averaging = 1;
        CStderrText err;
        // With gpsd unreachable the plug-in returns 0, and lat and lon stay at the QBEX_NO_COORD
        // that the host set.
        EXPECT_EQ(position.Invoke(invoke), 0);
        EXPECT_EQ(invoke.lat, QBEX_NO_COORD);
        EXPECT_EQ(invoke.lon, QBEX_NO_COORD);
        EXPECT_EQ(err.Text(), QStringLiteral("GPS Position: ") + message);
    }

    CPluginLibrary navigation(QB_NAVIGATION_PLUGIN);
    ASSERT_TRUE(navigation.Loaded());
    {
        CFakeHost host;
        CHostRecord target;
        target.lat = 48;
        target.lon = 11;
        host.queue.push_back(target);
        QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_NAVIGATION);
        CStderrText err;
        EXPECT_EQ(navigation.Invoke(invoke), 0);
        EXPECT_EQ(err.Text(), QStringLiteral("Navigation: ") + message);
    }
}

TEST(GpsPlugins, NavigationNeedsARecordWithAPosition) {
    CPluginLibrary navigation(QB_NAVIGATION_PLUGIN);
    ASSERT_TRUE(navigation.Loaded());
    CScopedEnv fixes("QUARRYBOOK_GPS_FIXES", "1");
    struct Case {
        bool queued;
        double lat;
        const char* message;
    };
    // An empty queue makes get_record return 0 at once, which gives "cannot be read". A queued
    // record without coordinates is instead named by its wpt in the message.
    for (const Case& c : {Case{false, 0, "Navigation: The record cannot be read.\n"},
                          Case{true, QBEX_NO_COORD, "Navigation: QB0003 has no coordinates.\n"}}) {
        CFakeHost host;
        if (c.queued) {
            CHostRecord record;
            record.wpt = QStringLiteral("QB0003");
            record.lat = c.lat;
            // lon takes c.lat as well, so in the second case the record has neither coordinate.
            record.lon = c.lat;
            host.queue.push_back(record);
        }
        QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_NAVIGATION);
        CStderrText err;
        EXPECT_EQ(navigation.Invoke(invoke), 0);
        EXPECT_EQ(err.Text(), QLatin1String(c.message));
    }
}

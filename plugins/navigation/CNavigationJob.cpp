/*
 * Runs one navigation: reads a target from the queued records, rejects it without a valid
 * position, opens a gpsd session and then either shows a modal window fed by the session's Updated
 * and Lost signals or, without a user, reports a set number of receiver reports before a deadline.
 * Each failure is reported and returns 0.
 */
#include "CNavigationJob.h"

#include "CGpsdSession.h"
#include "CHostSettings.h"
#include "CNavigationWnd.h"
#include "GpsUi.h"
#include "NavMath.h"

#include <QApplication>
#include <QDeadlineTimer>

#include <cstring>

namespace {

const QString kTitle = QStringLiteral("Navigation");

QString Text(qbex_str value) {
    // The string comes with its own length, so it is not read up to a terminator.
    return QString::fromUtf16(qbex_str_text(value), qsizetype(qbex_str_length(value)));
}

// The first queued record that can be read; false when there is none.
bool FetchTarget(QBEX_INVOKE& invoke, CNavigationTarget& target) {
    QBEX_RECORD record;
    std::memset(&record, 0, sizeof record);
    record.version = 3;
    // A queued record deleted meanwhile fails alone; a later one may still be read.
    bool found = false;
    // At most record_count attempts; with a count of 0 nothing is read and the job reports the
    // record as unreadable.
    for (int32_t i = 0; i < invoke.record_count && !found; ++i) {
        found = invoke.get_record(&record) != 0;
    }
    if (found) {
        target.wpt = Text(record.wpt);
        target.name = Text(record.name);
        target.lat = record.lat;
        target.lon = record.lon;
    }
    qbex_record_free_strings(&record);
    return found;
}

bool ValidPosition(double lat, double lon) {
    // Only a range check: 0,0 counts as a position.
    return lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0;
}

} // namespace

int32_t CNavigationJob::Run() {
    CNavigationTarget target;
    if (!FetchTarget(m_invoke, target)) {
        GpsReport(kTitle, QStringLiteral("The record cannot be read."), true);
        return 0;
    }
    if (!ValidPosition(target.lat, target.lon)) {
        GpsReport(kTitle, QStringLiteral("%1 has no coordinates.").arg(target.wpt), true);
        return 0;
    }
    const CGpsdAddress address = GpsdAddressFromEnvironment();
    CGpsdSession session;
    if (!session.Open(address)) {
        GpsReport(kTitle, NoGpsdMessage(address), true);
        return 0;
    }
    const QString appFolder =
        m_invoke.app_folder ? QString::fromUtf16(m_invoke.app_folder) : QString();
    const int units = CHostSettings(appFolder).DistanceUnit();

    if (GpsInteractive()) {
        CNavigationWnd window(target, units, QApplication::activeWindow());
        // The lambdas capture window and session by reference; both outlive exec, which returns
        // when the user closes the window.
        QObject::connect(&session, &CGpsdSession::Updated, &window,
                         [&] { window.ShowState(session.State()); });
        QObject::connect(&session, &CGpsdSession::Lost, &window, [&] { window.ShowLost(); });
        window.exec();
        return 1;
    }

    // Without a user: one line for each of the wanted number of receiver reports.
    const int wanted = GpsReportsWanted();
    int shown = 0;
    QObject::connect(&session, &CGpsdSession::Updated, &session, [&] {
        if (shown < wanted) {
            ++shown;
            GpsReport(kTitle,
                      target.wpt + QStringLiteral(": ") +
                          NavigationLine(session.State(), target.lat, target.lon, units),
                      false);
        }
    });
    QDeadlineTimer deadline(kGpsWaitMsec);
    // Each wait is bounded by what is left of the deadline; the loop also ends as soon as the
    // session closes.
    while (shown < wanted && session.IsOpen() && !deadline.hasExpired()) {
        session.WaitForReport(int(deadline.remainingTime()));
    }
    if (shown < wanted) {
        // Tells a silent receiver from a closed connection by whether the session is still open.
        GpsReport(kTitle,
                  session.IsOpen() ? QStringLiteral("No report from the GPS receiver")
                                   : QStringLiteral("gpsd closed the connection"),
                  true);
        return 0;
    }
    return 1;
}

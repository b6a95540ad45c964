/*
 * Runs one GPS Position invocation. It opens a gpsd session at the address taken from the
 * environment, then either lets the user watch fixes in the dialog or collects a set number of
 * fixes without a user. On success it writes the latitude and longitude into the invocation block.
 * A failed connection or collection is reported through GpsReport and returns 0.
 */
#include "CGpsPositionJob.h"

#include "CGpsPosition.h"
#include "CGpsPositionDlg.h"
#include "CGpsdSession.h"
#include "GpsUi.h"

#include <QApplication>
#include <QDeadlineTimer>

namespace {

const QString kTitle = QStringLiteral("GPS Position");

// Without a user: reads until the wanted number of fixes arrived, gpsd went away or the wait is
// over.
bool TakeFixes(CGpsdSession& session, CGpsPosition& position) {
    const int wanted = GpsReportsWanted();
    QDeadlineTimer deadline(kGpsWaitMsec);
    // One read may bring several fixes; exactly the wanted number is taken.
    int taken = 0;
    QObject::connect(&session, &CGpsdSession::NewFix, &session, [&] {
        // The guard drops extra fixes that arrive in the same read, so with 3 wanted and 4
        // delivered, only 3 are added.
        if (taken < wanted) {
            position.AddFix(session.State());
            ++taken;
        }
    });
    while (taken < wanted && session.IsOpen() && !deadline.hasExpired()) {
        // Each wait is bounded by what remains of the deadline, so the loop cannot run past
        // kGpsWaitMsec.
        session.WaitForReport(int(deadline.remainingTime()));
    }
    if (taken < wanted) {
        // The reasons are checked in order: a closed connection first, then no fix at all, then a
        // partial count such as "Only 2 of 5 fixes".
        const QString why = !session.IsOpen() ? QStringLiteral("gpsd closed the connection")
                            : taken == 0
                                ? QStringLiteral("No GPS fix")
                                : QStringLiteral("Only %1 of %2 fixes").arg(taken).arg(wanted);
        GpsReport(kTitle, why, true);
        return false;
    }
    GpsReport(kTitle, position.Text(), false);
    return true;
}

// With a user: the window, fed by the session, until Use or Cancel.
bool AskUser(CGpsdSession& session, CGpsPosition& position) {
    CGpsPositionDlg dialog(position.Averaging(), QApplication::activeWindow());
    QObject::connect(&session, &CGpsdSession::NewFix, &dialog, [&] {
        position.AddFix(session.State());
        dialog.ShowState(session.State(), position);
    });
    QObject::connect(&session, &CGpsdSession::Updated, &dialog, [&] {
        // An update without a fix tells position that the fix is gone before the window is
        // refreshed.
        if (!session.State().HasFix()) {
            position.FixLost();
        }
        dialog.ShowState(session.State(), position);
    });
    QObject::connect(&session, &CGpsdSession::Lost, &dialog, [&] {
        position.FixLost();
        dialog.ShowLost(position);
    });
    // Use counts only if a position is still held when the dialog closes.
    return dialog.exec() == QDialog::Accepted && position.HasPosition();
}

} // namespace

int32_t CGpsPositionJob::Run() {
    const CGpsdAddress address = GpsdAddressFromEnvironment();
    CGpsdSession session;
    if (!session.Open(address)) {
        GpsReport(kTitle, NoGpsdMessage(address), true);
        return 0;
    }
    // Averaging is on for any nonzero gps_averaging.
    CGpsPosition position(m_invoke.gps_averaging != 0);
    const bool taken = GpsInteractive() ? AskUser(session, position) : TakeFixes(session, position);
    // A collection can succeed yet leave no position. In that case lat and lon are left untouched
    // and the result is 0.
    if (!taken || !position.HasPosition()) {
        return 0;
    }
    m_invoke.lat = position.Latitude();
    m_invoke.lon = position.Longitude();
    return 1;
}

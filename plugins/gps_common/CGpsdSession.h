#pragma once

#include "CGpsState.h"
#include "GpsdAddress.h"

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

// One connection to gpsd through libgps (gps_open, gps_stream, gps_read), watching the receiver's
// reports. In a program with an event loop the session reads whenever gpsd has sent something
// and reports through its signals; without one the owner calls WaitForReport. No widgets.
class CGpsdSession : public QObject {
    Q_OBJECT
public:
    CGpsdSession();
    ~CGpsdSession() override;

    // Connects and asks gpsd for its JSON stream. False when gpsd cannot be reached; the session
    // then stays closed.
    bool Open(const CGpsdAddress& address);
    bool IsOpen() const;
    void Close();

    // The receiver's state as of the last report.
    const CGpsState& State() const { return m_state; }
    // Fixes seen so far: reports with a position and a time, each time counted once.
    int FixCount() const { return m_fixes; }

    // Position reports read so far (one per receiver cycle, with or without a fix).
    int ReportCount() const { return m_reports; }

    // Blocks for up to `msec` until gpsd has sent something, then reads it all. True when at
    // least one position report arrived; false on timeout or when the connection ended.
    bool WaitForReport(int msec);

signals:
    // After each position report, once per receiver cycle; the satellite counts of the reports
    // in between are in the state by then.
    void Updated();
    // A new fix (see FixCount), after Updated.
    void NewFix();
    // gpsd closed the connection or it failed; the session is closed.
    void Lost();

private:
    int ReadAvailable();
    void OnReadable();

    struct Private;
    std::unique_ptr<Private> m_private;
    QSocketNotifier* m_notifier = nullptr; // a child of the session
    CGpsState m_state;
    double m_lastFixTime = NAN;
    int m_fixes = 0;
    int m_reports = 0;
};

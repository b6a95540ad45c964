#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class QProcess;

// One cycle of an NMEA receiver: a position (decimal degrees) with a fix, or a cycle without one.
struct CNmeaFix {
    double lat = 0.0, lon = 0.0;
    bool fix = true;
};

// An NMEA log of `fixes`, one second apart: GGA, GSA, three GSV (8 satellites used of 9 in view;
// none used without a fix) and RMC per cycle, with their checksums.
QByteArray NmeaLog(const std::vector<CNmeaFix>& fixes);

// gpsfake replaying an NMEA log in a loop on a loopback port of its own, for one test: started by
// Start, stopped (with its gpsd) when the object goes.
class CGpsFake {
public:
    CGpsFake();
    ~CGpsFake();

    // The programs this needs are installed (gpsfake and gpsd).
    static bool Available();
    // A loopback port nobody listens on at the moment.
    static int FreePort();

    // Writes the log and starts gpsfake; true once gpsd takes connections.
    bool Start(const QByteArray& nmea);
    // "127.0.0.1:<port>", for QUARRYBOOK_GPSD.
    QString Address() const;
    QString Output() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

// Sets an environment variable for the lifetime of the object, then restores it.
class CScopedEnv {
public:
    CScopedEnv(const char* name, const QByteArray& value);
    ~CScopedEnv();

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Collects what is written to stderr while it lives.
class CStderrText {
public:
    CStderrText();
    ~CStderrText();
    QString Text();

private:
    int m_saved = -1;
    QTemporaryDir m_dir;
    QString m_path;
};

#include "CGpsdSession.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <gps.h>

#include <fcntl.h>
#include <poll.h>

struct CGpsdSession::Private {
    gps_data_t data{};
    bool open = false;
};

namespace {

double Seconds(const timespec& time) {
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}

// libgps leaves the fields a report does not carry at NaN.
double Finite(double value) {
    return std::isfinite(value) ? value : NAN;
}

// The horizontal error: gpsd's estimate, else the root sum of squares of the latitude and
// longitude errors, which some receivers report alone.
double HorizontalError(const gps_fix_t& fix) {
    if (std::isfinite(fix.eph)) {
        return fix.eph;
    }
    if (std::isfinite(fix.epx) && std::isfinite(fix.epy)) {
        return std::hypot(fix.epx, fix.epy);
    }
    return NAN;
}

} // namespace

CGpsdSession::CGpsdSession() : m_private(std::make_unique<Private>()) {}

CGpsdSession::~CGpsdSession() {
    Close();
}

bool CGpsdSession::Open(const CGpsdAddress& address) {
    Close();
    const QByteArray host = address.host.toUtf8();
    const QByteArray port = address.port.toUtf8();
    gps_data_t& data = m_private->data;
    data = gps_data_t{};
    if (gps_open(host.constData(), port.constData(), &data) != 0) {
        return false;
    }
    m_private->open = true;
    if (gps_stream(&data, WATCH_ENABLE | WATCH_JSON, nullptr) != 0) {
        Close();
        return false;
    }
    // Reads only ever take what has arrived: a report cut in two by the network must not block
    // the user-interface thread until its rest comes.
    const int fd = int(data.gps_fd);
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) {
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
    m_state = CGpsState{};
    m_lastFixTime = NAN;
    m_fixes = 0;
    m_reports = 0;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CGpsdSession::OnReadable);
    return true;
}

bool CGpsdSession::IsOpen() const {
    return m_private->open;
}

void CGpsdSession::Close() {
    if (m_notifier) {
        // The connection may end while the notifier is reporting it: delete it afterwards.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_private->open) {
        gps_stream(&m_private->data, WATCH_DISABLE, nullptr);
        gps_close(&m_private->data);
        m_private->open = false;
    }
}

int CGpsdSession::ReadAvailable() {
    if (!m_private->open) {
        return -1;
    }
    gps_data_t& data = m_private->data;
    int reports = 0;
    while (gps_waiting(&data, 0)) {
        // libgps adds the flags of what each message carried; start every message afresh.
        data.set = 0;
        const int read = gps_read(&data, nullptr, 0);
        if (read < 0) {
            Close();
            return reports > 0 ? reports : -1;
        }
        if (read == 0) {
            break; // only part of a message has arrived
        }
        if ((data.set & SATELLITE_SET) != 0) {
            // A satellite report (SKY): shown with the next position report.
            m_state.satellitesUsed = data.satellites_used;
            m_state.satellitesVisible = data.satellites_visible;
        }
        if ((data.set & MODE_SET) != 0) {
            // A position report (TPV): every field it does not carry is unknown now.
            const gps_fix_t& fix = data.fix;
            m_state.mode = fix.mode;
            const bool position = (data.set & LATLON_SET) != 0 && std::isfinite(fix.latitude) &&
                                  std::isfinite(fix.longitude);
            m_state.lat = position ? fix.latitude : NAN;
            m_state.lon = position ? fix.longitude : NAN;
            m_state.altitude = Finite(fix.altMSL);
            m_state.eph = HorizontalError(fix);
            m_state.epv = Finite(fix.epv);
            m_state.track = Finite(fix.track);
            m_state.speed = Finite(fix.speed);
            m_state.time = (data.set & TIME_SET) != 0 ? Seconds(fix.time) : NAN;
        } else {
            continue;
        }
        ++reports;
        ++m_reports;
        emit Updated();
        // A fix counts once its time is known, and each time once: gpsd reports a fix again
        // when a later sentence of the same cycle adds to it, and before it has learnt the date
        // it reports positions without a time, repeating one fix.
        if (m_state.HasFix() && std::isfinite(m_state.time) && m_state.time != m_lastFixTime) {
            m_lastFixTime = m_state.time;
            ++m_fixes;
            emit NewFix();
        }
    }
    return reports;
}

void CGpsdSession::OnReadable() {
    if (ReadAvailable() < 0 || !m_private->open) {
        emit Lost();
    }
}

bool CGpsdSession::WaitForReport(int msec) {
    QDeadlineTimer deadline(msec);
    while (m_private->open) {
        const int reports = ReadAvailable();
        if (reports != 0) {
            if (!m_private->open) {
                emit Lost();
            }
            return reports > 0;
        }
        pollfd wait{int(m_private->data.gps_fd), POLLIN, 0};
        const int remaining = int(deadline.remainingTime());
        if (remaining <= 0 || poll(&wait, 1, remaining) <= 0) {
            return false;
        }
    }
    return false;
}

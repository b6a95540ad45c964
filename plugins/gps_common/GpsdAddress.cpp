/*
 * Turns text such as "[::1]:2948" or "gps.local" into a gpsd host and port, and formats an address
 * back for messages. Parsing works on a local copy and writes to the caller's address only after
 * every check has passed, so a failure leaves the address as it was.
 */
#include "GpsdAddress.h"

QString CGpsdAddress::Text() const {
    // Any colon in the host marks it as IPv6, so host "::1" with port 2947 prints as "[::1]:2947".
    const bool v6 = host.contains(u':');
    return (v6 ? u'[' + host + u']' : host) + u':' + port;
}

bool ParseGpsdAddress(const QString& text, CGpsdAddress& address) {
    CGpsdAddress parsed;
    const QString trimmed = text.trimmed();
    QString host = trimmed;
    QString port;
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close < 0) {
            return false;
        }
        // For "[::1]:2948", close is 4, host becomes "::1" and rest becomes ":2948". Anything
        // after the bracket that does not start with a colon fails.
        host = trimmed.mid(1, close - 1);
        const QString rest = trimmed.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':')) {
                return false;
            }
            port = rest.mid(1);
        }
    } else if (trimmed.count(u':') == 1) {
        const qsizetype colon = trimmed.indexOf(u':');
        host = trimmed.left(colon);
        port = trimmed.mid(colon + 1);
    }
    // More than one colon without brackets is a bare IPv6 address.
    if (!host.isEmpty()) {
        // An empty host, as in ":2948" or "[]:2948", keeps localhost.
        parsed.host = host;
    }
    if (!port.isEmpty()) {
        bool ok = false;
        const int number = port.toInt(&ok, 10);
        if (!ok || number < 1 || number > 65535) {
            return false;
        }
        // The port is stored re-formatted from its number, so "080" is kept as "80".
        parsed.port = QString::number(number);
    }
    address = parsed;
    return true;
}

CGpsdAddress GpsdAddressFromEnvironment() {
    CGpsdAddress address;
    // The result is ignored on purpose: after a failed parse the address still holds its defaults.
    ParseGpsdAddress(qEnvironmentVariable("QUARRYBOOK_GPSD"), address);
    return address;
}

QString NoGpsdMessage(const CGpsdAddress& address) {
    return QStringLiteral("No GPS receiver: gpsd is not running on %1").arg(address.Text());
}

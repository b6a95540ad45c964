#pragma once

#include <QString>

// Where gpsd listens: host and port as libgps takes them.
struct CGpsdAddress {
    QString host = QStringLiteral("localhost");
    QString port = QStringLiteral("2947");

    // "host:port" for messages; an IPv6 host is bracketed.
    QString Text() const;
};

// Reads an address: "host:port", "host", ":port", "[v6 address]:port" or "[v6 address]"; a part
// left out keeps its default (localhost, 2947). False, with `address` unchanged, for a port that
// is not a number from 1 to 65535 or a bracket left open.
bool ParseGpsdAddress(const QString& text, CGpsdAddress& address);

// The address from the environment variable QUARRYBOOK_GPSD, or localhost:2947 when it is unset,
// empty or unreadable.
CGpsdAddress GpsdAddressFromEnvironment();

// "No GPS receiver: gpsd is not running on <host:port>".
QString NoGpsdMessage(const CGpsdAddress& address);

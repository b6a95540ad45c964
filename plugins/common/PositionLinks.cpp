/*
 * Builds map and search links from a latitude and longitude, and tests whether a text is a web
 * address; nothing is stored between calls.
 */
#include "PositionLinks.h"

#include <QUrl>

#include <cmath>

namespace qbposition {

namespace {

QString Degrees(double value) {
    // Six fixed decimals with a point whatever the locale: 47.6097 becomes "47.609700".
    return QString::number(value, 'f', 6);
}

} // namespace

bool HasPosition(double lat, double lon) {
    // NaN fails isfinite, and the "no coordinates" value 200 fails the range test.
    return std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90.0 &&
           std::fabs(lon) <= 180.0;
}

QString GeoUri(double lat, double lon) {
    return QStringLiteral("geo:%1,%2").arg(Degrees(lat), Degrees(lon));
}

QString OpenStreetMapUrl(double lat, double lon) {
    // %1 and %2 each occur twice; arg replaces every occurrence.
    return QStringLiteral("https://www.openstreetmap.org/?mlat=%1&mlon=%2#map=16/%1/%2")
        .arg(Degrees(lat), Degrees(lon));
}

QString NearbySearchUrl(double lat, double lon) {
    return QStringLiteral("https://www.geocaching.com/play/search?lat=%1&lng=%2")
        .arg(Degrees(lat), Degrees(lon));
}

bool IsWebAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace qbposition

#pragma once

#include <QString>

// Web and map addresses of a position, built from the coordinates alone (decimal degrees with six
// places, about 0.1 m; a point as decimal separator whatever the locale).
namespace qbposition {

// True when the position is a real one: numbers in range, and neither component the "no
// coordinates" value 200.
bool HasPosition(double lat, double lon);

// "geo:47.609700,-122.333100", the position link of RFC 5870 that map programs take.
QString GeoUri(double lat, double lon);

// The position marked on OpenStreetMap's map in a browser.
QString OpenStreetMapUrl(double lat, double lon);

// The geocaching site's search for caches near the position.
QString NearbySearchUrl(double lat, double lon);

// True for an http or https address with a host: the only record links handed to the browser.
bool IsWebAddress(const QString& address);

} // namespace qbposition

#pragma once

#include <QString>

// Distance and bearing between two positions, on the sphere the record list uses (the WGS84
// equatorial radius), so that the compass and the list's distance column agree. Within the few
// kilometres a compass is used for, the sphere differs from the ellipsoid by under 0.5 %.

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadiusMetres = 6378137.0;

// The earth's radius in a distance unit of the host's setting "DistUnits": 0 kilometres,
// 1 nautical miles, 2 statute miles; any other value counts as kilometres.
double UnitRadius(int units);

struct CCourse {
    double distance = 0.0; // central angle, radians; times UnitRadius gives the distance
    double bearing = 0.0; // initial great-circle bearing, degrees clockwise from true north, 0..360
};

// The course from (lat1, lon1) to (lat2, lon2), decimal degrees. The haversine formula keeps
// short distances exact; the bearing of two equal positions is 0.
CCourse CourseBetween(double lat1, double lon1, double lat2, double lon2);

// A distance (radians) in the unit: "12.3 km", "1.25 km", "0.40 nm", and below a tenth of the
// unit in metres ("85 m") or, for miles, feet ("262 ft").
QString DistanceText(double radians, int units);

// The eight-point compass name of a bearing, with the record list's sector bounds: "N", "NE", ...
QString CompassPoint(double bearing);

// A position as the host writes it: "N48 07.100 E011 34.567" (degrees and minutes to a
// thousandth).
QString CoordinatesText(double lat, double lon);

// "1.25 km, bearing 45° NE" from the receiver's fix to a target; "No GPS fix" without a fix.
struct CGpsState;
QString NavigationLine(const CGpsState& state, double targetLat, double targetLon, int units);

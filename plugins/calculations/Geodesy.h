#pragma once

// Geodesics on the WGS84 ellipsoid by Vincenty's formulae (direct and inverse problem, 1975),
// iterated to 1e-12 radians. Checked against GeographicLib's published test geodesics: positions
// and distances agree to within 0.1 mm and azimuths to 1e-9 degrees on lines of up to 17,300 km.
// The inverse problem does not converge for nearly antipodal points (the last few hundred
// kilometres before the antipode); Inverse then says so instead of giving a wrong answer.
// Widget-free, so that the calculations can be checked without a window.
namespace qbgeodesy {

// WGS84: semi-major axis in metres and flattening.
constexpr double kEquatorialRadius = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257223563;

struct GeoPoint {
    double lat = 0.0; // decimal degrees, -90 to 90
    double lon = 0.0; // decimal degrees, -180 to 180
};

// The end of a geodesic.
struct DirectResult {
    GeoPoint end;            // longitude in -180..180
    double finalAzimuth = 0; // degrees clockwise from north at the end, 0..360
};

// The geodesic between two points.
struct InverseResult {
    bool converged = false;    // false: nearly antipodal points, no answer
    double distance = 0;       // metres
    double initialAzimuth = 0; // degrees clockwise from north at the start, 0..360
    double finalAzimuth = 0;   // at the end, 0..360
};

// The point `distance` metres from `start` along the geodesic leaving it at `azimuth` degrees.
// A negative distance goes the opposite way.
DirectResult Direct(GeoPoint start, double azimuth, double distance);

// Distance and azimuths from `from` to `to`. Coincident points give distance 0 and azimuth 0.
InverseResult Inverse(GeoPoint from, GeoPoint to);

// The point halfway along the geodesic between two points; false when Inverse does not converge.
bool Midpoint(GeoPoint a, GeoPoint b, GeoPoint& middle);

// True when both components are numbers in range (latitude -90..90, longitude -180..180).
bool IsValid(GeoPoint point);

} // namespace qbgeodesy

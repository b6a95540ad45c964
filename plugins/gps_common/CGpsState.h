#pragma once

#include <cmath>

// What the receiver last reported through gpsd. Values the receiver did not report are NaN (or
// -1 for the satellite counts).
struct CGpsState {
    enum Mode { NotSeen = 0, NoFix = 1, Fix2D = 2, Fix3D = 3 };

    int mode = NotSeen;
    double lat = NAN, lon = NAN; // decimal degrees
    double altitude = NAN;       // metres above mean sea level
    double eph = NAN, epv = NAN; // estimated horizontal and vertical error, metres
    double time = NAN;           // seconds since 1970 of the fix
    double track = NAN;          // course over ground, degrees from true north
    double speed = NAN;          // metres per second
    int satellitesUsed = -1, satellitesVisible = -1;

    // A 2D or 3D fix with a position.
    bool HasFix() const {
        return mode >= Fix2D && std::isfinite(lat) && std::isfinite(lon) && lat >= -90.0 &&
               lat <= 90.0 && lon >= -180.0 && lon <= 180.0;
    }
};

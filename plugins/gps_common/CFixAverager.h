#pragma once

// Averages the fixes of a receiver that stands still: the mean position of every fix added and
// their spread. Longitudes are taken relative to the first fix, so fixes on both sides of the
// 180th meridian average to a point on it, not to the prime meridian.
class CFixAverager {
public:
    void Add(double lat, double lon);
    void Reset();

    int Count() const { return m_count; }
    // The mean position; longitude in -180..180. Only meaningful when Count() > 0.
    double Latitude() const;
    double Longitude() const;
    // The root mean square of the fixes' distances from the mean position, in metres; 0 for fewer
    // than two fixes.
    double SpreadMetres() const;

private:
    int m_count = 0;
    double m_lat0 = 0.0, m_lon0 = 0.0;       // the first fix
    double m_sumLat = 0.0, m_sumLon = 0.0;   // offsets from the first fix, degrees
    double m_sumLat2 = 0.0, m_sumLon2 = 0.0; // their squares
};

#include "CFixAverager.h"

#include "NavMath.h"

#include <algorithm>
#include <cmath>

void CFixAverager::Add(double lat, double lon) {
    if (m_count == 0) {
        m_lat0 = lat;
        m_lon0 = lon;
    }
    const double dLat = lat - m_lat0;
    const double dLon = std::remainder(lon - m_lon0, 360.0); // -180..180 from the first fix
    m_sumLat += dLat;
    m_sumLon += dLon;
    m_sumLat2 += dLat * dLat;
    m_sumLon2 += dLon * dLon;
    ++m_count;
}

void CFixAverager::Reset() {
    *this = CFixAverager();
}

double CFixAverager::Latitude() const {
    return m_count > 0 ? m_lat0 + m_sumLat / m_count : 0.0;
}

double CFixAverager::Longitude() const {
    return m_count > 0 ? std::remainder(m_lon0 + m_sumLon / m_count, 360.0) : 0.0;
}

double CFixAverager::SpreadMetres() const {
    if (m_count < 2) {
        return 0.0;
    }
    // Variances of the offsets; a fix is a few metres from the mean, so the plane through the
    // mean position is exact enough.
    const double n = m_count;
    const double varLat = std::max(0.0, m_sumLat2 / n - (m_sumLat / n) * (m_sumLat / n));
    const double varLon = std::max(0.0, m_sumLon2 / n - (m_sumLon / n) * (m_sumLon / n));
    const double metresPerDegree = kEarthRadiusMetres * kPi / 180.0;
    const double cosLat = std::cos(Latitude() * kPi / 180.0);
    return metresPerDegree * std::sqrt(varLat + varLon * cosLat * cosLat);
}

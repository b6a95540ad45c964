/*
 * Spherical navigation helpers. CourseBetween gives the central angle and initial bearing,
 * DistanceText scales that angle by UnitRadius and picks a precision, and CompassPoint names the
 * bearing. NavigationLine joins these three into one line from a fix to a target. CoordinatesText
 * formats a single position on its own.
 */
#include "NavMath.h"

#include "CGpsState.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kRadians = kPi / 180.0;
}

double UnitRadius(int units) {
    switch (units) {
    case 1:
        // A nautical mile is 1852 metres and a statute mile 1609.344, so 6378137 / 1852 gives
        // about 3443.9 nm.
        return kEarthRadiusMetres / 1852.0;
    case 2:
        return kEarthRadiusMetres / 1609.344;
    default:
        return kEarthRadiusMetres / 1000.0;
    }
}

CCourse CourseBetween(double lat1, double lon1, double lat2, double lon2) {
    const double phi1 = lat1 * kRadians;
    const double phi2 = lat2 * kRadians;
    const double dPhi = phi2 - phi1;
    // remainder folds the longitude difference into -180..180, so going from 179° E to 179° W
    // counts as 2°, not 358°.
    const double dLambda = std::remainder(lon2 - lon1, 360.0) * kRadians;
    const double sinPhi = std::sin(dPhi / 2.0);
    const double sinLambda = std::sin(dLambda / 2.0);
    // Rounding can push h slightly outside 0..1, where sqrt or asin would return NaN; the clamp
    // keeps it in range.
    const double h = std::clamp(
        sinPhi * sinPhi + std::cos(phi1) * std::cos(phi2) * sinLambda * sinLambda, 0.0, 1.0);
    CCourse course;
    course.distance = 2.0 * std::asin(std::sqrt(h));
    // Equal positions return here with bearing 0, before atan2 would be given a zero vector.
    if (course.distance == 0.0) {
        return course;
    }
    const double y = std::sin(dLambda) * std::cos(phi2);
    const double x =
        std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda);
    double bearing = std::atan2(y, x) / kRadians;
    // atan2 gives -180..180 degrees, so -90 becomes 270. A result that comes out at exactly 360 is
    // folded back to 0.
    if (bearing < 0.0) {
        bearing += 360.0;
    }
    course.bearing = bearing >= 360.0 ? 0.0 : bearing;
    return course;
}

QString DistanceText(double radians, int units) {
    const double d = radians * UnitRadius(units);
    const char* unit = units == 1 ? "nm" : units == 2 ? "mi" : "km";
    // Precision falls as the number grows: 123.4 gives "123 km", 12.34 gives "12.3 km" and 1.234
    // gives "1.23 km".
    if (d >= 100.0) {
        return QStringLiteral("%1 %2").arg(d, 0, 'f', 0).arg(QLatin1String(unit));
    }
    if (d >= 10.0) {
        return QStringLiteral("%1 %2").arg(d, 0, 'f', 1).arg(QLatin1String(unit));
    }
    if (d >= 0.1) {
        return QStringLiteral("%1 %2").arg(d, 0, 'f', 2).arg(QLatin1String(unit));
    }
    // Below a tenth of the unit, the angle goes straight to metres. In kilometres, 0.05 km shows
    // "50 m". In miles, 0.05 mi is about 80.5 m and shows "264 ft".
    const double metres = radians * kEarthRadiusMetres;
    if (units == 1 || units == 2) {
        return QStringLiteral("%1 ft").arg(std::lround(metres / 0.3048));
    }
    return QStringLiteral("%1 m").arg(std::lround(metres));
}

QString CompassPoint(double bearing) {
    static const char* const kNames[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    const double b = bearing;
    int sector = 0;
    // The sector bounds are uneven: 23 itself is still N, 67 is already E, and 337.5 is N again.
    if (b <= 23.0 || b > 337.0) {
        sector = 0;
    } else if (b < 67.0) {
        sector = 1;
    } else if (b < 113.0) {
        sector = 2;
    } else if (b < 157.0) {
        sector = 3;
    } else if (b < 203.0) {
        sector = 4;
    } else if (b < 247.0) {
        sector = 5;
    } else if (b < 293.0) {
        sector = 6;
    } else {
        sector = 7;
    }
    return QLatin1String(kNames[sector]);
}

namespace {

// Degrees and minutes, rounded to a thousandth of a minute first so that 59.9996' carries over.
QString Component(double value, char positive, char negative, int degreeDigits) {
    const char letter = value < 0.0 ? negative : positive;
    // For example, 48.1183333° is 2887100 thousandths of a minute: 48 degrees with 7100 left over,
    // which prints as "N48 07.100".
    const long long thousandths = std::llround(std::fabs(value) * 60000.0);
    const long long degrees = thousandths / 60000;
    const double minutes = double(thousandths % 60000) / 1000.0;
    // %0*lld pads the degrees to degreeDigits digits (two for latitude, three for longitude), and
    // %06.3f pads the minutes to a form like 07.100.
    return QString::asprintf("%c%0*lld %06.3f", letter, degreeDigits, degrees, minutes);
}

} // namespace

QString CoordinatesText(double lat, double lon) {
    return Component(lat, 'N', 'S', 2) + u' ' + Component(lon, 'E', 'W', 3);
}

QString NavigationLine(const CGpsState& state, double targetLat, double targetLon, int units) {
    // Without a fix, no course is computed.
    if (!state.HasFix()) {
        return QStringLiteral("No GPS fix");
    }
    const CCourse course = CourseBetween(state.lat, state.lon, targetLat, targetLon);
    return QStringLiteral("%1, bearing %2° %3")
        .arg(DistanceText(course.distance, units))
        .arg(std::lround(course.bearing) % 360)
        .arg(CompassPoint(course.bearing));
}

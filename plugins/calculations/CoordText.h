#pragma once

#include "Geodesy.h"

#include <QString>

// The position texts of the calculation windows, in the program's display form.
namespace qbcoord {

// "N47 30.000 W122 15.000": hemisphere, whole degrees and decimal minutes (3 places).
QString Format(qbgeodesy::GeoPoint point);

// Reads a typed position. Accepted: the display form above (with or without blanks, degree and
// minute signs), degrees-minutes-seconds ("N 47 30 0.0 W 122 15 0"), decimal degrees with
// hemisphere letters ("N47.5 W122.25") or signs ("47.5, -122.25"). Minutes and seconds must be
// below 60, only the last number of a component may have decimals; latitude up to 90, longitude
// up to 180. False for anything else, `point` unchanged.
bool Parse(const QString& text, qbgeodesy::GeoPoint& point);

// A distance unit the windows offer.
enum class EUnit { Kilometres, NauticalMiles, StatuteMiles, Metres, Feet };

// The program's distance unit setting ("DistUnits": 0 km, 1 nautical miles, 2 statute miles);
// anything else is kilometres.
EUnit UnitFromSetting(int distUnits);
double MetresPer(EUnit unit);
QString UnitName(EUnit unit); // "km", "nmi", "mi", "m", "ft"
// The unit of a name UnitName gives (case-blind); false for any other text.
bool UnitFromName(const QString& name, EUnit& unit);

// A number typed by the user: decimal point or comma, surrounding blanks; false for anything
// else, including infinities.
bool ParseNumber(const QString& text, double& value);

} // namespace qbcoord

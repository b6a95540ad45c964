/*
 * Converts between positions and the text forms the plug-in shows and accepts, and between
 * distance units. Format writes hemisphere letters, whole degrees and decimal minutes; Parse
 * accepts that form with optional seconds, or a signed decimal pair, and checks the result with
 * qbgeodesy::IsValid. The unit functions map the host's setting number, metres per unit and short
 * names over the same five units, and ParseNumber reads bearings and distances.
 */
#include "CoordText.h"

#include <QRegularExpression>

#include <cmath>

namespace qbcoord {

namespace {

// Example: -122.25 with 'E' and 'W' gives 7335000 thousandths, so 122 degrees and 15.000 minutes,
// "W122 15.000"; degreeWidth pads latitude to two digits and longitude to three.
QString Component(double value, QChar positive, QChar negative, int degreeWidth) {
    // Rounded to thousandths of a minute first, so that 59.9996' becomes the next degree.
    const qint64 thousandths = qint64(std::llround(std::fabs(value) * 60000.0));
    const qint64 degrees = thousandths / 60000;
    const double minutes = double(thousandths % 60000) / 1000.0;
    return QStringLiteral("%1%2 %3")
        .arg(value < 0 ? negative : positive)
        .arg(degrees, degreeWidth, 10, QLatin1Char('0'))
        .arg(minutes, 6, 'f', 3, QLatin1Char('0'));
}

// Degrees from up to three numbers (degrees, minutes, seconds); only the last may have decimals.
bool Degrees(const QStringList& numbers, double limit, double& value) {
    // Example: 47, 30, 15.5 gives 47 + 30/60 + 15.5/3600 = 47.5043; minutes and seconds must stay
    // below 60, and the unsigned total is checked against the limit before the hemisphere sign is
    // applied.
    if (numbers.isEmpty() || numbers.size() > 3)
        return false;
    double total = 0;
    double scale = 1;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const bool last = i + 1 == numbers.size();
        if (!last && numbers[i].contains(u'.'))
            return false;
        bool ok = false;
        const double part = numbers[i].toDouble(&ok);
        if (!ok || (i > 0 && part >= 60.0))
            return false;
        total += part / scale;
        scale *= 60;
    }
    if (total > limit)
        return false;
    value = total;
    return true;
}

} // namespace

QString Format(qbgeodesy::GeoPoint p) {
    return Component(p.lat, u'N', u'S', 2) + u' ' + Component(p.lon, u'E', u'W', 3);
}

bool Parse(const QString& text, qbgeodesy::GeoPoint& point) {
    QString t = text.toUpper();
    // Degree, minute and second signs, and commas between the components, are only separators.
    for (const QChar sign : {QChar(0x00B0), QChar(u'\''), QChar(u'"'), QChar(0x2032), QChar(0x2033),
                             QChar(u','), QChar(u';')}) {
        t.replace(sign, u' ');
    }
    t = t.simplified();
    // The hemisphere form needs latitude first and both letters; each number group may hold up to
    // three parts, checked below.
    static const QRegularExpression hemispheres(
        QStringLiteral("^([NS]) ?([0-9. ]+?) ?([EW]) ?([0-9. ]+)$"));
    static const QRegularExpression signedPair(
        QStringLiteral("^([-+]?[0-9]+(?:\\.[0-9]+)?) ([-+]?[0-9]+(?:\\.[0-9]+)?)$"));
    static const QRegularExpression number(QStringLiteral("^[0-9]+(?:\\.[0-9]+)?$"));
    qbgeodesy::GeoPoint result;
    if (const auto m = hemispheres.match(t); m.hasMatch()) {
        const QStringList latParts = m.captured(2).split(u' ', Qt::SkipEmptyParts);
        const QStringList lonParts = m.captured(4).split(u' ', Qt::SkipEmptyParts);
        for (const QStringList* parts : {&latParts, &lonParts}) {
            for (const QString& part : *parts) {
                // The capture also admits stray dots, so each part must be a plain number such as
                // 30 or 15.5, not ".5" or "5.".
                if (!number.match(part).hasMatch())
                    return false;
            }
        }
        if (!Degrees(latParts, 90.0, result.lat) || !Degrees(lonParts, 180.0, result.lon))
            return false;
        if (m.captured(1) == QLatin1String("S"))
            result.lat = -result.lat;
        if (m.captured(3) == QLatin1String("W"))
            result.lon = -result.lon;
    } else if (const auto s = signedPair.match(t); s.hasMatch()) {
        // The signed pair gets no range check here; IsValid below decides whether the values are a
        // position.
        result.lat = s.captured(1).toDouble();
        result.lon = s.captured(2).toDouble();
    } else {
        return false;
    }
    if (!qbgeodesy::IsValid(result))
        return false;
    point = result;
    return true;
}

EUnit UnitFromSetting(int distUnits) {
    switch (distUnits) {
    case 1:
        return EUnit::NauticalMiles;
    case 2:
        return EUnit::StatuteMiles;
    // Any other setting number means kilometres.
    default:
        return EUnit::Kilometres;
    }
}

double MetresPer(EUnit unit) {
    switch (unit) {
    case EUnit::Kilometres:
        return 1000.0;
    case EUnit::NauticalMiles:
        return 1852.0;
    case EUnit::StatuteMiles:
        return 1609.344;
    case EUnit::Metres:
        return 1.0;
    case EUnit::Feet:
        return 0.3048;
    }
    // Reached only for a value outside the enum's five units.
    return 1.0;
}

QString UnitName(EUnit unit) {
    switch (unit) {
    case EUnit::Kilometres:
        return QStringLiteral("km");
    case EUnit::NauticalMiles:
        return QStringLiteral("nmi");
    case EUnit::StatuteMiles:
        return QStringLiteral("mi");
    case EUnit::Metres:
        return QStringLiteral("m");
    case EUnit::Feet:
        return QStringLiteral("ft");
    }
    // Reached only for a value outside the enum's five units.
    return QString();
}

bool UnitFromName(const QString& name, EUnit& unit) {
    for (const EUnit u : {EUnit::Kilometres, EUnit::NauticalMiles, EUnit::StatuteMiles,
                          EUnit::Metres, EUnit::Feet}) {
        // Matching ignores case and surrounding space, so " KM" gives Kilometres.
        if (name.trimmed().compare(UnitName(u), Qt::CaseInsensitive) == 0) {
            unit = u;
            return true;
        }
    }
    return false;
}

bool ParseNumber(const QString& text, double& value) {
    QString t = text.trimmed();
    // A comma counts as the decimal point, so "1,5" reads as 1.5.
    t.replace(u',', u'.');
    // Only plain decimals pass: "-.5" is accepted, while "1e3" and "5." are not.
    static const QRegularExpression plain(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]+$"));
    if (!plain.match(t).hasMatch())
        return false;
    bool ok = false;
    const double parsed = t.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

} // namespace qbcoord

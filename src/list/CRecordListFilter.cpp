// Distance and bearing from the centre point, their texts, the cells and the list filter.

#include "list/CRecordList.h"

#include "db/CCacheRecord.h"
#include "list/ListNumbers.h"
#include "settings/CAppSettings.h"
#include "settings/COptionList.h"
#include "util/CUserInterface.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Degrees to radians, pi / 180 as a double.
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kPi = 3.141592653589793;

// Bounds of a difficulty or terrain range that the user left open.
constexpr double kOpenMinimum = -100000.0;
constexpr double kOpenMaximum = 100000.0;

// The compass sectors by bearing, with their texts and "BearingFilter" bits.
struct Sector {
    const char* text;
    int bit;
};
// The enum lists the sectors clockwise from north and indexes kSectors; the bits follow the
// three-by-three compass read row by row (NW 1, N 2, NE 4, W 8, E 16, SW 32, S 64, SE 128), so
// they do not rise in bearing order.
enum { kN, kNE, kE, kSE, kS, kSW, kW, kNW };
const Sector kSectors[] = {
    {"N", 2}, {"NE", 4}, {"E", 16}, {"SE", 128}, {"S", 64}, {"SW", 32}, {"W", 8}, {"NW", 1},
};

// Checks the bounds in turn, so each test only has to rule out the sectors before it. North takes
// 23.0 itself and anything above 337.0; the other bounds fall to the next sector: 23.5 gives NE,
// 67.0 gives E, 337.0 gives NW.
int SectorOf(double b) {
    if (b <= 23.0 || b > 337.0)
        return kN;
    if (b < 67.0)
        return kNE;
    if (b < 113.0)
        return kE;
    if (b < 157.0)
        return kSE;
    if (b < 203.0)
        return kS;
    if (b < 247.0)
        return kSW;
    if (b < 293.0)
        return kW;
    return kNW;
}

// A difficulty or terrain range; inactive when both bounds are empty.
struct Range {
    // A range is active when either bound is given; the empty side becomes kOpenMinimum or
    // kOpenMaximum. For example, min "2" and max "" give 2 to 100000.
    Range(const QString& min, const QString& max)
        : active(!min.isEmpty() || !max.isEmpty()),
          minimum(min.isEmpty() ? kOpenMinimum : TextToDouble(min)),
          maximum(max.isEmpty() ? kOpenMaximum : TextToDouble(max)) {}

    // An inactive range lets every record through, even one with an empty field. An active range
    // rejects an empty field even when the bound on its side is open. With min "2": "3" passes,
    // "1.5" fails and "" fails.
    bool Passes(const QString& text) const {
        if (!active)
            return true;
        if (text.isEmpty())
            return false;
        const double value = TextToDouble(text);
        return value >= minimum && value <= maximum;
    }

    bool active;
    double minimum;
    double maximum;
};

// Shifts only 'A' to 'Z' down to lower case. The field is lowered this way and compared unit by
// unit with the search text, which SetMatchText keeps lower-cased.
inline char16_t LowerAscii(char16_t u) {
    return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
}

// Whether the field in lower case equals (`exact`) or contains `match`. A field of ASCII
// characters only, as nearly all are, is compared as it would be lower-cased, without making the
// copy; another field is lower-cased first, since that may change its length.
bool MatchesText(const QString& field, const QString& match, bool exact) {
    const char16_t* f = QStringView(field).utf16();
    const qsizetype n = field.size();
    if (std::any_of(f, f + n, [](char16_t u) { return u >= 0x80; })) {
        const QString lower = field.toLower();
        return exact ? lower == match : lower.contains(match);
    }
    const char16_t* m = QStringView(match).utf16();
    const qsizetype k = match.size();
    // With equal lengths the loop below runs only for start 0, so it checks the whole field.
    if (exact && n != k)
        return false;
    // Tries every start position and compares `k` units from there. Its cost is at most n times k
    // unit comparisons per field.
    for (qsizetype start = 0; start + k <= n; ++start) {
        qsizetype i = 0;
        while (i < k && LowerAscii(f[start + i]) == m[i])
            ++i;
        if (i == k)
            return true;
    }
    return false;
}

} // namespace

void CRecordList::ResetDistances() {
    for (const auto& summary : m_loaded)
        summary->ForgetDistance();
}

// A cached result is returned at once. A record or centre point without coordinates gives -1 and
// caches nothing, so that check runs again on every call.
double CRecordList::Distance(CRecordSummary& s) {
    if (s.computed)
        return s.distance;
    const CAppSettings& settings = CAppSettings::Global();
    if (!s.HasCoordinates() || !settings.HasCenterPoint())
        return -1.0;

    const double lat1 = settings.m_centerLat * kRadiansPerDegree;
    const double lon1 = settings.m_centerLon * kRadiansPerDegree;
    const double lat2 = s.lat * kRadiansPerDegree;
    const double lon2 = s.lon * kRadiansPerDegree;
    const double dLat = lat2 - lat1;
    const double dLon = lon2 - lon1;

    // The haversine term. Capping sqrt(a) at 1 keeps asin in its domain when rounding lifts it a
    // hair above 1.
    const double a = std::pow(std::sin(dLat / 2.0), 2.0) +
                     std::cos(lat1) * std::cos(lat2) * std::pow(std::sin(dLon / 2.0), 2.0);
    const double c = 2.0 * std::asin(std::min(1.0, std::sqrt(a)));

    // `y` is the cosine of the initial bearing, from the spherical law of cosines. The sign of
    // dLon picks east or west. For example, a centre at 0,0 and a record at 0,1 give y = 0 and 90
    // degrees (E); at 0,-1 they give -90, which becomes 270 (W).
    double theta = 0.0;
    const double sinC = std::sin(c);
    // With sinC at 0 (the same point) the bearing stays 0.
    if (sinC > 0.0) {
        const double y = (std::sin(lat2) - std::cos(c) * std::sin(lat1)) / (sinC * std::cos(lat1));
        if (y <= -1.0)
            theta = kPi;
        else if (y < 1.0)
            theta = dLon < 0.0 ? -std::acos(y) : std::acos(y);
        else
            theta = 0.0;
    }
    double degrees = theta / kRadiansPerDegree;
    if (degrees < 0.0)
        degrees += 360.0;

    s.distance = c;
    s.bearing = degrees;
    s.computed = true;
    return c;
}

double CRecordList::Bearing(CRecordSummary& s) {
    return Distance(s) < 0.0 ? 0.0 : s.bearing;
}

int CRecordList::BearingFilterBit(double bearing) {
    return kSectors[SectorOf(bearing)].bit;
}

QString CRecordList::SectorText(double bearing) {
    return QString::fromLatin1(kSectors[SectorOf(bearing)].text);
}

QString CRecordList::DistanceText(CRecordSummary& s) {
    const double distance = Distance(s);
    if (distance < 0.0)
        return QString();
    const CAppSettings& settings = CAppSettings::Global();
    const int units = settings.m_distUnits;
    const double d = distance * EarthRadius(units);

    QString number;
    const char* unit;
    // At 0.1 units and above the text has one decimal and the unit's name. Below that it is a
    // whole number of feet (6080.4 per nautical mile, 5280 per mile) or metres, cut toward zero: d
    // = 0.05 km gives "50 m". A unit other than 1 or 2 is treated as kilometres.
    if (d >= 0.1) {
        number = QString::asprintf("%.1f", d);
        unit = units == 1 ? "nm" : units == 2 ? "mi" : "km";
    } else if (units == 1) {
        number = QString::number(int(d * 6080.4));
        unit = "ft";
    } else if (units == 2) {
        number = QString::number(int(d * 5280.0));
        unit = "ft";
    } else {
        number = QString::number(int(d * 1000.0));
        unit = "m";
    }
    if (!settings.m_showDistUnits)
        return number;
    return number + QLatin1Char(' ') + QLatin1String(unit);
}

QString CRecordList::BearingText(CRecordSummary& s) {
    if (Distance(s) < 0.0)
        return QString();
    return SectorText(s.bearing);
}

bool CRecordList::IsOwned(const CRecordSummary& s) {
    return !s.owner.isEmpty() && COptionList::SiteUserIds().Contains(s.owner);
}

// Type and container cells show only their first character. With bufferLength 10 the text keeps at
// most 9 characters.
QString CRecordList::CellText(CRecordSummary& s, QChar letter, int bufferLength) const {
    QString text;
    switch (CListColumns::KindOf(letter)) {
    case kKindType:
        text = s.rtype.left(1);
        break;
    case kKindContainer:
        text = s.cont.left(1);
        break;
    case kKindName:
        text = s.name;
        break;
    case kKindWpt:
        text = s.wpt;
        break;
    case kKindDiff:
        text = s.diff;
        break;
    case kKindTerr:
        text = s.terr;
        break;
    case kKindDistance:
        text = DistanceText(s);
        break;
    case kKindBearing:
        text = BearingText(s);
        break;
    case kKindOwner:
        text = s.owner;
        break;
    case kKindHuntEnd:
        // A log_end of 0 leaves the cell empty.
        if (s.log_end != 0)
            text = QLocale().toString(TimestampToLocal(s.log_end), QLocale::ShortFormat);
        break;
    case kKindCustom1:
        text = s.custom1;
        break;
    case kKindCustom2:
        text = s.custom2;
        break;
    case kKindCustom3:
        text = s.custom3;
        break;
    case kKindFindRating:
        text = s.find_rat;
        break;
    default: // icon columns and unknown letters
        break;
    }
    if (bufferLength > 0 && text.size() > bufferLength - 1)
        text.truncate(bufferLength - 1);
    return text;
}

// Runs the tests in order and drops a record at the first one it fails. The category test comes
// first, so records of other categories never have their distance computed or cached here.
void CRecordList::ApplyFilters() {
    CWaitCursor wait;
    m_visible.clear();
    m_visible.reserve(m_loaded.size());

    const CAppSettings& settings = CAppSettings::Global();
    const Range diff(settings.m_minDiff, settings.m_maxDiff);
    const Range terr(settings.m_minTerr, settings.m_maxTerr);
    const double radius = EarthRadius(settings.m_distUnits);
    // The maximum distance is divided by the earth radius, which turns it into a central angle
    // comparable with Distance(). An empty text, or a radius of 0 or less, gives -1, which turns
    // the distance limit off.
    const double limit = !settings.m_maxDistance.isEmpty() && radius > 0.0
                             ? TextToDouble(settings.m_maxDistance) / radius
                             : -1.0;
    const int bearingFilter = settings.m_bearingFilter;
    const QString& type = settings.m_filterType;
    const QString& container = settings.m_filterContainer;
    const QString& match = settings.m_matchText;
    const bool exact = settings.m_exactMatch != 0;

    for (const auto& owned : m_loaded) {
        CRecordSummary& s = *owned;
        if (m_categoryId != kAllCategoryId && m_categoryId != s.cid)
            continue;
        const double distance = Distance(s);
        // A record whose distance is unknown passes both the distance and the bearing filter.
        if (distance >= 0.0) {
            if (limit >= 0.0 && distance > limit)
                continue;
            if ((BearingFilterBit(s.bearing) & bearingFilter) == 0)
                continue;
        }
        if (!type.isEmpty() && type != s.rtype)
            continue;
        if (!container.isEmpty() && container != s.cont)
            continue;
        if (!diff.Passes(s.diff) || !terr.Passes(s.terr))
            continue;
        // The record passes when its name, waypoint or container matches.
        if (!match.isEmpty() && !MatchesText(s.name, match, exact) &&
            !MatchesText(s.wpt, match, exact) && !MatchesText(s.cont, match, exact))
            continue;
        if (settings.m_notesOnly && s.log_type == 0)
            continue;
        // Setting both "found only" and "not found only" leaves no row; the same holds for the
        // active and inactive pair below.
        if (settings.m_foundOnly && (s.flags & kFlagFound) == 0)
            continue;
        if (settings.m_notFoundOnly && (s.flags & kFlagFound) != 0)
            continue;
        if (settings.m_activeOnly && (s.flags & kFlagDisabled) != 0)
            continue;
        if (settings.m_inactiveOnly && (s.flags & kFlagDisabled) == 0)
            continue;
        m_visible.push_back(&s);
    }
    // The rows are gathered in load order; sorting puts them in the order the list shows.
    SortVisible();
}

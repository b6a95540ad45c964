/*
 * Carries the list filter's values between the application settings and a filter dialog:
 * FromSettings reads them, turning the integer switches into booleans, ToSettings writes them back
 * as 0 or 1, and Apply also saves the settings. The sector table gives each of eight compass
 * directions one bit, in the order of the checks BitsFromChecks reads, so the checked boxes become
 * one bit mask and SectorChecked reads them back.
 */
#include "list/CFilterSettings.h"

#include "settings/CAppSettings.h"

// The bits are powers of two from 1 to 128, so any set of sectors fits in one byte: NW and SE
// checked give 1 | 128 = 129.
const std::array<CFilterSettings::Sector, 8> CFilterSettings::kSectors = {{
    {"NW", 1, 0, 0},
    {"N", 2, 0, 1},
    {"NE", 4, 0, 2},
    {"W", 8, 1, 0},
    {"E", 16, 1, 2},
    {"SW", 32, 2, 0},
    {"S", 64, 2, 1},
    {"SE", 128, 2, 2},
}};

CFilterSettings CFilterSettings::FromSettings(const CAppSettings& s) {
    CFilterSettings f;
    f.m_maxDistance = s.m_maxDistance;
    f.m_bearingFilter = s.m_bearingFilter;
    f.m_filterType = s.m_filterType;
    f.m_filterContainer = s.m_filterContainer;
    f.m_minDiff = s.m_minDiff;
    f.m_maxDiff = s.m_maxDiff;
    f.m_minTerr = s.m_minTerr;
    f.m_maxTerr = s.m_maxTerr;
    f.m_matchText = s.m_matchText;
    f.m_exactMatch = s.m_exactMatch != 0;
    f.m_foundOnly = s.m_foundOnly != 0;
    f.m_notFoundOnly = s.m_notFoundOnly != 0;
    f.m_activeOnly = s.m_activeOnly != 0;
    f.m_inactiveOnly = s.m_inactiveOnly != 0;
    f.m_notesOnly = s.m_notesOnly != 0;
    return f;
}

void CFilterSettings::ToSettings(CAppSettings& s) const {
    s.m_maxDistance = m_maxDistance;
    s.m_bearingFilter = m_bearingFilter;
    s.m_filterType = m_filterType;
    s.m_filterContainer = m_filterContainer;
    s.m_minDiff = m_minDiff;
    s.m_maxDiff = m_maxDiff;
    s.m_minTerr = m_minTerr;
    s.m_maxTerr = m_maxTerr;
    s.m_matchText = m_matchText;
    s.m_exactMatch = m_exactMatch ? 1 : 0;
    s.m_foundOnly = m_foundOnly ? 1 : 0;
    s.m_notFoundOnly = m_notFoundOnly ? 1 : 0;
    s.m_activeOnly = m_activeOnly ? 1 : 0;
    s.m_inactiveOnly = m_inactiveOnly ? 1 : 0;
    s.m_notesOnly = m_notesOnly ? 1 : 0;
}

void CFilterSettings::Apply(CAppSettings& settings) const {
    ToSettings(settings);
    settings.SaveSettings();
}

void CFilterSettings::Reset() {
    *this = CFilterSettings();
}

void CFilterSettings::SetMatchText(const QString& text) {
    // Stored lower-cased whatever case was typed.
    m_matchText = text.toLower();
}

QString CFilterSettings::UnitName(int distUnits) {
    switch (distUnits) {
    case 1:
        return QStringLiteral("nm");
    case 2:
        return QStringLiteral("mi");
    default:
        // Any unit value other than 1 and 2 falls back to kilometres.
        return QStringLiteral("km");
    }
}

QString CFilterSettings::DistanceLabel(int distUnits) {
    return QStringLiteral("Max Distance (%1):").arg(UnitName(distUnits));
}

int CFilterSettings::ChoiceIndex(const QStringList& entries, const QString& text) {
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    // A text matching no entry, compared without case, selects the first entry rather than none.
    return 0;
}

int CFilterSettings::BitsFromChecks(const std::array<bool, 8>& checked) {
    int bits = 0;
    for (size_t i = 0; i < kSectors.size(); ++i) {
        if (checked[i])
            bits |= kSectors[i].bit;
    }
    return bits;
}

bool CFilterSettings::SectorChecked(int bits, int sector) {
    // A sector outside 0 to 7 counts as unchecked instead of reading past the table.
    return sector >= 0 && sector < int(kSectors.size()) && (bits & kSectors[size_t(sector)].bit);
}

#pragma once

#include <QString>
#include <QStringList>

#include <array>

class CAppSettings;

// The list filter settings as the filter editor works on them: a copy taken from the settings
// when the editor opens, changed by its pages and its "Reset" button, and written back only when
// the editor is confirmed. The current category is not a filter setting and is not held here.
class CFilterSettings {
public:
    // A compass sector of the "Bearing:" boxes: its caption, its "BearingFilter" bit, and its
    // place in the three-by-three compass (the middle stays empty).
    struct Sector {
        const char* caption;
        int bit;
        int row;
        int column;
    };
    // "NW", "N", "NE" on the first row, "W" and "E" on the second, "SW", "S", "SE" on the third.
    static const std::array<Sector, 8> kSectors;
    // Every sector shown.
    static constexpr int kAllSectors = 255;

    // The longest texts the editor's fields take.
    static constexpr int kMaxDistanceLength = 5;
    static constexpr int kMaxBoundLength = 4;

    // The settings' current filters.
    static CFilterSettings FromSettings(const CAppSettings& settings);
    // Copies every filter back into the settings (in memory only).
    void ToSettings(CAppSettings& settings) const;
    // Copies every filter back and saves all settings: the editor's OK.
    void Apply(CAppSettings& settings) const;
    // The defaults: every sector, and every text empty and every switch off.
    void Reset();

    // The search text is kept in lower case, so that the list compares it with lower-cased
    // fields.
    void SetMatchText(const QString& text);

    // The name of a distance unit: "km" (0), "nm" (1) or "mi" (2); kilometres for any other.
    static QString UnitName(int distUnits);
    // The label of the maximum distance: "Max Distance (%s):" with the unit's name.
    static QString DistanceLabel(int distUnits);
    // The entry of a drop-down list to select for a stored text: the first one equal to it
    // without regard to letter case, else the first entry (the empty text of "any").
    static int ChoiceIndex(const QStringList& entries, const QString& text);
    // The sector bits of checked boxes, in the order of kSectors.
    static int BitsFromChecks(const std::array<bool, 8>& checked);
    static bool SectorChecked(int bits, int sector);

    QString m_maxDistance;
    int m_bearingFilter = kAllSectors;
    QString m_filterType;
    QString m_filterContainer;
    QString m_minDiff;
    QString m_maxDiff;
    QString m_minTerr;
    QString m_maxTerr;
    QString m_matchText;
    bool m_exactMatch = false;
    bool m_foundOnly = false;
    bool m_notFoundOnly = false;
    bool m_activeOnly = false;
    bool m_inactiveOnly = false;
    bool m_notesOnly = false;
};

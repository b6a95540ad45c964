#pragma once

#include <QString>

class CAppSettings;

// The copies of the settings that "Preferences" edits, taken from the settings when the sheet
// opens and written back only on OK.
class CPreferences {
public:
    // What a new find (Found) or non-find (DNF) does to a record.
    struct Actions {
        bool changeCategory = false;
        QString category;
        bool markFound = false; // Found only
        bool setEndTime = false;
        int foundCount = 1; // Found only: the number of the next counted find
    };

    void Read(const CAppSettings& settings);
    // Whether the latitude or the longitude differs from the settings' centre point (a change of
    // the distance unit alone does not count).
    bool CenterChanged(const CAppSettings& settings) const;
    // Whether "Use small text" differs from the settings: the list font changes at the next start.
    bool SmallFontChanged(const CAppSettings& settings) const;
    // Copies every value into the settings and saves them. The DNF actions have no counter and no
    // found mark.
    void Write(CAppSettings& settings) const;

    double m_centerLat = 200.0;
    double m_centerLon = 200.0;
    int m_distUnits = 0;
    bool m_saveColumns = false;
    bool m_showDistUnits = false;
    bool m_useSmallFont = false;
    bool m_gpsAveraging = false;
    bool m_autoVoiceNotes = false;
    int m_bugMaxDays = 30;
    bool m_enableBugNag = false;
    Actions m_found;
    Actions m_notFound;
};

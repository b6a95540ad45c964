/*
 * Copies the settings into plain fields for the Preferences sheet and copies them back. The
 * settings' integer flags become bools here, and bools are stored back into them. Write also
 * saves, so call it only once the sheet is accepted.
 */
#include "settings/CPreferences.h"

#include "settings/CAppSettings.h"

void CPreferences::Read(const CAppSettings& s) {
    m_centerLat = s.m_centerLat;
    m_centerLon = s.m_centerLon;
    m_distUnits = s.m_distUnits;
    m_saveColumns = s.m_saveColumns != 0;
    m_showDistUnits = s.m_showDistUnits != 0;
    m_useSmallFont = s.m_useSmallFont != 0;
    m_gpsAveraging = s.m_gpsAveraging != 0;
    m_autoVoiceNotes = s.m_autoVoiceNotes != 0;
    m_bugMaxDays = s.m_bugMaxDays;
    m_enableBugNag = s.m_enableBugNag != 0;
    // The braces follow the field order of Actions: changeCategory, category, markFound,
    // setEndTime, foundCount.
    m_found = {s.m_changeFound != 0, s.m_categFound, s.m_markFound != 0, s.m_timeFound != 0,
               s.m_foundCount};
    // DNF has no found mark and no counter. Both get fixed values here, and Write never stores
    // them back.
    m_notFound = {s.m_changeNF != 0, s.m_categNF, false, s.m_timeNF != 0, 0};
}

bool CPreferences::CenterChanged(const CAppSettings& s) const {
    // The doubles are compared exactly, so any difference at all counts as a move of the centre.
    return m_centerLat != s.m_centerLat || m_centerLon != s.m_centerLon;
}

bool CPreferences::SmallFontChanged(const CAppSettings& s) const {
    // The stored flag is normalized to bool first, so a stored 2 and a checked box count as equal.
    return m_useSmallFont != (s.m_useSmallFont != 0);
}

void CPreferences::Write(CAppSettings& s) const {
    s.m_centerLat = m_centerLat;
    s.m_centerLon = m_centerLon;
    s.m_distUnits = m_distUnits;
    s.m_saveColumns = m_saveColumns;
    s.m_showDistUnits = m_showDistUnits;
    s.m_useSmallFont = m_useSmallFont;
    s.m_gpsAveraging = m_gpsAveraging;
    s.m_autoVoiceNotes = m_autoVoiceNotes;
    s.m_bugMaxDays = m_bugMaxDays;
    s.m_enableBugNag = m_enableBugNag;
    s.m_changeFound = m_found.changeCategory;
    s.m_categFound = m_found.category;
    s.m_markFound = m_found.markFound;
    s.m_timeFound = m_found.setEndTime;
    s.m_foundCount = m_found.foundCount;
    s.m_changeNF = m_notFound.changeCategory;
    s.m_categNF = m_notFound.category;
    s.m_timeNF = m_notFound.setEndTime;
    // The save comes after every field is copied, so the saved settings hold the whole sheet at
    // once.
    s.SaveSettings();
}

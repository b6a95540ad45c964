#pragma once

#include <QString>

// What a plug-in reads of the host's settings store. The invocation block carries no distance
// unit, so the plug-in reads it where the host keeps it: "Quarrybook.ini" in the home folder when
// the home is self-contained (QUARRYBOOK_HOME set, or the program's own folder), otherwise
// "Quarrybook/Quarrybook.ini" in the user's configuration folder. The host writes the file
// whenever the preferences are saved, so it is current during an invocation.

// The settings file for the home folder `appFolder` (the invocation's app_folder).
QString HostSettingsPath(const QString& appFolder);

// "DistUnits" of section "Config": 0 kilometres, 1 nautical miles, 2 statute miles; 0 when the
// value is missing or outside 0..2, as the host reads it.
int HostDistanceUnits(const QString& appFolder);

#pragma once

#include "qbex.h"

#include <QString>
#include <QtGlobal>

// The checks discovery makes of a plug-in's QBEX_INFO, and the texts it takes from one. Kept apart
// from the plug-in manager so that they can be run on descriptions built in memory.

// True when a library with this description may be registered on a host of `hostVersion`
// (major * 256 + minor): a known interface version, no unknown flag bits, a host at least as new
// as the plug-in asks, a non-empty name, and at least one role byte, each naming role 1 to 9
// without unknown flag bits.
bool IsAcceptablePluginInfo(const QBEX_INFO& info, quint16 hostVersion);

// The display name of an accepted description.
QString PluginInfoName(const QBEX_INFO& info);

// A link plug-in's caption: the zero-terminated text after the terminating zero of the name. The
// place is found by counting the name's code units, not the decoded name's length, which differs
// when the decoder drops a byte order mark.
QString PluginLinkCaption(const QBEX_INFO& info);

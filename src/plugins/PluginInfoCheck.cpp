/*
 * Checks a plug-in's QBEX_INFO and reads its two texts; the text readers expect a description that
 * has already passed the check.
 */
#include "plugins/PluginInfoCheck.h"

#include <string>

bool IsAcceptablePluginInfo(const QBEX_INFO& info, quint16 hostVersion) {
    if (info.version < QBEX_VERSION_MIN || info.version > QBEX_VERSION_MAX)
        return false;
    if ((info.flags & ~QBEX_INFO_DEPCHECK) != 0)
        return false;
    if (hostVersion < info.min_os_version)
        return false;
    if (!info.name || info.name[0] == 0)
        return false;
    if (info.role_count < 1 || !info.roles)
        return false;
    for (qint32 i = 0; i < info.role_count; ++i) {
        const int number = info.roles[i] & QBEX_ROLE_NUMBER_MASK;
        // The masked bits give the role number, which must be 1 to 9, and the top three bits of
        // the byte must be clear.
        if (number < 1 || number > 9 || (info.roles[i] & 0xE0) != 0)
            return false;
    }
    return true;
}

QString PluginInfoName(const QBEX_INFO& info) {
    return QString::fromUtf16(info.name);
}

QString PluginLinkCaption(const QBEX_INFO& info) {
    const size_t nameUnits = std::char_traits<char16_t>::length(info.name);
    // Skips the name's units and its terminating zero: with a name of 4 units the zero is at index
    // 4, so the caption starts at index 5.
    return QString::fromUtf16(info.name + nameUnits + 1);
}

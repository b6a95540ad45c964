/* Libraries whose exports are not what the plug-in interface asks, one variant per definition:
 *   QBT_SHORT_INFO      QBEX_Info is a 4-byte integer holding a valid version
 *   QBT_INFO_FUNCTION   QBEX_Info is a function
 *   QBT_UNRESOLVED      QBEX_Invoke calls a function no library defines, so that the library
 *                       cannot be loaded with every reference resolved
 *   QBT_SHORT_VERSION   a valid QBEX_Info, and QBEX_VersionInfo is a single pointer
 * QBT_NAME gives the display name of the variants with a valid QBEX_Info, an import plug-in.
 * The header's declarations of the exports are left out (no QBEX_PLUGIN): they would refuse the
 * wrong types these libraries export on purpose.
 * Loads are reported as TestPluginLoadHook.h says. */
#include "qbex.h"

#include "TestPluginLoadHook.h"

#include <stdint.h>

#define EXPORT __attribute__((visibility("default")))

#if defined(QBT_SHORT_INFO)
EXPORT const int32_t QBEX_Info = QBEX_VERSION;
#elif defined(QBT_INFO_FUNCTION)
EXPORT int32_t QBEX_Info(void) {
    return QBEX_VERSION;
}
#else
static const uint8_t s_roles[] = {QBEX_ROLE_IMPORT_RECORDS};
EXPORT const QBEX_INFO QBEX_Info = {QBEX_VERSION, u"" QBT_NAME, 0, 0, 1, s_roles};
#endif

#if defined(QBT_SHORT_VERSION)
EXPORT const char* const QBEX_VersionInfo = "1, 0, 0, 0";
#endif

#if defined(QBT_UNRESOLVED)
extern int32_t qbt_function_nobody_defines(void);
#endif

EXPORT int32_t QBEX_Invoke(QBEX_INVOKE* invoke) {
    (void)invoke;
#if defined(QBT_UNRESOLVED)
    return qbt_function_nobody_defines();
#else
    return 0;
#endif
}

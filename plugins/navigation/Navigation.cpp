// Navigation: a compass to the record on display from the receiver's position through gpsd
// (role 2).
#define QBEX_PLUGIN
#include <qbex.h>

#include "CNavigationJob.h"

namespace {
const uint8_t kRoles[] = {QBEX_ROLE_NAVIGATION};
} // namespace

extern "C" {

const QBEX_INFO QBEX_Info = {QBEX_VERSION, u"Navigation", 0, 0, int32_t(sizeof kRoles), kRoles};

const QBEX_VERSIONINFO QBEX_VersionInfo = {"1, 0, 0, 0", ""};

int32_t QBEX_Invoke(QBEX_INVOKE* invoke) {
    if (!invoke || invoke->role != QBEX_ROLE_NAVIGATION || !invoke->get_record) {
        return 0;
    }
    CNavigationJob job(*invoke);
    return job.Run();
}
}

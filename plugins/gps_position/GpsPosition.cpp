// GPS Position: the receiver's position from gpsd, for Mark Waypoint and the preferences'
// Acquire (role 6).
#define QBEX_PLUGIN
#include <qbex.h>

#include "CGpsPositionJob.h"

namespace {
const uint8_t kRoles[] = {QBEX_ROLE_MARK_WAYPOINT | QBEX_ROLE_NO_RECORDS};
} // namespace

extern "C" {

const QBEX_INFO QBEX_Info = {QBEX_VERSION, u"GPS Position", 0, 0, int32_t(sizeof kRoles), kRoles};

const QBEX_VERSIONINFO QBEX_VersionInfo = {"1, 0, 0, 0", ""};

int32_t QBEX_Invoke(QBEX_INVOKE* invoke) {
    if (!invoke || invoke->role != QBEX_ROLE_MARK_WAYPOINT) {
        return 0;
    }
    CGpsPositionJob job(*invoke);
    return job.Run();
}
}

// Calculations: waypoint projection, distance and bearing, and the midpoint of two points on the
// WGS84 ellipsoid; from the record view (the record's position) and from the list.
#define QBEX_PLUGIN
#include <qbex.h>

#include "CCalcJob.h"

namespace {
// Calculation of the record on display; the needs-no-records bit also offers it from the list
// (List Calculation).
const uint8_t kRoles[] = {QBEX_ROLE_CALCULATION | QBEX_ROLE_NO_RECORDS};
} // namespace

extern "C" {

const QBEX_INFO QBEX_Info = {QBEX_VERSION, u"Calculations", 0, 0, int32_t(sizeof kRoles), kRoles};

const QBEX_VERSIONINFO QBEX_VersionInfo = {"1, 0, 0, 0", ""};

int32_t QBEX_Invoke(QBEX_INVOKE* invoke) {
    if (!invoke ||
        (invoke->role != QBEX_ROLE_CALCULATION && invoke->role != QBEX_ROLE_LIST_CALCULATION)) {
        return 0;
    }
    CCalcJob job(*invoke);
    return job.Run();
}
}

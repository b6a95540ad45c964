#pragma once

#include <qbex.h>

// One Navigation invocation (role 2): fetches the queued record, connects to gpsd and shows the
// Navigation window until the user closes it (or, without a user, writes distance and bearing
// for a number of receiver reports to stderr).
class CNavigationJob {
public:
    explicit CNavigationJob(QBEX_INVOKE& invoke) : m_invoke(invoke) {}

    // 1 once the compass ran; 0 when there was no record with a position or no gpsd.
    int32_t Run();

private:
    QBEX_INVOKE& m_invoke;
};

#pragma once

#include <qbex.h>

// One GPS Position invocation (role 6): connects to gpsd, lets the user take the position in the
// GPS Position window (or, without a user, takes it after a number of fixes) and returns it in
// the invocation block's lat and lon.
class CGpsPositionJob {
public:
    explicit CGpsPositionJob(QBEX_INVOKE& invoke) : m_invoke(invoke) {}

    // 1 with the position in the block; 0, with lat and lon untouched, when there is none.
    int32_t Run();

private:
    QBEX_INVOKE& m_invoke;
};

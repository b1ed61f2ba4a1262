/*
 * Runs CleanUpViewers with a time moved ahead by the grace period.
 */
#include "support/viewer_sweep.h"

#include "viewers/launched_viewers.h"

namespace corvane::test {

int SweepAfterGrace() {
    return CleanUpViewers(ViewerClock::now() + kTempFileGrace);
}

} // namespace corvane::test

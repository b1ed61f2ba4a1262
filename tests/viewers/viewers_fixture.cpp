#include "viewers_fixture.h"

#include "viewers/launched_viewers.h"

#include <cstdlib>

namespace corvane::test {

ViewersTest::ViewersTest() {
    record = home.File("record");
    tmpDir = home.File("tmp");
    setenv("CORVANE_TEST_RECORD", record.c_str(), 1);
    setenv("CORVANE_TEST_GATE", home.File("gate").c_str(), 1);
}

ViewersTest::~ViewersTest() {
    home.Write("gate", "");
    WaitForLaunchedViewers();
    // Failures left untold would otherwise be told in the next test.
    ReportFailedViewers();
    SweepAfterGrace();
    unsetenv("CORVANE_TEST_RECORD");
    unsetenv("CORVANE_TEST_GATE");
}

} // namespace corvane::test

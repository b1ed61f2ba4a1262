// Shared set-up for the viewer tests: a fresh settings directory with a
// given CORVANE.INI, a scripted desktop, the recording viewer, and a sweep
// of every viewer started.
#pragma once

#include "support/scripted_desktop.h"
#include "support/temp_home.h"
#include "support/viewer_record.h"
#include "support/viewer_sweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::test {

inline std::string ViewerFixture(const std::string& name) {
    return std::string(CORVANE_TEST_SOURCE_DIR) + "/fixtures/viewers/" + name;
}

class ViewersTest : public ::testing::Test {
protected:
    ViewersTest();
    ~ViewersTest() override;

    // Writes CORVANE.INI with these contents.
    void WriteIni(const std::string& contents) { home.Write("CORVANE.INI", contents); }
    // A template that runs the recording viewer through /bin/sh, then `rest`.
    static std::string RecordCommand(const std::string& rest) {
        return "/bin/sh " + ViewerFixture("record_viewer.sh") + " " + rest;
    }

    TempHome home;
    ScriptedDesktop desktop;
    std::string record; // where the recording viewer writes
    std::string tmpDir; // a directory for temporary documents
};

} // namespace corvane::test

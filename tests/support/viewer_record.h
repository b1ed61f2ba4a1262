// What the recording viewer (fixtures/viewers/record_viewer.sh) wrote.
#pragma once

#include <string>
#include <vector>

namespace corvane::test {

// Its working directory, then each argument; nothing when it has not run.
std::vector<std::string> ReadRecord(const std::string& path);

} // namespace corvane::test

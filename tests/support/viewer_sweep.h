// Cleaning up after launched viewers without waiting out their grace time.
#pragma once

namespace corvane::test {

// The sweep as it runs once the temporary files' grace time has passed; the
// number of files deleted.
int SweepAfterGrace();

} // namespace corvane::test

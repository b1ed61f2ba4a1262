#pragma once

namespace corvane {

// Parses the command line and runs the chosen mode; the process exit status.
int RunCorvane(int argc, char** argv);

} // namespace corvane

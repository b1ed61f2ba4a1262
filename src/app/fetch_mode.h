// corvane --fetch URL --output FILE [--transfer ascii|asciiunix|binary]
// [--view TYPE]: one document through the client's transfer code.
#pragma once

namespace corvane {

// `argv` holds the words after "--fetch"; the process exit status.
int RunFetchMode(int argc, char** argv);

inline constexpr const char* kFetchUsage =
    "  --fetch URL --output FILE [--transfer ascii|asciiunix|binary] [--view TYPE]\n"
    "                 fetch one document into FILE (default transfer: the\n"
    "                 TransferType of its view type in CORVANE.INI);\n"
    "                 --view asks for that Gopher+ view\n";

} // namespace corvane

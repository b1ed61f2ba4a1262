// What the program and its window module show the dynamic linker: the
// module exports its entry table and nothing else, the program exports
// nothing of its own (so the module can bind to none of it), and the program
// names no Qt library, so the headless modes start without Qt.
#include "support/spawn_program.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace corvane::test {
namespace {

// The lines a tool printed for `file`; fails the test when it did not run.
std::vector<std::string> ToolLines(std::vector<std::string> args, const std::string& file) {
    TempHome scratch;
    args.push_back(file);
    const int status = RunProgram(args, ProgramOptions().Output(scratch.File("out")));
    EXPECT_EQ(status, 0) << args.front() << " " << file;
    std::istringstream text(scratch.Read("out"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// The names of the dynamic symbols `file` defines, with their versions.
std::vector<std::string> DefinedDynamicSymbols(const std::string& file) {
    std::vector<std::string> names;
    for (const std::string& line :
         ToolLines({"nm", "-D", "--defined-only", "--format=posix"}, file))
        names.push_back(line.substr(0, line.find(' ')));
    return names;
}

TEST(ProgramSymbols, TheModuleExportsOnlyItsEntryTable) {
    EXPECT_EQ(DefinedDynamicSymbols(CORVANE_WINDOW_MODULE_FILE),
              std::vector<std::string>{"corvane_window_module"});
}

// The program's code reads a few objects of its libraries directly (stdout,
// the sanitizers' flags); the linker copies those into the program, which
// then defines them too. They are the libraries' own.
TEST(ProgramSymbols, TheProgramExportsNothingOfItsOwn) {
    std::vector<std::string> copied;
    for (const std::string& line : ToolLines({"readelf", "-r", "-W"}, CORVANE_BINARY)) {
        std::istringstream fields(line);
        std::string offset, info, type, value, name;
        if (fields >> offset >> info >> type >> value >> name && type.ends_with("_COPY"))
            copied.push_back(name);
    }
    std::vector<std::string> own;
    for (const std::string& name : DefinedDynamicSymbols(CORVANE_BINARY))
        if (std::find(copied.begin(), copied.end(), name) == copied.end())
            own.push_back(name);
    EXPECT_EQ(own, std::vector<std::string>{});
}

TEST(ProgramSymbols, TheProgramNeedsNoQt) {
    const std::vector<std::string> dynamic = ToolLines({"readelf", "-d", "-W"}, CORVANE_BINARY);
    std::vector<std::string> needed;
    for (const std::string& line : dynamic)
        if (line.find("(NEEDED)") != std::string::npos)
            needed.push_back(line.substr(line.find('[')));
    EXPECT_FALSE(needed.empty());
    for (const std::string& library : needed)
        EXPECT_EQ(library.find("Qt"), std::string::npos) << library;
}

} // namespace
} // namespace corvane::test

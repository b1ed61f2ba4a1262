// The manual page and --help describe the same modes, options and variables.
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
        found.insert((*it)[1]);
    return found;
}

TEST(Manual, DescribesEverythingTheHelpNames) {
    const std::string help = Output(std::string(CORVANE_BINARY) + " --help");
    std::ifstream in(std::string(CORVANE_TEST_SOURCE_DIR) + "/../doc/corvane.1");
    std::stringstream page;
    page << in.rdbuf();
    // The manual escapes dashes and uses font requests; compare plain words.
    std::string manual = std::regex_replace(page.str(), std::regex(R"(\\-)"), "-");

    const auto options = Matches(help, std::regex(R"((--[a-z]+))"));
    const auto variables =
        Matches(help, std::regex(R"(\b([A-Z][A-Z_]+_[A-Z]+|LOCALDOMAIN|HOSTALIASES)\b)"));
    ASSERT_GE(options.size(), 8u);
    ASSERT_GE(variables.size(), 4u);
    for (const std::string& option : options)
        EXPECT_NE(manual.find(option), std::string::npos) << option;
    for (const std::string& variable : variables)
        EXPECT_NE(manual.find(variable), std::string::npos) << variable;
}

} // namespace

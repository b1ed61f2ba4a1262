// The manual page and --help describe the same modes, options and variables.
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace {

// Runs the command through the shell and returns what it wrote to standard output. The exit status
// is dropped, and a pipe that cannot be opened gives an empty string, so a caller has to check
// that it got something.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    size_t n;
    // Appending by the count read keeps output longer than the 4096-byte buffer whole and does not
    // stop at a zero byte.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

// Words of `text` made of the characters `accept` takes, as `keep` decides.
template <typename Accept, typename Keep>
std::set<std::string> Words(const std::string& text, Accept accept, Keep keep) {
    std::set<std::string> found;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() && accept(text[j]))
            ++j;
        if (j > i) {
            std::string word = text.substr(i, j - i);
            if (keep(word))
                found.insert(word);
            // The scan goes on at the character that ended the word; the next round finds no word
            // there and steps over it.
            i = j;
        } else {
            ++i;
        }
    }
    return found;
}

TEST(Manual, DescribesEverythingTheHelpNames) {
    const std::string help = Output(std::string(CORVANE_BINARY) + " --help");
    std::ifstream in(std::string(CORVANE_TEST_SOURCE_DIR) + "/../doc/corvane.1");
    std::stringstream page;
    page << in.rdbuf();
    // The manual escapes its dashes; compare plain words.
    std::string manual = page.str();
    // Just the backslash is erased, so the search can resume at the same index, which now holds
    // the dash: "\-\-list" becomes "--list".
    for (size_t at = manual.find("\\-"); at != std::string::npos; at = manual.find("\\-", at))
        manual.erase(at, 1);

    const auto options = Words(
        help, [](char c) { return c == '-' || (c >= 'a' && c <= 'z'); },
        [](const std::string& w) { return w.size() > 2 && w.compare(0, 2, "--") == 0; });
    // Capitals alone are not enough, since a placeholder such as URL would pass too; a name needs
    // an underscore or must be one of the two listed.
    const auto variables = Words(
        help, [](char c) { return c == '_' || (c >= 'A' && c <= 'Z'); },
        [](const std::string& w) {
            return w.find('_') != std::string::npos || w == "LOCALDOMAIN" || w == "HOSTALIASES";
        });
    // Without these floors, empty help output would leave both loops with nothing to compare and
    // the test would pass.
    ASSERT_GE(options.size(), 8u);
    ASSERT_GE(variables.size(), 4u);
    for (const std::string& option : options)
        EXPECT_NE(manual.find(option), std::string::npos) << option;
    for (const std::string& variable : variables)
        EXPECT_NE(manual.find(variable), std::string::npos) << variable;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every "default VALUE" the manual gives for a key of the shipped CORVANE.INI
// is the value shipped.
TEST(Manual, GivesTheShippedDefaults) {
    const std::string manual = FileText(std::string(CORVANE_TEST_SOURCE_DIR) + "/../doc/corvane.1");
    std::istringstream ini(
        FileText(std::string(CORVANE_TEST_SOURCE_DIR) + "/../resources/CORVANE.INI"));
    int compared = 0;
    for (std::string line; std::getline(ini, line);) {
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == ';' || line[0] == '[' || equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        // A key counts as described when its bold name ends the line and the next one opens a
        // parenthesis; other keys are skipped.
        const size_t at = manual.find(".B " + key + "\n(");
        if (at == std::string::npos)
            continue;
        const size_t end = manual.find(")", at);
        const std::string described = manual.substr(at, end - at);
        const size_t given = described.find("default ");
        if (given == std::string::npos)
            continue;
        // The 8 is the length of "default ". From "default 70; more" the cut at the first
        // delimiter leaves "70".
        std::string shown = described.substr(given + 8);
        shown = shown.substr(0, shown.find_first_of(":;,)\n"));
        if (shown.size() >= 2 && shown.front() == '"')
            shown = shown.substr(1, shown.size() - 2);
        // The manual has to spell out a blank value as the word empty.
        EXPECT_EQ(shown, value.empty() ? "empty" : value) << key;
        ++compared;
    }
    EXPECT_GE(compared, 6) << "the manual's key descriptions were not found";
}

} // namespace

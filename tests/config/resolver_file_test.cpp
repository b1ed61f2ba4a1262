/*
 * Checks the resolver file from text to disk. ParseResolverFields takes the domain and three name
 * servers out of the text, BuildResolverFile merges new fields with the lines of the old file, and
 * ResolverFileRewrite puts the result in place through a temporary file. CreateTemporary must come
 * before Finish, which writes the temporary and renames it over the old file. The failure tests
 * check that what lay at the target is still there afterwards.
 */
#include "config/resolver_file.h"

#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

// A keyword counts at the start of a line, so the one behind # is ignored. Blanks and tabs before
// the value and the carriage return after it are dropped, and a fourth name server has no field to
// go to.
TEST(ResolverFieldsTest, ReadsDomainAndFirstThreeNameServers) {
    const ResolverFields f = ParseResolverFields("search a.example b.example\r\n"
                                                 "domain\tlocal.example\r\n"
                                                 "nameserver 10.0.0.1\r\n"
                                                 "nameserver  \t10.0.0.2\n"
                                                 "# nameserver 10.9.9.9\n"
                                                 "nameserver 10.0.0.3\r\n"
                                                 "nameserver 10.0.0.4\r\n");
    EXPECT_EQ(f.domain, "local.example");
    EXPECT_EQ(f.nameServers[0], "10.0.0.1");
    EXPECT_EQ(f.nameServers[1], "10.0.0.2");
    EXPECT_EQ(f.nameServers[2], "10.0.0.3");
}

TEST(ResolverFieldsTest, LaterDomainWinsAndKeywordsAreCaseSensitivePrefixes) {
    // No blank is needed after the keyword: the last line, which also has no line end, gives
    // "second.example". The two lines with capitals are ignored, so the first server stays empty.
    const ResolverFields f = ParseResolverFields("domain first.example\n"
                                                 "Domain upper.example\n"
                                                 "NAMESERVER 10.0.0.9\n"
                                                 "domainsecond.example");
    EXPECT_EQ(f.domain, "second.example");
    EXPECT_EQ(f.nameServers[0], "");
}

TEST(ResolverFieldsTest, MissingFileGivesEmptyFields) {
    test::TempHome home;
    // A missing file is not reported; it cannot be told from a file without these keywords.
    const ResolverFields f = ReadResolverFields(home.File("RESOLV.CF"));
    EXPECT_EQ(f.domain, "");
    EXPECT_EQ(f.nameServers, (std::array<std::string, 3>{"", "", ""}));
}

TEST(ResolverFieldsTest, LongValueIsCutToTheFieldLimit) {
    const ResolverFields f = ParseResolverFields("domain " + std::string(300, 'd') + "\n");
    EXPECT_EQ(f.domain, std::string(kResolverFieldLimit, 'd'));
}

struct RewriteCase {
    const char* name;
    std::string oldText;
    ResolverFields fields;
    std::string expected;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const RewriteCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildResolverFileTest : public ::testing::TestWithParam<RewriteCase> {};

// The new text has the domain first, then the name servers that are not empty, then the old lines
// that are kept. Every domain line and the first three nameserver lines of the old text are
// dropped, even if no new value replaces them. Kept lines stay in order.
TEST_P(BuildResolverFileTest, WritesNewLinesThenKeptOldLines) {
    EXPECT_EQ(BuildResolverFile(GetParam().fields, GetParam().oldText), GetParam().expected);
}

// The field limit does not apply to kept lines: the comment line of 402 characters comes through
// whole. Each line written ends in CR LF, also where the old one ended in LF or in nothing. An
// empty first server leaves no gap, so a second one alone gives a single line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildResolverFileTest,
    ::testing::Values(
        RewriteCase{"FourthNameServerFollowsTheNewOnes",
                    "nameserver 10.0.0.1\r\nnameserver 10.0.0.2\r\n"
                    "nameserver 10.0.0.3\r\nnameserver 10.0.0.4\r\n",
                    {"", {"192.0.2.1", "192.0.2.2", "192.0.2.3"}},
                    "nameserver 192.0.2.1\r\nnameserver 192.0.2.2\r\nnameserver 192.0.2.3\r\n"
                    "nameserver 10.0.0.4\r\n"},
        RewriteCase{"SearchLineKeptBelow",
                    "search a.example b.example\ndomain old.example\nnameserver 10.0.0.1\n",
                    {"new.example", {"192.0.2.1", "", ""}},
                    "domain new.example\r\nnameserver 192.0.2.1\r\n"
                    "search a.example b.example\r\n"},
        RewriteCase{"AllFieldsEmptyDropsDomainsAndFirstThreeServers",
                    "domain a.example\r\noptions ndots:2\r\ndomain\tb.example\r\n"
                    "nameserver 10.0.0.1\r\nnameserver 10.0.0.2\r\nnameserver 10.0.0.3\r\n"
                    "nameserver 10.0.0.4\r\nnameserver 10.0.0.5\r\n",
                    {"", {"", "", ""}},
                    "options ndots:2\r\nnameserver 10.0.0.4\r\nnameserver 10.0.0.5\r\n"},
        RewriteCase{"EmptyOldFileGivesFieldsOnly",
                    "",
                    {"lan.example", {"", "192.0.2.9", ""}},
                    "domain lan.example\r\nnameserver 192.0.2.9\r\n"},
        RewriteCase{"LastLineWithoutEndAndLongLineKeptWhole",
                    "# " + std::string(400, 'x') + "\r\nsortlist 10.0.0.0",
                    {"", {"", "", ""}},
                    "# " + std::string(400, 'x') + "\r\nsortlist 10.0.0.0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResolverFileRewriteTest, ReplacesTheFileThroughTheTemporary) {
    test::TempHome home;
    home.Write("RESOLV.CF", "search s.example\r\ndomain\told.example\r\nnameserver 10.0.0.1\r\n");
    ResolverFileRewrite rewrite(home.File("RESOLV.CF"), home.File("RESOLV.TMP"));
    ASSERT_TRUE(rewrite.CreateTemporary());
    EXPECT_EQ(rewrite.Finish({"new.example", {"192.0.2.1", "192.0.2.2", ""}}),
              ResolverFileRewrite::Result::Replaced);
    EXPECT_EQ(home.Read("RESOLV.CF"),
              "domain new.example\r\nnameserver 192.0.2.1\r\nnameserver 192.0.2.2\r\n"
              "search s.example\r\n");
    // The temporary was renamed, not copied, so nothing is left under its name.
    struct stat st {};
    EXPECT_NE(stat(home.File("RESOLV.TMP").c_str(), &st), 0);
}

TEST(ResolverFileRewriteTest, MissingFileIsCreatedFromTheFields) {
    test::TempHome home;
    ResolverFileRewrite rewrite(home.File("RESOLV.CF"), home.File("RESOLV.TMP"));
    ASSERT_TRUE(rewrite.CreateTemporary());
    // A missing old file counts as empty text and is no error.
    EXPECT_EQ(rewrite.Finish({"", {"192.0.2.1", "", ""}}), ResolverFileRewrite::Result::Replaced);
    EXPECT_EQ(home.Read("RESOLV.CF"), "nameserver 192.0.2.1\r\n");
}

TEST(ResolverFileRewriteTest, TemporaryThatCannotBeCreatedFails) {
    test::TempHome home;
    // The directory "missing" does not exist, so the temporary cannot be made.
    ResolverFileRewrite rewrite(home.File("RESOLV.CF"), home.File("missing/RESOLV.TMP"));
    EXPECT_FALSE(rewrite.CreateTemporary());
    // Finish may be called even after CreateTemporary has failed; it then reports a failed write.
    EXPECT_EQ(rewrite.Finish({"", {"192.0.2.1", "", ""}}),
              ResolverFileRewrite::Result::WriteFailed);
}

TEST(ResolverFileRewriteTest, FailedWriteLeavesTheOldFile) {
    test::TempHome home;
    home.Write("RESOLV.CF", "nameserver 10.0.0.1\r\n");
    ResolverFileRewrite rewrite(home.File("RESOLV.CF"), home.File("RESOLV.TMP"));
    ASSERT_TRUE(rewrite.CreateTemporary());
    // A file size limit of one byte makes the write fail.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which would end the test process. With the signal
    // ignored, the write returns an error instead.
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Lowering the soft limit alone lets the process raise it again afterwards.
    tiny.rlim_cur = 1;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and checked later, because an ASSERT that failed here would return with
    // the limit still on and break the tests that follow.
    const ResolverFileRewrite::Result result = rewrite.Finish({"d.example", {"", "", ""}});
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(result, ResolverFileRewrite::Result::WriteFailed);
    EXPECT_EQ(home.Read("RESOLV.CF"), "nameserver 10.0.0.1\r\n");
    struct stat st {};
    // After a failed write the temporary is removed, so a half-written file does not stay behind.
    // lstat would notice a link too.
    EXPECT_NE(lstat(home.File("RESOLV.TMP").c_str(), &st), 0);
}

// Whatever lies at RESOLV.TMP beforehand, the new file is made in its place:
// a planted link is never written through.
TEST(ResolverFileRewriteTest, TemporaryIsMadeExclusively) {
    test::TempHome home;
    home.Write("victim", "precious\n");
    // The link must come first. The rename of that round takes RESOLV.TMP away, so the second
    // round's Write makes a plain file and does not go through the link to the victim.
    for (bool link : {true, false}) {
        if (link)
            ASSERT_EQ(symlink(home.File("victim").c_str(), home.File("RESOLV.TMP").c_str()), 0);
        else
            home.Write("RESOLV.TMP", "left over\n");
        ResolverFileRewrite rewrite(home.File("RESOLV.CF"), home.File("RESOLV.TMP"));
        ASSERT_TRUE(rewrite.CreateTemporary());
        EXPECT_EQ(rewrite.Finish({"d.example", {"", "", ""}}),
                  ResolverFileRewrite::Result::Replaced);
        // In the second round the file already holds this domain line. It is dropped as an old one
        // and written anew, so the text does not grow.
        EXPECT_EQ(home.Read("RESOLV.CF"), "domain d.example\r\n");
    }
    EXPECT_EQ(home.Read("victim"), "precious\n");
}

TEST(ResolverFileRewriteTest, FailedRenameLeavesTheOldFileAndKeepsTheTemporary) {
    test::TempHome home;
    // A directory in the way makes the rename fail.
    ASSERT_EQ(mkdir(home.File("RESOLV.CF").c_str(), 0700), 0);
    home.Write("RESOLV.CF/keep", "x");
    ResolverFileRewrite rewrite(home.File("RESOLV.CF"), home.File("RESOLV.TMP"));
    ASSERT_TRUE(rewrite.CreateTemporary());
    // Unlike a failed write, a failed rename keeps the temporary, which by then holds the complete
    // new text.
    EXPECT_EQ(rewrite.Finish({"d.example", {"", "", ""}}),
              ResolverFileRewrite::Result::RenameFailed);
    EXPECT_EQ(home.Read("RESOLV.TMP"), "domain d.example\r\n");
    // The directory in the way is left alone along with its content.
    EXPECT_EQ(home.Read("RESOLV.CF/keep"), "x");
}

} // namespace
} // namespace corvane

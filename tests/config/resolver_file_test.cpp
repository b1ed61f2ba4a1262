#include "config/resolver_file.h"

#include "support/file_size_limit.h"
#include "support/temp_home.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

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
    const ResolverFields f = ParseResolverFields("domain first.example\n"
                                                 "Domain upper.example\n"
                                                 "NAMESERVER 10.0.0.9\n"
                                                 "domainsecond.example");
    EXPECT_EQ(f.domain, "second.example");
    EXPECT_EQ(f.nameServers[0], "");
}

TEST(ResolverFieldsTest, MissingFileGivesEmptyFields) {
    test::TempHome home;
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

void PrintTo(const RewriteCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildResolverFileTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(BuildResolverFileTest, WritesNewLinesThenKeptOldLines) {
    EXPECT_EQ(BuildResolverFile(GetParam().fields, GetParam().oldText), GetParam().expected);
}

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

TEST(ResolverFileRewriteTest, ReplacesTheFileAndLeavesNothingBeside) {
    test::TempHome home;
    home.Write("RESOLV.CF", "search s.example\r\ndomain\told.example\r\nnameserver 10.0.0.1\r\n");
    ResolverFileRewrite rewrite(home.File("RESOLV.CF"));
    ASSERT_TRUE(rewrite.CreateTemporary());
    EXPECT_EQ(rewrite.Finish({"new.example", {"192.0.2.1", "192.0.2.2", ""}}),
              ResolverFileRewrite::Result::Replaced);
    EXPECT_EQ(home.Read("RESOLV.CF"),
              "domain new.example\r\nnameserver 192.0.2.1\r\nnameserver 192.0.2.2\r\n"
              "search s.example\r\n");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(ResolverFileRewriteTest, MissingFileIsCreatedFromTheFields) {
    test::TempHome home;
    ResolverFileRewrite rewrite(home.File("RESOLV.CF"));
    ASSERT_TRUE(rewrite.CreateTemporary());
    EXPECT_EQ(rewrite.Finish({"", {"192.0.2.1", "", ""}}), ResolverFileRewrite::Result::Replaced);
    EXPECT_EQ(home.Read("RESOLV.CF"), "nameserver 192.0.2.1\r\n");
}

TEST(ResolverFileRewriteTest, SymbolicLinkKeptAndItsTargetReplacedWithItsMode) {
    test::TempHome home;
    std::filesystem::create_directory(home.File("etc"));
    home.Write("etc/resolv.conf", "nameserver 10.0.0.1\noptions ndots:2\n");
    ASSERT_EQ(chmod(home.File("etc/resolv.conf").c_str(), 0644), 0);
    ASSERT_EQ(symlink("etc/resolv.conf", home.File("RESOLV.CF").c_str()), 0);
    ResolverFileRewrite rewrite(home.File("RESOLV.CF"));
    ASSERT_TRUE(rewrite.CreateTemporary());
    EXPECT_EQ(rewrite.Finish({"", {"192.0.2.7", "", ""}}), ResolverFileRewrite::Result::Replaced);
    EXPECT_TRUE(std::filesystem::is_symlink(home.File("RESOLV.CF")));
    EXPECT_EQ(home.Read("etc/resolv.conf"), "nameserver 192.0.2.7\r\noptions ndots:2\r\n");
    struct stat st {};
    ASSERT_EQ(stat(home.File("etc/resolv.conf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(ResolverFileRewriteTest, FailuresLeaveTheOldFile) {
    test::TempHome home;
    {
        // No directory to make the new file in.
        ResolverFileRewrite rewrite(home.File("missing/RESOLV.CF"));
        EXPECT_FALSE(rewrite.CreateTemporary());
        EXPECT_EQ(rewrite.Finish({"", {"192.0.2.1", "", ""}}),
                  ResolverFileRewrite::Result::WriteFailed);
    }
    home.Write("RESOLV.CF", "nameserver 10.0.0.1\r\n");
    {
        ResolverFileRewrite rewrite(home.File("RESOLV.CF"));
        ASSERT_TRUE(rewrite.CreateTemporary());
        const test::FileSizeLimit full(8); // as a full disk
        EXPECT_EQ(rewrite.Finish({"d.example", {"", "", ""}}),
                  ResolverFileRewrite::Result::WriteFailed);
    }
    EXPECT_EQ(home.Read("RESOLV.CF"), "nameserver 10.0.0.1\r\n");
    // A RESOLV.CF that cannot be read whole would lose its other lines.
    std::filesystem::remove(home.File("RESOLV.CF"));
    ASSERT_EQ(mkdir(home.File("RESOLV.CF").c_str(), 0700), 0);
    {
        ResolverFileRewrite rewrite(home.File("RESOLV.CF"));
        EXPECT_FALSE(rewrite.CreateTemporary());
        EXPECT_TRUE(rewrite.OldFileUnreadable());
        EXPECT_EQ(rewrite.Finish({"d.example", {"", "", ""}}),
                  ResolverFileRewrite::Result::WriteFailed);
    }
    EXPECT_TRUE(std::filesystem::is_directory(home.File("RESOLV.CF")));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

} // namespace
} // namespace corvane

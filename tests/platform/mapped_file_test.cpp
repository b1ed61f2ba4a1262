/*
 * Checks MappedFile against real files in a temporary home: a whole mapping, one cut at a limit,
 * an empty file and paths that are refused. The tests open by path and look at status() before the
 * contents. Copied() then writes the file out with CopyTo() and reads that copy back, so mapping
 * and copying are checked apart.
 */
#include "platform/mapped_file.h"

#include "support/temp_home.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

// The target is named "copy", so the file under test must have another name: O_TRUNC would empty
// it while it is mapped.
std::string Copied(const MappedFile& file, const test::TempHome& home) {
    const std::string path = home.File("copy");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_TRUE(file.CopyTo(fd));
    close(fd);
    return test::ReadFile(path);
}

TEST(MappedFileTest, MapsTheWholeFileAndKeepsItAfterItsNameGoes) {
    test::TempHome home;
    home.Write("doc", "line one\nline two\n");
    std::unique_ptr<MappedFile> file = MappedFile::Open(home.File("doc"));
    ASSERT_EQ(file->status(), MappedFile::Status::Mapped);
    // From here Bytes() and CopyTo() have to work from what Open() already holds, as the path
    // can't be opened again.
    unlink(home.File("doc").c_str());
    EXPECT_EQ(file->Bytes(), "line one\nline two\n");
    EXPECT_EQ(file->FileSize(), 18u);
    EXPECT_EQ(Copied(*file, home), "line one\nline two\n");
}

// Past what may be mapped only the first part is; a copy still has it all.
TEST(MappedFileTest, ALargerFileIsMappedInPartAndCopiedWhole) {
    test::TempHome home;
    std::string bytes;
    // Numbered lines make a skipped or repeated block show up in the comparison. The 3 MiB of text
    // are three times the limit given to Open().
    for (int i = 0; bytes.size() < (3u << 20); ++i)
        bytes += "line " + std::to_string(i) + "\n";
    home.Write("doc", bytes);
    std::unique_ptr<MappedFile> file = MappedFile::Open(home.File("doc"), 1u << 20);
    ASSERT_EQ(file->status(), MappedFile::Status::Partial);
    EXPECT_EQ(file->Bytes(), std::string_view(bytes).substr(0, 1u << 20));
    EXPECT_EQ(file->FileSize(), bytes.size());
    EXPECT_EQ(Copied(*file, home), bytes);
}

TEST(MappedFileTest, EmptyFilesMapAndOtherFilesAreRefused) {
    test::TempHome home;
    home.Write("empty", "");
    std::unique_ptr<MappedFile> empty = MappedFile::Open(home.File("empty"));
    EXPECT_EQ(empty->status(), MappedFile::Status::Mapped);
    EXPECT_TRUE(empty->Bytes().empty());
    EXPECT_EQ(Copied(*empty, home), "");

    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so
    // Open() must refuse it without waiting.
    ASSERT_EQ(mkfifo(home.File("pipe").c_str(), 0600), 0);
    for (const std::string& path : {home.File("pipe"), home.File("missing"), home.path()})
        EXPECT_EQ(MappedFile::Open(path)->status(), MappedFile::Status::Unreadable) << path;
}

} // namespace
} // namespace corvane

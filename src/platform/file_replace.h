// The files the user keeps (CORVANE.INI, RESOLV.CF, bookmark files): read
// whole, and replaced so that they are never lost or left half written:
// the new contents go to a fresh file beside the target, reach the disk,
// and are renamed over it.
#pragma once

#include <optional>
#include <string>

namespace corvane {

enum class FileRead { Read, Missing, Unreadable };

// Appends the whole file to `data`. Unreadable: the file exists (or may,
// behind a directory we cannot search) but could not be read in full, or
// is no regular file; such a file must not be replaced. Opened without
// waiting, so that a pipe cannot stall the program.
FileRead ReadWholeFile(const std::string& path, std::string& data);

// A descriptor for reading `path`, opened without waiting and only when it
// is a regular file (then in blocking mode); -1 with errno set otherwise
// (EINVAL for a file of another kind).
int OpenRegularFile(const std::string& path);

// The file that replacing `path` changes: `path` itself, or the file its
// symbolic links lead to (which need not exist yet). A link is followed
// only when it belongs to the user or root and lies in a directory that
// only they may change; any other link is itself what is replaced, so that
// no other user can aim a save at the user's files.
std::string ReplacementTarget(const std::string& path);

// Which file a name stood for and how it was then: another file put in its
// place, or the same file written to, gives another stamp.
struct FileStamp {
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of an open file, or of what `path` names (links followed);
// nothing when there is none.
std::optional<FileStamp> StampOfDescriptor(int fd);
std::optional<FileStamp> StampOfPath(const std::string& path);

// The mode a new file gets from open(2) with 0666: what the umask leaves.
unsigned DefaultNewFileMode();

// One replacement in two steps, so that a caller can act between opening
// the new file and putting it in place. The target keeps its mode; a new
// target gets `newFileMode`. A replacement never finished leaves the old
// file as it was and removes its temporary file. `syncToDisk` flushes the
// new file and the directory to the disk before and after the rename (the
// files the user keeps); a downloaded document does without.
class FileReplacement {
public:
    enum class Result { Replaced, CreateFailed, WriteFailed, RenameFailed };

    explicit FileReplacement(const std::string& path, unsigned newFileMode = 0600,
                             bool syncToDisk = true);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file beside the target; false when it cannot.
    bool Create();
    // Writes `contents`, flushes them to the disk and renames the temporary
    // file over the target. Whatever fails, the temporary file is removed
    // and the target left as it was.
    Result Commit(const std::string& contents);
    // The same for contents the caller wrote through Descriptor().
    Result Commit();
    // Closes and removes the temporary file; the target keeps its old bytes.
    void Discard();

    // The temporary file, open for writing, while it is not committed.
    int Descriptor() const { return fd_; }
    // The new file as it was put in place, once Commit replaced the target.
    const std::optional<FileStamp>& Stamp() const { return stamp_; }

private:
    std::string target_;
    std::string temporary_;
    unsigned mode_;
    bool sync_;
    int fd_ = -1;
    std::optional<FileStamp> stamp_;
};

// Both steps at once; true when the target now holds `contents`.
bool ReplaceFile(const std::string& path, const std::string& contents, unsigned newFileMode = 0600);

} // namespace corvane

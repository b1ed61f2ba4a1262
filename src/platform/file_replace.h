// The files the user keeps (CORVANE.INI, RESOLV.CF, bookmark files): read
// whole, and replaced so that they are never lost or left half written:
// the new contents go to a fresh file beside the target, reach the disk,
// and are renamed over it.
#pragma once

#include <string>

namespace corvane {

enum class FileRead { Read, Missing, Unreadable };

// Appends the whole file to `data`. Unreadable: the file exists (or may,
// behind a directory we cannot search) but could not be read in full, or
// is no regular file; such a file must not be replaced. Opened without
// waiting, so that a pipe cannot stall the program.
FileRead ReadWholeFile(const std::string& path, std::string& data);

// The file that replacing `path` changes: `path` itself, or the file its
// symbolic links lead to (which need not exist yet).
std::string ReplacementTarget(const std::string& path);

// One replacement in two steps, so that a caller can act between opening
// the new file and putting it in place. The target keeps its mode; a new
// target gets `newFileMode`. A replacement never finished leaves the old
// file as it was and removes its temporary file.
class FileReplacement {
public:
    enum class Result { Replaced, CreateFailed, WriteFailed, RenameFailed };

    explicit FileReplacement(const std::string& path, unsigned newFileMode = 0600);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the temporary file beside the target; false when it cannot.
    bool Create();
    // Writes `contents`, flushes them to the disk and renames the temporary
    // file over the target. Whatever fails, the temporary file is removed
    // and the target left as it was.
    Result Commit(const std::string& contents);

    const std::string& TargetPath() const { return target_; }

private:
    void Discard();

    std::string target_;
    std::string temporary_;
    unsigned mode_;
    int fd_ = -1;
};

// Both steps at once; true when the target now holds `contents`.
bool ReplaceFile(const std::string& path, const std::string& contents, unsigned newFileMode = 0600);

} // namespace corvane

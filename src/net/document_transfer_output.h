// The file a document transfer writes, and how it takes its place.
#pragma once

#include "net/document_transfer_text.h"
#include "platform/file_replace.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace corvane {

// What FetchToFile is to write. A path alone is a file the user named: the
// document goes to a new file beside it, which replaces it only once the
// transfer has succeeded (or was ended), so a failure never destroys the
// old file. With a descriptor, `path` is a file the caller has just made
// exclusively (a viewer's temporary file): it is written through that
// descriptor, which the fetch closes on every path.
struct FetchTarget {
    FetchTarget(std::string targetPath) : path(std::move(targetPath)) {}
    FetchTarget(std::string targetPath, int fd) : path(std::move(targetPath)), descriptor(fd) {}

    std::string path;
    int descriptor = -1;
};

// A buffered writer over the target; every write and the close are checked.
class TransferOutput : public ByteSink {
public:
    explicit TransferOutput(const FetchTarget& target);
    ~TransferOutput() override; // discards what was not finished
    TransferOutput(const TransferOutput&) = delete;
    TransferOutput& operator=(const TransferOutput&) = delete;

    // Creates the file to write; false when it cannot be made.
    bool Open();
    bool Write(const char* data, size_t length) override;
    char* Reserve(size_t length) override;
    void Commit(size_t used) override;
    // Stores the file under the target's name; false when that failed
    // (nothing is left behind then).
    bool Finish();
    // Closes and removes what was written; the target keeps its old bytes.
    void Discard();
    // The bytes still free where an open regular file is written; nothing
    // for a device or a pipe, or when the file system does not say.
    std::optional<uint64_t> FreeSpace() const;

private:
    bool Flush();
    bool WriteOut(const char* data, size_t length);

    std::string target_; // the name the user or the viewer gets
    // The new file beside the target, when one is written.
    std::unique_ptr<FileReplacement> replacement_;
    int fd_ = -1;
    bool madeByCaller_ = false;
    bool failed_ = false;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
};

} // namespace corvane

// A document file seen through a read-only memory mapping: its bytes are
// paged in as they are looked at, never copied. The file stays open, so
// its name may be removed at once and the whole file is still there to be
// saved, also when only its first part could be mapped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvane {

class MappedFile {
public:
    enum class Status {
        Mapped,     // the whole file
        Partial,    // its first part: the whole did not fit the address space
        Unreadable, // missing, no regular file, or not even a part could be mapped
    };

    // Maps the regular file at `path` (opened without waiting, so a pipe is
    // refused at once). `mapLimit` caps the bytes mapped; a larger file is
    // then mapped in part, as when the address space runs short.
    static std::unique_ptr<MappedFile> Open(const std::string& path,
                                            uint64_t mapLimit = UINT64_MAX);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    Status status() const { return status_; }
    // The bytes mapped: all of them, or the first part.
    std::string_view Bytes() const { return {data_, mapped_}; }
    uint64_t FileSize() const { return fileSize_; }

    // Writes the whole file, mapped or not, to `fd`; false when a read or
    // write failed.
    bool CopyTo(int fd) const;

private:
    MappedFile() = default;

    int fd_ = -1;
    const char* data_ = nullptr;
    size_t mapped_ = 0;
    uint64_t fileSize_ = 0;
    Status status_ = Status::Unreadable;
};

} // namespace corvane

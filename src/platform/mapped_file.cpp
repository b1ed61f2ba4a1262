#include "platform/mapped_file.h"

#include "platform/file_replace.h"

#include <algorithm>
#include <cerrno>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

// The smallest first part worth showing: below this the machine has no room
// for the window either.
constexpr size_t kSmallestPart = 1u << 20;
// Address space a part mapped under a limit leaves free for the rest of the
// window (the toolkit's paint threads take stacks and heaps of their own).
constexpr size_t kHeadroom = size_t(256) << 20;

void* MapRead(int fd, size_t length) {
    void* at = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    return at == MAP_FAILED ? nullptr : at;
}

// Whether `length` more bytes of address space can still be had.
bool RoomFor(size_t length) {
    void* at = mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (at == MAP_FAILED)
        return false;
    munmap(at, length);
    return true;
}

bool WriteAllTo(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path, uint64_t mapLimit) {
    std::unique_ptr<MappedFile> file(new MappedFile);
    file->fd_ = OpenRegularFile(path);
    struct stat st {};
    if (file->fd_ < 0 || fstat(file->fd_, &st) != 0)
        return file;
    file->fileSize_ = static_cast<uint64_t>(st.st_size);
    if (file->fileSize_ == 0) {
        file->status_ = Status::Mapped;
        return file;
    }
    const uint64_t wanted = std::min<uint64_t>({file->fileSize_, mapLimit, SIZE_MAX});
    size_t length = static_cast<size_t>(wanted);
    void* at = MapRead(file->fd_, length);
    if (!at && errno != ENOMEM)
        return file;
    if (!at) {
        // Halve until a part fits, then keep at most half of that, and less
        // while it would leave no headroom: the rest of the window needs
        // room of its own.
        while (!at && length > kSmallestPart) {
            length /= 2;
            at = MapRead(file->fd_, length);
        }
        if (!at)
            return file;
        munmap(at, length);
        for (length = std::max(kSmallestPart, length / 2);; length /= 2) {
            at = MapRead(file->fd_, length);
            if (!at || length <= kSmallestPart || RoomFor(kHeadroom))
                break;
            munmap(at, length);
            at = nullptr;
        }
        if (!at)
            return file;
    }
    file->data_ = static_cast<const char*>(at);
    file->mapped_ = length;
    file->status_ = length < file->fileSize_ ? Status::Partial : Status::Mapped;
    return file;
}

MappedFile::~MappedFile() {
    if (data_)
        munmap(const_cast<char*>(data_), mapped_);
    if (fd_ >= 0)
        close(fd_);
}

bool MappedFile::CopyTo(int fd) const {
    if (status_ == Status::Unreadable)
        return false;
    if (!WriteAllTo(fd, data_, mapped_))
        return false;
    // The rest, past the mapped part, straight from the file.
    static constexpr size_t kBlock = 1u << 20;
    std::unique_ptr<char[]> block;
    for (uint64_t at = mapped_; at < fileSize_;) {
        if (!block)
            block.reset(new char[kBlock]);
        const ssize_t n = pread(fd_, block.get(), kBlock, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        if (!WriteAllTo(fd, block.get(), static_cast<size_t>(n)))
            return false;
        at += static_cast<uint64_t>(n);
    }
    return true;
}

} // namespace corvane

#include "net/document_transfer_output.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace corvane {

namespace {

// Small writes are gathered into one write call per this many bytes; a
// large one goes out directly.
constexpr size_t kBufferSize = 128 * 1024;
constexpr size_t kDirectWrite = 32 * 1024;

// Names of devices and of open descriptors (/dev/stdout, /dev/null,
// /proc/self/fd/N): written where they are, never replaced.
bool IsDeviceName(const std::string& path) {
    return path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0;
}

} // namespace

TransferOutput::TransferOutput(const FetchTarget& target)
    : target_(target.path), fd_(target.descriptor), madeByCaller_(target.descriptor >= 0),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

TransferOutput::~TransferOutput() {
    if (fd_ >= 0 || replacement_)
        Discard();
}

bool TransferOutput::Open() {
    if (madeByCaller_)
        return fd_ >= 0;
    if (IsDeviceName(target_)) {
        fd_ = open(target_.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
        return fd_ >= 0;
    }
    // Where the links the user may trust lead; a link left unfollowed is
    // replaced like a file, whatever it points at.
    const std::string resolved = ReplacementTarget(target_);
    struct stat st {};
    const bool exists = lstat(resolved.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return false;
    if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        fd_ = open(resolved.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
        return fd_ >= 0;
    }
    // Beside the file a trusted link leads to, so the link stays; a new
    // file gets the mode any new file would, a replaced one keeps its own.
    replacement_ = std::make_unique<FileReplacement>(target_, DefaultNewFileMode(), false);
    if (!replacement_->Create()) {
        replacement_.reset();
        return false;
    }
    fd_ = replacement_->Descriptor();
    return true;
}

bool TransferOutput::Write(const char* data, size_t length) {
    if (failed_ || fd_ < 0)
        return false;
    if (length >= kDirectWrite)
        return Flush() && WriteOut(data, length);
    if (used_ + length > kBufferSize && !Flush())
        return false;
    std::memcpy(buffer_.get() + used_, data, length);
    used_ += length;
    return true;
}

char* TransferOutput::Reserve(size_t length) {
    if (failed_ || fd_ < 0 || length > kBufferSize)
        return nullptr;
    if (used_ + length > kBufferSize && !Flush())
        return nullptr;
    return buffer_.get() + used_;
}

void TransferOutput::Commit(size_t used) {
    used_ += used;
}

bool TransferOutput::Finish() {
    bool ok = fd_ >= 0 && Flush();
    if (replacement_) {
        fd_ = -1; // the replacement closes it
        if (ok)
            ok = replacement_->Commit() == FileReplacement::Result::Replaced;
        else
            replacement_->Discard();
        replacement_.reset();
        return ok;
    }
    if (fd_ >= 0 && close(fd_) != 0)
        ok = false;
    fd_ = -1;
    if (!ok && madeByCaller_)
        unlink(target_.c_str());
    return ok;
}

void TransferOutput::Discard() {
    used_ = 0;
    if (replacement_) {
        fd_ = -1;
        replacement_->Discard();
        replacement_.reset();
        return;
    }
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (madeByCaller_)
        unlink(target_.c_str());
    madeByCaller_ = false;
}

std::optional<uint64_t> TransferOutput::FreeSpace() const {
    struct stat st {};
    struct statvfs fs {};
    if (fd_ < 0 || fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || fstatvfs(fd_, &fs) != 0)
        return std::nullopt;
    return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
}

bool TransferOutput::Flush() {
    if (failed_)
        return false;
    const size_t length = used_;
    used_ = 0;
    return WriteOut(buffer_.get(), length);
}

bool TransferOutput::WriteOut(const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd_, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace corvane

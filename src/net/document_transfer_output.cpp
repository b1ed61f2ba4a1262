#include "net/document_transfer_output.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

// Small writes are gathered into one write call per this many bytes; a
// large one goes out directly.
constexpr size_t kBufferSize = 128 * 1024;
constexpr size_t kDirectWrite = 32 * 1024;
// Room in a file name for the dot and the suffix of the file beside it.
constexpr size_t kBaseNameRoom = NAME_MAX - 16;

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
    if (fd_ >= 0 || !replacing_.empty())
        Discard();
}

bool TransferOutput::Open() {
    if (madeByCaller_)
        return fd_ >= 0;
    struct stat st {};
    const bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return false;
    if (IsDeviceName(target_) || (exists && !S_ISREG(st.st_mode))) {
        fd_ = open(target_.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
        return fd_ >= 0;
    }
    // Beside the file itself when the name is a link, so the link stays.
    std::string real = target_;
    if (exists) {
        if (char* resolved = realpath(target_.c_str(), nullptr)) {
            real = resolved;
            std::free(resolved);
        }
    }
    const size_t slash = real.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : real.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? real : real.substr(slash + 1);
    std::string name = directory + "." + base.substr(0, kBaseNameRoom) + ".XXXXXX";
    fd_ = mkostemp(name.data(), O_CLOEXEC); // O_EXCL, mode 0600
    if (fd_ < 0)
        return false;
    // A replaced file keeps its permissions.
    if (exists)
        fchmod(fd_, st.st_mode & 0777);
    replacing_ = name;
    replaced_ = real;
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
    if (fd_ >= 0 && close(fd_) != 0)
        ok = false;
    fd_ = -1;
    if (!replacing_.empty()) {
        if (ok && rename(replacing_.c_str(), replaced_.c_str()) != 0)
            ok = false;
        if (!ok)
            unlink(replacing_.c_str());
        replacing_.clear();
    } else if (!ok && madeByCaller_) {
        unlink(target_.c_str());
    }
    return ok;
}

void TransferOutput::Discard() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    used_ = 0;
    if (!replacing_.empty())
        unlink(replacing_.c_str());
    else if (madeByCaller_)
        unlink(target_.c_str());
    replacing_.clear();
    madeByCaller_ = false;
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

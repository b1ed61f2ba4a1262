#include "platform/file_replace.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

// As many links as the kernel follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;
// Room in a file name for the dot and the suffix of the temporary file.
constexpr size_t kBaseNameRoom = NAME_MAX - 16;

// A bare name gives ".", and "/x" gives "/" rather than an empty string.
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A write may take fewer bytes than asked, so the loop goes on from `done`. An interrupted call is
// repeated; a result of 0 counts as failure, which keeps the loop from spinning.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename itself reaches the disk only with its directory.
void SyncDirectory(const std::string& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

bool OwnedByUserOrRoot(uid_t owner) {
    return owner == geteuid() || owner == 0;
}

// Whether the link at `path` (lstat gave `link`) speaks for the user: it is
// the user's or root's, in a directory that only the user or root may
// change. A link that another user could have made or swapped is not.
bool TrustedLink(const std::string& path, const struct stat& link) {
    if (!OwnedByUserOrRoot(link.st_uid))
        return false;
    struct stat directory {};
    if (stat(DirectoryOf(path).c_str(), &directory) != 0)
        return false;
    return OwnedByUserOrRoot(directory.st_uid) && (directory.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

int OpenRegularFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    const int flags = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fcntl(fd, F_GETFL) : -1;
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        // Set after close, which may change errno itself; ReadWholeFile tells a missing file from
        // an unreadable one by this value.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

FileRead ReadWholeFile(const std::string& path, std::string& data) {
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    bool ok = true;
    char block[65536];
    while (ok) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        // End of file leaves `ok` true. After an error the blocks already appended stay in `data`.
        if (n <= 0)
            break;
        data.append(block, static_cast<size_t>(n));
    }
    close(fd);
    return ok ? FileRead::Read : FileRead::Unreadable;
}

std::string ReplacementTarget(const std::string& path) {
    std::string current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || !TrustedLink(current, st))
            return current;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size())
            return current;
        link.resize(static_cast<size_t>(n));
        if (link.front() == '/') {
            current = link;
        } else {
            current = DirectoryOf(current);
            current += '/';
            current += link;
        }
    }
    return current;
}

namespace {

FileStamp StampOf(const struct stat& st) {
    FileStamp stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedSeconds = st.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = st.st_mtim.tv_nsec;
    return stamp;
}

} // namespace

std::optional<FileStamp> StampOfDescriptor(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return std::nullopt;
    return StampOf(st);
}

std::optional<FileStamp> StampOfPath(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return StampOf(st);
}

unsigned DefaultNewFileMode() {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

FileReplacement::FileReplacement(const std::string& path, unsigned newFileMode, bool syncToDisk)
    : target_(ReplacementTarget(path)), mode_(newFileMode), sync_(syncToDisk) {}

FileReplacement::~FileReplacement() {
    Discard();
}

// Resets both members, so a repeated call does nothing, and after a successful commit there is
// nothing left to remove.
void FileReplacement::Discard() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
}

bool FileReplacement::Create() {
    Discard();
    // Hidden beside the target, its name short enough for any target name.
    const size_t slash = target_.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string name = directory + "." + base.substr(0, kBaseNameRoom) + ".XXXXXX";
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        return false;
    temporary_ = name;
    // A link left in place is replaced by a new file, never copied from.
    struct stat st {};
    const bool exists = lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (exists && st.st_gid != getegid() && fchown(fd_, static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Not a member of the file's group: the new file keeps ours.
    }
    fchmod(fd_, exists ? (st.st_mode & 07777) : mode_);
    return true;
}

FileReplacement::Result FileReplacement::Commit(const std::string& contents) {
    if (fd_ < 0)
        return Result::CreateFailed;
    if (!WriteAll(fd_, contents)) {
        Discard();
        return Result::WriteFailed;
    }
    return Commit();
}

FileReplacement::Result FileReplacement::Commit() {
    if (fd_ < 0)
        return Result::CreateFailed;
    bool written = !sync_ || fsync(fd_) == 0;
    // The last write is done: the stamp the file keeps once in place.
    const std::optional<FileStamp> stamp = StampOfDescriptor(fd_);
    if (close(fd_) != 0)
        written = false;
    fd_ = -1;
    if (!written) {
        Discard();
        return Result::WriteFailed;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Discard();
        return Result::RenameFailed;
    }
    temporary_.clear();
    stamp_ = stamp;
    if (sync_)
        SyncDirectory(DirectoryOf(target_));
    return Result::Replaced;
}

bool ReplaceFile(const std::string& path, const std::string& contents, unsigned newFileMode) {
    FileReplacement replacement(path, newFileMode);
    if (!replacement.Create())
        return false;
    return replacement.Commit(contents) == FileReplacement::Result::Replaced;
}

} // namespace corvane

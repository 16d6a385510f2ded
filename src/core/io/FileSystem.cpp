// POSIX implementation of the file services: whole-file reading, the atomic replace with its
// clean-up of killed saves, and private temporary files.
#include "core/io/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/base/Errors.h"

namespace vornlet {

namespace {

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closing can report a write error that an earlier write did not.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

struct SplitPath {
    std::string folder;
    std::string base;
};

SplitPath FolderAndBase(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The file a name stands for once its symbolic links are followed, also when the last one
// names a file that does not exist yet: saving replaces that file and leaves the links be.
std::string ResolvedTarget(const std::string& name) {
    constexpr int kMostLinks = 40;  // as the kernel's own limit on a path's links
    std::string path = name;
    for (int hops = 0; hops < kMostLinks; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            throw FileCreateError(name, SystemReason(errno));
        link.resize(static_cast<size_t>(length));
        const size_t slash = path.rfind('/');
        path = link.starts_with('/') || slash == std::string::npos
                   ? link
                   : path.substr(0, slash + 1) + link;
    }
    throw FileCreateError(name, SystemReason(ELOOP));
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Every save writes "." + base + ".save-" + six unique characters beside its target. A save
// holds a lock on its file until it has renamed it, and the kernel drops the lock of a killed
// process, so a file of that pattern that can be locked is a leftover of a dead save.
std::string SaveFilePrefix(const std::string& base) {
    constexpr size_t kLongestBase = 200;  // leaves room for the decorations within NAME_MAX
    std::string prefix(".");
    prefix.append(base, 0, kLongestBase).append(".save-");
    return prefix;
}

void RemoveDeadSaveFiles(const SplitPath& target) {
    const std::string prefix = SaveFilePrefix(target.base);
    std::unique_ptr<DIR, CloseDir> dir(::opendir(target.folder.c_str()));
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string entryName = entry->d_name;
        if (entryName.size() != prefix.size() + 6 || !entryName.starts_with(prefix))
            continue;
        UniqueFd fd(::openat(::dirfd(dir.get()), entryName.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.valid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd.get(), &opened) == 0 &&
            ::fstatat(::dirfd(dir.get()), entryName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
            S_ISREG(named.st_mode)) {
            ::unlinkat(::dirfd(dir.get()), entryName.c_str(), 0);
        }
    }
}

void SyncFolder(const std::string& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

// The save file's name refers to the open file and the file is still linked: a clean-up of
// another save may have taken it in the moment between its creation and its lock.
bool StillNamed(int fd, const std::string& name) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(name.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The new file beside the target, locked; removed again unless it was renamed over the
// target. Throws FileCreateError (for the target's name) when it cannot be made or written.
class SaveFile {
public:
    SaveFile(const SplitPath& target, const std::string& targetName) : targetName_(targetName) {
        // Each lost race costs one attempt; a folder where every attempt is lost is not ours.
        constexpr int kAttempts = 100;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            name_ = target.folder + "/" + SaveFilePrefix(target.base) + "XXXXXX";
            UniqueFd fd(::mkostemp(name_.data(), O_CLOEXEC));
            if (!fd.valid())
                Fail(errno);
            if (::flock(fd.get(), LOCK_EX) != 0) {
                const int error = errno;
                ::unlink(name_.c_str());
                Fail(error);
            }
            if (StillNamed(fd.get(), name_)) {
                fd_ = std::move(fd);
                return;
            }
        }
        Fail(EAGAIN);
    }
    ~SaveFile() {
        if (fd_.valid()) {
            ::unlink(name_.c_str());
            fd_.Close();
        }
    }
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // The replaced file's owner, group and permissions are kept as far as this process may
    // give them away: root keeps another user's file theirs, others keep the group if they
    // belong to it, and the file stays in their own otherwise.
    void Fill(std::string_view bytes, mode_t mode, const struct stat* old) {
        if (old != nullptr && ::fchown(fd_.get(), old->st_uid, old->st_gid) != 0) {
            [[maybe_unused]] const int kept =
                ::fchown(fd_.get(), static_cast<uid_t>(-1), old->st_gid);
        }
        // After the owner: a change of owner clears the set-user and set-group bits.
        if (::fchmod(fd_.get(), mode) != 0 || !WriteAll(fd_.get(), bytes) ||
            ::fsync(fd_.get()) != 0) {
            Fail(errno);
        }
    }
    void RenameOver(const std::string& target) {
        if (::rename(name_.c_str(), target.c_str()) != 0)
            Fail(errno);
        fd_.Close();  // releases the lock only now that the name is gone
    }

private:
    [[noreturn]] void Fail(int error) const {
        throw FileCreateError(targetName_, SystemReason(error));
    }

    std::string targetName_;
    std::string name_;
    UniqueFd fd_;
};

}  // namespace

bool FileExists(const std::string& name) {
    struct stat info {};
    return ::stat(name.c_str(), &info) == 0;
}

std::optional<std::string> ReadWholeFile(const std::string& name, size_t limit) {
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    UniqueFd fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw FileOpenError(name, SystemReason(errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw FileOpenError(name, SystemReason(errno));
    if (S_ISDIR(info.st_mode))
        throw FileOpenError(name, SystemReason(EISDIR));
    if (!S_ISREG(info.st_mode))
        throw FileOpenError(name, "not a regular file");
    std::string bytes;
    constexpr size_t kChunk = 1 << 16;
    // The size the file has now, read at once; a file that grows meanwhile is read on in
    // chunks, one beyond the limit at most.
    const size_t stated = static_cast<size_t>(std::max<off_t>(info.st_size, 0));
    bytes.reserve(std::min(stated, limit) + kChunk);
    while (bytes.size() <= limit) {
        const size_t start = bytes.size();
        const size_t room = bytes.capacity() - start;
        bytes.resize(start + (room > 0 ? room : kChunk));
        const ssize_t n = ::read(fd.get(), bytes.data() + start, bytes.size() - start);
        if (n < 0 && errno == EINTR) {
            bytes.resize(start);
            continue;
        }
        if (n < 0)
            throw FileOpenError(name, SystemReason(errno));
        bytes.resize(start + static_cast<size_t>(n));
        if (n == 0)
            break;
    }
    if (bytes.size() > limit + 1)
        bytes.resize(limit + 1);
    return bytes;
}

void ReplaceFileAtomically(const std::string& name, std::string_view bytes) {
    const std::string target = ResolvedTarget(name);
    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    // A file that could not be opened for writing is not replaced behind its owner's back.
    if (hadOld && !S_ISREG(old.st_mode)) {
        throw FileCreateError(
            name, S_ISDIR(old.st_mode) ? SystemReason(EISDIR) : std::string("not a regular file"));
    }
    if (hadOld && ::access(target.c_str(), W_OK) != 0)
        throw FileCreateError(name, SystemReason(errno));
    const SplitPath parts = FolderAndBase(target);
    if (parts.base.empty())
        throw FileCreateError(name, SystemReason(name.empty() ? ENOENT : EISDIR));
    RemoveDeadSaveFiles(parts);
    SaveFile file(parts, name);
    file.Fill(bytes, hadOld ? (old.st_mode & 07777) : NewFileMode(), hadOld ? &old : nullptr);
    file.RenameOver(target);
    SyncFolder(parts.folder);
}

std::string CreateUniqueTempFile(std::string_view prefix) {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string name = (tmpdir != nullptr && *tmpdir != '\0') ? tmpdir : "/tmp";
    if (name.back() != '/')
        name += '/';
    name.append(prefix).append("XXXXXX");
    // mkstemp creates the file exclusively with mode 0600.
    UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
    if (!fd.valid())
        throw FileCreateError(name, SystemReason(errno));
    return name;
}

bool OverwriteOwnFile(const std::string& name, std::string_view bytes) {
    UniqueFd fd(::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT)
            return false;
        throw FileCreateError(name, SystemReason(errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw FileCreateError(name, SystemReason(errno));
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        throw FileCreateError(name, "not a file of this program");
    // Written over the old content and cut to length afterwards: pages the file holds already
    // are reused instead of being freed and taken again, which costs more than the copy.
    if (!WriteAll(fd.get(), bytes) ||
        ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0 || !fd.Close())
        throw FileCreateError(name, SystemReason(errno));
    return true;
}

}  // namespace vornlet

// TReplaceFileStream on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <string_view>

#include "framework/Exception.h"
#include "framework/FileNames.h"
#include "framework/ReplaceFileStream.h"
#include "framework/SystemErrorText.h"
#include "framework/TemporaryNames.h"

namespace fw {

namespace {

// Nobody but the owner may read the new file before it is complete and has its final mode.
constexpr mode_t PrivateMode = 0600;
constexpr int MaxLinkHops = 40;  // as the kernel allows when it resolves a path

int Fd(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

// The path a chain of symbolic links ends at; the path itself when it is no link. A dangling
// link gives the name it points to, so the new file appears where the link expects it. A
// chain that does not end (a loop), or a name that cannot be looked at (too long, in a folder
// that may not be searched), gives nothing, with errno set as the kernel would.
std::optional<std::string> FollowLinks(std::string path)
{
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return errno == ENOENT ? std::optional(path) : std::nullopt;
        if (!S_ISLNK(info.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0)
            return path;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : ExtractFilePath(path, "/") + target;
    }
    errno = ELOOP;
    return std::nullopt;
}

// A device, a FIFO or a folder is never replaced by a regular file: writing "to" it must not
// swap it for something else.
bool IsExistingNonRegularFile(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// POSIX has no call that only reads the mask. It is set to 077 for the moment it takes, so
// that a file another thread creates meanwhile can only come out more private, never less.
mode_t CurrentUmask()
{
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

// Tries fresh temporary names beside the target (TemporaryName) until make(name) succeeds
// or fails for another reason than the name being taken. Gives the name that was made, or
// nothing.
template <class Make>
std::optional<std::string> MakeAtFreshName(const std::string& targetPath, const Make& make)
{
    const std::string folder = ExtractFilePath(targetPath, "/");
    const std::string targetName = ExtractFileName(targetPath, "/");
    std::random_device seed;
    std::mt19937_64 random((std::uint64_t{seed()} << 32) | seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + TemporaryName(targetName, random());
        if (make(path))
            return path;
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether path still names the file open as fd.
bool NamesOpenFile(const std::string& path, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && SameFile(named, open);
}

// A temporary is locked by the stream that writes it, for as long as it is open, and the
// kernel lets go of the lock when the program ends however it ends: a named temporary nobody
// holds a lock on is one a killed program left, whether it was named from the start or only
// for the moment between a commit's link and its rename. Where the file system has no
// locks, none is held, and so none is ever taken for left behind.
bool LockTemporary(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

TFileIdentity IdentityOf(const struct stat& info)
{
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool IsInput(const struct stat& info, const std::vector<TFileIdentity>& inputs)
{
    return std::find(inputs.begin(), inputs.end(), IdentityOf(info)) != inputs.end();
}

// Makes the named temporary path, locked; false with errno EEXIST when the name is taken, or
// when a removal of left temporaries got to the new file before its lock did.
bool MakeLockedTemporary(const std::string& path, std::intptr_t& handle)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, PrivateMode);
    if (fd < 0)
        return false;
    if (LockTemporary(fd) && NamesOpenFile(path, fd)) {
        handle = fd;
        return true;
    }
    ::close(fd);
    errno = EEXIST;
    return false;
}

// A file system without permissions (FAT, exFAT, and those through FUSE that leave them out)
// refuses to set a mode; its files have the mode it gives them all.
bool HasNoPermissions(int error)
{
    return error == ENOSYS || error == EPERM || error == ENOTSUP;
}

// A file with no name in the folder, which vanishes by itself if the program is killed before
// it is complete; -1 where the file system cannot make one.
int OpenUnnamedFile([[maybe_unused]] const std::string& folder)
{
#ifdef O_TMPFILE
    return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, PrivateMode);
#else
    return -1;
#endif
}

// Gives the unnamed file fd the name path. Through /proc any user may do so; linking the
// descriptor itself needs a privilege that root alone has.
bool LinkUnnamedFile(int fd, const std::string& path)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST)
        return false;
#ifdef AT_EMPTY_PATH
    return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
#else
    return false;
#endif
}

}  // namespace

void RemoveLeftTemporaries(const std::string& folder, const std::function<bool(std::string_view stem)>& isTarget,
                           const std::vector<TFileIdentity>& inputs)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const auto stem = TemporaryStemOf(entry->d_name);
        if (!stem || !isTarget(*stem))
            continue;
        const std::string path = folder + entry->d_name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Locked before it goes, so that none a live stream writes is ever touched.
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && !IsInput(info, inputs)
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && NamesOpenFile(path, fd))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

TReplaceFileStream::TReplaceFileStream(const std::string& fileName, const TReplaceOptions& options)
    : fileName_(fileName)
{
    const std::optional<std::string> target = FollowLinks(fileName);
    if (!target)
        throw EFCreateError(fileName_, LastSystemError());
    const bool namesAFolder = ExtractFileName(*target, "/").empty();
    if (namesAFolder || IsExistingNonRegularFile(*target))
        throw EFCreateError(fileName_, NotRegularFile(namesAFolder || IsFolder(*target)));
    // Root may write anything, but for a file system mounted read-only.
    if (::faccessat(AT_FDCWD, target->c_str(), F_OK, AT_EACCESS) == 0
        && ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)
        throw EFCreateError(fileName_, LastSystemError());
    targetPath_ = *target;

    const std::string folder = ExtractFilePath(targetPath_, "/");
    if (options.RemoveLeft) {
        const std::string stem = TemporaryStem(ExtractFileName(targetPath_, "/"));
        RemoveLeftTemporaries(
            folder, [&](std::string_view found) { return found == stem; }, options.Inputs);
    }
    file_.handle_ = OpenUnnamedFile(folder);
    if (file_.handle_ >= 0) {
        // Locked now, as the commit may name it for a moment before it takes the target's name;
        // no one else can hold a lock on a file without a name.
        LockTemporary(file_.handle_);
        return;
    }
    const auto named =
        MakeAtFreshName(targetPath_, [&](const std::string& path) { return MakeLockedTemporary(path, file_.handle_); });
    if (!named)
        throw EFCreateError(fileName_, LastSystemError());
    tempPath_ = *named;
}

TReplaceFileStream::~TReplaceFileStream()
{
    if (!committed_ && !tempPath_.empty())
        ::unlink(tempPath_.c_str());
}

std::string TReplaceFileStream::TargetFolder() const
{
    return ExtractFilePath(targetPath_, "/");
}

void SyncFolder(const std::string& folder)
{
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void TReplaceFileStream::NameTemporary()
{
    if (!tempPath_.empty())
        return;
    const int fd = Fd(file_.handle_);
    const auto named = MakeAtFreshName(targetPath_, [&](const std::string& path) { return LinkUnnamedFile(fd, path); });
    if (!named)
        throw EFCreateError(fileName_, LastSystemError());
    tempPath_ = *named;
}

void TReplaceFileStream::Park()
{
    file_.Flush();
    const int fd = Fd(file_.handle_);
    NameTemporary();
    const auto version = file_.Version();
    if (!version)
        throw EFCreateError(fileName_, LastSystemError());
    parked_ = version->Identity;
    ::close(fd);
    file_.handle_ = -1;
}

void TReplaceFileStream::Commit(TRenameSync renameSync)
{
    if (parked_) {
        // Opened again by its name, which must still be the file written.
        file_.handle_ = ::open(tempPath_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (file_.handle_ < 0)
            throw EFCreateError(fileName_, LastSystemError());
        const auto version = file_.Version();
        if (!version || version->Identity != *parked_)
            throw EFCreateError(fileName_);
        LockTemporary(Fd(file_.handle_));
    }
    const int fd = Fd(file_.handle_);
    struct stat old {};
    mode_t mode = 0666 & ~CurrentUmask();
    const bool targetExists = ::stat(targetPath_.c_str(), &old) == 0;
    if (targetExists) {
        // Owner and group can only be kept where we are allowed to; the mode always can.
        [[maybe_unused]] const int ownerKept = ::fchown(fd, old.st_uid, old.st_gid);
        mode = old.st_mode & 07777;
    }
    if (::fchmod(fd, mode) != 0 && !HasNoPermissions(errno))
        throw EFCreateError(fileName_, LastSystemError());
    if (!parked_)
        file_.Flush();

    // A new target takes the unnamed file at once, leaving no name behind at any moment.
    if (tempPath_.empty() && !targetExists && LinkUnnamedFile(fd, targetPath_)) {
        committed_ = true;
    } else {
        NameTemporary();
        if (::rename(tempPath_.c_str(), targetPath_.c_str()) != 0)
            throw EFCreateError(fileName_, LastSystemError());
        committed_ = true;
    }
    if (renameSync == TRenameSync::Now)
        SyncFolder(TargetFolder());
}

}  // namespace fw

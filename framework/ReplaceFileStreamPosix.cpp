// TReplaceFileStream on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <random>

#include "framework/Exception.h"
#include "framework/FileNames.h"
#include "framework/ReplaceFileStream.h"
#include "framework/SystemErrorText.h"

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
// chain that does not end (a loop) gives nothing, with errno set as the kernel would.
std::optional<std::string> FollowLinks(std::string path)
{
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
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

// POSIX has no call that only reads the mask. It is set to 077 for the moment it takes, so
// that a file another thread creates meanwhile can only come out more private, never less.
mode_t CurrentUmask()
{
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

// Tries fresh temporary names beside the target, "." + its name + a random number, until
// make(name) succeeds or fails for another reason than the name being taken. Gives the name
// that was made, or nothing.
template <class Make>
std::optional<std::string> MakeAtFreshName(const std::string& targetPath, const Make& make)
{
    const std::string folder = ExtractFilePath(targetPath, "/");
    // The name adds a dot in front and at most 14 bytes behind; a long target name is
    // shortened for it so that it still fits the folder's limit on one name.
    constexpr std::size_t TempNameExtra = 15;
    const std::string stem = ExtractFileName(targetPath, "/").substr(0, NAME_MAX - TempNameExtra);
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "." + stem + "." + std::to_string(random() % 1000000000) + ".tmp";
        if (make(path))
            return path;
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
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

TReplaceFileStream::TReplaceFileStream(const std::string& fileName) : fileName_(fileName)
{
    const std::optional<std::string> target = FollowLinks(fileName);
    if (!target)
        throw EFCreateError(fileName_, LastSystemErrorText());
    if (ExtractFileName(*target, "/").empty() || IsExistingNonRegularFile(*target))
        throw EFCreateError(fileName_, std::string(NotRegularFileReason));
    targetPath_ = *target;

    file_.handle_ = OpenUnnamedFile(ExtractFilePath(targetPath_, "/"));
    if (file_.handle_ >= 0)
        return;
    const auto named = MakeAtFreshName(targetPath_, [&](const std::string& path) {
        file_.handle_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, PrivateMode);
        return file_.handle_ >= 0;
    });
    if (!named)
        throw EFCreateError(fileName_, LastSystemErrorText());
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

void TReplaceFileStream::Commit(TRenameSync renameSync)
{
    const int fd = Fd(file_.handle_);
    struct stat old {};
    mode_t mode = 0666 & ~CurrentUmask();
    if (::stat(targetPath_.c_str(), &old) == 0) {
        // Owner and group can only be kept where we are allowed to; the mode always can.
        [[maybe_unused]] const int ownerKept = ::fchown(fd, old.st_uid, old.st_gid);
        mode = old.st_mode & 07777;
    }
    if (::fchmod(fd, mode) != 0)
        throw EFCreateError(fileName_, LastSystemErrorText());
    file_.Flush();

    if (tempPath_.empty()) {
        const auto named = MakeAtFreshName(targetPath_, [&](const std::string& path) {
            return LinkUnnamedFile(fd, path);
        });
        if (!named)
            throw EFCreateError(fileName_, LastSystemErrorText());
        tempPath_ = *named;
    }
    if (::rename(tempPath_.c_str(), targetPath_.c_str()) != 0)
        throw EFCreateError(fileName_, LastSystemErrorText());
    committed_ = true;
    if (renameSync == TRenameSync::Now)
        SyncFolder(TargetFolder());
}

}  // namespace fw

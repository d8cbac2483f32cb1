// TFileStream and TReplaceFileStream on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>

#include "framework/Exception.h"
#include "framework/FileNames.h"
#include "framework/ReplaceFileStream.h"
#include "framework/Streams.h"

namespace fw {

namespace {

int Fd(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

// Opened without blocking, so that a FIFO named by mistake cannot hang the program; only
// regular files are accepted, since every reader here needs a size it can trust.
int OpenExistingRegularFile(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The path a chain of symbolic links ends at; the path itself when it is no link. A dangling
// link gives the name it points to, so the new file appears where the link expects it.
std::string FollowLinks(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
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
    return path;
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode)
{
    switch (mode) {
    case TFileMode::OpenReadShareDenyNone:
        handle_ = OpenExistingRegularFile(fileName);
        if (handle_ < 0)
            throw EFOpenError(fileName);
        break;
    case TFileMode::CreateExclusive:
        // POSIX has no mandatory share modes, so "shared with nobody" cannot be enforced here.
        handle_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (handle_ < 0)
            throw EFCreateError(fileName);
        break;
    }
}

TFileStream::~TFileStream()
{
    if (handle_ >= 0)
        ::close(Fd(handle_));
}

std::int64_t TFileStream::Position() const
{
    return ::lseek(Fd(handle_), 0, SEEK_CUR);
}

std::int64_t TFileStream::Size() const
{
    struct stat info {};
    if (::fstat(Fd(handle_), &info) != 0)
        return 0;
    return info.st_size;
}

void TFileStream::SetPosition(std::int64_t position)
{
    ::lseek(Fd(handle_), position, SEEK_SET);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(Fd(handle_), bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(Fd(handle_), bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void TFileStream::Flush()
{
    if (::fsync(Fd(handle_)) != 0)
        throw EWriteError();
}

TReplaceFileStream::TReplaceFileStream(const std::string& fileName)
    : fileName_(fileName), targetPath_(FollowLinks(fileName))
{
    const std::string folder = ExtractFilePath(targetPath_, "/");
    const std::string base = ExtractFileName(targetPath_, "/");
    if (base.empty())
        throw EFCreateError(fileName_);
    // The temporary name adds a dot in front and at most 14 bytes behind; a long target name
    // is shortened for it so that it still fits the folder's limit on one name.
    constexpr std::size_t TempNameExtra = 15;
    const std::string stem = base.substr(0, NAME_MAX - TempNameExtra);
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath_ = folder + "." + stem + "." + std::to_string(random() % 1000000000) + ".tmp";
        file_.handle_ = ::open(tempPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file_.handle_ >= 0 || errno != EEXIST)
            break;
    }
    if (file_.handle_ < 0)
        throw EFCreateError(fileName_);
}

TReplaceFileStream::~TReplaceFileStream()
{
    if (!committed_)
        ::unlink(tempPath_.c_str());
}

void TReplaceFileStream::Commit()
{
    struct stat old {};
    if (::stat(targetPath_.c_str(), &old) == 0) {
        // Owner and group can only be kept where we are allowed to; the mode always can.
        [[maybe_unused]] const int ownerKept = ::fchown(Fd(file_.handle_), old.st_uid, old.st_gid);
        ::fchmod(Fd(file_.handle_), old.st_mode & 07777);
    }
    file_.Flush();
    if (::rename(tempPath_.c_str(), targetPath_.c_str()) != 0)
        throw EFCreateError(fileName_);
    committed_ = true;
    const std::string folder = ExtractFilePath(targetPath_, "/");
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace fw

// TFileStream on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/DescriptorWritePosix.h"
#include "framework/Exception.h"
#include "framework/Streams.h"
#include "framework/SystemErrorText.h"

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
        throw EFOpenError(fileName, LastSystemError());
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const TSystemReason reason = LastSystemError();
        ::close(fd);
        throw EFOpenError(fileName, reason);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw EFOpenError(fileName, NotRegularFile(S_ISDIR(info.st_mode)));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode)
{
    switch (mode) {
    case TFileMode::OpenReadShareDenyNone:
        handle_ = OpenExistingRegularFile(fileName);
        openedSize_ = Size();
        break;
    case TFileMode::CreateExclusive:
        // POSIX has no mandatory share modes, so "shared with nobody" cannot be enforced here.
        handle_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (handle_ < 0)
            throw EFCreateError(fileName, LastSystemError());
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
    const off_t at = ::lseek(Fd(handle_), position, SEEK_SET);
    if (at >= 0)
        readPosition_ = at;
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
    // A read that races a truncation can deliver zeroed pages in place of the file's bytes:
    // the reads that reach the missing ones fail (Delivered).
    return Delivered(done, count);
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count)
{
    const std::size_t done = WriteToDescriptor(Fd(handle_), buffer, count);
    if (done < count)
        writeFailure_ = LastSystemErrorText();
    return done;
}

void TFileStream::Flush()
{
    if (::fsync(Fd(handle_)) != 0)
        throw EWriteError(LastSystemError());
}

void TFileStream::StartWriteBack()
{
#ifdef SYNC_FILE_RANGE_WRITE
    const std::int64_t end = Position();
    if (end - writeBackFrom_ < WriteBackBytes)
        return;
    ::sync_file_range(Fd(handle_), writeBackFrom_, end - writeBackFrom_, SYNC_FILE_RANGE_WRITE);
    writeBackFrom_ = end;
#endif
}

}  // namespace fw

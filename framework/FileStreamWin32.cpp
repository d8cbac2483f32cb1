// TFileStream on Windows. Names are UTF-8 inside and are opened through the UTF-16 calls.
#include <windows.h>

#include <algorithm>

#include "framework/Exception.h"
#include "framework/FileKindsWin32.h"
#include "framework/Streams.h"
#include "framework/SystemErrorText.h"
#include "framework/Utf16Win32.h"

namespace fw {

namespace {

HANDLE Handle(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// ReadFile and WriteFile move at most a DWORD's worth of bytes per call.
constexpr std::size_t MaxTransfer = 1u << 30;

// Only files on a disk are accepted, as on POSIX only regular files: a device name (NUL,
// COM1, CON) or a pipe has no size to trust, and a console would wait for typing. Gives -1
// and the reason when the file cannot be opened.
std::intptr_t OpenRegularFile(const std::string& fileName, DWORD access, DWORD share, DWORD disposition,
                              TSystemReason& reason)
{
    const auto wide = WideFromUtf8(fileName);
    if (!wide || wide->empty()) {
        reason = SystemError(ERROR_INVALID_NAME);
        return -1;
    }
    const HANDLE handle =
        ::CreateFileW(wide->c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // A folder opened as a file is refused as "access denied", a console that is not there
        // as an invalid handle: neither is a file to begin with.
        if (NamesAFolder(*wide))
            reason = NotRegularFile(true);
        else
            reason = NamesADevice(*wide) ? NotRegularFile(false) : LastSystemError();
        return -1;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::CloseHandle(handle);
        reason = NotRegularFile((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        return -1;
    }
    return reinterpret_cast<std::intptr_t>(handle);
}

bool IsReadOnlyFile(const std::string& fileName)
{
    const auto wide = WideFromUtf8(fileName);
    const DWORD attributes = wide ? ::GetFileAttributesW(wide->c_str()) : INVALID_FILE_ATTRIBUTES;
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode)
{
    TSystemReason reason;
    switch (mode) {
    case TFileMode::OpenReadShareDenyNone:
        // Delete sharing too, as on POSIX: a conversion may replace the very file it still reads.
        handle_ = OpenRegularFile(fileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  OPEN_EXISTING, reason);
        if (handle_ == -1)
            throw EFOpenError(fileName, reason);
        openedSize_ = Size();
        break;
    case TFileMode::CreateExclusive:
        // Share mode 0: while it is open, any other open of the file, for reading too, fails.
        // Windows itself refuses to empty a read-only file; asked here as well, since wine run
        // as root would let it through.
        if (IsReadOnlyFile(fileName))
            throw EFCreateError(fileName, SystemError(ERROR_ACCESS_DENIED));
        handle_ = OpenRegularFile(fileName, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, reason);
        if (handle_ == -1)
            throw EFCreateError(fileName, reason);
        break;
    }
}

TFileStream::~TFileStream()
{
    if (handle_ != -1)
        ::CloseHandle(Handle(handle_));
}

std::int64_t TFileStream::Position() const
{
    LARGE_INTEGER position{};
    if (!::SetFilePointerEx(Handle(handle_), LARGE_INTEGER{}, &position, FILE_CURRENT))
        return -1;
    return position.QuadPart;
}

std::int64_t TFileStream::Size() const
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(Handle(handle_), &size))
        return 0;
    return size.QuadPart;
}

void TFileStream::SetPosition(std::int64_t position)
{
    LARGE_INTEGER to{};
    to.QuadPart = position;
    LARGE_INTEGER at{};
    if (::SetFilePointerEx(Handle(handle_), to, &at, FILE_BEGIN))
        readPosition_ = at.QuadPart;
}

std::size_t TFileStream::Read(void* buffer, std::size_t count)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        DWORD n = 0;
        const auto ask = static_cast<DWORD>(std::min(count - done, MaxTransfer));
        if (!::ReadFile(Handle(handle_), bytes + done, ask, &n, nullptr) || n == 0)
            break;
        done += n;
    }
    // As on POSIX: the reads that reach bytes a shrinking file no longer holds fail.
    return Delivered(done, count);
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        DWORD n = 0;
        const auto ask = static_cast<DWORD>(std::min(count - done, MaxTransfer));
        if (!::WriteFile(Handle(handle_), bytes + done, ask, &n, nullptr) || n == 0) {
            writeFailure_ = LastSystemErrorText();
            break;
        }
        done += n;
    }
    return done;
}

void TFileStream::Flush()
{
    if (!::FlushFileBuffers(Handle(handle_)))
        throw EWriteError(LastSystemError());
}

// Windows has no request to start the write-back of a range without waiting for it.
void TFileStream::StartWriteBack() {}

}  // namespace fw

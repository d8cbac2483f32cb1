// The system's error texts on Windows: FormatMessageW of GetLastError.
#include <windows.h>

#include "framework/SystemErrorText.h"
#include "framework/Utf16Win32.h"

namespace fw {

std::string SystemErrorText(unsigned long code)
{
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0)
        return "Unknown error";
    std::wstring message(text, length);
    ::LocalFree(text);
    // The system's texts end in a full stop and a line break; the error-box rule adds its own.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return Utf8FromWide(message);
}

std::string LastSystemErrorText()
{
    return SystemErrorText(::GetLastError());
}

namespace {

// The errno values the C runtime gives the Win32 codes a file operation meets.
int ErrnoOf(unsigned long code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_INVALID_NAME:
        return EINVAL;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    default:
        return 0;
    }
}

}  // namespace

TSystemReason SystemError(unsigned long code)
{
    return {SystemErrorText(code), ErrnoOf(code)};
}

TSystemReason LastSystemError()
{
    return SystemError(::GetLastError());
}

}  // namespace fw

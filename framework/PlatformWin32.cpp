// Platform questions on Windows.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <new>

#include "framework/LargeVector.h"
#include "framework/Platform.h"
#include "framework/Utf16Win32.h"

namespace fw {

std::string ProgramFileName()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::string();
        if (length < path.size()) {
            path.resize(length);
            return Utf8FromWide(path);
        }
        path.resize(2 * path.size());  // cut off: try a larger buffer
    }
}

// Windows has no transparent huge pages to ask for; large pages need a privilege that the
// programs do not have.
void ResizeLargeBuffer(std::string& buffer, std::size_t size)
{
    buffer.resize(size);
}

void* AllocateLargeBuffer(std::size_t size)
{
    return ::operator new (size, std::align_val_t{BufferAlignment(size)});
}

void FreeLargeBuffer(void* memory, std::size_t size) noexcept
{
    ::operator delete (memory, std::align_val_t{BufferAlignment(size)});
}

// A console, not a pipe or a file; GetConsoleMode succeeds on console handles alone.
bool IsTerminal(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

// A write past the room there is fails as a write error on Windows by itself.
void ReportFileSizeLimitAsWriteError() {}

// The C runtime would turn every "\n" written into "\r\n" and stop reading at a byte 0x1A.
// A window program has no console of its own: started from a command prompt, and not
// redirected, it writes its --help and its usage errors to the prompt's console.
void KeepStandardStreamBytes()
{
    if (::GetStdHandle(STD_OUTPUT_HANDLE) == nullptr && ::GetStdHandle(STD_ERROR_HANDLE) == nullptr
        && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

}  // namespace fw

// Open files on Windows: an open with share mode 0 fails while any other handle is open.
#include <windows.h>

#include "framework/Utf16Win32.h"
#include "framework/testing/OpenFiles.h"

namespace fw::testing {

bool IsFileOpen(const std::string& file)
{
    const HANDLE handle = ::CreateFileW(WideFromUtf8(file).value_or(std::wstring()).c_str(), GENERIC_READ, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace fw::testing

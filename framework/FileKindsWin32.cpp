/*
 * Classifies a path by asking Windows for its full form or its attributes, without opening it.
 */
#include "framework/FileKindsWin32.h"

#include <windows.h>

#include <string_view>

namespace fw {

bool NamesADevice(const std::wstring& path)
{
    wchar_t full[MAX_PATH];
    const DWORD length = ::GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    // Zero is a failure, and a length of MAX_PATH or more means the buffer was not filled; both
    // count as no device.
    return length > 0 && length < MAX_PATH && std::wstring_view(full, length).starts_with(L"\\\\.\\");
}

bool NamesAFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace fw

/*
 * Makes the cache folder under the user's local application data and lists the files in a folder.
 * Names come in and go out as UTF-8, and are UTF-16 only for the system calls in between. A name
 * that cannot be converted ends like a failed call, in an empty optional or an empty list.
 */
#include <windows.h>

#include "framework/CacheFolder.h"
#include "framework/Utf16Win32.h"

namespace fw {
namespace {

bool MakeFolder(const std::wstring& folder)
{
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::optional<std::string> UserCacheFolder(std::string_view name)
{
    wchar_t root[MAX_PATH];
    // On success the length leaves out the closing null. When the buffer is too small it is the
    // size needed instead, so MAX_PATH or more means that root holds no usable path.
    const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", root, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::nullopt;
    const std::optional<std::wstring> wideName = WideFromUtf8(name);
    if (!wideName)
        return std::nullopt;
    const std::wstring program = std::wstring(root, length) + L"\\" + *wideName;
    const std::wstring folder = program + L"\\cache";
    // CreateDirectoryW makes only the last level of a path, so program must be there before
    // folder.
    if (!MakeFolder(program) || !MakeFolder(folder))
        return std::nullopt;
    return Utf8FromWide(folder) + "\\";
}

std::vector<TFolderFile> OwnFilesIn(const std::string& folder, std::string_view prefix, std::string_view suffix)
{
    std::vector<TFolderFile> files;
    const std::optional<std::wstring> pattern = WideFromUtf8(folder + std::string(prefix) + "*" + std::string(suffix));
    if (!pattern)
        return files;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(pattern->c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
            continue;
        const std::string name = Utf8FromWide(found.cFileName);
        // The pattern also matches short 8.3 names; the long name must fit as well.
        if (!name.starts_with(prefix) || name.size() < prefix.size() + suffix.size()
            || name.substr(name.size() - suffix.size()) != suffix)
            continue;
        // Size and time each come as two 32-bit halves: a high half of 1 and a low half of 5 make
        // 4294967301. Widening before the shift keeps the high bits.
        files.push_back({name, (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow,
                         static_cast<std::int64_t>((std::uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32)
                                                   | found.ftLastWriteTime.dwLowDateTime)});
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return files;
}

}  // namespace fw

// File identities on Windows: the volume's serial number and the file's index on it.
#include <windows.h>

#include "framework/FileIdentity.h"
#include "framework/Streams.h"
#include "framework/Utf16Win32.h"

namespace fw {

namespace {

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(handle, &info) == 0)
        return std::nullopt;
    return info;
}

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(const std::string& fileName)
{
    const auto wide = WideFromUtf8(fileName);
    if (!wide || wide->empty())
        return std::nullopt;
    // No access asked for and every sharing allowed: the file may be open anywhere else, even
    // for writing with share mode 0. The open follows links; folders need the backup flag.
    const HANDLE handle = ::CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const auto info = InformationOf(handle);
    ::CloseHandle(handle);
    return info;
}

TFileVersion VersionOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    const TFileIdentity identity{info.dwVolumeSerialNumber,
                                 (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    const std::uint64_t written =
        (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
    return {identity, size, static_cast<std::int64_t>(written)};
}

}  // namespace

std::optional<TFileIdentity> IdentifyFile(const std::string& fileName)
{
    const auto info = InformationOf(fileName);
    if (!info)
        return std::nullopt;
    return VersionOf(*info).Identity;
}

std::optional<TFileVersion> FileVersionOf(const std::string& fileName)
{
    const auto info = InformationOf(fileName);
    if (!info)
        return std::nullopt;
    return VersionOf(*info);
}

std::optional<TFileVersion> TFileStream::Version() const
{
    const auto info = InformationOf(reinterpret_cast<HANDLE>(handle_));
    if (!info)
        return std::nullopt;
    return VersionOf(*info);
}

}  // namespace fw

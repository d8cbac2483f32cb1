// File identities on Windows: the volume's serial number and the file's index on it.
#include <windows.h>

#include "framework/FileIdentity.h"
#include "framework/Utf16Win32.h"

namespace fw {

std::optional<TFileIdentity> IdentifyFile(const std::string& fileName)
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
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return TFileIdentity{info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

}  // namespace fw

// File identities on POSIX systems: the device and inode numbers.
#include <sys/stat.h>

#include "framework/FileIdentity.h"

namespace fw {

std::optional<TFileIdentity> IdentifyFile(const std::string& fileName)
{
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0)
        return std::nullopt;
    return TFileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace fw

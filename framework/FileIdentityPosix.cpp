// File identities on POSIX systems: the device and inode numbers.
#include <sys/stat.h>

#include "framework/FileIdentity.h"
#include "framework/Streams.h"

namespace fw {

namespace {

TFileIdentity IdentityOf(const struct stat& info)
{
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// The change time moves with every write and every rename of the file, and no program can set it.
TFileVersion VersionOf(const struct stat& info)
{
    return {IdentityOf(info), static_cast<std::uint64_t>(info.st_size),
            std::int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec};
}

}  // namespace

std::optional<TFileIdentity> IdentifyFile(const std::string& fileName)
{
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0)
        return std::nullopt;
    return IdentityOf(info);
}

std::optional<TFileVersion> FileVersionOf(const std::string& fileName)
{
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0)
        return std::nullopt;
    return VersionOf(info);
}

std::optional<TFileVersion> TFileStream::Version() const
{
    struct stat info {};
    if (::fstat(static_cast<int>(handle_), &info) != 0)
        return std::nullopt;
    return VersionOf(info);
}

}  // namespace fw

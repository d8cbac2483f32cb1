/*
 * Makes the user's cache folder on POSIX and lists the user's own files in a folder.
 * UserCacheFolder takes the root from CacheRoot, has MakeFolder make the levels from the parent
 * down, and returns the path with its slash, the form OwnFilesIn is given. System calls that fail
 * end in an empty optional or a shorter list, and nothing is kept between calls.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "framework/CacheFolder.h"

namespace fw {
namespace {

bool MakeFolder(const std::string& folder)
{
    // EEXIST comes for a plain file of that name too, so stat has the last word. It follows links,
    // so a link to a folder is accepted.
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) {
        struct stat info {};
        return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    return false;
}

std::optional<std::string> CacheRoot()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/')
        return std::string(cache);
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return std::nullopt;
    const std::string root = std::string(home) + "/.cache";
    if (!MakeFolder(root))
        return std::nullopt;
    return root;
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::optional<std::string> UserCacheFolder(std::string_view name)
{
    const std::optional<std::string> root = CacheRoot();
    if (!root || !MakeFolder(*root))
        return std::nullopt;
    const std::string folder = *root + "/" + std::string(name);
    if (!MakeFolder(folder))
        return std::nullopt;
    return folder + "/";
}

std::vector<TFolderFile> OwnFilesIn(const std::string& folder, std::string_view prefix, std::string_view suffix)
{
    std::vector<TFolderFile> files;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return files;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || !EndsWith(name, suffix))
            continue;
        struct stat info {};
        // With AT_SYMLINK_NOFOLLOW a link is described as itself and fails S_ISREG. The time is
        // joined into nanoseconds: 2 s and 5 ns give 2000000005.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == ::geteuid())
            files.push_back({std::string(name), static_cast<std::uint64_t>(info.st_size),
                             std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec});
    }
    ::closedir(dir);
    return files;
}

}  // namespace fw

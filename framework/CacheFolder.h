#pragma once
// The user's cache folder: where a program keeps what it can always make again, in the place
// the platform gives such files, and the files it finds there.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The folder for name in the user's cache, with its trailing delimiter: $XDG_CACHE_HOME/name/,
// or ~/.cache/name/ where that is unset or not an absolute path; on Windows the folder cache
// in %LOCALAPPDATA%\name. Made when missing (on POSIX open to the user alone); nothing when
// there is no such place or it cannot be made.
std::optional<std::string> UserCacheFolder(std::string_view name);

struct TFolderFile {
    std::string Name;  // within the folder
    std::uint64_t Size = 0;
    std::int64_t ModifiedTime = 0;  // in the system's own units, only ever compared
};

// The regular files of folder (with its trailing delimiter) whose names begin with prefix and
// end with suffix: not links, and on POSIX owned by the user.
std::vector<TFolderFile> OwnFilesIn(const std::string& folder, std::string_view prefix, std::string_view suffix);

}  // namespace fw

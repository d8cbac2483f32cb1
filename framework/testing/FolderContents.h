#pragma once
// What a test's folder holds: a replaced file must leave no temporary behind, and no other file
// may change.

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "framework/testing/TempFolder.h"

namespace fw::testing {

inline std::size_t FilesIn(const TempFolder& folder)
{
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()));
}

// The names of the entries, in UTF-8.
inline std::set<std::string> NamesIn(const TempFolder& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.insert(TempFolder::Utf8(entry.path().filename()));
    return names;
}

// Each entry's name with its bytes; a folder's bytes are "/".
inline std::map<std::string, std::string> FilesAndBytesIn(const TempFolder& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files[TempFolder::Utf8(entry.path().filename())] =
            entry.is_directory() ? std::string("/") : TempFolder::Read(entry.path().string());
    return files;
}

}  // namespace fw::testing

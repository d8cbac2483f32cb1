#pragma once
// Which file a name stands for, so that two names of one file (a hard link, a symbolic link,
// "./a" and "a") can be told apart from two files.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace fw {

struct TFileIdentity {
    std::uint64_t Device = 0;  // the file system that holds the file
    std::uint64_t Node = 0;    // the file within it
    auto operator<=>(const TFileIdentity&) const = default;
};

// The identity of the existing file a name stands for, after its symbolic links; nothing
// when there is no such file.
std::optional<TFileIdentity> IdentifyFile(const std::string& fileName);

}  // namespace fw

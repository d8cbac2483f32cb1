#pragma once
// Which file a name stands for, so that two names of one file (a hard link, a symbolic link,
// "./a" and "a") can be told apart from two files, and whether it is still the file it was.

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

// A file as it stood when it was looked at: which file, how long, and when it last changed.
// Two versions differ when the name came to stand for another file or the file was written
// to in between.
struct TFileVersion {
    TFileIdentity Identity;
    std::uint64_t Size = 0;
    std::int64_t ModifiedTime = 0;  // in the system's own units, only ever compared
    auto operator<=>(const TFileVersion&) const = default;
};

// The version of the existing file a name stands for, after its symbolic links; nothing
// when there is no such file. TFileStream::Version gives that of an open file.
std::optional<TFileVersion> FileVersionOf(const std::string& fileName);

}  // namespace fw

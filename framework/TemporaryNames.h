#pragma once
// The names of the temporaries a replace stream writes beside its target. A name says beyond
// doubt whose it is: "." + the target's name + ".ambrel-sorvane-" + 16 hexadecimal digits +
// ".tmp", the mark in the middle being this project's own, which no other program writes. So
// a temporary that a killed run left can be told from a user's file that only looks like
// one, and from another output's temporary.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// The most bytes one name in a folder may have, on Linux and on Windows alike (there in
// UTF-16 units, of which a UTF-8 name has no more than bytes).
inline constexpr std::size_t MaxFileNameBytes = 255;

// The part of a target's name that its temporaries carry: the whole name, or for a long one
// its first bytes (cut on a character boundary), so that the temporary's name still fits.
std::string TemporaryStem(std::string_view targetName);

// The name of a temporary of the target named targetName (a name without its folder).
std::string TemporaryName(std::string_view targetName, std::uint64_t random);

// The stem of the target that entryName is a temporary of; nothing when entryName is no
// name TemporaryName makes.
std::optional<std::string_view> TemporaryStemOf(std::string_view entryName);

}  // namespace fw

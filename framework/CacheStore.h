#pragma once
// Entries of a program's cache folder (CacheFolder.h): bytes it can always make again, kept
// under a key that says what they were made from. An entry is found again only under the very
// same key, and only whole: each is written to a new file that replaces the old in one rename,
// and carries a checksum of its key and bytes, so that an entry cut short, damaged on disk or
// left by another version is not found (the caller makes the bytes again). The folder is
// bounded in size, the entries written longest ago dropped first. Failures to write are the
// caller's to ignore: a cache that cannot be kept costs time, never a result.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class TCacheStore {
public:
    // The store's files are KIND-HHHHHHHHHHHHHHHH.cache in folder (with its trailing
    // delimiter), HHHHHHHHHHHHHHHH the key's checksum; those of every kind count to maxBytes.
    TCacheStore(std::string folder, std::uint64_t maxBytes);

    // The bytes stored under kind and key, when that entry exists, is whole and undamaged.
    std::optional<std::vector<char>> Load(std::string_view kind, std::span<const char> key) const;

    // Stores bytes under kind and key in place of any entry there, then drops the entries
    // written longest ago, never this one, while the store holds more than its maximum. Only
    // files named as its entries and beginning as they do are ever dropped. The streams'
    // errors (EFCreateError, EWriteError) as they come.
    void Store(std::string_view kind, std::span<const char> key, std::span<const char> bytes) const;

    // The name of the entry for kind and key, within the folder.
    static std::string EntryName(std::string_view kind, std::span<const char> key);

    // The checksum of entries: any difference within one 8-byte word of bytes changes it.
    static std::uint64_t Checksum(std::span<const char> bytes);

private:
    void DropOldest(const std::string& kept) const;

    std::string folder_;
    std::uint64_t maxBytes_;
};

}  // namespace fw

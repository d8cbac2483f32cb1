/*
 * Writes the tie of a split into a chunk's head and reads it back, taking only the exact form the
 * writing side produces. An identifier is drawn once for a split and set in each part with that
 * part's number and final flag.
 */
#include "adata/AdataSplit.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <random>

namespace adata {

namespace {

constexpr std::size_t IdDigits = 32;

// The value of the entry named name when the head has exactly one.
std::optional<std::string_view> OnlyValue(const diffchunks::TDIFFChunk& head, std::string_view name)
{
    std::optional<std::string_view> value;
    for (const diffchunks::THeaderEntry& entry : head.Headers) {
        if (entry.Name != name)
            continue;
        // A repeated entry counts as none, so neither value is preferred.
        if (value)
            return std::nullopt;
        value = entry.Value;
    }
    return value;
}

}  // namespace

std::string NewSplitId()
{
    std::random_device seed;
    std::string id;
    for (std::size_t word = 0; word < IdDigits / 8; ++word) {
        char digits[9];
        // Four draws of eight digits make the 32; padding keeps the length fixed, 0x2A giving
        // "0000002A". The capitals matter, as SplitTieOf refuses lower case.
        std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(seed()));
        id += digits;
    }
    return id;
}

void SetSplitTie(diffchunks::TDIFFChunk& chunk, const TSplitTie& tie)
{
    chunk.SetHeader(SplitIdName, tie.Id);
    chunk.SetHeader(SplitPartName, std::to_string(tie.Part));
    chunk.SetHeader(SplitFinalName, tie.Final ? "1" : "0");
}

std::optional<TSplitTie> SplitTieOf(const diffchunks::TDIFFChunk& head)
{
    const auto id = OnlyValue(head, SplitIdName);
    const auto part = OnlyValue(head, SplitPartName);
    const auto final = OnlyValue(head, SplitFinalName);
    if (!id || !part || !final)
        return std::nullopt;
    if (id->size() != IdDigits || id->find_first_not_of("0123456789ABCDEF") != std::string_view::npos)
        return std::nullopt;
    unsigned number = 0;
    const auto [end, error] = std::from_chars(part->data(), part->data() + part->size(), number);
    // from_chars stops at the first character that is no digit, so "12a" is caught by end. "0" and
    // "007" are refused too, and an empty text fails with an error before front() is reached.
    if (error != std::errc() || end != part->data() + part->size() || number == 0 || part->front() == '0')
        return std::nullopt;
    if (*final != "0" && *final != "1")
        return std::nullopt;
    return TSplitTie{std::string(*id), number, *final == "1"};
}

bool IsSplitTieName(std::string_view name)
{
    return name == SplitIdName || name == SplitPartName || name == SplitFinalName;
}

}  // namespace adata

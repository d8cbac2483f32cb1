/*
 * Builds temporaries' names and takes them apart again. Both directions count on the same fixed
 * lengths, so the mark, the digits and the suffix must change together with the format that writes
 * them.
 */
#include "framework/TemporaryNames.h"

#include <cstdio>

namespace fw {

namespace {

constexpr std::string_view Mark = ".ambrel-sorvane-";
constexpr std::string_view Suffix = ".tmp";
constexpr std::size_t RandomDigits = 16;
// The leading dot, mark, digits and suffix come to 1 + 16 + 16 + 4 = 37 bytes, which leaves 218
// for the stem.
constexpr std::size_t ExtraBytes = 1 + Mark.size() + RandomDigits + Suffix.size();

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string TemporaryStem(std::string_view targetName)
{
    constexpr std::size_t MaxStemBytes = MaxFileNameBytes - ExtraBytes;
    if (targetName.size() <= MaxStemBytes)
        return std::string(targetName);
    std::size_t cut = MaxStemBytes;
    // The byte at cut is the first one left out. If a two-byte character fills bytes 217 and 218,
    // cut steps back to 217 and the character is dropped whole.
    while (cut > 0 && IsContinuationByte(targetName[cut]))
        --cut;
    return std::string(targetName.substr(0, cut));
}

std::string TemporaryName(std::string_view targetName, std::uint64_t random)
{
    char digits[RandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random));
    std::string name = ".";
    name += TemporaryStem(targetName);
    name += Mark;
    name += digits;
    name += Suffix;
    return name;
}

std::optional<std::string_view> TemporaryStemOf(std::string_view entryName)
{
    // Refusing names of 37 bytes or fewer rules out an empty stem and keeps the subtractions below
    // from wrapping.
    if (entryName.size() <= ExtraBytes || entryName.front() != '.' || !entryName.ends_with(Suffix))
        return std::nullopt;
    const std::string_view digits = entryName.substr(entryName.size() - Suffix.size() - RandomDigits, RandomDigits);
    if (digits.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return std::nullopt;
    // The 1 puts back the leading dot counted in ExtraBytes: a 40-byte name gives 4, so the stem
    // is bytes 1 to 3.
    const std::size_t stemEnd = entryName.size() - ExtraBytes + 1;
    if (entryName.substr(stemEnd, Mark.size()) != Mark)
        return std::nullopt;
    return entryName.substr(1, stemEnd - 1);
}

}  // namespace fw

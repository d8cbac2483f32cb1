/*
 * Converts between a tag with its two flags and the 32-bit chunk word, and puts lengths before
 * strings.
 */
#include "container/DIFFPacking.h"

#include "container/DIFFErrors.h"
#include "framework/LittleEndian.h"

namespace diffchunks {

std::string PackInteger(std::uint32_t value)
{
    std::string bytes(fw::WordSize, '\0');
    fw::PutLE32(bytes.data(), value);
    return bytes;
}

std::string PackString(std::string_view bytes)
{
    return PackInteger(static_cast<std::uint32_t>(bytes.size())) + std::string(bytes);
}

std::uint32_t PackChunkWord(std::string_view tag, bool hasChunkList, bool hasHeader)
{
    // Checked first, as the loop below reads tag[0] to tag[4] without a test.
    if (tag.size() != TagLength)
        throw TagLengthError("pack from", tag);
    std::uint32_t word = 0;
    // Runs from the last character to the first, so the first ends up lowest; five 6-bit codes
    // leave two bits for the flags.
    for (std::size_t k = TagLength; k-- > 0;)
        word = (word << TagCodeBits) | TagCodes[static_cast<unsigned char>(tag[k])];
    word <<= FirstTagCodeShift;
    if (hasChunkList)
        word |= HasChunkListBit;
    if (hasHeader)
        word |= HasHeaderBit;
    return word;
}

// Not always the inverse of PackChunkWord: a byte outside the alphabet comes back as NUL.
TChunkWordFields UnpackChunkWord(std::uint32_t word)
{
    TChunkWordFields fields;
    fields.Tag.resize(TagLength);
    for (std::size_t k = 0; k < TagLength; ++k) {
        const unsigned shift = FirstTagCodeShift + TagCodeBits * static_cast<unsigned>(k);
        fields.Tag[k] = static_cast<char>(TagAlphabet[(word >> shift) & TagCodeMask]);
    }
    fields.HasChunkList = (word & HasChunkListBit) != 0;
    fields.HasHeader = (word & HasHeaderBit) != 0;
    return fields;
}

}  // namespace diffchunks

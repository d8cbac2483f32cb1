#pragma once
// Raw logs and packed words for the tests, written as lists of 32-bit words.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/LittleEndian.h"

namespace rawlog::testwords {

using TWords = std::vector<std::uint32_t>;

inline std::string WordBytes(const TWords& words)
{
    std::string bytes(fw::WordSize * words.size(), '\0');
    for (std::size_t i = 0; i < words.size(); ++i)
        fw::PutLE32(bytes.data() + fw::WordSize * i, words[i]);
    return bytes;
}

// The whole words of bytes; trailing bytes are left out.
inline TWords WordsOf(const std::string& bytes)
{
    TWords words(bytes.size() / fw::WordSize);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = fw::GetLE32(bytes.data() + fw::WordSize * i);
    return words;
}

inline TWords Repeated(std::uint32_t word, std::size_t count)
{
    return TWords(count, word);
}

inline TWords Joined(std::initializer_list<TWords> parts)
{
    TWords all;
    for (const TWords& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace rawlog::testwords

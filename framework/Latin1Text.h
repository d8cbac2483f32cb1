#pragma once
// The header texts of a chunk are 8-bit text, each byte the character of its code (U+0000 to
// U+00FF): their UTF-8, for a reader that takes UTF-8.

#include <string>
#include <string_view>

namespace fw {

inline std::string Latin1ToUtf8(std::string_view bytes)
{
    std::string utf8;
    utf8.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

}  // namespace fw

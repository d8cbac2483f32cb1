/*
 * Both public functions run one shared loop that copies a string and spells out the bytes a
 * predicate picks; they differ only in that predicate.
 */
#include "framework/EscapedBytes.h"

namespace fw {

namespace {

template <class Escapes>
std::string Escaped(std::string_view bytes, Escapes escapes)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Plain char may be signed; without the cast a byte from 0x80 up could give a negative
        // index into Digits.
        const auto byte = static_cast<unsigned char>(c);
        if (escapes(byte)) {
            text += "\\x";
            // High half first: a line feed, 0x0A, gives Digits[0] and Digits[10], so \x0A.
            text += Digits[byte >> 4];
            text += Digits[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

constexpr bool IsControl(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string EscapedBytes(std::string_view bytes)
{
    return Escaped(bytes, [](unsigned char byte) { return IsControl(byte) || byte > 0x7F || byte == '\\'; });
}

std::string EscapedControlBytes(std::string_view text)
{
    return Escaped(text, IsControl);
}

}  // namespace fw

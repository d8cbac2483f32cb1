#pragma once
// File names and texts cross the Windows API as UTF-16; inside the programs they are UTF-8
// bytes, so that they travel through the same code on every platform.

#include <optional>
#include <string>
#include <string_view>

namespace fw {

// Nothing when the bytes are no valid UTF-8, so that a garbled name opens no other file.
std::optional<std::wstring> WideFromUtf8(std::string_view utf8);

// A lone surrogate, which Windows allows in names, becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace fw

#pragma once
// Bytes shown as plain text: each byte a rule picks is written \xNN (two upper-case
// hexadecimal digits), every other byte as it is.

#include <string>
#include <string_view>

namespace fw {

// Every byte outside printable ASCII (20 to 7E), and the backslash, so that each \xNN stands
// for one byte and nothing else does: a listing of byte strings that are not text (tags,
// header names and values), where every byte must be told.
std::string EscapedBytes(std::string_view bytes);

// The control bytes alone (00 to 1F and 7F), which no code page or terminal draws: a message
// shown to the user, whose other bytes (a file name's UTF-8, a Windows path's backslashes)
// stay as they are.
std::string EscapedControlBytes(std::string_view text);

}  // namespace fw

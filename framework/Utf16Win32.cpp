// UTF-8 and UTF-16 conversions on Windows.
#include <windows.h>

#include <climits>

#include "framework/Utf16Win32.h"

namespace fw {

std::optional<std::wstring> WideFromUtf8(std::string_view utf8)
{
    // Handled apart because the API fails on a length of 0, which would make an empty text look
    // invalid.
    if (utf8.empty())
        return std::wstring();
    if (utf8.size() > INT_MAX)
        return std::nullopt;
    const int length = static_cast<int>(utf8.size());
    // With no output buffer the call only measures, and the flag makes it give 0 on malformed
    // bytes instead of replacing them.
    const int wideLength = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (wideLength <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), wideLength);
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide)
{
    // The API takes lengths as int. A text too long for that gives an empty string, as a failed
    // conversion does, so callers cannot tell these from empty input.
    if (wide.empty() || wide.size() > INT_MAX)
        return std::string();
    const int length = static_cast<int>(wide.size());
    const int utf8Length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (utf8Length <= 0)
        return std::string();
    std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), utf8Length, nullptr, nullptr);
    return utf8;
}

}  // namespace fw

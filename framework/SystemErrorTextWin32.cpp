// The system's error texts on Windows: FormatMessageW of GetLastError.
#include <windows.h>

#include "framework/SystemErrorText.h"
#include "framework/Utf16Win32.h"

namespace fw {

std::string SystemErrorText(unsigned long code)
{
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0)
        return "Unknown error";
    std::wstring message(text, length);
    ::LocalFree(text);
    // The system's texts end in a full stop and a line break; the error-box rule adds its own.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return Utf8FromWide(message);
}

std::string LastSystemErrorText()
{
    return SystemErrorText(::GetLastError());
}

}  // namespace fw

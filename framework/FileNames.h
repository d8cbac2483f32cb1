#pragma once
// File-name text rules shared by the windows and the command-line programs. Names are the
// platform's file-name bytes. The delimiters are a parameter so that the Windows rules can be
// checked on any platform; by default they are the platform's own.

#include <string>
#include <string_view>

namespace fw {

#ifdef _WIN32
inline constexpr std::string_view PlatformPathDelimiters = "\\/:";
#else
inline constexpr std::string_view PlatformPathDelimiters = "/";
#endif

// A name typed with a double quote at both ends loses both; a lone quote becomes empty.
std::string DequoteFileName(std::string_view text);

// The extension is the part from the last "." after the last delimiter; when there is none,
// extension is appended.
std::string ChangeFileExt(std::string_view fileName, std::string_view extension,
                          std::string_view delimiters = PlatformPathDelimiters);

// Everything up to and including the last delimiter; empty when there is none.
std::string ExtractFilePath(std::string_view fileName, std::string_view delimiters = PlatformPathDelimiters);

// Everything after the last delimiter.
std::string ExtractFileName(std::string_view fileName, std::string_view delimiters = PlatformPathDelimiters);

}  // namespace fw

#pragma once
// Why a file operation failed, in the system's own words, for the reason a stream error
// carries beside its message. Each platform's file code fills it in: POSIX from errno, the
// Win32 side from GetLastError through FormatMessageW.

#include <cerrno>
#include <string>
#include <string_view>

#include "framework/Exception.h"

namespace fw {

// The text of the system's last error code for this thread ("No such file or directory").
std::string LastSystemErrorText();

// The text of one error code of the system (an errno value, a Win32 error code), for a
// refusal that the system itself would give in those words.
std::string SystemErrorText(unsigned long code);

// The same as reasons a stream error carries: the text with the errno value of the code (on
// Windows the errno value the C runtime gives the Win32 code, 0 where it gives none).
TSystemReason LastSystemError();
TSystemReason SystemError(unsigned long code);

// The reason given for a name that stands for a folder, a device or a pipe, which the
// programs never read as a file nor replace with one.
inline constexpr std::string_view NotRegularFileReason = "Not a regular file";

// That reason, with EISDIR for a folder, as the system refuses to write one, and EINVAL for
// the others, as the system refuses a file that is not regular where it needs one (Linux's
// copy_file_range).
inline TSystemReason NotRegularFile(bool folder)
{
    return {std::string(NotRegularFileReason), folder ? EISDIR : EINVAL};
}

}  // namespace fw

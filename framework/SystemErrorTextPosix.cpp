// The system's error texts on POSIX systems: strerror_r of errno.
#include <cerrno>
#include <cstring>

#include "framework/SystemErrorText.h"

namespace fw {

namespace {

// strerror_r comes in two shapes: the GNU one gives the text, the XSI one fills the buffer
// and gives 0.
[[maybe_unused]] const char* ErrorTextOf(const char* text, const char*)
{
    return text;
}
[[maybe_unused]] const char* ErrorTextOf(int result, const char* buffer)
{
    return result == 0 ? buffer : "Unknown error";
}

}  // namespace

std::string SystemErrorText(unsigned long code)
{
    char buffer[256] = {};
    return ErrorTextOf(::strerror_r(static_cast<int>(code), buffer, sizeof buffer), buffer);
}

std::string LastSystemErrorText()
{
    return SystemErrorText(static_cast<unsigned long>(errno));
}

TSystemReason SystemError(unsigned long code)
{
    return {SystemErrorText(code), static_cast<int>(code)};
}

TSystemReason LastSystemError()
{
    return SystemError(static_cast<unsigned long>(errno));
}

}  // namespace fw

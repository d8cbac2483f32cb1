// TStandardOutputStream on POSIX systems: file descriptor 1.
#include <unistd.h>

#include "framework/DescriptorWritePosix.h"
#include "framework/StandardOutputStream.h"
#include "framework/SystemErrorText.h"

namespace fw {

std::size_t TStandardOutputStream::Write(const void* buffer, std::size_t count)
{
    const std::size_t done = WriteToDescriptor(STDOUT_FILENO, buffer, count);
    // Bytes that went out before a failure still count, so the position stays true after a short
    // write.
    written_ += static_cast<std::int64_t>(done);
    // Asked for before any further system call can replace errno.
    if (done < count)
        writeFailure_ = LastSystemErrorText();
    return done;
}

}  // namespace fw

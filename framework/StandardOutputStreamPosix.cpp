// TStandardOutputStream on POSIX systems: file descriptor 1.
#include <unistd.h>

#include <cerrno>

#include "framework/Exception.h"
#include "framework/StandardOutputStream.h"

namespace fw {

void TStandardOutputStream::SetPosition(std::int64_t position)
{
    if (position != written_)
        throw EWriteError();
}

std::size_t TStandardOutputStream::Write(const void* buffer, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    written_ += static_cast<std::int64_t>(done);
    return done;
}

}  // namespace fw

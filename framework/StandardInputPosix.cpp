// TStandardInputStream on POSIX systems: file descriptor 0, read without a buffer of the C
// library's, so that a failed read leaves its errno.
#include <unistd.h>

#include <cerrno>

#include "framework/Exception.h"
#include "framework/StandardInput.h"
#include "framework/SystemErrorText.h"

namespace fw {

std::size_t TStandardInputStream::Read(void* buffer, std::size_t count)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(STDIN_FILENO, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EReadError(LastSystemError());
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    read_ += static_cast<std::int64_t>(done);
    return done;
}

}  // namespace fw

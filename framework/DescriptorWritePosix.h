#pragma once
// Writing to a POSIX file descriptor, past short writes and interrupted calls.

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace fw {

// The bytes taken: count, or fewer once the descriptor refuses more (errno says why).
inline std::size_t WriteToDescriptor(int fd, const void* buffer, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace fw

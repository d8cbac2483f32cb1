// TStandardInputStream on Windows: the C runtime's descriptor 0, in binary mode.
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "framework/Exception.h"
#include "framework/StandardInput.h"
#include "framework/SystemErrorText.h"

namespace fw {

std::size_t TStandardInputStream::Read(void* buffer, std::size_t count)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const auto piece = static_cast<unsigned>(std::min<std::size_t>(count - done, INT_MAX));
        const int n = ::_read(0, bytes + done, piece);
        // The C runtime refuses a descriptor it holds no handle for without asking the system,
        // which then has no code of its own to give; a read the system failed leaves its code.
        if (n < 0)
            throw EReadError(errno == EBADF ? SystemError(ERROR_INVALID_HANDLE) : LastSystemError());
        if (n == 0)  // the end of the input; a pipe whose writer has gone reads so too
            break;
        done += static_cast<std::size_t>(n);
    }
    read_ += static_cast<std::int64_t>(done);
    return done;
}

}  // namespace fw

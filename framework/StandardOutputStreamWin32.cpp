// TStandardOutputStream on Windows: the C runtime's descriptor 1, in binary mode.
#include <io.h>

#include <algorithm>
#include <climits>

#include "framework/StandardOutputStream.h"
#include "framework/SystemErrorText.h"

namespace fw {

std::size_t TStandardOutputStream::Write(const void* buffer, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const auto piece = static_cast<unsigned>(std::min<std::size_t>(count - done, INT_MAX));
        const int n = ::_write(1, bytes + done, piece);
        if (n <= 0) {
            writeFailure_ = LastSystemErrorText();  // the C runtime's write leaves the system's code
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    written_ += static_cast<std::int64_t>(done);
    return done;
}

}  // namespace fw

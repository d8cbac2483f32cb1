#include "framework/StandardInput.h"

#include <cstdio>
#include <new>

#include "framework/Exception.h"

namespace fw {

std::string ReadStandardInput()
{
    constexpr std::size_t BlockSize = 256 * 1024;
    std::string bytes;
    try {
        for (;;) {
            const std::size_t filled = bytes.size();
            bytes.resize(filled + BlockSize);
            const std::size_t read = std::fread(bytes.data() + filled, 1, BlockSize, stdin);
            bytes.resize(filled + read);
            if (read < BlockSize)
                break;
        }
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    if (std::ferror(stdin))
        throw EReadError();
    return bytes;
}

}  // namespace fw

/*
 * Gathers standard input into memory block by block, since its size is unknown until the end, and
 * accepts a position only where the stream already stands.
 */
#include "framework/StandardInput.h"

#include <new>

#include "framework/Exception.h"

namespace fw {

void TStandardInputStream::SetPosition(std::int64_t position)
{
    if (position != read_)
        throw EReadError();
}

TLargeVector<char> ReadStandardInput()
{
    constexpr std::size_t BlockSize = 256 * 1024;
    TStandardInputStream input;
    TLargeVector<char> bytes;
    try {
        for (;;) {
            const std::size_t filled = bytes.size();
            bytes.resize(filled + BlockSize);
            const std::size_t read = input.Read(bytes.data() + filled, BlockSize);
            bytes.resize(filled + read);
            // A short read marks the end, so input of exactly 256 KiB takes a second read that
            // gives 0.
            if (read < BlockSize)
                break;
        }
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    return bytes;
}

}  // namespace fw

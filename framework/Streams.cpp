/*
 * Turns a short count from the virtual Read or Write into an exception for callers that need exact
 * amounts, and implements the two in-memory streams. Both of these accept any position as it is
 * given; one outside the bytes shows only at the next read, which gives 0.
 */
#include "framework/Streams.h"

#include <algorithm>
#include <cstring>

#include "framework/Exception.h"

namespace fw {

void TStream::ReadBuffer(void* buffer, std::size_t count)
{
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, std::size_t count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError(WriteFailureReason());
}

std::size_t TFileStream::Delivered(std::size_t done, std::size_t count)
{
    if (openedSize_ < 0)
        return done;
    readPosition_ += static_cast<std::int64_t>(done);
    // With 100 bytes at opening, a first read of 64 passes without asking the size. A second of 64
    // moves 36, so the size is asked, and if it is now 80 the read delivers 0.
    if ((done < count || readPosition_ >= openedSize_) && Size() < openedSize_)
        return 0;
    return done;
}

namespace {

// Bytes from position to the end of a buffer of the given size; none when the position
// lies outside it.
std::size_t BytesLeft(std::int64_t position, std::size_t size)
{
    if (position < 0 || static_cast<std::uint64_t>(position) >= size)
        return 0;
    return size - static_cast<std::size_t>(position);
}

}  // namespace

void TStringStream::SetPosition(std::int64_t position)
{
    position_ = position;
}

std::size_t TStringStream::Read(void* buffer, std::size_t count)
{
    const std::size_t n = std::min(count, BytesLeft(position_, bytes_.size()));
    if (n != 0)
        std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += static_cast<std::int64_t>(n);
    return n;
}

std::size_t TStringStream::Write(const void* buffer, std::size_t count)
{
    // Taking nothing here makes WriteBuffer throw, with an empty reason.
    if (position_ < 0)
        return 0;
    const auto start = static_cast<std::size_t>(position_);
    // A write past the end leaves zero bytes in the gap: 3 bytes at position 5 of a 2-byte string
    // make it 8 long, with bytes 2 to 4 zero.
    if (start + count > bytes_.size())
        bytes_.resize(start + count);
    if (count != 0)
        std::memcpy(bytes_.data() + start, buffer, count);
    position_ += static_cast<std::int64_t>(count);
    return count;
}

void TBytesViewStream::SetPosition(std::int64_t position)
{
    position_ = position;
}

std::size_t TBytesViewStream::Read(void* buffer, std::size_t count)
{
    const std::size_t n = std::min(count, BytesLeft(position_, bytes_.size()));
    if (n != 0)
        std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += static_cast<std::int64_t>(n);
    return n;
}

std::size_t TBytesViewStream::Write(const void*, std::size_t)
{
    return 0;
}

}  // namespace fw

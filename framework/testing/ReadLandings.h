#pragma once
// A stream over bytes that notes every read that lands where the system's copy into it would
// run slowly: a page or more moved into memory not aligned to a page, or a cache line or more
// into memory not aligned to one (LargeVector.h). A reader whose buffers come from
// TLargeVector leaves the list empty.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/LargeVector.h"
#include "framework/Streams.h"

namespace fw::testing {

class TReadLandingStream final : public TStream {
public:
    explicit TReadLandingStream(std::string bytes) : bytes_(std::move(bytes)) {}

    std::int64_t Position() const override { return bytes_.Position(); }
    std::int64_t Size() const override { return bytes_.Size(); }
    void SetPosition(std::int64_t position) override { bytes_.SetPosition(position); }
    std::size_t Read(void* buffer, std::size_t count) override
    {
        const std::size_t moved = bytes_.Read(buffer, count);
        const std::size_t alignment = moved >= PageSize ? PageSize : CacheLineSize;
        if (moved >= CacheLineSize && reinterpret_cast<std::uintptr_t>(buffer) % alignment != 0)
            misaligned_.push_back(moved);
        return moved;
    }
    std::size_t Write(const void* buffer, std::size_t count) override { return bytes_.Write(buffer, count); }

    // How many bytes each read that landed misaligned moved, in their order.
    const std::vector<std::size_t>& MisalignedReads() const { return misaligned_; }

private:
    TStringStream bytes_;
    std::vector<std::size_t> misaligned_;
};

}  // namespace fw::testing

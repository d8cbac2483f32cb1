// Each block carries its size in front, as the unsized delete must know it; the memory itself
// comes from malloc, so AddressSanitizer still checks every access.
#include "framework/testing/CountedHeap.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t SizeField = alignof(std::max_align_t);  // keeps the block aligned

// These start from constants, so they are ready for allocations made before main.
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> limit{SIZE_MAX};

void RaisePeak(std::size_t bytes)
{
    std::size_t seen = peak.load();
    // A failed exchange reloads seen, so the loop ends as soon as another thread has stored a peak
    // at least as high.
    while (bytes > seen && !peak.compare_exchange_weak(seen, bytes)) {}
}

void* Allocate(std::size_t size)
{
    std::size_t held = live.load();
    do {
        if (size > limit.load() - held)
            throw std::bad_alloc();
    } while (!live.compare_exchange_weak(held, held + size));
    // With a 16-byte field, a request for 100 bytes takes 116 from malloc but counts as 100.
    auto* block = static_cast<char*>(std::malloc(SizeField + size));
    if (block == nullptr) {
        // Gives back the reservation, as no block came of it.
        live.fetch_sub(size);
        throw std::bad_alloc();
    }
    *reinterpret_cast<std::size_t*>(block) = size;
    // Uses the total this thread's own exchange produced; live may have changed since.
    RaisePeak(held + size);
    return block + SizeField;
}

void Release(void* pointer) noexcept
{
    if (pointer == nullptr)
        return;
    char* block = static_cast<char*>(pointer) - SizeField;
    live.fetch_sub(*reinterpret_cast<std::size_t*>(block));
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* pointer) noexcept
{
    Release(pointer);
}
void operator delete[](void* pointer) noexcept
{
    Release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept
{
    Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept
{
    Release(pointer);
}

namespace fw::testing {

THeapPeak::THeapPeak() : start_(live.load())
{
    // The peak is shared by the whole program, so a new watcher restarts it for an older one too.
    peak.store(start_);
}

std::size_t THeapPeak::Bytes() const
{
    // With 1000 bytes held at the start and a peak of 1500, this gives 500.
    return peak.load() - start_;
}

void LimitHeap(std::size_t bytes)
{
    limit.store(bytes);
}

}  // namespace fw::testing

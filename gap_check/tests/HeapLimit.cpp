// Linked into a test build of sorvane-scan: the global operator new fails with std::bad_alloc
// once the bytes held would pass SORVANE_HEAP_LIMIT (a byte count; no limit when unset), as
// it would where memory runs out. Each block carries its size in front, as the unsized
// delete must know it; the memory comes from malloc, so AddressSanitizer still checks it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t SizeField = alignof(std::max_align_t);  // keeps the block aligned

std::size_t held = 0;  // sorvane-scan allocates on one thread

std::size_t Limit()
{
    static const std::size_t limit = [] {
        const char* text = std::getenv("SORVANE_HEAP_LIMIT");
        return text == nullptr ? SIZE_MAX : static_cast<std::size_t>(std::strtoull(text, nullptr, 10));
    }();
    return limit;
}

void* Allocate(std::size_t size)
{
    if (size > Limit() - held)
        throw std::bad_alloc();
    auto* block = static_cast<char*>(std::malloc(SizeField + size));
    if (block == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    held += size;
    return block + SizeField;
}

void Release(void* pointer) noexcept
{
    if (pointer == nullptr)
        return;
    char* block = static_cast<char*>(pointer) - SizeField;
    held -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Release(pointer); }

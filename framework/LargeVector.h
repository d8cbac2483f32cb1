#pragma once
// A vector for buffers that are filled right after they are made: the columns of a file read
// whole, and every buffer that a read from a file lands in. Its memory is aligned for the
// system's copy into it: the copy from the page cache into a destination that is not aligned
// to a cache line runs at a fraction of its speed on some processors, and malloc gives a
// large block 16 bytes past a page boundary. A large one is asked to be backed by huge pages
// before it is first touched (ResizeLargeBuffer's reason: faulting in 4 KiB pages one by one
// costs more than the work done on them), and resize leaves new elements of a trivial type
// uninitialised, so that each page is touched once, by the code that fills it.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace fw {

inline constexpr std::size_t CacheLineSize = 64;
inline constexpr std::size_t PageSize = 4096;

// The alignment AllocateLargeBuffer gives at least: a cache line, and a page from a page on.
constexpr std::size_t BufferAlignment(std::size_t size)
{
    return size < PageSize ? CacheLineSize : PageSize;
}

// Memory for size bytes, not yet touched, aligned to BufferAlignment(size) at least; where the
// system has transparent huge pages, a large buffer is aligned to and made of whole huge
// pages, and asked to be backed by them. Freed with FreeLargeBuffer of the same size.
void* AllocateLargeBuffer(std::size_t size);
void FreeLargeBuffer(void* memory, std::size_t size) noexcept;

template <class T>
class TLargeBufferAllocator {
public:
    using value_type = T;

    TLargeBufferAllocator() = default;
    template <class U>
    TLargeBufferAllocator(const TLargeBufferAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > std::allocator_traits<std::allocator<T>>::max_size(std::allocator<T>()))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLargeBuffer(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t count) noexcept { FreeLargeBuffer(memory, count * sizeof(T)); }

    // Default-initialisation: a trivial element is left as the memory holds it.
    template <class U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const TLargeBufferAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using TLargeVector = std::vector<T, TLargeBufferAllocator<T>>;

}  // namespace fw

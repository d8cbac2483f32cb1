#pragma once
// A vector for buffers of millions of elements that are filled right after they are made,
// such as the columns of a file read whole. Its memory is asked to be backed by huge pages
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

// Memory for size bytes, not yet touched; a large buffer is aligned to and made of whole huge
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

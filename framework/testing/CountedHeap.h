#pragma once
// The global operator new and delete that CountedHeap.cpp puts in place of the library's in
// the program linking it: they count the bytes held, keep the most held at once, and fail
// with std::bad_alloc past a limit, as they would where memory runs out.

#include <cstddef>

namespace fw::testing {

// Watches the heap from its construction on.
class THeapPeak {
public:
    THeapPeak();
    // The most bytes held at once since construction, beyond those held at construction.
    std::size_t Bytes() const;

private:
    std::size_t start_;
};

// From now on an allocation fails once the bytes held would pass `bytes`.
void LimitHeap(std::size_t bytes);

}  // namespace fw::testing

#pragma once
// The peak of live heap bytes, as counted by the global operator new and delete that
// HeapPeak.cpp replaces in the test program linking it.

#include <cstddef>

namespace diffchunks::testing {

// Watches the heap from its construction on.
class THeapPeak {
public:
    THeapPeak();
    // The most bytes held at once since construction, beyond those held at construction.
    std::size_t Bytes() const;

private:
    std::size_t start_;
};

}  // namespace diffchunks::testing

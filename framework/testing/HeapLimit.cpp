// Linked into a test build of a program, with the counted heap: operator new fails once the
// bytes held would pass HEAP_LIMIT (a byte count; no limit when unset).
#include <cstdlib>

#include "framework/testing/CountedHeap.h"

namespace {

[[maybe_unused]] const bool limited = [] {
    if (const char* text = std::getenv("HEAP_LIMIT"))
        fw::testing::LimitHeap(std::strtoull(text, nullptr, 10));
    return true;
}();

}  // namespace

// Linked into a test build of sorvane-scan, with the counted heap: operator new fails once the
// bytes held would pass SORVANE_HEAP_LIMIT (a byte count; no limit when unset).
#include <cstdlib>

#include "framework/testing/CountedHeap.h"

namespace {

[[maybe_unused]] const bool limited = [] {
    if (const char* text = std::getenv("SORVANE_HEAP_LIMIT"))
        fw::testing::LimitHeap(std::strtoull(text, nullptr, 10));
    return true;
}();

}  // namespace

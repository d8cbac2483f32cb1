#include "gap_check/CountingRun.h"

#include "framework/LittleEndian.h"

// Every word of a scan passes through this one loop, so it is kept branch-free over fixed
// strides for the compiler to vectorise, and single words are looked at only in the stride
// that breaks. The baseline x86-64 vectors are half as wide as AVX2's, which is what keeps
// the scan at the speed of reading a cached file, so on x86-64 the loop is built twice and
// the processor is asked once which one it can run. (GCC's target_clones would pick at load
// time, but needs ELF's ifunc, which Windows executables lack.) Elsewhere the one portable
// build remains.
#if defined(__x86_64__) && defined(__GNUC__)
#define GAPSCAN_AVX2_VARIANT 1
#endif

namespace gapscan {

namespace {

[[gnu::always_inline]] inline std::size_t CountingRun(const unsigned char* bytes, std::size_t count,
                                                      std::uint32_t first) noexcept
{
    // Where the count breaks, the words after it often break it too (a garbled stretch), so
    // the first word alone decides before a whole stride is tested.
    if (count == 0 || fw::GetLE32(bytes) != first)
        return 0;
    std::size_t run = 0;
    for (; count - run >= CountingStrideWords; run += CountingStrideWords) {
        const unsigned char* stride = bytes + fw::WordSize * run;
        const std::uint32_t strideFirst = first + static_cast<std::uint32_t>(run);
        std::uint32_t differs = 0;
        for (std::size_t i = 0; i < CountingStrideWords; ++i)
            differs |= fw::GetLE32(stride + fw::WordSize * i) ^ (strideFirst + static_cast<std::uint32_t>(i));
        if (differs != 0)
            break;
    }
    while (run < count && fw::GetLE32(bytes + fw::WordSize * run) == first + static_cast<std::uint32_t>(run))
        ++run;
    return run;
}

#ifdef GAPSCAN_AVX2_VARIANT

[[gnu::target("avx2")]] std::size_t CountingRunAvx2(const unsigned char* bytes, std::size_t count,
                                                    std::uint32_t first) noexcept
{
    return CountingRun(bytes, count, first);
}

std::size_t CountingRunBaseline(const unsigned char* bytes, std::size_t count, std::uint32_t first) noexcept
{
    return CountingRun(bytes, count, first);
}

using TCountingRun = std::size_t (*)(const unsigned char*, std::size_t, std::uint32_t) noexcept;

TCountingRun ChooseCountingRun() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? CountingRunAvx2 : CountingRunBaseline;
}

#endif

}  // namespace

std::size_t CountingRunLength(const unsigned char* bytes, std::size_t count, std::uint32_t first) noexcept
{
#ifdef GAPSCAN_AVX2_VARIANT
    static const TCountingRun chosen = ChooseCountingRun();
    return chosen(bytes, count, first);
#else
    return CountingRun(bytes, count, first);
#endif
}

}  // namespace gapscan

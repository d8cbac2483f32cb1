// Platform questions on POSIX systems.
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "framework/LargeVector.h"
#include "framework/Platform.h"

namespace fw {

std::string ProgramFileName()
{
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
}

namespace {

constexpr std::size_t HugePageSize = std::size_t{2} << 20;  // x86-64 and arm64 with 4 KiB pages

// Only the huge pages wholly inside the range are asked for; the advice is a hint, and a
// kernel without transparent huge pages simply ignores it.
void AdviseHugePages([[maybe_unused]] char* start, [[maybe_unused]] std::size_t size)
{
#ifdef MADV_HUGEPAGE
    const auto first = (reinterpret_cast<std::uintptr_t>(start) + HugePageSize - 1) & ~(HugePageSize - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(start) + size) & ~(HugePageSize - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

// POSIX streams carry bytes as they are.
void KeepStandardStreamBytes() {}

void ReportFileSizeLimitAsWriteError()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

// Aligned to a huge page and rounded up to whole ones: an unaligned buffer would fault in up
// to a huge page's worth of small pages at either end. From one huge page on: the rounding
// may add almost as much again, but zeroing a huge page costs less than faulting in a few
// dozen small ones.
void* AllocateLargeBuffer(std::size_t size)
{
    if (size < HugePageSize)
        return ::operator new (size, std::align_val_t{BufferAlignment(size)});
    const std::size_t rounded = (size + HugePageSize - 1) & ~(HugePageSize - 1);
    void* memory = ::operator new (rounded, std::align_val_t{HugePageSize});
    AdviseHugePages(static_cast<char*>(memory), rounded);
    return memory;
}

void FreeLargeBuffer(void* memory, std::size_t size) noexcept
{
    if (size < HugePageSize)
        ::operator delete (memory, std::align_val_t{BufferAlignment(size)});
    else
        ::operator delete (memory, std::align_val_t{HugePageSize});
}

bool IsTerminal(int fd)
{
    return ::isatty(fd) == 1;
}

void ResizeLargeBuffer(std::string& buffer, std::size_t size)
{
    if (size <= buffer.capacity() || size < 2 * HugePageSize) {
        buffer.resize(size);
        return;
    }
    std::string fresh;
    fresh.reserve(size);  // allocated, not yet touched
    AdviseHugePages(fresh.data(), size);
    fresh = buffer;
    fresh.resize(size);
    buffer.swap(fresh);
}

}  // namespace fw

// Platform questions on POSIX systems.
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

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

// Open files on Linux: the process's descriptors, listed in /proc.
#include <filesystem>

#include "framework/testing/OpenFiles.h"

namespace fw::testing {

bool IsFileOpen(const std::string& file)
{
    const auto target = std::filesystem::canonical(file);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == target)
            return true;
    }
    return false;
}

}  // namespace fw::testing

#pragma once
// How many entries a test's folder holds: a replaced file must leave no temporary behind.

#include <cstddef>
#include <filesystem>
#include <iterator>

#include "framework/testing/TempFolder.h"

namespace fw::testing {

inline std::size_t FilesIn(const TempFolder& folder)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                                  std::filesystem::directory_iterator()));
}

}  // namespace fw::testing

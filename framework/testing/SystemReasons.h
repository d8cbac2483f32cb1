#pragma once
// The system's own words for the failures the tests provoke, as this platform words them,
// and a device name that every system has.

#include <string>

#include "framework/SystemErrorText.h"

#ifdef _WIN32
#include <winerror.h>
#else
#include <cerrno>
#endif

namespace fw::testing {

#ifdef _WIN32
inline constexpr unsigned long FileNotFound = ERROR_FILE_NOT_FOUND;
inline constexpr unsigned long FolderNotFound = ERROR_PATH_NOT_FOUND;
inline constexpr const char* NullDevice = "NUL";
#else
inline constexpr unsigned long FileNotFound = ENOENT;
inline constexpr unsigned long FolderNotFound = ENOENT;
inline constexpr const char* NullDevice = "/dev/null";
#endif

// Why a file that is not there cannot be opened.
inline std::string MissingFileReason()
{
    return SystemErrorText(FileNotFound);
}

// Why a file cannot be created in a folder that is not there.
inline std::string MissingFolderReason()
{
    return SystemErrorText(FolderNotFound);
}

}  // namespace fw::testing

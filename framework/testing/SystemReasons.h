#pragma once
// The system's own words for the failures the tests provoke, as this platform words them,
// a device name that every system has, and whether a file name may be any bytes.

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
inline constexpr unsigned long OutputRefusedError = ERROR_NO_DATA;  // the pipe nobody reads
inline constexpr unsigned long FileTooLarge = ERROR_FILE_TOO_LARGE;
inline constexpr const char* NullDevice = "NUL";
// Names are UTF-16 text, which a name of bytes that are not UTF-8 cannot be.
inline constexpr bool NamesMayBeAnyBytes = false;
#else
inline constexpr unsigned long FileNotFound = ENOENT;
inline constexpr unsigned long FolderNotFound = ENOENT;
inline constexpr unsigned long OutputRefusedError = ENOSPC;  // the full device
inline constexpr unsigned long FileTooLarge = EFBIG;
inline constexpr const char* NullDevice = "/dev/null";
inline constexpr bool NamesMayBeAnyBytes = true;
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

// Why a standard output that TRunOptions::OutputRefused gives takes nothing.
inline std::string OutputRefusedReason()
{
    return SystemErrorText(OutputRefusedError);
}

// Why a write past the file-size limit (TRunOptions::FileSizeLimit) fails.
inline std::string FileTooLargeReason()
{
    return SystemErrorText(FileTooLarge);
}

}  // namespace fw::testing

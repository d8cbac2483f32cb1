// Folder entries on Windows. A reparse point (a symbolic link, a junction) counts as a link.
#include <windows.h>

#include "framework/Exception.h"
#include "framework/FileEntries.h"
#include "framework/FileKindsWin32.h"
#include "framework/SystemErrorText.h"
#include "framework/Utf16Win32.h"

namespace fw {

TEntryKind EntryKind(const std::string& name)
{
    // A name that has no UTF-16 form, or is empty, can stand for no entry, so it is None without
    // asking the system.
    const auto wide = WideFromUtf8(name);
    if (!wide || wide->empty())
        return TEntryKind::None;
    // Asked before the attributes, so that the answer for a device name does not depend on what
    // the attribute call makes of it.
    if (NamesADevice(*wide))
        return TEntryKind::Other;
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        // Only these four errors mean that nothing stands there; any other, such as access denied,
        // leaves the question open and gives Other.
        const bool none = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME
            || error == ERROR_FILENAME_EXCED_RANGE;
        return none ? TEntryKind::None : TEntryKind::Other;
    }
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ? TEntryKind::Other
                                                                                         : TEntryKind::RegularFile;
}

void RemoveFile(const std::string& name)
{
    const auto wide = WideFromUtf8(name);
    // When the conversion fails, DeleteFileW is not called and leaves no error to fetch, so the
    // reason is given as ERROR_INVALID_NAME.
    if (!wide || !::DeleteFileW(wide->c_str()))
        throw EStreamError("Cannot remove file " + name, wide ? LastSystemError() : SystemError(ERROR_INVALID_NAME),
                           name);
}

}  // namespace fw

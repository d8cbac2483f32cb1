// Folder entries on POSIX systems.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/Exception.h"
#include "framework/FileEntries.h"
#include "framework/SystemErrorText.h"

namespace fw {

TEntryKind EntryKind(const std::string& name)
{
    struct stat info {};
    // lstat looks at the link itself, so a link to a regular file, or a dangling one, is Other. A
    // failure such as EACCES is Other too, so None is not reported for a name that may exist.
    if (::lstat(name.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG ? TEntryKind::None : TEntryKind::Other;
    return S_ISREG(info.st_mode) ? TEntryKind::RegularFile : TEntryKind::Other;
}

void RemoveFile(const std::string& name)
{
    if (::unlink(name.c_str()) != 0)
        throw EStreamError("Cannot remove file " + name, LastSystemError(), name);
}

}  // namespace fw

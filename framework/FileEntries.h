#pragma once
// A name in a folder as itself, its symbolic links not followed: what stands there, and its
// removal.

#include <string>

namespace fw {

enum class TEntryKind {
    None,         // nothing of that name, or a name nothing can have
    RegularFile,  // a file with bytes, not reached through a link
    Other,        // a folder, a symbolic link, a device, a pipe, or what cannot be looked at
};

TEntryKind EntryKind(const std::string& name);

// Removes the file name; EStreamError "Cannot remove file NAME" with the system's reason.
void RemoveFile(const std::string& name);

}  // namespace fw

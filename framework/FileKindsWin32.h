#pragma once
// What a Windows name stands for, asked of the name itself: the file code opens only files
// on a disk, and says "Not a regular file" of a device or a folder even where opening it
// fails for another reason first.

#include <string>

namespace fw {

// Reserved device names (NUL, COM1, CON, ...), in any folder, and \\.\ paths name devices,
// whether or not the device is there.
bool NamesADevice(const std::wstring& path);

bool NamesAFolder(const std::wstring& path);

}  // namespace fw

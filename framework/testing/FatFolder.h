#pragma once
// A folder on a FAT file system, as on a USB stick: an image in a temporary folder, made with
// mkfs.vfat and mounted by the kernel's driver where it has one and the tests may mount, else
// through fusefat. POSIX only; Mounted() is false where neither works, for the test to skip.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/testing/RunProgram.h"
#include "framework/testing/TempFolder.h"

namespace fw::testing {

class TFatFolder {
public:
    TFatFolder()
    {
        const std::string image = ShellQuoted(holder_.PathOf("fat.img"));
        const std::string mountPoint = ShellQuoted(Path());
        std::filesystem::create_directory(Path());
        if (!Quiet("truncate -s 32M " + image + " && mkfs.vfat " + image))
            return;
        if (Quiet("mount -t vfat -o loop " + image + " " + mountPoint))
            unmount_ = "umount " + mountPoint;
        else if (Quiet("fusefat -o rw+ " + image + " " + mountPoint))
            unmount_ = "fusermount -u " + mountPoint;
    }
    ~TFatFolder()
    {
        if (!unmount_.empty())
            Quiet(unmount_);
    }
    TFatFolder(const TFatFolder&) = delete;
    TFatFolder& operator=(const TFatFolder&) = delete;

    bool Mounted() const { return !unmount_.empty(); }
    std::string Path() const { return holder_.PathOf("mnt"); }
    std::string PathOf(const std::string& name) const { return Path() + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const { holder_.Write("mnt/" + name, bytes); }

private:
    static bool Quiet(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

    TempFolder holder_;
    std::string unmount_;
};

}  // namespace fw::testing

#pragma once
// A file stream that replaces a file only when it is complete: the bytes go to a new
// temporary file in the target's folder, and Commit moves it over the target in one rename.
// Until then the target, if it exists, stays exactly as it was; a stream destroyed without
// Commit removes its temporary file.

#include <string>

#include "framework/Streams.h"

namespace fw {

class TReplaceFileStream final : public TStream {
public:
    // Throws EFCreateError naming fileName when no temporary file can be made beside it.
    explicit TReplaceFileStream(const std::string& fileName);
    ~TReplaceFileStream() override;

    std::int64_t Position() const override { return file_.Position(); }
    std::int64_t Size() const override { return file_.Size(); }
    void SetPosition(std::int64_t position) override { file_.SetPosition(position); }
    std::size_t Read(void* buffer, std::size_t count) override { return file_.Read(buffer, count); }
    std::size_t Write(const void* buffer, std::size_t count) override { return file_.Write(buffer, count); }

    // Syncs the data, gives the new file the permissions of the one it replaces, and renames
    // it over the target (the file a symbolic link points to, when the target is one).
    // EWriteError when the data cannot be synced, EFCreateError naming the target when the
    // rename fails; the target is unchanged in both cases.
    void Commit();

private:
    std::string fileName_;
    std::string targetPath_;
    std::string tempPath_;
    TFileStream file_;
    bool committed_ = false;
};

}  // namespace fw

#pragma once
// A file stream that replaces a file only when it is complete: the bytes go to a new file in
// the target's folder, readable by its owner alone (on Windows: open to no other program), and
// Commit moves it over the target in one rename. Until then the target, if it exists, stays
// exactly as it was. Where the file system allows it the new file has no name until Commit,
// and a new target takes it directly, so even a killed program leaves nothing behind; on
// Windows it has a temporary name and is marked for deletion until Commit, with the same
// effect; elsewhere (FAT, say), and for the moment of a commit between its link and its
// rename, it has a temporary name (TemporaryNames.h), which a stream destroyed without Commit
// removes, and which the stream holds a lock on while it lives. One that a killed program
// left is removed by the next stream for the same target: only a name of that target's
// temporaries, held by no live stream, owned by the user, and none of the run's inputs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/FileIdentity.h"
#include "framework/Streams.h"

namespace fw {

struct TReplaceOptions {
    // The files the run reads: never removed as a temporary left behind, whatever their names.
    std::vector<TFileIdentity> Inputs;
    // Whether the stream removes the temporaries that killed runs left for its target. A
    // caller writing many targets into one folder clears them once, with RemoveLeftTemporaries.
    bool RemoveLeft = true;
};

class TReplaceFileStream final : public TStream {
public:
    // Throws EFCreateError naming fileName when the target (or the end of its symbolic links)
    // exists but is no regular file or one the user may not write (as cp refuses it), when its
    // links form a loop, or when no new file can be made beside it; on Windows also when it is
    // held open by a program that does not share its deletion.
    explicit TReplaceFileStream(const std::string& fileName, const TReplaceOptions& options = {});
    ~TReplaceFileStream() override;

    std::int64_t Position() const override { return file_.Position(); }
    std::int64_t Size() const override { return file_.Size(); }
    void SetPosition(std::int64_t position) override { file_.SetPosition(position); }
    std::size_t Read(void* buffer, std::size_t count) override { return file_.Read(buffer, count); }
    std::size_t Write(const void* buffer, std::size_t count) override { return file_.Write(buffer, count); }
    std::string WriteFailureReason() const override { return file_.WriteFailureReason(); }
    void StartWriteBack() { file_.StartWriteBack(); }

    // Syncs the complete new file, gives it a temporary name and closes it, so that a caller
    // that commits many files together holds no more than a few open; nothing may be read or
    // written after. The name is removed with the stream unless Commit follows, and by the
    // next stream for the target if the program is killed first. EWriteError when the data
    // cannot be synced, EFCreateError naming the target when the file cannot be named.
    void Park();

    // Gives the new file the owner and permissions of the one it replaces (a new target: the
    // usual mode of a new file under the umask; on Windows: its hidden, system and archive
    // attributes), syncs it, and renames it over the target (the file a symbolic link points
    // to, when the target is one). A file system that has no permissions (FAT) keeps its
    // own. EFCreateError naming the target when the mode cannot be set or the rename fails, EWriteError when the data
    // cannot be synced; the target is unchanged in each case. The rename itself is made durable by a sync of the
    // folder, now or, for several files committed into one folder, by one SyncFolder call after the last (each sync of
    // a folder costs the file system a commit).
    enum class TRenameSync { Now, Later };
    void Commit(TRenameSync renameSync = TRenameSync::Now);

    // The folder the new file goes to: the target's, after its symbolic links.
    std::string TargetFolder() const;

private:
    // Gives the unnamed new file a temporary name, where it has none yet (POSIX).
    void NameTemporary();

    std::string fileName_;
    std::string targetPath_;
    std::string tempPath_;  // the new file's name before Commit, when it has one
    TFileStream file_;
    std::optional<TFileIdentity> parked_;  // the new file, once Park has closed it
    bool committed_ = false;
};

// Removes from folder (a path ending in its delimiter, or empty for the working folder) the
// temporaries that killed runs left for the targets whose names isTarget accepts (it is given
// each temporary's TemporaryStem): each one a regular file that no live stream holds, owned by
// the user (on POSIX systems), and not one of inputs. Failures are ignored.
void RemoveLeftTemporaries(const std::string& folder, const std::function<bool(std::string_view stem)>& isTarget,
                           const std::vector<TFileIdentity>& inputs);

// Makes the renames into folder (a path ending in its delimiter, or empty for the working
// folder) durable. Failures are ignored: the files themselves are complete and synced.
void SyncFolder(const std::string& folder);

}  // namespace fw

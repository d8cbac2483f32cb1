#pragma once
// Byte streams: the abstract TStream with its exact read and write, a file stream in the two
// modes the tools use, and an in-memory stream over a byte string.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/FileIdentity.h"

namespace fw {

class TStream {
public:
    virtual ~TStream() = default;
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    virtual std::int64_t Position() const = 0;
    virtual std::int64_t Size() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;
    // Read and Write move up to count bytes and give how many they moved.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;

    // Exactly count bytes, or EReadError / EWriteError, the latter with WriteFailureReason.
    void ReadBuffer(void* buffer, std::size_t count);
    void WriteBuffer(const void* buffer, std::size_t count);

    // Why the last Write took fewer bytes than it was given, in the system's words; empty
    // where the stream cannot tell.
    virtual std::string WriteFailureReason() const { return {}; }
};

enum class TFileMode {
    // An existing file, read only; other programs may go on reading and writing it.
    OpenReadShareDenyNone,
    // A new file, or an existing one emptied; read and write; shared with nobody where the
    // platform can refuse sharing.
    CreateExclusive,
};

class TFileStream final : public TStream {
public:
    // Throws EFOpenError or EFCreateError naming fileName. A folder is not a file here.
    // Opened for reading, a read that comes up short, or that reaches the size the file had at
    // opening, delivers nothing once the file has become smaller than that: so reading a file
    // that shrinks meanwhile to its end fails, and the bytes of the read that raced the
    // truncation are never passed on as the last ones. The size is asked only then, not on
    // every read.
    TFileStream(const std::string& fileName, TFileMode mode);
    ~TFileStream() override;

    std::int64_t Position() const override;
    std::int64_t Size() const override;
    void SetPosition(std::int64_t position) override;
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::string WriteFailureReason() const override { return writeFailure_; }

    // The version of the open file (FileIdentity.h); nothing when the system cannot tell.
    std::optional<TFileVersion> Version() const;

    // Pushes written data to the storage device; EWriteError when it cannot.
    void Flush();
    // Starts pushing what has been written since the last push to the storage device, once
    // that is at least WriteBackBytes, and returns without waiting, so that a later Flush finds
    // little left to do while the device still gets large writes. A hint: where the platform
    // has no such request it does nothing.
    void StartWriteBack();

    static constexpr std::int64_t WriteBackBytes = std::int64_t{4} << 20;

private:
    friend class TReplaceFileStream;
    TFileStream() = default;
    std::intptr_t handle_ = -1;
    // What a read that moved done of count bytes delivers (the rule above), the position it
    // leaves followed.
    std::size_t Delivered(std::size_t done, std::size_t count);

    std::int64_t openedSize_ = -1;   // the size at opening, for a file opened for reading
    std::int64_t readPosition_ = 0;  // for a file opened for reading, which nothing else moves
    std::int64_t writeBackFrom_ = 0;
    std::string writeFailure_;
};

// A stream over a byte string it owns. Writing past the end grows the string.
class TStringStream final : public TStream {
public:
    TStringStream() = default;
    explicit TStringStream(std::string bytes) : bytes_(std::move(bytes)) {}

    std::int64_t Position() const override { return position_; }
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    void SetPosition(std::int64_t position) override;
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;

    const std::string& DataString() const noexcept { return bytes_; }

private:
    std::string bytes_;
    std::int64_t position_ = 0;
};

// A read-only stream over bytes owned by someone else, who keeps them alive and unchanged
// while the stream is used. Lets a reader hand part of a buffer on without copying it.
class TBytesViewStream final : public TStream {
public:
    explicit TBytesViewStream(std::string_view bytes) : bytes_(bytes) {}

    std::int64_t Position() const override { return position_; }
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    void SetPosition(std::int64_t position) override;
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;

    std::string_view Bytes() const noexcept { return bytes_; }

private:
    std::string_view bytes_;
    std::int64_t position_ = 0;
};

}  // namespace fw

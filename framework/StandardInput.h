#pragma once
// Standard input as a file's bytes, for the programs that take "-" for a file, as coreutils do.

#include <string>
#include <string_view>

#include "framework/LargeVector.h"
#include "framework/Streams.h"

namespace fw {

// The name that stands for standard input among a program's file arguments.
inline constexpr std::string_view StandardInputName = "-";

// Standard input as a stream read from start to end (KeepStandardStreamBytes must have run on
// Windows): a pipe cannot seek, and its size is known only at its end.
class TStandardInputStream final : public TStream {
public:
    // The bytes read so far: the stream starts where standard input stands, as 0.
    std::int64_t Position() const override { return read_; }
    std::int64_t Size() const override { return read_; }
    // Standard input only moves forward; a stream asked to go elsewhere throws EReadError.
    void SetPosition(std::int64_t position) override;
    // Up to count bytes, fewer only at the end of the input; EReadError with the system's
    // reason when it fails the read (standard input closed, or a folder).
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void*, std::size_t) override { return 0; }

private:
    std::int64_t read_ = 0;
};

// Everything standard input holds, up to its end, byte for byte (KeepStandardStreamBytes must
// have run on Windows), in memory the reads land in aligned. EReadError when the system fails a
// read; EOutOfMemory when it does not fit.
TLargeVector<char> ReadStandardInput();

}  // namespace fw

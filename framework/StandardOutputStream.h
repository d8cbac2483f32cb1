#pragma once
// Standard output as a stream, for a program that writes a file's bytes there in place of a
// file ("-o -"). It is written from start to end: a pipe or a terminal cannot seek.

#include <string_view>

#include "framework/Streams.h"

namespace fw {

// The name that stands for standard output where a program takes an output file's name.
inline constexpr std::string_view StandardOutputName = "-";

class TStandardOutputStream final : public TStream {
public:
    // The bytes written so far: the stream starts where standard output stands, as 0.
    std::int64_t Position() const override { return written_; }
    std::int64_t Size() const override { return written_; }
    // Standard output only moves forward; a stream asked to go back throws EWriteError.
    void SetPosition(std::int64_t position) override;
    // Nothing can be read back from standard output.
    std::size_t Read(void*, std::size_t) override { return 0; }
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::string WriteFailureReason() const override { return writeFailure_; }

private:
    std::int64_t written_ = 0;
    std::string writeFailure_;
};

}  // namespace fw

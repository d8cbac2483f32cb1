#pragma once
// Where the CSV exports put their rows: text gathered in a buffer and written a block at a
// time, the rows counted for the warning that Excel would not open them all. No Qt.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/Streams.h"

namespace adataview {

// The longest text of a number in a row: a double's shortest round-trip text, such as
// "-2.2250738585072014e-308", is the longest; a 64-bit sample number takes 20.
inline constexpr std::size_t LongestNumber = 24;

template <class T>
char* PutNumber(char* at, T value)
{
    return std::to_chars(at, at + LongestNumber, value).ptr;
}

// The text of an optional number: nothing at all for none, an empty field.
inline char* PutNumber(char* at, const std::optional<double>& value)
{
    return value ? PutNumber(at, *value) : at;
}

class TCsvRowWriter {
public:
    // No row is longer than longestRow bytes; expectedBytes, when smaller than the block, is
    // the buffer's size, so that a small file gets a buffer of its own size.
    TCsvRowWriter(fw::TStream& output, std::size_t longestRow, std::uint64_t expectedBytes);

    // The header row, which counts as a row as Excel counts them.
    void WriteHeader(const std::string& header);
    // Where the next row's text goes: room for longestRow bytes.
    char* RowStart() const { return at_; }
    // The row's text ends at end, its '\n' included.
    void EndRow(char* end)
    {
        at_ = end;
        ++rows_;
        if (static_cast<std::size_t>(at_ - buffer_.data()) >= flushAt_)
            Flush();
    }
    void Flush();

    std::uint64_t Rows() const { return rows_; }

private:
    fw::TStream& output_;
    std::size_t flushAt_;
    std::string buffer_;
    char* at_;
    std::uint64_t rows_ = 0;
};

// The warning for a CSV of more rows, its header included, than Excel's sheets hold; nothing
// for one that Excel opens whole. outputFileName "-" is standard output.
std::optional<std::string> ExcelRowsWarning(const std::string& outputFileName, std::uint64_t rows);

}  // namespace adataview

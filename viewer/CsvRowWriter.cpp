/*
 * Gathers rows in one buffer, writes them a block at a time, and words the warning for a CSV too
 * long for Excel. A row is put in place between RowStart and EndRow, and EndRow flushes when the
 * threshold is reached. The rows after the last such flush go out only when the caller calls
 * Flush.
 */
#include "viewer/CsvRowWriter.h"

#include <algorithm>

#include "framework/NamedOutput.h"

namespace adataview {

namespace {

// Rows are gathered in a buffer of about this size before each write.
constexpr std::size_t BufferSize = 1 << 20;
// The rows of one sheet of Excel.
constexpr std::uint64_t ExcelRows = 1048576;

}  // namespace

// The buffer has one row more than the threshold: EndRow leaves fewer than flushAt_ bytes
// gathered, or none, so a whole row still fits.
TCsvRowWriter::TCsvRowWriter(fw::TStream& output, std::size_t longestRow, std::uint64_t expectedBytes)
    : output_(output),
      flushAt_(static_cast<std::size_t>(std::min<std::uint64_t>(BufferSize, expectedBytes))),
      buffer_(flushAt_ + longestRow, '\0'),
      at_(buffer_.data())
{
}

// Bypasses the buffer, so it must come before the first row.
void TCsvRowWriter::WriteHeader(const std::string& header)
{
    output_.WriteBuffer(header.data(), header.size());
    ++rows_;
}

void TCsvRowWriter::Flush()
{
    if (at_ != buffer_.data())
        output_.WriteBuffer(buffer_.data(), static_cast<std::size_t>(at_ - buffer_.data()));
    at_ = buffer_.data();
}

std::optional<std::string> ExcelRowsWarning(const std::string& outputFileName, std::uint64_t rows)
{
    if (rows <= ExcelRows)
        return std::nullopt;
    const std::string csv = fw::NamesStandardOutput(outputFileName) ? "the CSV on standard output" : outputFileName;
    return csv + " has " + std::to_string(rows) + " rows, its header included: Excel opens the first "
        + std::to_string(ExcelRows) + " and leaves the rest out";
}

}  // namespace adataview

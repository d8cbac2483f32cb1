#include "viewer/CsvExport.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "viewer/ExportOutput.h"

namespace adataview {

namespace {

constexpr std::string_view HeaderRow = "sample_number,channel,range,code\n";
// Rows are gathered in a buffer of about this size before each write.
constexpr std::size_t BufferSize = 1 << 20;
constexpr std::size_t LongestNumber = 20;  // of a 64-bit sample number
constexpr std::size_t LongestRow = LongestNumber + 16;

template <class T>
char* Put(char* at, T value, char end)
{
    at = std::to_chars(at, at + LongestNumber, value).ptr;
    *at++ = end;
    return at;
}

}  // namespace

void WriteCsvHeader(fw::TStream& output)
{
    output.WriteBuffer(HeaderRow.data(), HeaderRow.size());
}

void WriteCsvRows(const adata::TAdataColumns& columns,
                  const std::array<std::uint64_t, adata::ChannelCount>& firstSampleNumbers, fw::TStream& output)
{
    // A small file gets a buffer of its own size rather than the whole block.
    const std::size_t flushAt = std::min(BufferSize, columns.Size() * LongestRow);
    std::string buffer(flushAt + LongestRow, '\0');
    char* const start = buffer.data();
    char* at = start;
    for (std::size_t row = 0; row < columns.Size(); ++row) {
        at = Put(at, firstSampleNumbers[columns.Channels[row]] + columns.SampleNumbers[row], ',');
        at = Put(at, unsigned{columns.Channels[row]}, ',');
        at = Put(at, unsigned{columns.RangeCodes[row]}, ',');
        at = Put(at, int{adata::SignedCode(columns.Samples[row])}, '\n');
        if (static_cast<std::size_t>(at - start) >= flushAt) {
            output.WriteBuffer(start, static_cast<std::size_t>(at - start));
            at = start;
        }
    }
    if (at != start)
        output.WriteBuffer(start, static_cast<std::size_t>(at - start));
}

void WriteCsv(const adata::TAdataColumns& columns, fw::TStream& output)
{
    WriteCsvHeader(output);
    WriteCsvRows(columns, {}, output);
}

void ExportCsv(const adata::TRecording& recording, const std::string& outputFileName)
{
    WriteExportOutput(outputFileName, adata::PartIdentities(recording), [&recording](fw::TStream& output) {
        // The header goes out once the first part has loaded, so that a file that does not
        // load writes nothing, to standard output either.
        bool first = true;
        adata::ReadRecordingColumns(recording, [&](const adata::TRecordingPart& part, adata::TAdataColumns&& columns) {
            if (std::exchange(first, false))
                WriteCsvHeader(output);
            WriteCsvRows(columns, part.FirstSampleNumbers, output);
        });
    });
}

}  // namespace adataview

#include "viewer/CsvExport.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "viewer/ExportOutput.h"

namespace adataview {

namespace {

constexpr std::string_view HeaderRow = "sample_number,channel,range,code\n";
// Rows are gathered in a buffer of about this size before each write.
constexpr std::size_t BufferSize = 1 << 20;
constexpr std::size_t LongestRow = 40;

template <class T>
char* Put(char* at, T value, char end)
{
    at = std::to_chars(at, at + 12, value).ptr;
    *at++ = end;
    return at;
}

}  // namespace

void WriteCsv(const adata::TAdataColumns& columns, fw::TStream& output)
{
    // A small file gets a buffer of its own size rather than the whole block.
    const std::size_t flushAt = std::min(BufferSize, HeaderRow.size() + columns.Size() * LongestRow);
    std::string buffer(flushAt + LongestRow, '\0');
    char* const start = buffer.data();
    char* at = std::copy(HeaderRow.begin(), HeaderRow.end(), start);
    for (std::size_t row = 0; row < columns.Size(); ++row) {
        at = Put(at, columns.SampleNumbers[row], ',');
        at = Put(at, unsigned{columns.Channels[row]}, ',');
        at = Put(at, unsigned{columns.RangeCodes[row]}, ',');
        at = Put(at, int{adata::SignedCode(columns.Samples[row])}, '\n');
        if (static_cast<std::size_t>(at - start) >= flushAt) {
            output.WriteBuffer(start, static_cast<std::size_t>(at - start));
            at = start;
        }
    }
    output.WriteBuffer(start, static_cast<std::size_t>(at - start));
}

void ExportCsv(const std::string& fileName, const std::string& outputFileName)
{
    const adata::TAdataColumns columns = adata::LoadAdataColumns(fileName);
    WriteExportOutput(outputFileName, [&columns](fw::TStream& output) { WriteCsv(columns, output); });
}

}  // namespace adataview

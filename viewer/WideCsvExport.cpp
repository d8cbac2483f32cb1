/*
 * Writes a recording as a table with one row per sample number and one column per chosen channel.
 * Inside the output callback the parts are indexed, the header is written, and the samples are
 * read block by block and passed to WriteRows, so memory use follows the block size and not the
 * recording's length.
 */
#include "viewer/WideCsvExport.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "adata/PartIndexPass.h"
#include "viewer/CsvRowWriter.h"
#include "viewer/ExportOutput.h"
#include "viewer/ExportVolts.h"
#include "viewer/SampleBlocks.h"

namespace adataview {

namespace {

// Samples read at once: far more words than lie between two marks of a part's index, where
// each channel's read of a block begins and ends.
constexpr std::size_t BlockSamples = 1 << 20;

// The columns here must match what WriteRows puts out: sample number, time if there is a rate,
// then the channels in order.
std::string HeaderRow(const std::vector<std::uint8_t>& channels, const TExportOptions& options)
{
    std::string header = options.Rate ? "sample_number,time" : "sample_number";
    for (const std::uint8_t channel : channels)
        header += (options.Volts ? ",volts_" : ",code_") + std::to_string(channel);
    return header + "\n";
}

void WriteRows(const TSampleBlock& block, const TExportOptions& options, TExportVolts& volts, TCsvRowWriter& writer)
{
    for (std::size_t row = 0; row < block.Rows; ++row) {
        const std::uint64_t sampleNumber = block.FirstRow + row;
        char* at = PutNumber(writer.RowStart(), sampleNumber);
        if (options.Rate) {
            *at++ = ',';
            at = PutNumber(at, static_cast<double>(sampleNumber) / *options.Rate);
        }
        for (std::size_t k = 0; k < block.Channels.size(); ++k) {
            *at++ = ',';
            // A channel with fewer samples leaves its field empty but keeps its comma: with counts
            // 5 and 3, row 3 of the block ends in a bare comma.
            if (row >= block.Counts[k])
                continue;
            const std::int16_t code = block.Codes[k][row];
            at = options.Volts ? PutNumber(at, volts.Volts(code, block.RangeCodes[k][row])) : PutNumber(at, int{code});
        }
        *at++ = '\n';
        writer.EndRow(at);
    }
}

}  // namespace

TChannelSet ExportWideCsv(const adata::TRecording& recording, const std::string& outputFileName,
                          const TExportOptions& options)
{
    TChannelSet present;
    std::uint64_t rows = 0;
    WriteExportOutput(outputFileName, adata::PartIdentities(recording), [&](fw::TStream& output) {
        const adata::TIndexedRecording indexed{recording, adata::IndexParts(recording, {})};
        std::vector<std::uint8_t> columns;
        for (const std::uint8_t channel : indexed.Channels()) {
            // Set before the choice is tested, so the result also names channels the export leaves
            // out.
            present.set(channel);
            if (options.Channels.test(channel))
                columns.push_back(channel);
        }
        // Room for the sample number, the time and each channel, every number followed by a comma
        // or the line end.
        const std::size_t longestRow = (2 + columns.size()) * (LongestNumber + 1);
        TCsvRowWriter writer(output, longestRow, indexed.RowCount() * (LongestNumber + 1) + longestRow);
        writer.WriteHeader(HeaderRow(columns, options));
        // The parts of one recording have the same range texts.
        TExportVolts volts(options.Warn);
        volts.SetHeader(indexed.Parts.front().Layout.Header);
        // Rows shrink as columns grow: 4 columns give 262144 rows. The inner max avoids a division
        // by zero when no channel is chosen.
        const std::size_t blockRows = std::max<std::size_t>(1, BlockSamples / std::max<std::size_t>(1, columns.size()));
        ReadSampleBlocks(indexed, options.Channels, blockRows,
                         [&](const TSampleBlock& block) { WriteRows(block, options, volts, writer); });
        writer.Flush();
        rows = writer.Rows();
    });
    // The row count is known only after writing, so this warning follows the finished export.
    if (const std::optional<std::string> warning = ExcelRowsWarning(outputFileName, rows))
        options.Warn(*warning);
    return present;
}

}  // namespace adataview

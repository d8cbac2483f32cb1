/*
 * Turns columns of samples into CSV text, one row for each sample of a channel asked for. Both
 * entry points drive the same row class: its constructor writes the header, WriteRows takes the
 * columns of one part at a time in recording order, and Finish writes out the rows still in the
 * buffer. WriteCsv does this once for columns in memory, ExportCsv part after part into the named
 * output, warning of too many rows afterwards.
 */
#include "viewer/CsvExport.h"

#include <array>
#include <cstdint>
#include <utility>

#include "viewer/CsvRowWriter.h"
#include "viewer/ExportOutput.h"
#include "viewer/ExportVolts.h"

namespace adataview {

namespace {

// sample_number, time, channel, range, code and volts, with their commas and the '\n'.
constexpr std::size_t LongestRow = 6 * (LongestNumber + 1);

class TLongCsv {
public:
    // expectedRows only sizes the buffer. LongestRow is 6 * (24 + 1) = 150 bytes, so 10 rows ask
    // for 1500; more rows than expected still fit, because the writer flushes as it fills.
    TLongCsv(fw::TStream& output, const TExportOptions& options, std::uint64_t expectedRows)
        : options_(options),
          writer_(output, LongestRow, expectedRows * LongestRow),
          volts_(options.Warn)
    {
        writer_.WriteHeader(std::string("sample_number") + (options.Rate ? ",time" : "") + ",channel,range,code"
                            + (options.Volts ? ",volts" : "") + "\n");
    }

    // The rows of one part, each sample number counted on from its channel's first one.
    void WriteRows(const adata::TAdataColumns& columns,
                   const std::array<std::uint64_t, adata::ChannelCount>& firstSampleNumbers)
    {
        // The scales are set anew for each part, while the range codes already warned of stay
        // marked across parts.
        volts_.SetHeader(columns);
        for (std::size_t row = 0; row < columns.Size(); ++row) {
            const std::uint8_t channel = columns.Channels[row];
            // Marked before the filter, so that Present gives the channels the samples hold and
            // not just those exported.
            present_.set(channel);
            if (!options_.Channels.test(channel))
                continue;
            // With 1000 samples of the channel in earlier parts, sample 5 of this part is number
            // 1005.
            const std::uint64_t sampleNumber = firstSampleNumbers[channel] + columns.SampleNumbers[row];
            const std::uint8_t rangeCode = columns.RangeCodes[row];
            const std::int16_t code = adata::SignedCode(columns.Samples[row]);
            char* at = writer_.RowStart();
            at = PutNumber(at, sampleNumber);
            if (options_.Rate) {
                *at++ = ',';
                at = PutNumber(at, static_cast<double>(sampleNumber) / *options_.Rate);
            }
            *at++ = ',';
            at = PutNumber(at, unsigned{channel});
            *at++ = ',';
            at = PutNumber(at, unsigned{rangeCode});
            *at++ = ',';
            at = PutNumber(at, int{code});
            if (options_.Volts) {
                *at++ = ',';
                // No volts puts nothing after the comma, so the row keeps its number of fields.
                at = PutNumber(at, volts_.Volts(code, rangeCode));
            }
            *at++ = '\n';
            writer_.EndRow(at);
        }
    }

    void Finish() { writer_.Flush(); }
    std::uint64_t Rows() const { return writer_.Rows(); }
    const TChannelSet& Present() const { return present_; }

private:
    TExportOptions options_;
    TCsvRowWriter writer_;
    TExportVolts volts_;
    TChannelSet present_;
};

}  // namespace

void WriteCsv(const adata::TAdataColumns& columns, fw::TStream& output)
{
    TLongCsv csv(output, {}, columns.Size());
    // The empty braces are first sample numbers of zero: the columns' own numbers go out
    // unchanged.
    csv.WriteRows(columns, {});
    csv.Finish();
}

TChannelSet ExportCsv(const adata::TRecording& recording, const std::string& outputFileName,
                      const TExportOptions& options)
{
    TChannelSet present;
    std::uint64_t rows = 0;
    WriteExportOutput(outputFileName, adata::PartIdentities(recording), [&](fw::TStream& output) {
        // The header goes out once the first part has loaded, so that a file that does not
        // load writes nothing, to standard output either.
        std::optional<TLongCsv> csv;
        adata::ReadRecordingColumns(recording, [&](const adata::TRecordingPart& part, adata::TAdataColumns&& columns) {
            if (!csv)
                csv.emplace(output, options, columns.Size());
            csv->WriteRows(columns, part.FirstSampleNumbers);
        });
        csv->Finish();
        // Taken out here because csv ends with this function, and only after it are the rows
        // known.
        present = csv->Present();
        rows = csv->Rows();
    });
    if (const std::optional<std::string> warning = ExcelRowsWarning(outputFileName, rows))
        options.Warn(*warning);
    return present;
}

}  // namespace adataview

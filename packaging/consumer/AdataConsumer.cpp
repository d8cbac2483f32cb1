// adata-consumer FOLDER: makes FOLDER, writes a recording of two parts into it (log.adata and
// log.2.adata, tied as a split), finds it from its second part and prints what each holds.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "adata/AdataColumns.h"
#include "adata/AdataFormat.h"
#include "adata/AdataHeader.h"
#include "adata/AdataRecording.h"
#include "adata/AdataSplit.h"
#include "container/DIFFChunks.h"
#include "framework/Streams.h"

namespace {

// A part of two scans of channels 0 and 1, whose samples are first, first + 1, ...
void WritePart(const std::string& fileName, const adata::TSplitTie& tie, std::uint16_t first)
{
    // Only range code 1, the one the samples below use, gets a text; the other entries stay empty.
    adata::TRangeTexts ranges{};
    ranges[1] = "10 V";
    const auto chunk = adata::NewAdataChunk(ranges);
    adata::SetSplitTie(*chunk, tie);
    adata::SetScanCount(*chunk, 2);
    for (std::uint32_t i = 0; i < 4; ++i) {
        // Channels alternate 0, 1, 0, 1, so four words make the two scans declared above. With
        // first = 100, channel 0 gets 100 and 102, and channel 1 gets 101 and 103.
        const std::uint32_t word = adata::PackSample(static_cast<std::uint16_t>(first + i), 1, i % 2);
        for (unsigned byte = 0; byte < 4; ++byte)
            chunk->Data.push_back(static_cast<char>(word >> (8 * byte)));
    }
    fw::TFileStream file(fileName, fw::TFileMode::CreateExclusive);
    chunk->SaveToStream(file);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    // Makes only the last folder of the path, whose parent must exist; a folder that is already
    // there is no error.
    std::filesystem::create_directory(argv[1]);
    const std::string first = std::string(argv[1]) + "/log.adata";
    const std::string id = adata::NewSplitId();
    WritePart(first, {id, 1, false}, 100);
    // Both parts carry the same id, which ties them together, with their numbers counted from 1.
    // Only the last part has true in its tie.
    WritePart(adata::PartFileName(first, 2), {id, 2, true}, 200);

    const adata::TRecording recording = adata::FindRecording(adata::PartFileName(first, 2));
    std::cout << "parts " << recording.PartFileNames.size() << (recording.Warning ? " warning" : "") << '\n';
    adata::ReadRecordingColumns(recording, [](const adata::TRecordingPart& part, adata::TAdataColumns&& columns) {
        std::cout << part.FileName.substr(part.FileName.rfind('/') + 1) << ": scans " << part.ScanCount
                  << ", first row " << part.FirstRow << ", range 1 " << columns.RangeTexts[1].value_or("?") << ';';
        // Sample numbers in the columns are relative to the part, so the channel's first number in
        // that part is added to give its number in the whole recording. The channel is widened to
        // unsigned because a stream would write a byte as a character.
        for (std::size_t row = 0; row < columns.Size(); ++row)
            std::cout << " ch" << unsigned{columns.Channels[row]} << '#'
                      << part.FirstSampleNumbers[columns.Channels[row]] + columns.SampleNumbers[row] << '='
                      << adata::SignedCode(columns.Samples[row]);
        std::cout << '\n';
    });
    return 0;
}

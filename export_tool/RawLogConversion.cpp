#include "export_tool/RawLogConversion.h"

#include "export_tool/AdataChunk.h"
#include "export_tool/RawLogFile.h"
#include "framework/ReplaceFileStream.h"

namespace rawlog {

TConversionSummary ConvertRawLog(const std::string& sourceFileName, TSourceDevice device,
                                 const std::string& outputFileName)
{
    TSourceBytes source = ReadWholeFile(sourceFileName);
    const std::uint64_t wordsInFile = source.FileSize / WordSize;

    TDecodeCounts counts;
    const auto chunk = BuildAdataChunk(std::move(source.Bytes), device, &counts);

    // Created only now, after the source has been read whole, so the output may be the source.
    fw::TReplaceFileStream output(outputFileName);
    chunk->SaveToStream(output);
    output.Commit();

    return {counts.EmittedCount, counts.ScanCount, wordsInFile > MaxWords ? wordsInFile - MaxWords : 0};
}

}  // namespace rawlog

#include "export_tool/RawLogConversion.h"

#include "export_tool/AdataChunk.h"
#include "export_tool/RawLogFile.h"
#include "framework/Exception.h"
#include "framework/FileIdentity.h"
#include "framework/ReplaceFileStream.h"

namespace rawlog {

namespace {

// The words past the limit exist nowhere but in the source, so a conversion that leaves any
// out must not replace the source itself, under whatever name it is given as the output.
void RefuseToLoseWords(const std::string& sourceFileName, const std::string& outputFileName, std::uint64_t wordsLeftOut)
{
    if (wordsLeftOut == 0)
        return;
    const auto source = fw::IdentifyFile(sourceFileName);
    if (source && source == fw::IdentifyFile(outputFileName))
        throw fw::Exception("Cannot replace the source " + sourceFileName + " with its conversion: the " +
                            std::to_string(wordsLeftOut) + " words past the first " + std::to_string(MaxWords) +
                            " would be lost");
}

}  // namespace

TConversionSummary ConvertRawLog(const std::string& sourceFileName, TSourceDevice device,
                                 const std::string& outputFileName)
{
    TSourceBytes source = ReadWholeFile(sourceFileName);
    const std::uint64_t wordsInFile = source.FileSize / WordSize;
    const std::uint64_t wordsLeftOut = wordsInFile > MaxWords ? wordsInFile - MaxWords : 0;
    RefuseToLoseWords(sourceFileName, outputFileName, wordsLeftOut);

    TDecodeCounts counts;
    const auto chunk = BuildAdataChunk(std::move(source.Bytes), device, &counts);

    // Created only now, after the source has been read whole, so the output may be the source.
    fw::TReplaceFileStream output(outputFileName);
    chunk->SaveToStream(output);
    output.Commit();

    return {counts.EmittedCount, counts.ScanCount, wordsLeftOut};
}

}  // namespace rawlog

#pragma once
// The whole conversion of one raw log file into an ".adata" file.

#include <cstdint>
#include <string>

#include "export_tool/SourceDevice.h"

namespace rawlog {

// What a conversion did, for a caller that reports it; the window does not.
struct TConversionSummary {
    std::uint32_t WordsConverted = 0;  // packed words written
    std::uint32_t ScanCount = 0;
    std::uint64_t WordsLeftOut = 0;  // whole words of the source past MaxWords
};

// Reads the source, builds its ADATA chunk and writes it to outputFileName. The output is
// written to a temporary file beside it and renamed over it only when complete, so a failure
// leaves any file of that name, the source itself included, as it was. Every failure is an
// exception: EFOpenError naming the source, EFCreateError naming the output, a read or
// write error of the streams. An output that is the source file itself is refused, and the
// source kept, when the source has words past MaxWords that the conversion would drop.
TConversionSummary ConvertRawLog(const std::string& sourceFileName, TSourceDevice device,
                                 const std::string& outputFileName);

}  // namespace rawlog

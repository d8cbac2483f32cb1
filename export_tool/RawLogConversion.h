#pragma once
// The whole conversion of one raw log file into an ".adata" file, or into consecutive ones.

#include <cstdint>
#include <functional>
#include <string>

#include "export_tool/LogContents.h"
#include "export_tool/RawWordDecoder.h"
#include "export_tool/SourceDevice.h"
#include "framework/Streams.h"

namespace rawlog {

// One file a conversion has written.
struct TFileSummary {
    std::string FileName;
    std::uint32_t WordsConverted = 0;  // packed words
    std::uint32_t ScanCount = 0;
};

struct TConversionOptions {
    // Every word of the log, in as many files as it takes (PartFileName names them), rather
    // than the first WordLimit words in one file.
    bool Split = false;
    // The packed words a file holds at most; smaller only in tests.
    std::uint32_t WordLimit = MaxWords;
    // Told of each file as soon as it has its name, the first first.
    std::function<void(const TFileSummary&)> OnFileWritten;
    // Asked of each later part of the split the output holds before the conversion starts and
    // again before the part is replaced or removed (TLaterPartFiles); what it throws refuses
    // the conversion.
    std::function<void(const std::string& fileName)> BeforeReplacingLaterPart;
    // Told of each later part of the split the output held as soon as it is removed, and
    // whether a new part takes its name, or it was one that an earlier, longer split left.
    std::function<void(const std::string& fileName, bool replaced)> OnFileRemoved;
    // Runs before each block of the source is read; what it throws ends the conversion as a
    // failure does (an interruption, say).
    std::function<void()> BetweenBlocks;
};

// What a conversion did, for a caller that reports it.
struct TConversionSummary {
    std::uint64_t WordsConverted = 0;  // packed words written, in all files
    std::uint64_t ScanCount = 0;       // the files' scan counts added up
    std::uint64_t WordsLeftOut = 0;    // whole words of the source not converted
    unsigned FilesWritten = 0;
    std::uint64_t BytesLeftOut = 0;  // after the source's last whole word: 0 to 3
    TLogContents Contents;           // of the words converted
};

// Converts the source to outputFileName. The source is read in blocks, twice: once to count
// what the header needs, once to write the data, which the output file is given block by
// block and starts writing to its device at once. Each output is written to a new file
// beside it and renamed over it only when complete, so a failure leaves any file of that
// name, the source itself included, as it was. Every failure is an exception: EFOpenError
// naming the source, EFCreateError naming the output, a read or write error of the streams.
// An output that is the source file itself is refused, and the source kept, when the source
// has words that the conversion would drop. The files of a split into several files carry
// their tie (adata/AdataSplit.h) and take their names only once all are complete, in place
// of every later part of the split the output held before (TLaterPartFiles), which a
// conversion into one file removes too, once its file is complete; when one fails, the
// message names it, and no file of the split takes its name, but when it is its rename that
// fails: the files before it have theirs then. A split holds two files open at most, its
// source and the part it writes, however many parts it makes.
TConversionSummary ConvertRawLog(const std::string& sourceFileName, TSourceDevice device,
                                 const std::string& outputFileName, const TConversionOptions& options = {});

// Converts the source's first wordLimit words into one ADATA file written to output as it is
// made (standard output, say), from its position on and without seeking. The source is never
// replaced here, so nothing is refused; the summary tells of the words left out.
TConversionSummary ConvertRawLog(const std::string& sourceFileName, TSourceDevice device, fw::TStream& output,
                                 std::uint32_t wordLimit = MaxWords);

// What is said of a conversion that left words out: "SOURCE: only the first 8388608 words
// were converted; N words were left out", the command line's warning and the window's note.
std::string WordsLeftOutNote(const std::string& sourceFileName, std::uint64_t wordsLeftOut);

}  // namespace rawlog

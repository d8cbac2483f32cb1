#include "export_tool/RawLogConversion.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "adata/AdataHeader.h"
#include "adata/AdataRecording.h"
#include "adata/AdataSplit.h"
#include "export_tool/AdataParts.h"
#include "export_tool/LaterPartFiles.h"
#include "export_tool/RawLogReader.h"
#include "framework/ErrorText.h"
#include "framework/Exception.h"
#include "framework/FileIdentity.h"
#include "framework/FileNames.h"
#include "framework/ReplaceFileStream.h"
#include "framework/TemporaryNames.h"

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
        throw fw::Exception("Cannot replace the source " + sourceFileName + " with its conversion: the "
                            + std::to_string(wordsLeftOut) + " words past the first " + std::to_string(MaxWords)
                            + " would be lost");
}

// The channel high-bit probe over the log's first words, read block by block until it is
// decided (at once, but for a log that begins with a long run of skipped words).
bool ProbeChannelHighBit(TRawLogReader& log)
{
    TChannelHighBitProbe probe;
    for (std::uint64_t raw = 0; raw < log.WordCount() && !probe.Decided(); raw += BlockWords) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(BlockWords, log.WordCount() - raw));
        probe.Feed(log.Read(raw, n), n);
    }
    return probe.Result();
}

// How one log is decoded and where its files are cut.
struct TDecoding {
    TSourceDevice Device;
    TWordLayout Layout;
    TChannelRule Rule;
    std::uint32_t WordLimit;
};

// Where the packed words of a block go once written: a new file hands them to its device at
// once, so that the sync at the end has little left to wait for; a pipe has no such device.
void StartWriteBack(fw::TReplaceFileStream& output)
{
    output.StartWriteBack();
}
void StartWriteBack(fw::TStream&) {}

TDecoding DecodingOf(TRawLogReader& log, TSourceDevice device, std::uint32_t wordLimit)
{
    const TSourceDeviceModel& model = SourceDeviceModel(device);
    const bool highBit = model.Layout == TWordLayout::Tamsin && ProbeChannelHighBit(log);
    return {device, model.Layout, ChannelRuleFor(device, highBit), wordLimit};
}

// Writes the file of part: its head, with the tie of a split into several files, then its
// packed words block by block, each added to contents.
template <class Output>
void WritePart(TRawLogReader& log, const TDecoding& decoding, const TPart& part,
               const std::optional<adata::TSplitTie>& tie, Output& output, TLogContents& contents)
{
    auto chunk = adata::NewAdataChunk(SourceDeviceModel(decoding.Device).RangeTexts);
    if (tie)
        adata::SetSplitTie(*chunk, *tie);
    adata::SetScanCount(*chunk, part.ScanCount);
    const std::string head = chunk->SaveHeadToString(std::uint64_t{fw::WordSize} * part.EmittedCount);
    output.WriteBuffer(head.data(), head.size());

    std::uint64_t emitted = part.Start.EmittedBefore;
    std::uint32_t emittedInPart = 0;
    for (std::uint64_t raw = part.Start.RawIndex; emittedInPart < part.EmittedCount;) {
        // The words were counted in this very file; one that now ends before them has changed.
        if (raw >= log.WordCount())
            throw fw::EReadError();
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(BlockWords, log.WordCount() - raw));
        char* block = log.Read(raw, n);
        std::size_t emittedInBlock = 0;
        raw += ForEachSample(block, n, decoding.Layout, decoding.Rule, emitted,
                             [&](std::size_t, std::uint16_t sample, std::uint32_t rangeCode, std::uint32_t channel) {
                                 if (emittedInPart == part.EmittedCount)
                                     return false;
                                 // Behind the word being read, as each raw word gives one packed word at most.
                                 fw::PutLE32(block + fw::WordSize * emittedInBlock,
                                             adata::PackSample(sample, rangeCode, channel));
                                 contents.Add(rangeCode, channel);
                                 ++emittedInBlock;
                                 ++emittedInPart;
                                 return true;
                             });
        output.WriteBuffer(block, fw::WordSize * emittedInBlock);
        StartWriteBack(output);
    }
}

// The folders of files committed without their rename made durable, synced once each when
// the conversion ends, however it ends.
class TFolderSyncs {
public:
    TFolderSyncs() = default;
    TFolderSyncs(const TFolderSyncs&) = delete;
    TFolderSyncs& operator=(const TFolderSyncs&) = delete;
    ~TFolderSyncs()
    {
        for (const std::string& folder : folders_)
            fw::SyncFolder(folder);
    }
    void Add(const std::string& folder) { folders_.insert(folder); }

private:
    std::set<std::string> folders_;
};

// Runs write. In a split conversion a failure names the file it befell, as there are several;
// a file that cannot be created is named by its message already. What is not a failure of
// the conversion (an interruption thrown from BetweenBlocks) goes on as it is.
template <class Write>
void NameFailures(bool split, const std::string& fileName, const Write& write)
{
    const auto named = [&](const std::exception& error) {
        const auto* stream = dynamic_cast<const fw::EStreamError*>(&error);
        return fw::EStreamError(fileName + ": " + fw::ExceptionMessage(error),
                                {fw::ExceptionReason(error), stream != nullptr ? stream->ErrorNumber() : 0}, fileName);
    };
    try {
        write();
    } catch (const fw::EFCreateError&) {
        throw;
    } catch (const fw::Exception& error) {
        if (!split)
            throw;
        throw named(error);
    } catch (const std::bad_alloc& error) {
        if (!split)
            throw;
        throw named(error);
    }
}

// Removes what killed splits to outputFileName left: the temporaries of its first part and of
// every later part, in one look at the folder, as the parts' own streams then do not.
void RemoveLeftPartTemporaries(const std::string& outputFileName, const std::vector<fw::TFileIdentity>& inputs)
{
    const std::string firstName = fw::ExtractFileName(outputFileName);
    const std::string firstStem = fw::TemporaryStem(firstName);
    fw::RemoveLeftTemporaries(
        fw::ExtractFilePath(outputFileName),
        [&](std::string_view stem) {
            if (stem == firstStem)
                return true;
            const auto laterPart = adata::NamedAsALaterPart(std::string(stem));
            return laterPart && laterPart->first == firstName;
        },
        inputs);
}

}  // namespace

TConversionSummary ConvertRawLog(const std::string& sourceFileName, TSourceDevice device,
                                 const std::string& outputFileName, const TConversionOptions& options)
{
    auto source = std::make_unique<fw::TFileStream>(sourceFileName, fw::TFileMode::OpenReadShareDenyNone);
    TRawLogReader log(*source, options.Split ? std::numeric_limits<std::uint64_t>::max() : options.WordLimit,
                      options.BetweenBlocks);
    TConversionSummary summary;
    summary.WordsLeftOut = log.WordsInFile() - log.WordCount();
    summary.BytesLeftOut = log.FileSize() - log.WordsInFile() * fw::WordSize;
    RefuseToLoseWords(sourceFileName, outputFileName, summary.WordsLeftOut);
    const TLaterPartFiles laterParts(sourceFileName, outputFileName, options.BeforeReplacingLaterPart);
    fw::TReplaceOptions replace;
    if (const auto version = source->Version())
        replace.Inputs.push_back(version->Identity);
    if (options.Split) {
        RemoveLeftPartTemporaries(outputFileName, replace.Inputs);
        replace.RemoveLeft = false;
    }

    const TDecoding decoding = DecodingOf(log, device, options.WordLimit);

    // The files complete but without their names yet, and what each holds. The parts of a
    // split into several files are parked, so that any number of them needs few open files.
    std::vector<std::unique_ptr<fw::TReplaceFileStream>> outputs;
    std::vector<TFileSummary> files;
    TPart part = PlanPart(log, {}, decoding.Layout, decoding.Rule, decoding.WordLimit);
    const std::string splitId = part.Next ? adata::NewSplitId() : std::string();
    for (unsigned index = 1;; ++index) {
        const std::string fileName = adata::PartFileName(outputFileName, index);
        std::optional<adata::TSplitTie> tie;
        if (!splitId.empty())
            tie = adata::TSplitTie{splitId, index, !part.Next};
        std::optional<TPart> next;
        std::exception_ptr nextFailure;
        NameFailures(options.Split, fileName, [&] {
            auto output = std::make_unique<fw::TReplaceFileStream>(fileName, replace);
            WritePart(log, decoding, part, tie, *output, summary.Contents);
            // The next file is counted while this one's data goes to the device, before the
            // sync waits for it. This file is complete whatever the count meets.
            try {
                if (part.Next)
                    next = PlanPart(log, *part.Next, decoding.Layout, decoding.Rule, decoding.WordLimit);
            } catch (...) {
                nextFailure = std::current_exception();
            }
            // Read to its end: closed before the last file is committed, so that the output
            // may replace the source itself also where an open file cannot be replaced.
            if (!part.Next)
                source.reset();
            if (tie)
                output->Park();
            outputs.push_back(std::move(output));
        });
        files.push_back({fileName, part.EmittedCount, part.ScanCount});
        if (nextFailure)
            NameFailures(options.Split, adata::PartFileName(outputFileName, index + 1),
                         [&] { std::rethrow_exception(nextFailure); });
        if (!next)
            break;
        part = *next;
    }

    laterParts.MakeRoom(static_cast<unsigned>(files.size()), options.OnFileRemoved);
    // The renames of a split conversion are made durable together, at the end or on failure.
    const auto renameSync =
        options.Split ? fw::TReplaceFileStream::TRenameSync::Later : fw::TReplaceFileStream::TRenameSync::Now;
    TFolderSyncs folderSyncs;
    for (std::size_t i = 0; i < files.size(); ++i) {
        NameFailures(options.Split, files[i].FileName, [&] {
            outputs[i]->Commit(renameSync);
            if (renameSync == fw::TReplaceFileStream::TRenameSync::Later)
                folderSyncs.Add(outputs[i]->TargetFolder());
        });
        outputs[i].reset();
        ++summary.FilesWritten;
        summary.WordsConverted += files[i].WordsConverted;
        summary.ScanCount += files[i].ScanCount;
        if (options.OnFileWritten)
            options.OnFileWritten(files[i]);
    }
    return summary;
}

TConversionSummary ConvertRawLog(const std::string& sourceFileName, TSourceDevice device, fw::TStream& output,
                                 std::uint32_t wordLimit)
{
    fw::TFileStream source(sourceFileName, fw::TFileMode::OpenReadShareDenyNone);
    TRawLogReader log(source, wordLimit);
    const TDecoding decoding = DecodingOf(log, device, wordLimit);
    const TPart part = PlanPart(log, {}, decoding.Layout, decoding.Rule, decoding.WordLimit);
    TConversionSummary summary{part.EmittedCount,
                               part.ScanCount,
                               log.WordsInFile() - log.WordCount(),
                               1,
                               log.FileSize() - log.WordsInFile() * fw::WordSize,
                               {}};
    WritePart(log, decoding, part, std::nullopt, output, summary.Contents);
    return summary;
}

std::string WordsLeftOutNote(const std::string& sourceFileName, std::uint64_t wordsLeftOut)
{
    return sourceFileName + ": only the first " + std::to_string(MaxWords) + " words were converted; "
        + std::to_string(wordsLeftOut) + " words were left out";
}

}  // namespace rawlog

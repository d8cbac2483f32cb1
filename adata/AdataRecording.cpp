/*
 * Finds the files that make up one split recording and reads them in order as columns.
 * FindRecording starts from the first part's head, follows the split ties from file to file, and
 * stops at the final part or with a warning. The reading functions take the TRecording it returns,
 * open each file anew and compare its version with the one noted then, so that a file changed in
 * between is an error. Later parts load on other threads, while onPart runs on the caller's
 * thread, one part at a time.
 */
#include "adata/AdataRecording.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <future>
#include <memory>
#include <utility>

#include "adata/AdataSplit.h"
#include "adata/AdataTagCheck.h"
#include "adata/ChunkLoad.h"
#include "container/DIFFChunk.h"
#include "container/DIFFErrors.h"
#include "framework/Exception.h"
#include "framework/FileEntries.h"
#include "framework/FileNames.h"
#include "framework/Streams.h"

namespace adata {

namespace {

// The header entries a part shares with the others: all but its tie and "ScanCt".
diffchunks::THeaderEntries SharedEntries(const diffchunks::TDIFFChunk& head)
{
    diffchunks::THeaderEntries shared;
    for (const diffchunks::THeaderEntry& entry : head.Headers)
        if (entry.Name != ScanCountName && !IsSplitTieName(entry.Name))
            shared.push_back(entry);
    return shared;
}

// The head of fileName read from one opening of the file, with the file's version then.
struct TPartHead {
    std::unique_ptr<diffchunks::TDIFFChunk> Head = diffchunks::TDIFFChunk::New();
    std::optional<fw::TFileVersion> Version;
};

// EAdataError when the file's first word is not an ADATA chunk's (RequireAdataTag).
TPartHead LoadPartHead(const std::string& fileName)
{
    fw::TFileStream file(fileName, fw::TFileMode::OpenReadShareDenyNone);
    TPartHead part;
    // Taken before anything is read, so that a change made during or after the reading of the head
    // shows up as a different version in ReadPartFile.
    part.Version = file.Version();
    RequireAdataTag(file, fileName);
    part.Head->LoadHeadFromStream(file);
    return part;
}

// What the recording being found knows of its first part and the parts joined so far.
struct TJoined {
    // All references: Recording is the one RecordingFrom is still filling, so each check sees the
    // parts joined just before it.
    const std::string& FirstFileName;
    const diffchunks::TDIFFChunk& FirstHead;
    const TSplitTie& Tie;
    const TRecording& Recording;
};

// Why the file fileName is not part index of the recording joined; nothing when it is, with
// its head and version in part.
std::optional<std::string> WhyNotThePart(const TJoined& joined, unsigned index, const std::string& fileName,
                                         TPartHead& part)
{
    if (fw::EntryKind(fileName) != fw::TEntryKind::RegularFile)
        return "it is not a regular file";
    // EAdataError is itself an fw::Exception, so its handler has to come first. Other errors give
    // the reason in their own words.
    try {
        part = LoadPartHead(fileName);
    } catch (const EAdataError&) {
        return "it is not an ADATA file";
    } catch (const fw::Exception& e) {
        return std::string(e.what());
    }
    // Done before the tie is looked at: a link to part 1 named as part 2 carries the tie of part
    // 1, and would otherwise be reported as a wrong part number. Parts without a version cannot be
    // compared and are passed over.
    for (std::size_t earlier = 0; earlier < joined.Recording.PartVersions.size(); ++earlier) {
        const auto& version = joined.Recording.PartVersions[earlier];
        if (part.Version && version && version->Identity == part.Version->Identity)
            return "it is " + joined.Recording.PartFileNames[earlier] + " under another name";
    }
    const auto tie = SplitTieOf(*part.Head);
    if (!tie || tie->Id != joined.Tie.Id)
        return "it is not tied to " + joined.FirstFileName + " by a split";
    if (tie->Part != index)
        return "it is part " + std::to_string(tie->Part) + " of the split, not part " + std::to_string(index);
    const diffchunks::THeaderEntries entries = SharedEntries(*part.Head);
    const diffchunks::THeaderEntries firstEntries = SharedEntries(joined.FirstHead);
    const auto same = [](const diffchunks::THeaderEntry& a, const diffchunks::THeaderEntry& b) {
        return a.Name == b.Name && a.Value == b.Value;
    };
    // Order counts, and with both ends given, lists of different lengths are unequal too.
    if (!std::equal(entries.begin(), entries.end(), firstEntries.begin(), firstEntries.end(), same))
        return "its header entries differ from the first part's";
    return std::nullopt;
}

// The recording whose first part is firstFileName.
TRecording RecordingFrom(const std::string& firstFileName)
{
    TRecording recording{{firstFileName}, {}, std::nullopt};
    TPartHead first;
    // A head that fails to load still gives a recording of one part. Its empty version keeps
    // PartVersions as long as PartFileNames and makes ReadPartFile skip the check for changes.
    try {
        first = LoadPartHead(firstFileName);
    } catch (const fw::Exception&) {
        // Its reading says why, as for any file.
        recording.PartVersions.emplace_back();
        return recording;
    }
    recording.PartVersions.push_back(first.Version);
    const std::string second = PartFileName(firstFileName, 2);
    const auto tie = first.Head->Tag == AdataTag ? SplitTieOf(*first.Head) : std::nullopt;
    // A matching name alone joins nothing: without a tie the file stands by itself, and a
    // neighbour named like part 2 only brings a warning.
    if (!tie) {
        if (fw::EntryKind(second) != fw::TEntryKind::None)
            recording.Warning = "The recording of " + firstFileName + " ends before " + second + ": it is not tied to "
                + firstFileName + " by a split";
        return recording;
    }
    if (tie->Part != 1) {
        recording.Warning = firstFileName + " holds part " + std::to_string(tie->Part)
            + " of a split, not its first part, and is read alone";
        return recording;
    }
    const TJoined joined{firstFileName, *first.Head, *tie, recording};
    // This tie is the first part's and stays the same throughout, so the condition matters only
    // when part 1 is also the final one. For later parts the test at the end of the body stops the
    // loop.
    for (unsigned index = 2; !tie->Final; ++index) {
        const std::string fileName = PartFileName(firstFileName, index);
        // A gap ends the recording but keeps what is joined: with parts 1, 2 and 4 present, the
        // result is parts 1 and 2 and a warning about part 3.
        if (fw::EntryKind(fileName) == fw::TEntryKind::None) {
            recording.Warning =
                "The recording of " + firstFileName + " ends before " + fileName + ": the file is missing";
            break;
        }
        TPartHead part;
        if (const auto why = WhyNotThePart(joined, index, fileName, part)) {
            recording.Warning = "The recording of " + firstFileName + " ends before " + fileName + ": " + *why;
            break;
        }
        recording.PartFileNames.push_back(fileName);
        recording.PartVersions.push_back(part.Version);
        // The tie is there to dereference, since WhyNotThePart turns down a part without one.
        if (SplitTieOf(*part.Head)->Final)
            break;
    }
    return recording;
}

std::array<std::uint64_t, ChannelCount> ChannelCounts(const TAdataColumns& columns)
{
    std::array<std::uint64_t, ChannelCount> counts{};
    for (const std::uint8_t channel : columns.Channels)
        ++counts[channel];
    return counts;
}

std::array<std::uint64_t, ChannelCount> ChannelCounts(const TAdataChannelColumns& columns)
{
    std::array<std::uint64_t, ChannelCount> counts{};
    // Counted already when the columns were made, so no pass over the samples is needed, unlike in
    // the overload above.
    for (std::size_t channel = 0; channel < ChannelCount; ++channel)
        counts[channel] = columns.Counts[channel];
    return counts;
}

// Parts loading ahead of the one onPart works on: loading is mostly one thread's work, and two
// at once keep two cores busy.
constexpr std::size_t PartsAhead = 2;

// Throws again the exception being handled, with the name of the part it befell in its
// message when the exception does not name it yet, and of the same kind.
[[noreturn]] void RethrowNamingPart(const std::string& fileName)
{
    // Must be called from inside a handler: a bare throw with no exception in flight ends the
    // program. Kinds not caught below, such as EAdataError, pass through unchanged.
    try {
        throw;
    } catch (const fw::EStreamError& error) {
        if (error.FileName() == fileName)
            throw;
        throw fw::EStreamError(fileName + ": " + error.Message(), {error.Reason(), error.ErrorNumber()}, fileName);
    } catch (const diffchunks::EDIFFError& error) {
        throw diffchunks::EDIFFError(fileName + ": " + error.Message());
    }
}

// The part loaded and read into columns by read.
template <class Columns>
Columns LoadPart(const TRecording& recording, std::size_t index,
                 Columns (*read)(const diffchunks::TDIFFChunk&, std::string_view))
{
    std::unique_ptr<diffchunks::TDIFFChunk> chunk;
    // The chunk is kept outside the call so that it is taken apart only after the file has passed
    // its second version check and is closed.
    ReadPartFile(recording, index, [&](fw::TFileStream& file) { chunk = LoadChunkReadingDataOnce(file); });
    return read(*chunk, recording.PartFileNames[index]);
}

template <class Columns>
void ReadParts(const TRecording& recording, Columns (*read)(const diffchunks::TDIFFChunk&, std::string_view),
               const std::function<void(const TRecordingPart&, Columns&&)>& onPart)
{
    const std::vector<std::string>& names = recording.PartFileNames;
    const auto load = [&recording, read](std::size_t index) { return LoadPart(recording, index, read); };
    // A future from std::async waits for its thread when destroyed. If onPart throws, the running
    // loads therefore end before this function is left, while the recording they refer to still
    // exists.
    std::deque<std::future<Columns>> ahead;
    std::size_t started = 1;  // the first part loads on this thread
    const auto startLoads = [&] {
        // With five parts, indexes 1 and 2 start before part 0 is handed over, and 3 starts once 1
        // has been taken. The queue is in file order, so a load that finishes early waits its
        // turn.
        for (; started < names.size() && ahead.size() < PartsAhead; ++started)
            ahead.push_back(std::async(std::launch::async, load, started));
    };
    TRecordingPart part;
    // Nothing else is loading yet, so an error in the first part surfaces before any thread is
    // started.
    Columns columns = load(0);
    for (std::size_t index = 0; index < names.size(); ++index) {
        startLoads();
        part.FileName = names[index];
        part.ScanCount = columns.ScanCount;
        // Size and counts are taken now because onPart may move the columns' contents away.
        const std::uint64_t rows = columns.Size();
        const auto counts = ChannelCounts(columns);
        onPart(part, std::move(columns));
        // Advanced after the call, so onPart sees the totals of the parts before its own: after
        // parts of 100 and 80 rows, FirstRow has grown by 180 for the third.
        part.FirstRow += rows;
        for (std::size_t channel = 0; channel < ChannelCount; ++channel)
            part.FirstSampleNumbers[channel] += counts[channel];
        if (!ahead.empty()) {
            // An exception from a loading thread comes out here, on the caller's thread, when
            // onPart has already received the earlier parts.
            columns = ahead.front().get();
            ahead.pop_front();
        }
    }
}

}  // namespace

std::string PartFileName(const std::string& firstFileName, unsigned index)
{
    if (index == 1)
        return firstFileName;
    // Part 2 of "rec.adata" is "rec.2.adata"; without an extension, part 2 of "rec" is "rec.2".
    const std::string stem = fw::ChangeFileExt(firstFileName, "");
    return stem + "." + std::to_string(index) + firstFileName.substr(stem.size());
}

std::optional<std::pair<std::string, unsigned>> NamedAsALaterPart(const std::string& fileName)
{
    const std::string stem = fw::ChangeFileExt(fileName, "");
    const std::string extension = fileName.substr(stem.size());
    // Two readings of the name: in "rec.2.adata" the number ends the stem, while in "rec.2" it is
    // the extension itself and the first part is "rec".
    for (const auto& [numbered, rest] : {std::pair{stem, extension}, std::pair{fileName, std::string()}}) {
        const std::string firstStem = fw::ChangeFileExt(numbered, "");
        if (firstStem.size() == numbered.size())
            continue;
        const std::string_view digits = std::string_view(numbered).substr(firstStem.size() + 1);
        unsigned index = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // Turns down an empty number, a number too large for unsigned, trailing characters as in
        // "2b", and 0 and 1, which name no later part.
        if (error != std::errc() || end != digits.data() + digits.size() || index < 2)
            continue;
        const std::string first = firstStem + rest;
        // Building the name again rejects other spellings of the number: "rec.02.adata" parses as
        // 2 but gives back "rec.2.adata".
        if (PartFileName(first, index) == fileName)
            return std::pair{first, index};
    }
    return std::nullopt;
}

TRecording FindRecording(const std::string& fileName)
{
    const auto laterPart = NamedAsALaterPart(fileName);
    if (!laterPart || fw::EntryKind(laterPart->first) != fw::TEntryKind::RegularFile)
        return RecordingFrom(fileName);
    TRecording recording = RecordingFrom(laterPart->first);
    // Parts are joined without gaps, so the size is the last part's number: "rec.3.adata" belongs
    // when at least three are joined, and is otherwise read on its own.
    if (recording.PartFileNames.size() >= laterPart->second)
        return recording;
    // Why the first part's recording does not reach fileName says more than what fileName is.
    TRecording alone = RecordingFrom(fileName);
    // When the first part's recording ended without a warning, as at a final part, the file's own
    // warning stays.
    if (recording.Warning)
        alone.Warning = recording.Warning;
    return alone;
}

std::vector<fw::TFileIdentity> PartIdentities(const TRecording& recording)
{
    // Parts without a version are left out, so positions here need not match those in
    // PartFileNames.
    std::vector<fw::TFileIdentity> identities;
    for (const auto& version : recording.PartVersions)
        if (version)
            identities.push_back(version->Identity);
    return identities;
}

void ReadPartFile(const TRecording& recording, std::size_t index, const std::function<void(fw::TFileStream&)>& read)
{
    const std::string& fileName = recording.PartFileNames[index];
    const std::optional<fw::TFileVersion>& found = recording.PartVersions[index];
    try {
        fw::TFileStream file(fileName, fw::TFileMode::OpenReadShareDenyNone);
        const auto unchanged = [&] {
            if (found && file.Version() != found)
                throw EAdataError(fileName + " changed while its recording was read");
        };
        // The first check catches a file altered or replaced since it was found, the second one
        // altered while being read. By the second, read has already run, so its results must be
        // dropped if this throws, as LoadPart does.
        unchanged();
        RequireAdataTag(file, fileName);
        read(file);
        unchanged();
    } catch (...) {
        // With a single file the error goes on as it came; the name is added only where the caller
        // could not tell which part failed.
        if (recording.PartFileNames.size() == 1)
            throw;
        RethrowNamingPart(fileName);
    }
}

void ReadRecordingColumns(const TRecording& recording,
                          const std::function<void(const TRecordingPart&, TAdataColumns&&)>& onPart)
{
    ReadParts<TAdataColumns>(recording, &ReadAdataColumns, onPart);
}

void ReadRecordingChannelColumns(const TRecording& recording,
                                 const std::function<void(const TRecordingPart&, TAdataChannelColumns&&)>& onPart)
{
    ReadParts<TAdataChannelColumns>(recording, &ReadAdataChannelColumns, onPart);
}

}  // namespace adata

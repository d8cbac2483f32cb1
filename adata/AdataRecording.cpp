#include "adata/AdataRecording.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <future>
#include <memory>
#include <utility>

#include "container/DIFFChunk.h"
#include "framework/Exception.h"
#include "framework/FileEntries.h"
#include "framework/FileNames.h"

namespace adata {

namespace {

// The header entries a part shares with the others: all but "ScanCt".
diffchunks::THeaderEntries SharedEntries(const diffchunks::TDIFFChunk& head)
{
    diffchunks::THeaderEntries shared;
    for (const diffchunks::THeaderEntry& entry : head.Headers)
        if (entry.Name != ScanCountName)
            shared.push_back(entry);
    return shared;
}

// Why the file fileName does not go on the recording whose first part's head is firstHead;
// nothing when it does.
std::optional<std::string> WhyNotALaterPart(const diffchunks::TDIFFChunk& firstHead, const std::string& fileName)
{
    if (fw::EntryKind(fileName) != fw::TEntryKind::RegularFile)
        return "it is not a regular file";
    const auto head = diffchunks::TDIFFChunk::New();
    try {
        head->LoadHeadFromFile(fileName);
    } catch (const fw::Exception& e) {
        return std::string(e.what());
    }
    if (head->Tag != AdataTag)
        return "it is not an ADATA file";
    const diffchunks::THeaderEntries entries = SharedEntries(*head);
    const diffchunks::THeaderEntries firstEntries = SharedEntries(firstHead);
    const auto same = [](const diffchunks::THeaderEntry& a, const diffchunks::THeaderEntry& b) {
        return a.Name == b.Name && a.Value == b.Value;
    };
    if (!std::equal(entries.begin(), entries.end(), firstEntries.begin(), firstEntries.end(), same))
        return "its header entries differ from the first part's";
    return std::nullopt;
}

// The recording whose first part is firstFileName.
TRecording RecordingFrom(const std::string& firstFileName)
{
    TRecording recording{{firstFileName}, std::nullopt};
    std::unique_ptr<diffchunks::TDIFFChunk> firstHead;  // read once a later part is there
    for (unsigned index = 2;; ++index) {
        const std::string fileName = PartFileName(firstFileName, index);
        if (fw::EntryKind(fileName) == fw::TEntryKind::None)
            break;
        if (!firstHead) {
            firstHead = diffchunks::TDIFFChunk::New();
            firstHead->LoadHeadFromFile(firstFileName);
        }
        if (const auto why = WhyNotALaterPart(*firstHead, fileName)) {
            recording.Warning = "The recording of " + firstFileName + " ends before " + fileName + ": " + *why;
            break;
        }
        recording.PartFileNames.push_back(fileName);
    }
    return recording;
}

// The first part's name and the index of fileName, when fileName is named as a later part:
// the number goes before the extension, or last for a first part without one.
std::optional<std::pair<std::string, unsigned>> NamedAsALaterPart(const std::string& fileName)
{
    const std::string stem = fw::ChangeFileExt(fileName, "");
    const std::string extension = fileName.substr(stem.size());
    for (const auto& [numbered, rest] : {std::pair{stem, extension}, std::pair{fileName, std::string()}}) {
        const std::string firstStem = fw::ChangeFileExt(numbered, "");
        if (firstStem.size() == numbered.size())
            continue;
        const std::string_view digits = std::string_view(numbered).substr(firstStem.size() + 1);
        unsigned index = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (error != std::errc() || end != digits.data() + digits.size() || index < 2)
            continue;
        const std::string first = firstStem + rest;
        if (PartFileName(first, index) == fileName)
            return std::pair{first, index};
    }
    return std::nullopt;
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
    for (std::size_t channel = 0; channel < ChannelCount; ++channel)
        counts[channel] = columns.Counts[channel];
    return counts;
}

// Parts loading ahead of the one onPart works on: loading is mostly one thread's work, and two
// at once keep two cores busy.
constexpr std::size_t PartsAhead = 2;

template <class Columns>
void ReadParts(const TRecording& recording, Columns (*load)(const std::string&),
               const std::function<void(const TRecordingPart&, Columns&&)>& onPart)
{
    const std::vector<std::string>& names = recording.PartFileNames;
    std::deque<std::future<Columns>> ahead;
    std::size_t started = 1;  // the first part loads on this thread
    const auto startLoads = [&] {
        for (; started < names.size() && ahead.size() < PartsAhead; ++started)
            ahead.push_back(std::async(std::launch::async, load, names[started]));
    };
    TRecordingPart part;
    Columns columns = load(names.front());
    for (std::size_t index = 0; index < names.size(); ++index) {
        startLoads();
        part.FileName = names[index];
        part.ScanCount = columns.ScanCount;
        const std::uint64_t rows = columns.Size();
        const auto counts = ChannelCounts(columns);
        onPart(part, std::move(columns));
        part.FirstRow += rows;
        for (std::size_t channel = 0; channel < ChannelCount; ++channel)
            part.FirstSampleNumbers[channel] += counts[channel];
        if (!ahead.empty()) {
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
    const std::string stem = fw::ChangeFileExt(firstFileName, "");
    return stem + "." + std::to_string(index) + firstFileName.substr(stem.size());
}

TRecording FindRecording(const std::string& fileName)
{
    const auto laterPart = NamedAsALaterPart(fileName);
    if (!laterPart || fw::EntryKind(laterPart->first) != fw::TEntryKind::RegularFile)
        return RecordingFrom(fileName);
    TRecording recording;
    try {
        recording = RecordingFrom(laterPart->first);
    } catch (const fw::Exception&) {
        // A first part that cannot be read makes no recording with fileName in it.
        return RecordingFrom(fileName);
    }
    if (recording.PartFileNames.size() >= laterPart->second)
        return recording;
    TRecording alone = RecordingFrom(fileName);
    if (!alone.Warning)
        alone.Warning = recording.Warning;
    return alone;
}

void ReadRecordingColumns(const TRecording& recording,
                          const std::function<void(const TRecordingPart&, TAdataColumns&&)>& onPart)
{
    ReadParts<TAdataColumns>(recording, &LoadAdataColumns, onPart);
}

void ReadRecordingChannelColumns(const TRecording& recording,
                                 const std::function<void(const TRecordingPart&, TAdataChannelColumns&&)>& onPart)
{
    ReadParts<TAdataChannelColumns>(recording, &LoadAdataChannelColumns, onPart);
}

}  // namespace adata

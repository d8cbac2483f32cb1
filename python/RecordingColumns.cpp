#include "python/RecordingColumns.h"

#include <algorithm>
#include <cstddef>

#include "adata/AdataColumns.h"
#include "adata/AdataRecording.h"

namespace diffchunks_python {

namespace {

struct TLoadedPart {
    adata::TRecordingPart Place;
    adata::TAdataColumns Columns;
};

template <class T>
void Release(fw::TLargeVector<T>& column)
{
    fw::TLargeVector<T>().swap(column);
}

// The joined column is made at its full size, which is known only once every part is loaded,
// and each part's column is freed as soon as it is copied: beside the parts' columns not yet
// joined, only the joined ones are held, each element copied once.
template <class T>
fw::TLargeVector<T> JoinColumn(std::vector<TLoadedPart>& parts, std::size_t rows,
                               fw::TLargeVector<T> adata::TAdataColumns::*column)
{
    fw::TLargeVector<T> joined(rows);
    auto next = joined.begin();
    for (TLoadedPart& part : parts) {
        next = std::copy((part.Columns.*column).begin(), (part.Columns.*column).end(), next);
        Release(part.Columns.*column);
    }
    return joined;
}

// A part's sample numbers count from 0 per channel; the recording's go on from the parts before.
fw::TLargeVector<std::int64_t> JoinSampleNumbers(std::vector<TLoadedPart>& parts, std::size_t rows)
{
    fw::TLargeVector<std::int64_t> joined(rows);
    auto next = joined.begin();
    for (TLoadedPart& part : parts) {
        const adata::TAdataColumns& columns = part.Columns;
        next = std::transform(columns.SampleNumbers.begin(), columns.SampleNumbers.end(), columns.Channels.begin(),
                              next, [&](std::uint32_t number, std::uint8_t channel) {
                                  return static_cast<std::int64_t>(part.Place.FirstSampleNumbers[channel] + number);
                              });
        Release(part.Columns.SampleNumbers);
    }
    return joined;
}

}  // namespace

TRecordingColumns ReadRecording(const std::string& fileName)
{
    const adata::TRecording recording = adata::FindRecording(fileName);
    TRecordingColumns joined;
    joined.Warning = recording.Warning;
    std::vector<TLoadedPart> parts;
    std::size_t rows = 0;
    adata::ReadRecordingColumns(recording, [&](const adata::TRecordingPart& place, adata::TAdataColumns&& columns) {
        if (parts.empty())
            joined.RangeTexts = columns.RangeTexts;
        joined.ScanCount += place.ScanCount;
        joined.Parts.emplace_back(place.FileName, place.FirstRow);
        rows += columns.Size();
        parts.push_back({place, std::move(columns)});
    });
    joined.Samples = JoinColumn(parts, rows, &adata::TAdataColumns::Samples);
    joined.RangeCodes = JoinColumn(parts, rows, &adata::TAdataColumns::RangeCodes);
    joined.SampleNumbers = JoinSampleNumbers(parts, rows);  // before the channels are freed
    joined.Channels = JoinColumn(parts, rows, &adata::TAdataColumns::Channels);
    return joined;
}

}  // namespace diffchunks_python

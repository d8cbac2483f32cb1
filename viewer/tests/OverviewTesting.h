#pragma once
// Recordings for the tests of the overview and what draws from it: written from each part's
// samples, and their overview as the whole read of the recording (LoadDocument, IndexRecording)
// makes it, to hold the streaming pass's against.

#include <algorithm>
#include <string>
#include <vector>

#include "adata/AdataRecordingReads.h"
#include "adata/testing/AdataFiles.h"
#include "framework/LittleEndian.h"
#include "framework/Streams.h"
#include "framework/testing/TempFolder.h"
#include "viewer/AdataDocument.h"
#include "viewer/RecordingOverview.h"

namespace adataview::overviewtesting {

using Samples = std::vector<adata::testfiles::Sample>;

// The parts as "log.adata", "log.2.adata", ..., a split's (one part: a file of its own); the
// first part's path.
inline std::string WriteParts(const fw::testing::TempFolder& folder, const std::vector<Samples>& parts)
{
    const auto count = static_cast<unsigned>(parts.size());
    for (unsigned part = 1; part <= count; ++part) {
        const Samples& samples = parts[part - 1];
        const std::string name = adata::PartFileName("log.adata", part);
        folder.Write(name,
                     count == 1 ? adata::testfiles::AdataFileBytes(samples, "$1")
                                : adata::testfiles::PartFileBytes(samples, "$1", part, count));
    }
    return folder.PathOf("log.adata");
}

// A recording of parts parts of partWords words each, 4 channels in turn, tied as a split's,
// written one part at a time so that no more than one is in memory; the first part's path.
inline std::string WriteLongRecording(const fw::testing::TempFolder& folder, unsigned parts, std::size_t partWords)
{
    std::string data(partWords * fw::WordSize, '\0');
    for (std::size_t i = 0; i < partWords; ++i)
        fw::PutLE32(data.data() + i * fw::WordSize, adata::PackSample(static_cast<std::uint16_t>(i * 7919), 1, i % 4));
    for (unsigned part = 1; part <= parts; ++part) {
        const auto chunk = adata::testfiles::AdataChunk(data, "$1", adata::testfiles::TiedHeaders(part, parts));
        fw::TFileStream file(folder.PathOf(adata::PartFileName("long.adata", part)), fw::TFileMode::CreateExclusive);
        chunk->SaveToStream(file);
    }
    return folder.PathOf("long.adata");
}

inline TRecordingOverview WholeReadOverview(const std::string& firstPart)
{
    TRecordingOverview overview{adata::IndexRecording(firstPart, {}).Parts, {}};
    const TAdataDocument document = LoadDocument(firstPart);
    for (const TChannelTrace& trace : document.Traces) {
        TChannelSummary& summary = overview.Channels.emplace_back();
        summary.Channel = trace.Channel;
        summary.Count = trace.Size();
        summary.RangesUsed = trace.RangesUsed;
        for (std::size_t first = 0; first < trace.Size(); first += SummaryBlock)
            summary.Blocks.push_back(
                trace.Pyramid.Range(first, std::min<std::size_t>(first + SummaryBlock, trace.Size())));
    }
    return overview;
}

}  // namespace adataview::overviewtesting

#pragma once
// Small ADATA chunks for the tests of their readers, built from packed sample words.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adata/AdataFormat.h"
#include "adata/AdataSplit.h"
#include "container/DIFFChunk.h"
#include "framework/LittleEndian.h"

namespace adata::testfiles {

struct Sample {
    unsigned Channel;
    unsigned Range;
    std::int32_t Code;  // signed 16-bit code
};

inline std::uint32_t PackedWord(const Sample& sample)
{
    return PackSample(static_cast<std::uint16_t>(sample.Code), sample.Range, sample.Channel);
}

inline std::string WordBytes(const std::vector<std::uint32_t>& words)
{
    std::string bytes(words.size() * fw::WordSize, '\0');
    for (std::size_t i = 0; i < words.size(); ++i)
        fw::PutLE32(bytes.data() + fw::WordSize * i, words[i]);
    return bytes;
}

inline std::string SampleBytes(const std::vector<Sample>& samples)
{
    std::vector<std::uint32_t> words;
    for (const Sample& sample : samples)
        words.push_back(PackedWord(sample));
    return WordBytes(words);
}

using Headers = std::vector<std::pair<std::string, std::string>>;

inline const Headers KestrelHeaders = {
    {"Ver", "100"},       {"EncodingFlags", "00000000FFFFFFFF"},
    {"Range0", "0 10 V"}, {"Range1", "10 V"},
    {"Range2", "0 5 V"},  {"Range3", "5 V"},
    {"Range4", "0 2 V"},  {"Range5", "2 V"},
    {"Range6", "0 1 V"},  {"Range7", "1 V"},
};

// An ADATA chunk with the Kestrel header entries, then "ScanCt" with scanCount.
inline std::unique_ptr<diffchunks::TDIFFChunk> AdataChunk(std::string data, const std::string& scanCount = "$1",
                                                          const Headers& headers = KestrelHeaders)
{
    auto chunk = diffchunks::TDIFFChunk::New();
    chunk->SetTag(AdataTag);
    for (const auto& [name, value] : headers)
        chunk->AddHeader(name, value);
    chunk->AddHeader(ScanCountName, scanCount);
    chunk->Data = std::move(data);
    return chunk;
}

inline std::string AdataFileBytes(const std::vector<Sample>& samples, const std::string& scanCount = "$1")
{
    return AdataChunk(SampleBytes(samples), scanCount)->SaveToString();
}

// The identifier of the split the tests' recordings belong to, unless they say otherwise.
inline constexpr std::string_view TestSplitId = "0123456789ABCDEF0123456789ABCDEF";

// The header entries of part `part` of a split of `parts` parts: headers, then the tie.
inline Headers TiedHeaders(unsigned part, unsigned parts, std::string_view id = TestSplitId,
                           const Headers& headers = KestrelHeaders)
{
    Headers tied = headers;
    tied.emplace_back(SplitIdName, id);
    tied.emplace_back(SplitPartName, std::to_string(part));
    tied.emplace_back(SplitFinalName, part == parts ? "1" : "0");
    return tied;
}

// Part `part` of a Kestrel split of `parts` parts, as the conversion writes it.
inline std::string PartFileBytes(const std::vector<Sample>& samples, const std::string& scanCount, unsigned part,
                                 unsigned parts)
{
    return AdataChunk(SampleBytes(samples), scanCount, TiedHeaders(part, parts))->SaveToString();
}

}  // namespace adata::testfiles

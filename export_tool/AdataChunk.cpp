#include "export_tool/AdataChunk.h"

#include <cctype>
#include <charconv>
#include <cstddef>

namespace rawlog {

namespace {

// "$" and upper-case hexadecimal digits, as the device software writes counts: 26 is "$1A".
std::string HexCountText(std::uint32_t count)
{
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, count, 16).ptr;
    std::string text = "$";
    for (const char* digit = digits; digit != end; ++digit)
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(*digit)));
    return text;
}

}  // namespace

std::unique_ptr<diffchunks::TDIFFChunk> NewAdataChunk(TSourceDevice device)
{
    auto chunk = diffchunks::TDIFFChunk::New();
    chunk->SetTag(AdataTag);
    chunk->SetHeader("Ver", "100");
    chunk->SetHeader("EncodingFlags", "00000000FFFFFFFF");
    const TSourceDeviceModel& model = SourceDeviceModel(device);
    for (std::size_t code = 0; code < model.RangeTexts.size(); ++code)
        if (!model.RangeTexts[code].empty())
            chunk->SetHeader("Range" + std::to_string(code), model.RangeTexts[code]);
    return chunk;
}

void SetScanCount(diffchunks::TDIFFChunk& chunk, std::uint32_t scanCount)
{
    chunk.SetHeader("ScanCt", HexCountText(scanCount));
}

std::unique_ptr<diffchunks::TDIFFChunk> BuildAdataChunk(std::string&& rawBytes, TSourceDevice device,
                                                        TDecodeCounts* counts)
{
    std::string buffer = std::move(rawBytes);
    auto chunk = NewAdataChunk(device);
    const TDecodeCounts decoded = DecodeRawWords(buffer, device);
    SetScanCount(*chunk, decoded.ScanCount);
    chunk->Data = std::move(buffer);
    if (counts != nullptr)
        *counts = decoded;
    return chunk;
}

}  // namespace rawlog

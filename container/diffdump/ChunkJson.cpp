/*
 * Builds a JSON value for a chunk tree by recursion, children before their parent's object, and
 * prints it on one line. The top chunk's data size is passed in separately, because a chunk loaded
 * only up to its data can't tell it. Children report the size of their own Data.
 */
#include "container/diffdump/ChunkJson.h"

#include <nlohmann/json.hpp>

#include "framework/Latin1Text.h"

namespace diffdump {

namespace {

using fw::Latin1ToUtf8;

std::string LowerHex(std::string_view bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0x0F];
    }
    return hex;
}

// ordered_json keeps the members in the order written rather than sorting them. The chunk's
// data is dataSize bytes; only with TDataShown::Bytes is it looked at.
nlohmann::ordered_json ToJson(const diffchunks::TDIFFChunk& chunk, TDataShown data, std::uint64_t dataSize)
{
    // Made an array explicitly, so a chunk without headers gives [] and not null; the same holds
    // for chunks below.
    nlohmann::ordered_json headers = nlohmann::ordered_json::array();
    // Pairs in an array, not members of an object, keep repeated names and their order.
    for (const diffchunks::THeaderEntry& entry : chunk.Headers)
        headers.push_back({Latin1ToUtf8(entry.Name), Latin1ToUtf8(entry.Value)});
    nlohmann::ordered_json chunks = nlohmann::ordered_json::array();
    for (const auto& child : chunk.Chunks)
        chunks.push_back(ToJson(*child, data, child->Data.size()));
    nlohmann::ordered_json object;
    object["tag"] = Latin1ToUtf8(chunk.Tag);
    object["headers"] = std::move(headers);
    object["chunks"] = std::move(chunks);
    if (data == TDataShown::Bytes)
        object["data"] = LowerHex(chunk.Data);
    else
        object["data_size"] = dataSize;
    return object;
}

}  // namespace

std::string ChunkJson(const diffchunks::TDIFFChunk& chunk, TDataShown data)
{
    return ToJson(chunk, data, chunk.Data.size()).dump();
}

// SizeOnly is fixed here, as head.Data does not hold the dataSize bytes.
std::string ChunkHeadJson(const diffchunks::TDIFFChunk& head, std::uint64_t dataSize)
{
    return ToJson(head, TDataShown::SizeOnly, dataSize).dump();
}

}  // namespace diffdump

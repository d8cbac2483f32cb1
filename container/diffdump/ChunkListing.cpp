/*
 * Writes a chunk tree as indented text, appending to a single string that the recursion passes
 * down. A chunk's data line comes after its children, indented like its headers, so it belongs to
 * the tag one step further out. The top chunk's data size comes from the caller, since its Data
 * may not have been loaded.
 */
#include "container/diffdump/ChunkListing.h"

#include <algorithm>
#include <cstdio>

#include "framework/EscapedBytes.h"

namespace diffdump {

namespace {

constexpr std::size_t IndentStep = 2;
constexpr std::size_t PreviewBytes = 16;  // of the data, enough to recognise its start

std::string HexPreview(std::string_view data)
{
    std::string text;
    for (std::size_t i = 0; i < std::min(data.size(), PreviewBytes); ++i) {
        // Room for the space, two digits and the closing NUL.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", static_cast<unsigned char>(data[i]));
        text += hex;
    }
    // At exactly 16 bytes the preview is complete and gets no dots.
    if (data.size() > PreviewBytes)
        text += " ...";
    return text;
}

// The chunk's data is dataSize bytes; only with TDataShown::Bytes is it looked at.
void List(const diffchunks::TDIFFChunk& chunk, TDataShown data, std::uint64_t dataSize, std::size_t indent,
          std::string& out)
{
    const std::string outer(indent, ' ');
    const std::string inner(indent + IndentStep, ' ');
    out += outer + fw::EscapedBytes(chunk.Tag) + '\n';
    for (const diffchunks::THeaderEntry& entry : chunk.Headers)
        out += inner + fw::EscapedBytes(entry.Name) + " = " + fw::EscapedBytes(entry.Value) + '\n';
    for (const auto& child : chunk.Chunks)
        List(*child, data, child->Data.size(), indent + IndentStep, out);
    out += inner + "data: " + std::to_string(dataSize) + " bytes";
    // The preview starts with a space, giving "data: 2 bytes: 01 ff"; empty data ends at "0
    // bytes", without a colon.
    if (data == TDataShown::Bytes && !chunk.Data.empty())
        out += ':' + HexPreview(chunk.Data);
    out += '\n';
}

}  // namespace

std::string ChunkListing(const diffchunks::TDIFFChunk& chunk, TDataShown data)
{
    std::string out;
    List(chunk, data, chunk.Data.size(), 0, out);
    return out;
}

std::string ChunkHeadListing(const diffchunks::TDIFFChunk& head, std::uint64_t dataSize)
{
    std::string out;
    List(head, TDataShown::SizeOnly, dataSize, 0, out);
    return out;
}

}  // namespace diffdump

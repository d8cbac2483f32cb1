#include "adata/ChunkLoad.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "container/DIFFChunk.h"
#include "container/DIFFErrors.h"
#include "framework/Streams.h"

namespace adata {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Bytes before and after the chunk in its stream, which the load must neither take nor miss.
const std::string Before = "ab";
const std::string After = "cd";

std::string ChunkBytes(std::size_t dataSize)
{
    auto chunk = diffchunks::TDIFFChunk::New();
    chunk->SetTag("ADATA");
    chunk->AddHeader("Ver", "100");
    chunk->AddHeader("ScanCt", "$1");
    chunk->NewChunk().SetTag("GROUP");
    chunk->Data.resize(dataSize);
    for (std::size_t i = 0; i < dataSize; ++i)
        chunk->Data[i] = static_cast<char>(i * 7 + i / 251);
    return chunk->SaveToString();
}

// The data empty, shorter than the piece the reads land in, and longer by a piece and a part.
TEST(ChunkLoad, LoadsWhatTheChunkReadersStreamLoadLoadsAndLeavesTheStreamAfterIt)
{
    for (const std::size_t dataSize : {std::size_t{0}, std::size_t{5}, std::size_t{3 * 256 * 1024 + 13}}) {
        SCOPED_TRACE(dataSize);
        const std::string bytes = ChunkBytes(dataSize);
        fw::TStringStream stream(Before + bytes + After);
        stream.SetPosition(static_cast<std::int64_t>(Before.size()));
        const auto chunk = LoadChunkReadingDataOnce(stream);
        EXPECT_EQ(chunk->SaveToString(), bytes);
        EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(Before.size() + bytes.size()));
    }
}

std::string RefusalOfTheStreamLoad(const std::string& bytes)
{
    fw::TStringStream stream(bytes);
    try {
        diffchunks::TDIFFChunk::CreateFromStream(stream);
    } catch (const diffchunks::EDIFFError& error) {
        return error.what();
    }
    return "loaded";
}

// A payload that the stream does not hold, and blocks that do not fit it.
TEST(ChunkLoad, RefusesADamagedChunkInTheWordsOfTheChunkReadersStreamLoad)
{
    const std::string whole = ChunkBytes(64);
    std::string headerTooLong = whole;
    headerTooLong[8] = '\x7F';
    std::string payloadTooLong = whole;
    payloadTooLong[4] = static_cast<char>(payloadTooLong[4] + 1);
    for (const std::string& bytes :
         {whole.substr(0, whole.size() - 1), whole.substr(0, 6), headerTooLong, payloadTooLong}) {
        const std::string refusal = RefusalOfTheStreamLoad(bytes);
        ASSERT_NE(refusal, "loaded");
        fw::TStringStream stream(bytes);
        EXPECT_THAT([&] { LoadChunkReadingDataOnce(stream); }, ThrowsMessage<diffchunks::EDIFFError>(StrEq(refusal)));
    }
}

}  // namespace
}  // namespace adata

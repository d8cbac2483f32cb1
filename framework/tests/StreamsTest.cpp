/*
 * Checks the in-memory streams and the stream errors without touching a file. Reads, writes and
 * SetPosition share one position, so the tests move it, act, and look at the bytes or the
 * position. Read returns how much it got, while ReadBuffer and WriteBuffer throw when the full
 * count cannot be done.
 */
#include "framework/Streams.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/Exception.h"

namespace {

using testing::StrEq;
using testing::ThrowsMessage;

TEST(StringStream, ReadsWritesAndGrows)
{
    // The length is given because the literal holds a zero byte, at which it would otherwise end.
    fw::TStringStream stream(std::string("abc\0def", 7));
    EXPECT_EQ(stream.Size(), 7);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), std::string("abc\0", 4));
    EXPECT_EQ(stream.Position(), 4);
    EXPECT_EQ(stream.Read(buffer, 8), 3u);  // only what is left
    EXPECT_EQ(stream.Read(buffer, 8), 0u);

    // Three bytes written at 5 of 7 replace "ef" and add one, giving 8.
    stream.SetPosition(5);
    stream.WriteBuffer("XYZ", 3);
    EXPECT_EQ(stream.DataString(), std::string("abc\0dXYZ", 8));
    EXPECT_EQ(stream.Position(), 8);
}

TEST(StringStream, PositionOutsideTheBytesReadsNothing)
{
    fw::TStringStream stream("abc");
    char c = 0;
    stream.SetPosition(10);
    EXPECT_EQ(stream.Read(&c, 1), 0u);
    // A negative position is accepted, and the read gives nothing instead of failing.
    stream.SetPosition(-1);
    EXPECT_EQ(stream.Read(&c, 1), 0u);
}

TEST(StringStream, WritePastTheEndFillsTheGapWithZeros)
{
    fw::TStringStream stream("ab");
    // Two bytes exist, so positions 2 and 3 become zeros.
    stream.SetPosition(4);
    stream.WriteBuffer("c", 1);
    EXPECT_EQ(stream.DataString(), std::string("ab\0\0c", 5));
}

TEST(Stream, ExactReadAndWriteFailWithStreamErrors)
{
    fw::TStringStream stream("abc");
    char buffer[4];
    EXPECT_THAT([&] { stream.ReadBuffer(buffer, 4); }, ThrowsMessage<fw::EReadError>(StrEq("Stream read error")));
    // Starts over, whatever position the failed read left.
    stream.SetPosition(0);
    EXPECT_NO_THROW(stream.ReadBuffer(buffer, 3));
    EXPECT_NO_THROW(stream.ReadBuffer(buffer, 0));  // nothing asked, nothing missing

    fw::TBytesViewStream view("abc");
    EXPECT_THAT([&] { view.WriteBuffer("x", 1); }, ThrowsMessage<fw::EWriteError>(StrEq("Stream write error")));
}

TEST(BytesViewStream, ReadsPartOfABufferWithoutOwningIt)
{
    const std::string owner = "0123456789";
    // The view covers bytes 2 to 6 of owner, which must outlive it.
    fw::TBytesViewStream view(std::string_view(owner).substr(2, 5));
    EXPECT_EQ(view.Size(), 5);
    char buffer[5];
    view.ReadBuffer(buffer, 5);
    EXPECT_EQ(std::string(buffer, 5), "23456");
    EXPECT_EQ(view.Read(buffer, 1), 0u);
}

TEST(Exceptions, DeriveFromTheFrameworkBaseAndCarryTheirMessages)
{
    // Matching by a base class proves the derivation too.
    EXPECT_THAT([] { throw fw::EFOpenError("a b"); }, ThrowsMessage<fw::EStreamError>(StrEq("Cannot open file a b")));
    EXPECT_THAT([] { throw fw::EFCreateError(""); }, ThrowsMessage<fw::Exception>(StrEq("Cannot create file ")));
    EXPECT_THAT([] { throw fw::EOutOfMemory(); }, ThrowsMessage<fw::Exception>(StrEq("Out of memory")));
}

}  // namespace

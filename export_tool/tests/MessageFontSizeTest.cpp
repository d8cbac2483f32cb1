#include "export_tool/MessageFontSize.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    int LfHeight;
    int Size;
};

class MessageFontSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(MessageFontSizeTest, IsThreeQuartersOfTheHeightWithHalvesToEven)
{
    EXPECT_EQ(ambrel::MessageFontSize(GetParam().LfHeight), GetParam().Size);
}

INSTANTIATE_TEST_SUITE_P(Heights, MessageFontSizeTest,
                         testing::Values(SizeCase{-11, 8},                  // 8.25
                                         SizeCase{-12, 9},                  // exact
                                         SizeCase{-13, 10},                 // 9.75
                                         SizeCase{-14, 10},                 // 10.5 goes to the even 10
                                         SizeCase{-10, 8},                  // 7.5 goes to the even 8
                                         SizeCase{-15, 11},                 // 11.25
                                         SizeCase{-2, 2},                   // 1.5 goes to the even 2
                                         SizeCase{0, 0}, SizeCase{11, -8},  // a cell height: negative size
                                         SizeCase{14, -10},                 // -10.5 goes to the even -10
                                         SizeCase{10, -8}));                // -7.5 goes to the even -8

}  // namespace

/*
 * Runs the same bytes through two escapers and compares both results, so that a row shows where
 * they part. Control bytes become \x and two hex digits in both; backslashes and bytes from 0x80
 * up do so only in the listing form.
 */
#include "framework/EscapedBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct EscapeCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    std::string Bytes;
    std::string Listed;  // EscapedBytes
    std::string Shown;   // EscapedControlBytes
};

class EscapedBytesTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapedBytesTest, WritesThePickedBytesAsHex)
{
    EXPECT_EQ(fw::EscapedBytes(GetParam().Bytes), GetParam().Listed);
    EXPECT_EQ(fw::EscapedControlBytes(GetParam().Bytes), GetParam().Shown);
}

// The literal with 0x1F is split because a hex escape takes in every hex digit that follows, and
// the a would become part of it.
INSTANTIATE_TEST_SUITE_P(
    Rows, EscapedBytesTest,
    testing::Values(EscapeCase{"empty", "", "", ""}, EscapeCase{"printable_ascii", "ADATA ~!", "ADATA ~!", "ADATA ~!"},
                    EscapeCase{"nul_tag", "\0\0\0\0\0"s, R"(\x00\x00\x00\x00\x00)", R"(\x00\x00\x00\x00\x00)"},
                    EscapeCase{"controls_at_both_ends",
                               "\x1F"
                               "a\x7F",
                               R"(\x1Fa\x7F)", R"(\x1Fa\x7F)"},
                    EscapeCase{"newline_and_escape", "a\nb\x1B[2J", R"(a\x0Ab\x1B[2J)", R"(a\x0Ab\x1B[2J)"},
                    // The tag alphabet's bullet and plus-minus, and a UTF-8 name, are a listing's
                    // bytes but a message's text.
                    EscapeCase{"high_bytes", "\x95\xB1 \xC3\xBC", R"(\x95\xB1 \xC3\xBC)", "\x95\xB1 \xC3\xBC"},
                    EscapeCase{"backslash", R"(C:\logs\run.bin)", R"(C:\x5Clogs\x5Crun.bin)", R"(C:\logs\run.bin)"},
                    EscapeCase{"space_is_printable", " ", " ", " "}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

/*
 * Checks the texts a user gets to see: a message closed with a full stop, the same with control
 * bytes escaped, a title made from a program's file name, and the message of a caught exception.
 * The first three run one comparison over a table of rows. The exception test loops over functions
 * that throw, since its input has to be caught first.
 */
#include "framework/ErrorText.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "framework/Exception.h"

namespace {

// Both texts are std::string so that a row can hold NUL bytes; such a row passes its length, as a
// plain literal would end at the first NUL.
struct TextCase {
    std::string in;
    std::string out;
};

class ErrorBoxTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxTextTest, AddsFullStopOnlyAfterBytesAboveIt)
{
    EXPECT_EQ(fw::ErrorBoxText(GetParam().in), GetParam().out);
}

// The last byte alone decides: above 0x2E it gets a full stop, otherwise not, and an empty text
// stays empty. As a signed char 0xB1 would be negative and miss its stop.
INSTANTIATE_TEST_SUITE_P(Rows, ErrorBoxTextTest,
                         testing::Values(TextCase{"", ""}, TextCase{"Stream read error", "Stream read error."},
                                         TextCase{"Cannot open file ", "Cannot open file "},  // space 0x20
                                         TextCase{"Done.", "Done."},                          // full stop itself
                                         TextCase{"size -", "size -"},                        // 0x2D
                                         TextCase{"file /tmp/x/", "file /tmp/x/."},           // 0x2F
                                         TextCase{"ends in 9", "ends in 9."},
                                         TextCase{std::string("nul\0", 4), std::string("nul\0", 4)},
                                         TextCase{"byte \xB1", "byte \xB1."}));  // compared unsigned

class ShownErrorTextTest : public testing::TestWithParam<TextCase> {};

// The full stop follows the message's own last byte, not the escape that shows it.
TEST_P(ShownErrorTextTest, AddsTheFullStopThenEscapesControlBytes)
{
    EXPECT_EQ(fw::ShownErrorText(GetParam().in), GetParam().out);
}

// Escaping first would make the NUL row end in the digit 0 (0x30) and wrongly gain a stop. The
// load row ends in a bracket, 0x29, and gains none.
INSTANTIATE_TEST_SUITE_P(Rows, ShownErrorTextTest,
                         testing::Values(TextCase{"", ""}, TextCase{"Stream read error", "Stream read error."},
                                         TextCase{std::string("(During load of \0\0\0\0\0 chunk.)", 29),
                                                  "(During load of \\x00\\x00\\x00\\x00\\x00 chunk.)"},
                                         TextCase{std::string("ends in nul\0", 12), "ends in nul\\x00"},
                                         TextCase{"line\nbreak", "line\\x0Abreak."},
                                         TextCase{"byte \xB1", "byte \xB1."}));

struct TitleCase {
    std::string programFile;
    std::string delimiters;
    std::string title;
};

class DefaultTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(DefaultTitleTest, FileNameCutAtFirstDotRestLowerCase)
{
    EXPECT_EQ(fw::DefaultApplicationTitle(GetParam().programFile, GetParam().delimiters), GetParam().title);
}

// The folder is dropped before the cut, so the dot in My.Dir does not shorten GapCheck. The first
// letter keeps its case: SORVANE gives Sorvane, sorvane stays as it is.
INSTANTIATE_TEST_SUITE_P(Rows, DefaultTitleTest,
                         testing::Values(TitleCase{"C:\\Tools\\SORVANE.EXE", "\\/:", "Sorvane"},
                                         TitleCase{"C:\\Tools\\Sorvane.v2.exe", "\\/:", "Sorvane"},
                                         TitleCase{"D:sorvane.exe", "\\/:", "sorvane"},
                                         TitleCase{"/usr/bin/sorvane", "/", "sorvane"},
                                         TitleCase{"/opt/My.Dir/GapCheck", "/", "Gapcheck"}, TitleCase{"", "/", ""}));

struct MessageCase {
    const char* name;
    // Must throw something derived from std::exception, or the handler in the test does not catch
    // it.
    std::function<void()> raise;
    std::string message;
};

TEST(ExceptionMessageTest, GivesTheWholeMessageOfEachKind)
{
    const MessageCase cases[] = {
        {"framework's, with a NUL byte", [] { throw fw::EFOpenError(std::string("a\0b", 3)); },
         std::string("Cannot open file a\0b", 20)},
        {"framework's out of memory", [] { throw fw::EOutOfMemory(); }, "Out of memory"},
        {"std::bad_alloc", [] { throw std::bad_alloc(); }, "Out of memory"},
        {"derived from std::bad_alloc", [] { throw std::bad_array_new_length(); }, "Out of memory"},
        {"any other", [] { throw std::runtime_error("plain"); }, "plain"},
    };
    for (const MessageCase& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << c.name << ": nothing thrown";
        } catch (const std::exception& error) {
            // The first row expects 20 bytes, 17 of prefix and 3 of name; read as a C string it
            // would stop after the a.
            EXPECT_EQ(fw::ExceptionMessage(error), c.message) << c.name;
        }
    }
}

}  // namespace

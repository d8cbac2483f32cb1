// The Windows command line: split as Windows splits it, and wildcards expanded as the C
// runtime expands them, in Explorer's order.
#include <windows.h>
#include <shellapi.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CommandLineWin32.h"
#include "framework/Utf16Win32.h"
#include "framework/testing/TempFolder.h"

namespace {

using fw::ArgumentsOfCommandLine;
using fw::testing::TempFolder;
using testing::ElementsAre;

std::wstring Wide(const std::string& utf8)
{
    // The text must be valid UTF-8, as the result is used without a check.
    return *fw::WideFromUtf8(utf8);
}

// Command lines without wildcards are split as the system's own CommandLineToArgvW splits them.
TEST(CommandLineWin32, SplitsAsWindowsDoes)
{
    // Among the cases are backslashes before a quote: two and a quote give one backslash and end
    // the quoting, three and a quote give a backslash and a literal quote. Elsewhere backslashes
    // stand for themselves.
    const std::vector<std::wstring> lines = {
        L"prog.exe a b",
        L"\"C:\\Program Files\\prog.exe\" \"a b\" c",
        L"prog a\\b\\\\c \"d\\\\\" e",
        L"prog a\\\"b \"c\\\"d\" e\\\\\\\"f",
        L"prog   \t spaced\t\"\"   \"\"",
        L"prog \"open quote",
        L"prog a\"b c\"d",
        L"C:\\tools\\prog.exe \\\\server\\share\\x.bin",
        L"prog \u00e9\u03a9\u6f22 -o \"\u6f22 \u5b57.adata\"",
    };
    for (const std::wstring& line : lines) {
        int count = 0;
        // The system's answer is one block that LocalFree releases, so the words are copied out
        // first.
        wchar_t** wide = ::CommandLineToArgvW(line.c_str(), &count);
        ASSERT_NE(wide, nullptr);
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i)
            expected.push_back(fw::Utf8FromWide(wide[i]));
        ::LocalFree(wide);
        EXPECT_EQ(ArgumentsOfCommandLine(line), expected) << fw::Utf8FromWide(line);
    }
}

TEST(CommandLineWin32, TwoQuotesInsideQuotesAreOneQuote)
{
    // After hi come three quotes: the first two give one literal quote and the third ends the
    // argument.
    EXPECT_THAT(ArgumentsOfCommandLine(L"prog \"say \"\"hi\"\"\" x"), ElementsAre("prog", "say \"hi\"", "x"));
}

struct WildcardFolder : testing::Test {
    WildcardFolder()
    {
        for (const char* name : {"run10.bin", "run2.bin", "Run1.bin", "notes.txt", "\u03a9.bin"})
            folder.Write(name, "x");
        std::filesystem::create_directory(folder.Path() / "old.bin");
    }
    // The folder as typed: the test's folder with a backslash after it.
    std::string In(const std::string& name) const { return TempFolder::Utf8(folder.Path()) + "\\" + name; }
    std::vector<std::string> Run(const std::string& arguments) const
    {
        return ArgumentsOfCommandLine(Wide("prog.exe " + arguments));
    }
    TempFolder folder;
};

TEST_F(WildcardFolder, APatternStandsForTheNamesItMatchesInExplorersOrder)
{
    // Names compare without regard to case and digits by their number, so Run1 comes before run2
    // and run2 before run10.
    EXPECT_THAT(Run("-d Kestrel " + In("*.bin")),
                ElementsAre("prog.exe", "-d", "Kestrel", In("old.bin"), In("Run1.bin"), In("run2.bin"), In("run10.bin"),
                            In("\u03a9.bin")));
    // The question mark takes exactly one character, which leaves out run10.bin. Each pattern is
    // sorted by itself: notes.txt stays behind the run files because its pattern came second.
    EXPECT_THAT(Run(In("run?.bin") + " " + In("*.txt")),
                ElementsAre("prog.exe", In("Run1.bin"), In("run2.bin"), In("notes.txt")));
}

TEST_F(WildcardFolder, PatternsThatMatchNothingOrAreQuotedStayAsTheyAre)
{
    EXPECT_THAT(Run(In("*.dat")), ElementsAre("prog.exe", In("*.dat")));
    EXPECT_THAT(Run("\"" + In("*.bin") + "\""), ElementsAre("prog.exe", In("*.bin")));
    // A wildcard in the folder part is not expanded, only one in the last part of the path.
    EXPECT_THAT(Run(In("*") + "\\x.bin"), ElementsAre("prog.exe", In("*") + "\\x.bin"));
}

TEST_F(WildcardFolder, ThePatternIsReadFromTheCurrentFolderWhenItNamesNone)
{
    wchar_t before[MAX_PATH];
    ASSERT_NE(::GetCurrentDirectoryW(MAX_PATH, before), 0u);
    ASSERT_TRUE(::SetCurrentDirectoryW(folder.Path().c_str()));
    // Expanded while the test's folder is current, then checked after the old one is back, so a
    // failed check cannot leave the process in a folder about to be removed. The names come back
    // bare, as the pattern named no folder.
    const std::vector<std::string> arguments = Run("r*10.bin *.txt");
    ::SetCurrentDirectoryW(before);
    EXPECT_THAT(arguments, ElementsAre("prog.exe", "run10.bin", "notes.txt"));
}

TEST_F(WildcardFolder, TheProgramsNameIsNeverAPattern)
{
    // The first word would match five names here, yet must come through as typed.
    EXPECT_THAT(ArgumentsOfCommandLine(Wide(In("*.bin") + " x")), ElementsAre(In("*.bin"), "x"));
}

}  // namespace

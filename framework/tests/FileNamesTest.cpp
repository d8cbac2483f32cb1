/*
 * Checks the file name helpers on plain strings, with no file touched. The path helpers take the
 * delimiters as an argument, so Windows and POSIX rules are both tested on either platform.
 */
#include "framework/FileNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The colon counts as a delimiter, so the folder of C:run.x.bin is C: without a backslash.
constexpr const char* Windows = "\\/:";
constexpr const char* Posix = "/";

struct DequoteCase {
    std::string in;
    std::string out;
};

class DequoteTest : public testing::TestWithParam<DequoteCase> {};

TEST_P(DequoteTest, StripsQuotesOnlyWhenAtBothEnds)
{
    EXPECT_EQ(fw::DequoteFileName(GetParam().in), GetParam().out);
}

// One pair of quotes goes at most: two quotes on either side of x leave one on either side. A lone
// quote is both first and last byte and gives an empty name.
INSTANTIATE_TEST_SUITE_P(Rows, DequoteTest,
                         testing::Values(DequoteCase{"", ""}, DequoteCase{"\"", ""}, DequoteCase{"\"\"", ""},
                                         DequoteCase{"\"C:\\a b.bin\"", "C:\\a b.bin"},
                                         DequoteCase{"\"/tmp/a\"", "/tmp/a"}, DequoteCase{"\"open", "\"open"},
                                         DequoteCase{"close\"", "close\""}, DequoteCase{"plain", "plain"},
                                         DequoteCase{"\"\"x\"\"", "\"x\""}));

struct PathCase {
    std::string name;
    const char* delimiters;
    std::string withAdata;
    std::string folder;
    std::string file;
};

class FileNameHelpersTest : public testing::TestWithParam<PathCase> {};

// Folder and file name joined give the input back, because the folder keeps its closing delimiter.
TEST_P(FileNameHelpersTest, ExtensionFolderAndName)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(fw::ChangeFileExt(c.name, ".adata", c.delimiters), c.withAdata);
    EXPECT_EQ(fw::ExtractFilePath(c.name, c.delimiters), c.folder);
    EXPECT_EQ(fw::ExtractFileName(c.name, c.delimiters), c.file);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FileNameHelpersTest,
    testing::Values(PathCase{"C:\\logs\\run1.bin", Windows, "C:\\logs\\run1.adata", "C:\\logs\\", "run1.bin"},
                    PathCase{"C:\\logs.old\\run", Windows, "C:\\logs.old\\run.adata", "C:\\logs.old\\", "run"},
                    PathCase{"C:run.x.bin", Windows, "C:run.x.adata", "C:", "run.x.bin"},
                    PathCase{"D:/mixed\\dir.d/log", Windows, "D:/mixed\\dir.d/log.adata", "D:/mixed\\dir.d/", "log"},
                    PathCase{"", Windows, ".adata", "", ""},
                    PathCase{"/home/u/run1.bin", Posix, "/home/u/run1.adata", "/home/u/", "run1.bin"},
                    PathCase{"/home/u.v/run", Posix, "/home/u.v/run.adata", "/home/u.v/", "run"},
                    // A backslash and a colon are ordinary characters in POSIX names.
                    PathCase{"/data/a:b\\c.d", Posix, "/data/a:b\\c.adata", "/data/", "a:b\\c.d"},
                    PathCase{"run.bin", Posix, "run.adata", "", "run.bin"},
                    PathCase{"dir/", Posix, "dir/.adata", "dir/", ""}));

}  // namespace

// The conversion's output on POSIX: its permissions, symbolic links and open files.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "export_tool/RawLogConversion.h"
#include "export_tool/tests/AdataBytes.h"
#include "export_tool/tests/RawWords.h"
#include "framework/testing/TempFolder.h"

namespace rawlog {
namespace {

namespace fs = std::filesystem;
using namespace rawlog::testwords;

// The conversions to .adata below compare against AdataBytes of these same words, so the old
// content of a replaced output has no part in the expected bytes.
const std::string raw = WordBytes({0x00100001, 0x80200002, 0x00300003, 0x00B00004});

TEST(RawLogConversionPosix, ReplacedOutputKeepsItsPermissions)
{
    fw::testing::TempFolder folder;
    const std::string source = folder.Write("log.bin", raw);
    const std::string output = folder.Write("log.adata", "old");
    // Mode 0640 differs from the 0644 that a umask of 022 gives a new file, so under that umask a
    // freshly created output does not pass by chance.
    fs::permissions(output, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ConvertRawLog(source, sdKestrel, output);

    EXPECT_EQ(fs::status(output).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fw::testing::TempFolder::Read(output), AdataBytes(raw, sdKestrel));
}

TEST(RawLogConversionPosix, OutputThroughASymbolicLinkReplacesTheFileItNames)
{
    fw::testing::TempFolder folder;
    const std::string source = folder.Write("log.bin", raw);
    const std::string target = folder.Write("target.adata", "old");
    const std::string link = folder.PathOf("link.adata");
    // The target is relative and resolves against the folder of the link, not the working
    // directory.
    fs::create_symlink("target.adata", link);

    ConvertRawLog(source, sdKestrel, link);

    // is_symlink does not follow the name: a rename onto the link would leave a regular file here
    // and "old" in the target.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fw::testing::TempFolder::Read(target), AdataBytes(raw, sdKestrel));
}

// A split holds few files open however many parts it makes: under a limit of 24 open files
// (some of which the test program holds) it makes 60.
TEST(RawLogConversionPosix, ASplitOfManyPartsNeedsFewOpenFiles)
{
    fw::testing::TempFolder folder;
    TWords words;
    // Bit 20 alternates, so i = 3 gives 0x00100003. At two words a part, 120 words make 60 parts.
    for (std::uint32_t i = 0; i < 120; ++i)
        words.push_back(i % 2 << 20 | i);
    const std::string source = folder.Write("log.bin", WordBytes(words));
    const auto splitUnderTheLimit = [&] {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 24;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        TConversionOptions options;
        options.Split = true;
        options.WordLimit = 2;
        return ConvertRawLog(source, sdKestrel, folder.PathOf("log.adata"), options).FilesWritten;
    };
    // The statement runs in a child process, so the lowered limit does not bind the test program,
    // where an unprivileged process could not raise the hard limit again. std::exit destroys no
    // locals, so the child leaves the folder and its parts in place for the next check.
    EXPECT_EXIT(std::exit(splitUnderTheLimit() == 60 ? 0 : 1), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::is_regular_file(folder.PathOf("log.60.adata")));
}

}  // namespace
}  // namespace rawlog

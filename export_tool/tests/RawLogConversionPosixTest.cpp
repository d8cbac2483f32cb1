// The conversion's output on POSIX: its permissions and symbolic links.
#include <gtest/gtest.h>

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

const std::string raw = WordBytes({0x00100001, 0x80200002, 0x00300003, 0x00B00004});

TEST(RawLogConversionPosix, ReplacedOutputKeepsItsPermissions)
{
    fw::testing::TempFolder folder;
    const std::string source = folder.Write("log.bin", raw);
    const std::string output = folder.Write("log.adata", "old");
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
    fs::create_symlink("target.adata", link);

    ConvertRawLog(source, sdKestrel, link);

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fw::testing::TempFolder::Read(target), AdataBytes(raw, sdKestrel));
}

}  // namespace
}  // namespace rawlog

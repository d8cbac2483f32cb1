// ambrel-convert on names that symbolic links give, which only POSIX systems make freely.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export_tool/tests/AdataBytes.h"
#include "export_tool/tests/AmbrelConvertFixture.h"

namespace rawlog {
namespace {

using fw::testing::TempFolder;

// "ambrel-convert -d kestrel *" in a folder of logs and their conversions must not convert
// each .adata file onto itself; a name the user gives still may.
TEST_F(AmbrelConvertTest, ADerivedOutputThatIsTheSourceIsRefusedAndTheOthersGoOn)
{
    const std::string earlier = AdataBytes(kestrelLog, sdKestrel);
    folder.Write("a.bin", kestrelLog);
    folder.Write("a.adata", earlier);
    folder.Write("b.bin", tamsinLog);
    std::filesystem::create_symlink("a.adata", folder.PathOf("link.adata"));

    const TRun run = Run({"-d", "Kestrel", "a.adata", "b.bin", "./link.adata"});

    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err,
              "ambrel-convert: Not converting a.adata: its output a.adata is the source itself; name the output "
              "with --output to convert it in place.\n"
              "ambrel-convert: Not converting ./link.adata: its output ./link.adata is the source itself; name the "
              "output with --output to convert it in place.\n");
    EXPECT_EQ(TempFolder::Read(folder.PathOf("a.adata")), earlier);
    EXPECT_EQ(TempFolder::Read(folder.PathOf("b.adata")), AdataBytes(tamsinLog, sdKestrel));

    const TRun inPlace = Run({"-d", "Kestrel", "-o", "a.adata", "a.adata"});
    EXPECT_EQ(inPlace.Status, 0);
    EXPECT_EQ(TempFolder::Read(folder.PathOf("a.adata")), AdataBytes(earlier, sdKestrel));
}

}  // namespace
}  // namespace rawlog

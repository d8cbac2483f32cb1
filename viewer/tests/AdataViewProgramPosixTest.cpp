// adataview's cases that only POSIX systems have: a symbolic link to the input, and no display
// at all (a Windows desktop always has one).
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "viewer/tests/AdataViewProgram.h"

namespace adataview {
namespace {

TEST_F(AdataViewProgram, AnOutputThatIsTheInputUnderASymbolicLinkIsAUsageError)
{
    const std::string before = Read("small.adata");
    std::filesystem::create_symlink("small.adata", folder.PathOf("symbolic.adata"));
    const TRun run = Run({"--csv", "out.csv", "--png", "small.adata", "symbolic.adata"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "adataview: --png: small.adata is the input file symbolic.adata\nTry 'adataview --help'.\n");
    EXPECT_EQ(Read("small.adata"), before);
    EXPECT_THROW(Read("out.csv"), std::runtime_error);
}

TEST_F(AdataViewProgram, AWindowWithoutADisplaySaysSoAndExitsTwo)
{
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"small.adata"}}) {
        const TRun run = Run(arguments, "QT_QPA_PLATFORM");
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "adataview: cannot open a window: no display\n");
    }
}

}  // namespace
}  // namespace adataview

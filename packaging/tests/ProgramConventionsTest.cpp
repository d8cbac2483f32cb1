// What every one of the six programs does the same way, windows included: --version,
// --help, a usage error, and for the windows a start without a display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/testing/RunProgram.h"

namespace {

using fw::testing::RunProgram;
using fw::testing::TProgramRun;
using testing::HasSubstr;

struct TProgram {
    std::string Name;
    std::string Path;
    bool Window = false;
    std::vector<std::string> Required = {};  // what a run must name besides its files
};

const std::vector<TProgram>& Programs()
{
    static const std::vector<TProgram> programs = {
        {"ambrel", AMBREL_PROGRAM, true},   {"ambrel-convert", AMBREL_CONVERT_PROGRAM, false, {"-d", "Kestrel"}},
        {"sorvane", SORVANE_PROGRAM, true}, {"sorvane-scan", SORVANE_SCAN_PROGRAM},
        {"diffdump", DIFFDUMP_PROGRAM},     {"adataview", ADATAVIEW_PROGRAM, true},
    };
    return programs;
}

// The windows must not need a display for any of these.
fw::testing::TRunOptions WithoutDisplay()
{
    fw::testing::TRunOptions options;
    options.Environment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    return options;
}

TEST(ProgramConventions, VersionPrintsTheNameAndTheProjectVersion)
{
    for (const TProgram& program : Programs()) {
        const TProgramRun run = RunProgram(program.Path, {"--version"}, WithoutDisplay());
        EXPECT_EQ(run.Status, 0) << program.Name;
        EXPECT_EQ(run.Out, program.Name + " " PROJECT_VERSION_TEXT "\n");
        EXPECT_EQ(run.Err, "") << program.Name;
    }
}

TEST(ProgramConventions, HelpPrintsTheUsageAndExitsZero)
{
    for (const TProgram& program : Programs()) {
        const TProgramRun run = RunProgram(program.Path, {"--help"}, WithoutDisplay());
        EXPECT_EQ(run.Status, 0) << program.Name;
        EXPECT_THAT(run.Out, HasSubstr("Usage: " + program.Name + " [OPTIONS]")) << program.Name;
        EXPECT_THAT(run.Out, HasSubstr("--version")) << program.Name;
        EXPECT_EQ(run.Err, "") << program.Name;
    }
}

TEST(ProgramConventions, AUsageErrorIsOneLineAndAPointerToHelp)
{
    for (const TProgram& program : Programs()) {
        // An unknown option is what is named, even when a required one is missing too.
        for (const bool withRequired : {true, false}) {
            std::vector<std::string> arguments = withRequired ? program.Required : std::vector<std::string>{};
            arguments.insert(arguments.end(), {"--frobnicate", "x.bin"});
            const TProgramRun run = RunProgram(program.Path, arguments, WithoutDisplay());
            EXPECT_EQ(run.Status, 2) << program.Name;
            EXPECT_EQ(run.Out, "") << program.Name;
            EXPECT_EQ(run.Err,
                      program.Name + ": The following argument was not expected: --frobnicate\nTry '" + program.Name
                          + " --help'.\n");
        }
    }
}

TEST(ProgramConventions, AWindowWithoutADisplaySaysSoAndExitsTwo)
{
    for (const TProgram& program : Programs()) {
        if (!program.Window)
            continue;
        for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"log.bin"}}) {
            const TProgramRun run = RunProgram(program.Path, arguments, WithoutDisplay());
            EXPECT_EQ(run.Status, 2) << program.Name;
            EXPECT_EQ(run.Out, "") << program.Name;
            EXPECT_EQ(run.Err, program.Name + ": cannot open a window: no display\n");
        }
    }
}

}  // namespace

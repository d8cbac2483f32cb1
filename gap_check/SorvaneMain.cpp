// Sorvane, the counter-gap check tool: one window that scans a raw counter file and lists
// where its count jumps. It sets no application title, so the error box's caption is the
// program file's name by the default-title rule. Started with a FILE, it scans it at once.
#include <CLI/CLI.hpp>

#include <string>

#include "framework/cli/CommandLine.h"
#include "framework/gui/Application.h"
#include "framework/gui/Display.h"
#include "framework/gui/FileNameText.h"
#include "gap_check/MainUnit.h"

namespace {

constexpr int ExitFailed = 2;

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Sorvane, the counter-gap checker window: scans a raw counter file of 32-bit words and lists "
                 "where the count jumps.",
                 "sorvane"};
    std::string fileName;
    app.add_option("FILE", fileName, "A raw counter file to scan as soon as the window opens");
    if (const auto status = fw::ParseCommandLine(app, argc, argv, ExitFailed))
        return *status;
    if (const auto status = fw::gui::RequireDisplay(app.get_name()))
        return *status;

    fw::gui::TApplication application(argc, argv);
    auto& form = application.CreateForm<sorvane::TMainForm>();
    if (fileName.empty())
        return application.Run();
    return application.Run([&] { form.ScanFileGiven(fw::gui::FromFileNameBytes(fileName)); });
}

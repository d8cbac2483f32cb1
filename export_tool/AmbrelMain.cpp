// ambrel: the converter window. Converts one raw device log into an Analog DIFF Data file.
// Started with a FILE, the window opens with it in the source box, as if it had been dropped.
#include <CLI/CLI.hpp>

#include <string>

#include "export_tool/MainUnit.h"
#include "framework/cli/CommandLine.h"
#include "framework/gui/Application.h"
#include "framework/gui/Display.h"
#include "framework/gui/FileNameText.h"

namespace {

constexpr int ExitFailed = 2;

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Ambrel, the converter window: converts a raw device log into an Analog DIFF Data (.adata) file.",
                 "ambrel"};
    std::string fileName;
    app.add_option("FILE", fileName, "A raw log (*.bin) to put in the source box");
    if (const auto status = fw::ParseCommandLine(app, argc, argv, ExitFailed))
        return *status;
    if (const auto status = fw::gui::RequireDisplay(app.get_name()))
        return *status;

    fw::gui::TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Ambrel"));
    auto& form = application.CreateForm<ambrel::TForm1>();
    if (!fileName.empty())
        form.WMDropFiles({fw::gui::FromFileNameBytes(fileName)});
    return application.Run();
}

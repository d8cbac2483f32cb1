// Sorvane, the counter-gap check tool: one window that scans a raw counter file and lists
// where its count jumps. It sets no application title, so the error box's caption is the
// program file's name by the default-title rule.
#include "framework/gui/Application.h"
#include "gap_check/MainUnit.h"

int main(int argc, char** argv)
{
    fw::gui::TApplication application(argc, argv);
    application.CreateForm<sorvane::TMainForm>();
    return application.Run();
}

// ambrel: the converter window. Converts one raw device log into an Analog DIFF Data file.
#include "export_tool/MainUnit.h"
#include "framework/gui/Application.h"

int main(int argc, char** argv)
{
    fw::gui::TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Ambrel"));
    application.CreateForm<ambrel::TForm1>();
    return application.Run();
}

// main of the window tests: one application object for the whole run, on the offscreen
// platform unless the caller chose another.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "framework/gui/Application.h"
#include "framework/gui/OffscreenPlugin.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    fw::gui::LinkOffscreenPlugin();
    testing::InitGoogleTest(&argc, argv);
    fw::gui::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

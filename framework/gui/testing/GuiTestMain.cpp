// main of the window tests: one application object for the whole run, on the offscreen
// platform unless the caller chose another.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/gui/Application.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    fw::gui::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

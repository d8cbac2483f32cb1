#include "framework/gui/Application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/Exception.h"
#include "framework/ErrorText.h"
#include "framework/Platform.h"
#include "framework/gui/FileNameText.h"
#include "framework/gui/testing/GuiTestSeams.h"

namespace {

using fw::gui::TApplication;
using fw::gui::testing::ErrorBoxRecorder;

TEST(Application, GuardShowsTheMessageWithTheTitleAndGoesOn)
{
    ErrorBoxRecorder boxes;
    TApplication& application = TApplication::Instance();
    application.SetTitle("Ambrel");
    bool after = false;
    application.Guard([] { throw fw::EReadError(); });
    application.Guard([] { throw fw::EFOpenError(""); });
    application.Guard([&] { after = true; });
    application.SetTitle(QString());

    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_EQ(boxes.Boxes[0].Caption, "Ambrel");
    EXPECT_EQ(boxes.Boxes[0].Text, "Stream read error.");
    EXPECT_EQ(boxes.Boxes[1].Text, "Cannot open file ");
    EXPECT_TRUE(after);
}

TEST(Application, WithoutATitleTheProgramFileNameIsTheCaption)
{
    ErrorBoxRecorder boxes;
    TApplication& application = TApplication::Instance();
    EXPECT_EQ(application.Title(), fw::gui::FromFileNameBytes(fw::DefaultApplicationTitle(fw::ProgramFileName())));
    EXPECT_EQ(application.Title(), "framework_gui_tests");
    application.Guard([] { throw std::runtime_error("plain"); });
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Caption, "framework_gui_tests");
}

// How a window program started with a file begins its work: once the window is shown, through
// the guard, and the loop goes on until the window is closed.
TEST(Application, RunGivesTheShownMainWindowItsFirstWork)
{
    ErrorBoxRecorder boxes;
    TApplication& application = TApplication::Instance();
    auto& form = application.CreateForm<fw::gui::TForm>();
    bool shownFirst = false;
    const int status = application.Run([&] {
        shownFirst = form.isVisible();
        form.close();
        throw fw::EReadError();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(shownFirst);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Stream read error.");
}

// The reason is the command line's to print; the box keeps the message it always showed.
TEST(Application, TheBoxShowsAStreamErrorsMessageWithoutItsReason)
{
    ErrorBoxRecorder boxes;
    TApplication::Instance().Guard([] { throw fw::EFOpenError("a.bin", "No such file or directory"); });
    TApplication::Instance().Guard([] { throw fw::EFCreateError("", "Not a regular file"); });
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Cannot open file a.bin.");
    EXPECT_EQ(boxes.Boxes[1].Text, "Cannot create file ");
}

TEST(Application, MessageBytesThatAreNotTextAreShownNotDropped)
{
    ErrorBoxRecorder boxes;
    TApplication::Instance().Guard([] {
        throw fw::EFOpenError("/tmp/a\xff"
                              "b");
    });
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, QString("Cannot open file /tmp/a") + QChar(0xFFFD) + "b.");
}

// A tag of NUL bytes, which the message holds as they are, is drawn as \x00 rather than as
// boxes; so is any control byte, in the warning box too.
TEST(Application, TheBoxesShowAMessagesControlBytesEscaped)
{
    ErrorBoxRecorder errors;
    fw::gui::testing::WarningBoxRecorder warnings;
    TApplication::Instance().Guard([] { throw fw::Exception(std::string("(During load of \0\0\0\0\0 chunk.)", 29)); });
    fw::gui::ShowWarningBox(nullptr, "Ambrel", "line\nbreak");
    ASSERT_EQ(errors.Boxes.size(), 1u);
    EXPECT_EQ(errors.Boxes[0].Text, "(During load of \\x00\\x00\\x00\\x00\\x00 chunk.)");
    ASSERT_EQ(warnings.Boxes.size(), 1u);
    EXPECT_EQ(warnings.Boxes[0].Text, "line\\x0Abreak.");
}

}  // namespace

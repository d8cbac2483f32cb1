// How the edit box takes the focus: from the keyboard or as its window opens it selects its
// whole text, so that typing replaces it; a click, or a window that comes back to the front,
// leaves the selection to the user.
#include "framework/gui/Edit.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "framework/gui/testing/QStringPrinter.h"

namespace {

using fw::gui::TEdit;

class EditFocus : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        first->setFocus();
        Activate(window);
    }

    static void Activate(QWidget& widget)
    {
        widget.show();
        widget.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    }

    QWidget window;
    TEdit* first = new TEdit(QStringLiteral("T:\\Samples.bin"), &window);
    TEdit* second = new TEdit(QStringLiteral("second"), &window);
};

TEST_F(EditFocus, TheWindowOpensWithTheTextSelectedAndTypingReplacesIt)
{
    EXPECT_EQ(first->selectedText(), "T:\\Samples.bin");
    QTest::keyClicks(first, "/tmp/big.bin");
    EXPECT_EQ(first->text(), "/tmp/big.bin");
}

TEST_F(EditFocus, TabAndBacktabSelectTheTextOfTheBoxTheyReach)
{
    first->deselect();
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_EQ(second->selectedText(), "second");
    second->deselect();
    QTest::keyClick(second, Qt::Key_Backtab);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_EQ(first->selectedText(), "T:\\Samples.bin");
}

TEST_F(EditFocus, AClickPlacesTheCursorWithoutSelecting)
{
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() - 4, second->height() / 2));
    ASSERT_TRUE(second->hasFocus());
    EXPECT_FALSE(second->hasSelectedText());
}

TEST_F(EditFocus, AWindowThatComesBackKeepsTheCursorWhereItWas)
{
    first->setCursorPosition(3);
    QWidget other;
    Activate(other);
    Activate(window);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_FALSE(first->hasSelectedText());
    EXPECT_EQ(first->cursorPosition(), 3);
}

}  // namespace

/*
 * Drives a small form with simulated keys and clicks to check creation, the default button, Escape
 * and handler errors. The form counts its own events, and the tests compare those counts.
 */
#include "framework/gui/Form.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "framework/Exception.h"
#include "framework/gui/testing/GuiTestSeams.h"

namespace {

class ProbeForm : public fw::gui::TForm {
public:
    ProbeForm()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(memo);
        layout->addWidget(button);
        SetDefaultButton(button);
        OnClick(button, &ProbeForm::ButtonClick);
    }
    // The constructor does not call this, so the count shows what CreateForm does after
    // construction.
    void FormCreate() override { ++created; }
    void ButtonClick()
    {
        // Counted before the throw, so a click whose handler fails still adds one.
        ++clicks;
        if (failNext)
            throw fw::EReadError();
    }

    QLineEdit* edit = new QLineEdit(this);
    QPlainTextEdit* memo = new QPlainTextEdit(this);
    QPushButton* button = new QPushButton("Go", this);
    int created = 0;
    int clicks = 0;
    bool failNext = false;
};

TEST(Form, CreateFormRunsFormCreateOnce)
{
    auto form = fw::gui::CreateForm<ProbeForm>();
    EXPECT_EQ(form->created, 1);
}

TEST(Form, EnterInAnEditPressesTheDefaultButtonButAMemoKeepsIt)
{
    auto form = fw::gui::CreateForm<ProbeForm>();
    form->show();
    QTest::keyClick(form->edit, Qt::Key_Return);
    // Return and the keypad's Enter are different key codes; each must press the button once.
    QTest::keyClick(form->edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form->clicks, 2);
    QTest::keyClick(form->memo, Qt::Key_Return);
    EXPECT_EQ(form->clicks, 2);
    // One line break means the memo took the key itself.
    EXPECT_EQ(form->memo->toPlainText(), "\n");
    // A read-only memo inserts nothing, yet Return must still not press the default button, so the
    // count stays at 2.
    form->memo->setReadOnly(true);
    form->memo->setFocus();
    QTest::keyClick(form->memo, Qt::Key_Return);
    EXPECT_EQ(form->clicks, 2);
}

TEST(Form, EscapeDoesNotCloseTheWindow)
{
    auto form = fw::gui::CreateForm<ProbeForm>();
    form->show();
    QTest::keyClick(form->edit, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
}

TEST(Form, AnExceptionFromAHandlerReachesTheErrorBoxAndTheWindowGoesOn)
{
    // Installed before the click, so the error text is recorded instead of shown in a box.
    fw::gui::testing::ErrorBoxRecorder boxes;
    auto form = fw::gui::CreateForm<ProbeForm>();
    form->failNext = true;
    form->button->click();
    form->failNext = false;
    form->button->click();
    // Both clicks count, the failed one and the one after it, while only the first leaves a box.
    EXPECT_EQ(form->clicks, 2);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Stream read error.");
}

}  // namespace

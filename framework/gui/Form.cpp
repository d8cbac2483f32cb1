#include "framework/gui/Form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

#include "framework/gui/Application.h"

namespace fw::gui {

TForm::TForm(QWidget* parent) : QWidget(parent) {}

void TForm::SetDefaultButton(QPushButton* button)
{
    if (defaultButton_)
        defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button)
        button->setDefault(true);  // drawn as the default, as in a dialog
}

void TForm::Guard(const std::function<void()>& handler)
{
    TApplication::Instance().Guard(handler);
}

void TForm::Update()
{
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

namespace {

// A memo keeps Enter for itself, also when it is read-only (Qt's read-only memo passes it on).
bool InMemo(const QWidget* focus)
{
    for (const QWidget* w = focus; w != nullptr; w = w->parentWidget())
        if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
            return true;
    return false;
}

}  // namespace

// An Enter that reaches the form was not used by the focused control: a single-line edit
// passes it on.
void TForm::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter comes with the keypad modifier; it is the same key to the user.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain && defaultButton_ && defaultButton_->isEnabled() && defaultButton_->isVisible()
        && !InMemo(focusWidget())) {
        defaultButton_->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm::showEvent(QShowEvent* event)
{
    if (screenCenter_ && !shown_) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    shown_ = true;
    QWidget::showEvent(event);
}

}  // namespace fw::gui

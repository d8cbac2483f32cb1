#pragma once
// The base of every window: a QWidget with the window's own events FormCreate and
// FormDestroy, a default button that Enter presses, placement in the middle of the screen,
// and handlers connected through the application object's guard.

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>

namespace fw::gui {

class TForm : public QWidget {
public:
    explicit TForm(QWidget* parent = nullptr);

    // Run once after the whole window is built, and once before it is destroyed.
    virtual void FormCreate() {}
    virtual void FormDestroy() {}

    // Enter presses this button unless the focused control takes Enter itself (an editable
    // multi-line memo does).
    void SetDefaultButton(QPushButton* button);
    QPushButton* DefaultButton() const { return defaultButton_; }

    // Centred on the screen the first time the window is shown.
    void SetScreenCenter(bool centre) { screenCenter_ = centre; }

    // Carries out the window's pending repaints now, from inside a long handler.
    void Update();

    // Connects a button's click to a handler that runs through the application's guard.
    template <class Form>
    void OnClick(QPushButton* button, void (Form::*handler)())
    {
        auto* form = static_cast<Form*>(this);
        connect(button, &QPushButton::clicked, this,
                [form, handler] { form->Guard([form, handler] { (form->*handler)(); }); });
    }

    // Runs a handler through the application's guard.
    void Guard(const std::function<void()>& handler);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QPushButton> defaultButton_;
    bool screenCenter_ = false;
    bool shown_ = false;
};

// Destroying a form through this runs its FormDestroy first.
struct TFormDeleter {
    void operator()(TForm* form) const
    {
        form->FormDestroy();
        delete form;
    }
};
template <class T>
using TFormPtr = std::unique_ptr<T, TFormDeleter>;

// Makes a window and runs its FormCreate.
template <class T>
TFormPtr<T> CreateForm()
{
    TFormPtr<T> form(new T());
    form->Guard([&form] { form->FormCreate(); });
    return form;
}

}  // namespace fw::gui

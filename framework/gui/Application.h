#pragma once
// The application object: initialises Qt, holds the title and the main window, runs the
// message loop, and is the one place where an exception that leaves a handler ends up.
// An exception never crosses Qt's event loop: every handler runs through Guard, which shows
// the error box and lets the loop go on.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/gui/Form.h"

namespace fw::gui {

class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The one instance; it exists from construction to destruction.
    static TApplication& Instance();

    // The title set, or else the default made from the program file's name.
    QString Title() const;
    void SetTitle(const QString& title);

    // Full path of the program's executable file, as file-name bytes.
    std::string ExeName() const;

    // Creates the main window and runs its FormCreate.
    template <class TMainForm>
    TMainForm& CreateForm()
    {
        auto form = fw::gui::CreateForm<TMainForm>();
        TMainForm& result = *form;
        mainForm_ = std::move(form);
        return result;
    }

    // Shows the main window and runs the message loop until it is closed. onShown, when
    // given, runs through the guard once, as the loop's first work after the window is shown.
    int Run(const std::function<void()>& onShown = nullptr);

    // Runs a handler; an exception that leaves it is shown in the error box.
    void Guard(const std::function<void()>& handler) noexcept;

    void ShowException(const std::exception& error) noexcept;

private:
    QApplication qt_;
    QString title_;
    TFormPtr<TForm> mainForm_;
};

}  // namespace fw::gui

/*
 * Sets up Qt, holds the one application object and turns exceptions from handlers into error
 * boxes. The constructor publishes the object in instance, through which forms reach Guard;
 * CreateForm therefore needs the object to exist first, and Run shows the form it stored before
 * entering the loop.
 */
#include "framework/gui/Application.h"

#include <QTimer>

#include <stdexcept>

#include "framework/ErrorText.h"
#include "framework/Platform.h"
#include "framework/gui/ErrorBox.h"
#include "framework/gui/FileNameText.h"

namespace fw::gui {

namespace {

TApplication* instance = nullptr;

}  // namespace

TApplication::TApplication(int& argc, char** argv) : qt_(argc, argv)
{
    ReportFileSizeLimitAsWriteError();
    instance = this;
}

TApplication::~TApplication()
{
    // The form goes while instance is still set, because its FormDestroy may call Guard, which
    // finds the object through Instance.
    mainForm_.reset();
    instance = nullptr;
}

TApplication& TApplication::Instance()
{
    if (instance == nullptr)
        throw std::logic_error("no application object");
    return *instance;
}

QString TApplication::Title() const
{
    if (!title_.isEmpty())
        return title_;
    return FromMessageBytes(DefaultApplicationTitle(ExeName()));
}

void TApplication::SetTitle(const QString& title)
{
    title_ = title;
}

std::string TApplication::ExeName() const
{
    return ProgramFileName();
}

int TApplication::Run(const std::function<void()>& onShown)
{
    if (mainForm_)
        mainForm_->show();
    // A zero timer fires only once the loop runs, so onShown finds the window already shown.
    if (onShown)
        QTimer::singleShot(0, &qt_, [this, onShown] { Guard(onShown); });
    return QApplication::exec();
}

void TApplication::Guard(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("Unknown error"));
    }
}

void TApplication::ShowException(const std::exception& error) noexcept
{
    try {
        ShowErrorBox(QApplication::activeWindow(), Title(), ExceptionMessage(error));
    } catch (...) {
        // The box itself failed (out of memory): nothing is left to show it with.
    }
}

}  // namespace fw::gui

/*
 * Shows the modal error and warning boxes, or hands their contents to a hook. Both kinds share
 * ShowBox and differ in the icon and the hook they use, so replacing one leaves the other alone.
 */
#include "framework/gui/ErrorBox.h"

#include <QMessageBox>

#include "framework/ErrorText.h"
#include "framework/gui/FileNameText.h"

namespace fw::gui {

namespace {

// Built on first use, so a hook can be set at any time.
TErrorBoxHook& ErrorHook()
{
    static TErrorBoxHook hook;
    return hook;
}

TErrorBoxHook& WarningHook()
{
    static TErrorBoxHook hook;
    return hook;
}

void ShowBox(QMessageBox::Icon icon, const TErrorBoxHook& hook, QWidget* owner, const QString& caption,
             std::string_view message)
{
    // Converted before the hook is looked at, so a hook gets exactly the text the box would show.
    const QString text = FromMessageBytes(ShownErrorText(message));
    if (hook) {
        hook(caption, text);
        return;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace

void SetErrorBoxHook(TErrorBoxHook hook)
{
    ErrorHook() = std::move(hook);
}

void ShowErrorBox(QWidget* owner, const QString& caption, std::string_view message)
{
    ShowBox(QMessageBox::Critical, ErrorHook(), owner, caption, message);
}

void SetWarningBoxHook(TErrorBoxHook hook)
{
    WarningHook() = std::move(hook);
}

void ShowWarningBox(QWidget* owner, const QString& caption, std::string_view message)
{
    ShowBox(QMessageBox::Warning, WarningHook(), owner, caption, message);
}

}  // namespace fw::gui

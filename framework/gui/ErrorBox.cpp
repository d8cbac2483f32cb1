#include "framework/gui/ErrorBox.h"

#include <QMessageBox>

#include "framework/ErrorText.h"
#include "framework/gui/FileNameText.h"

namespace fw::gui {

namespace {

TErrorBoxHook& Hook()
{
    static TErrorBoxHook hook;
    return hook;
}

}  // namespace

void SetErrorBoxHook(TErrorBoxHook hook)
{
    Hook() = std::move(hook);
}

void ShowErrorBox(QWidget* owner, const QString& caption, std::string_view message)
{
    const QString text = FromMessageBytes(ErrorBoxText(message));
    if (Hook()) {
        Hook()(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace fw::gui

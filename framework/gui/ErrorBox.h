#pragma once
// The error box: modal, one OK button, the stop icon, the application title as its caption
// and the message with the full-stop rule and its control bytes as \xNN (ShownErrorText) as
// its text. The warning box, for what went wrong without stopping the work, is the same with
// the warning icon.

#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace fw::gui {

void ShowErrorBox(QWidget* owner, const QString& caption, std::string_view message);

// Test seam: while set, the hook receives the caption and the finished text instead of a
// box being shown. Pass nullptr to restore the box.
using TErrorBoxHook = std::function<void(const QString& caption, const QString& text)>;
void SetErrorBoxHook(TErrorBoxHook hook);

void ShowWarningBox(QWidget* owner, const QString& caption, std::string_view message);
// The warning box's test seam, as the error box's.
void SetWarningBoxHook(TErrorBoxHook hook);

}  // namespace fw::gui

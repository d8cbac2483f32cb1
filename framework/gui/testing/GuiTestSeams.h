#pragma once
// Stand-ins for the error and warning boxes and the file dialogs in window tests: the boxes
// are recorded, and each dialog is answered from a script while everything the window set on it
// is kept for the test to look at.

#include <QString>

#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include "framework/gui/ErrorBox.h"
#include "framework/gui/FileDialogs.h"

namespace fw::gui::testing {

template <void (*SetHook)(TErrorBoxHook)>
class BoxRecorder {
public:
    struct Box {
        QString Caption;
        QString Text;
    };

    BoxRecorder()
    {
        SetHook([this](const QString& caption, const QString& text) { Boxes.push_back({caption, text}); });
    }
    ~BoxRecorder() { SetHook(nullptr); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<Box> Boxes;
};

using ErrorBoxRecorder = BoxRecorder<SetErrorBoxHook>;
using WarningBoxRecorder = BoxRecorder<SetWarningBoxHook>;

class DialogScript {
public:
    struct Seen {
        TFileDialogKind Kind;
        QString Title;
        QString Filter;
        QString DefaultExt;
        TOpenOptions Options;
        QString FileName;
        QString InitialDir;
    };

    DialogScript()
    {
        TFileDialog::SetExecuteHook([this](TFileDialog& dialog) {
            Dialogs.push_back({dialog.Kind(), dialog.Title, dialog.Filter, dialog.DefaultExt, dialog.Options,
                               dialog.FileName, dialog.InitialDir});
            if (answers_.empty())
                throw std::logic_error("a dialog was shown that the test did not expect");
            const std::optional<QString> answer = answers_.front();
            answers_.pop_front();
            if (answer)
                dialog.FileName = *answer;
            return answer.has_value();
        });
    }
    ~DialogScript() { TFileDialog::SetExecuteHook(nullptr); }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // The next dialog is confirmed with this file name.
    void Confirm(const QString& fileName) { answers_.push_back(fileName); }
    // The next dialog is cancelled.
    void Cancel() { answers_.push_back(std::nullopt); }

    std::vector<Seen> Dialogs;

private:
    std::deque<std::optional<QString>> answers_;
};

}  // namespace fw::gui::testing

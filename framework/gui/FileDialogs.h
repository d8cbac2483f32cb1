#pragma once
// Open and save dialogs with the properties the windows set on them (title, filter, default
// extension, options, file name, initial folder) and Execute, shown with QFileDialog.

#include <QString>
#include <QStringList>

#include <functional>

namespace fw::gui {

enum TOpenOption : unsigned {
    ofOverwritePrompt = 1u << 0,   // ask before an existing file is replaced
    ofHideReadOnly = 1u << 1,      // no read-only check box (Qt's dialogs have none)
    ofPathMustExist = 1u << 2,     // the folder must exist
    ofFileMustExist = 1u << 3,     // only an existing file is accepted
    ofNoReadOnlyReturn = 1u << 4,  // a file that cannot be written is refused
    ofEnableSizing = 1u << 5,      // the dialog can be resized (Qt's always can)
};
using TOpenOptions = unsigned;

enum class TFileDialogKind { Open, Save };

class TFileDialog {
public:
    explicit TFileDialog(TFileDialogKind kind) : kind_(kind) {}
    virtual ~TFileDialog() = default;

    TFileDialogKind Kind() const { return kind_; }

    QString Title;
    // Pairs of description and pattern separated by bars: "Text files(*.txt)|*.txt|...".
    QString Filter;
    QString DefaultExt;  // without the dot
    TOpenOptions Options = 0;
    QString FileName;
    QString InitialDir;

    // Shows the dialog; true when the user confirmed, with FileName set to the choice.
    bool Execute();

    // Test seam: while set, Execute calls the hook instead of showing a dialog; the hook sees
    // every property and may set FileName. Pass nullptr to restore the dialog.
    using TExecuteHook = std::function<bool(TFileDialog& dialog)>;
    static void SetExecuteHook(TExecuteHook hook);

private:
    TFileDialogKind kind_;
};

class TOpenDialog final : public TFileDialog {
public:
    TOpenDialog() : TFileDialog(TFileDialogKind::Open) {}
};

class TSaveDialog final : public TFileDialog {
public:
    TSaveDialog() : TFileDialog(TFileDialogKind::Save) {}
};

// The filter text as Qt's list of name filters: "Text files(*.txt)|*.txt" becomes
// "Text files (*.txt)", the pattern shown once; several patterns separated by ";" become one
// filter.
QStringList NameFiltersFromFilter(const QString& filter);

}  // namespace fw::gui

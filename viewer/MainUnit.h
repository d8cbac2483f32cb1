#pragma once
// The viewer's window: every channel of an ADATA file, or of the whole split recording it is a
// part of, as a waveform lane. A file is opened from the command line, with "Open…" (Ctrl+O)
// or by dropping it anywhere on the window; the status bar shows the sample under the pointer
// (and its part) and the scan, sample and part counts. A file that fails to open leaves the
// window showing what it showed before; a recording cut short by a file that does not fit
// opens with a warning box that names it.

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

#include "framework/gui/FileDialogs.h"
#include "framework/gui/Form.h"
#include "viewer/AdataDocument.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace adataview {

class TLanesView;

class TViewerForm final : public fw::gui::TForm {
public:
    TViewerForm();

    void FormCreate() override;

    // Opens fileName (file-name bytes); failures are exceptions, for the guard.
    void OpenFile(const std::string& fileName);

    void OpenButtonClick();
    void FullRangeCheckClick();
    // Files dropped on the window or any of its controls: the first one is opened.
    void WMDropFiles(const QStringList& fileNames);

    // The document shown, nullptr before the first file opens.
    const TAdataDocument* Document() const { return document_.get(); }

    QPushButton* OpenButton;
    QCheckBox* FullRangeCheck;
    TLanesView* LanesView;
    QStatusBar* StatusBar;
    QLabel* PointerLabel;
    QLabel* SummaryLabel;
    fw::gui::TOpenDialog OpenDialog;

private:
    std::unique_ptr<TAdataDocument> document_;
};

}  // namespace adataview

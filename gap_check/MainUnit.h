#pragma once
// Sorvane's one window: the name of a raw counter file with a "Go" button beside it, the
// report of the counter-gap scan in a read-only memo below, and a progress bar along the
// bottom that is shown while a scan runs.

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "framework/gui/Form.h"

class QResizeEvent;

namespace sorvane {

class TMainForm final : public fw::gui::TForm {
public:
    TMainForm();

    void FormCreate() override;

    // Scans the file named in SourceEdit and shows its report; a failure leaves the window as
    // the failure found it, the lines so far and the bar visible, and goes on to the error box.
    void GoButtonClick();

    // The file the program was started with ("Open with", a desktop entry): named in
    // SourceEdit and scanned at once, as if typed and "Go" clicked.
    void ScanFileGiven(const QString& fileName);

    // In this order, which is also the order of the window's children.
    QPlainTextEdit* const ResultMemo;
    QGroupBox* const GroupBox1;
    QLineEdit* const SourceEdit;
    QPushButton* const GoButton;
    QFrame* const Panel1;
    QProgressBar* const MainProgress;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceControls();
};

}  // namespace sorvane

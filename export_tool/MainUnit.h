#pragma once
// Ambrel's window: the user names a raw log file (typing it, with "Browse…" or by dropping
// it on the window), picks the device that recorded it and clicks "Convert…"; a save dialog
// proposes the output name and the conversion writes the ".adata" file there. The window
// keeps no state beyond its controls.

#include <QFont>
#include <QStringList>

#include <optional>
#include <vector>

#include "framework/gui/FileDialogs.h"
#include "framework/gui/Form.h"
#include "framework/gui/MessageFont.h"

class QEvent;
class QGroupBox;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ambrel {

class TForm1 final : public fw::gui::TForm {
public:
    TForm1();

    void FormCreate() override;
    void FormDestroy() override;

    // Files dropped on the window or any of its controls: the first name fills the source box.
    void WMDropFiles(const QStringList& fileNames);
    void BrowseButtonClick();
    void ConvertButtonClick();

    // The selected "Source Device" item, −1 when none is.
    int SourceDeviceIndex() const;

    QGroupBox* SourceFileGroup;
    QLineEdit* SourceFNEdit;
    QPushButton* BrowseButton;
    QGroupBox* SourceDeviceRadios;
    QWidget* Panel1;
    QPushButton* ConvertButton;
    QPlainTextEdit* LogMemo;
    fw::gui::TOpenDialog OpenEm;
    fw::gui::TSaveDialog SaveEm;

protected:
    // Keeps the source box and "Browse…" anchored to the group's right edge.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QRadioButton*> sourceDeviceItems_;
};

// Gives font the desktop's message font: its face name, and a character height of
// MessageFontSize(its height) pixels. Without one, "Tahoma" at the font's present size in
// points (reckoned at pixelsPerInch) as a character height in pixels.
void ApplyMessageFont(QFont& font, const std::optional<fw::gui::TMessageFont>& messageFont, int pixelsPerInch);

}  // namespace ambrel

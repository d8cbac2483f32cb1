#pragma once
// The viewer's window: every channel of an ADATA file, or of the whole split recording it is a
// part of, as a waveform lane. A file is opened from the command line, with "Open…" (Ctrl+O)
// or by dropping it anywhere on the window; the status bar shows the sample under the pointer
// (and its part), what the cursors measure and the scan, sample and part counts. The lanes'
// axes read in volts, or in codes on "Raw codes"; the horizontal axis in seconds once a
// sample rate is given, which is kept for the recording; "Channels" hides and shows lanes,
// "Lane height" sets their height. A file that fails to open leaves the window showing what
// it showed before; a recording cut short by a file that does not fit opens with a warning
// box that names it. A recording shows as soon as its parts' heads are read and fills in as
// its words are (the progress in the status bar); closing the window or opening another file
// stops the reading.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

#include "framework/gui/FileDialogs.h"
#include "framework/gui/Form.h"
#include "viewer/OverviewDocument.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTimer;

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
    void RawCodesCheckClick();
    // The rate typed, once the edit is done; empty text takes the rate away.
    void RateEditDone();
    void LaneHeightSpinChange();

    // The sample rate in Hz, nothing for none, shown in the rate's field and kept for the
    // recording open.
    void SetSampleRate(std::optional<double> rate);
    std::optional<double> SampleRate() const { return sampleRate_; }
    // Files dropped on the window or any of its controls: the first one is opened.
    void WMDropFiles(const QStringList& fileNames);

    // The document shown, nullptr before the first file opens.
    const TOverviewDocument* Document() const { return document_.get(); }

    QPushButton* OpenButton;
    QPushButton* ChannelsButton;
    QMenu* ChannelsMenu;  // a tick per channel of the file open
    QLabel* RateLabel;
    QLineEdit* RateEdit;
    QLabel* LaneHeightLabel;
    QSpinBox* LaneHeightSpin;  // 0, shown as "Fit", shares the height
    QCheckBox* RawCodesCheck;
    QCheckBox* FullRangeCheck;
    TLanesView* LanesView;
    QStatusBar* StatusBar;
    QLabel* PointerLabel;
    QLabel* CursorLabel;
    QLabel* SummaryLabel;
    QLabel* ProgressLabel;  // "Reading… 42 %", while the recording's words are read
    fw::gui::TOpenDialog OpenDialog;

    // A recording of at most this many words is read whole before it shows: sooner than a
    // repaint would show its first part.
    static constexpr std::uint64_t WordsReadAtOnce = std::uint64_t{1} << 22;

private:
    void FillChannelsMenu();
    void ShowSampleRate();
    // The first part's name, which the rate is kept under.
    std::string RecordingKey() const;

    // Takes in what the reading has built, and how it ended.
    void ReadingAdvanced();
    // A load of samples for the view ended: they show, or its failure does.
    void DetailLoadEnded();

    std::unique_ptr<TOverviewDocument> document_;
    std::optional<double> sampleRate_;
    QTimer* readingTimer_;
};

}  // namespace adataview

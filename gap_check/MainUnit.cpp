#include "gap_check/MainUnit.h"

#include <QFont>
#include <QResizeEvent>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/FileNames.h"
#include "framework/gui/BusyCursor.h"
#include "framework/gui/Edit.h"
#include "framework/gui/FileNameText.h"
#include "gap_check/GapScan.h"
#include "gap_check/ProgressScale.h"
#include "gap_check/ReportMemoLines.h"

namespace sorvane {

namespace {

// The window as drawn at 96 pixels per inch. The group box runs along the top and the panel
// along the bottom, both full width; the memo takes what is left between them. In the group
// box the edit box keeps its left and right margins, so it widens with the window, and the
// button keeps its distance from the right edge.
constexpr int DesignClientWidth = 256;
constexpr int DesignClientHeight = 256;
constexpr int GroupBoxHeight = 48;
constexpr int PanelHeight = 32;
constexpr int PanelBorderWidth = 8;
constexpr QRect SourceEditDesign{8, 16, 161, 24};
constexpr QRect GoButtonDesign{176, 16, 75, 24};

// "MS Sans Serif" at height -11: 11 pixels of character height. Where the face is missing,
// Qt's font matching picks the nearest one at the same size.
QFont WindowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

}  // namespace

TMainForm::TMainForm()
    : ResultMemo(new QPlainTextEdit(this)),
      GroupBox1(new QGroupBox(QStringLiteral("Raw Source File"), this)),
      SourceEdit(new fw::gui::TEdit(QStringLiteral("T:\\Samples.bin"), GroupBox1)),
      GoButton(new QPushButton(QStringLiteral("Go"), GroupBox1)),
      Panel1(new QFrame(this)),
      MainProgress(new QProgressBar(Panel1))
{
    setObjectName(QStringLiteral("MainForm"));
    ResultMemo->setObjectName(QStringLiteral("ResultMemo"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    SourceEdit->setObjectName(QStringLiteral("SourceEdit"));
    GoButton->setObjectName(QStringLiteral("GoButton"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    MainProgress->setObjectName(QStringLiteral("MainProgress"));

    setWindowTitle(QStringLiteral("Sorvane"));
    setFont(WindowFont());
    SetScreenCenter(true);

    ResultMemo->setReadOnly(true);
    // Nothing in a read-only memo is undone; keeping the history would cost time and memory at
    // each append of a long report.
    ResultMemo->setUndoRedoEnabled(false);
    ResultMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ResultMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    Panel1->setFrameShape(QFrame::NoFrame);

    MainProgress->setRange(0, 100);
    // With its text hidden the bar repaints only when the drawn bar grows, so the repaint at
    // every block of a long scan costs next to nothing.
    MainProgress->setTextVisible(false);
    MainProgress->hide();

    setTabOrder(ResultMemo, SourceEdit);
    setTabOrder(SourceEdit, GoButton);
    SetDefaultButton(GoButton);
    OnClick(GoButton, &TMainForm::GoButtonClick);

    resize(DesignClientWidth, DesignClientHeight);
    PlaceControls();
    SourceEdit->setFocus();
}

// Everything the window needs is built with it.
void TMainForm::FormCreate() {}

void TMainForm::ScanFileGiven(const QString& fileName)
{
    SourceEdit->setText(fileName);
    GoButtonClick();
}

void TMainForm::GoButtonClick()
{
    ResultMemo->clear();
    MainProgress->setValue(0);
    MainProgress->show();
    const std::string fileName = fw::DequoteFileName(fw::gui::ToFileNameBytes(SourceEdit->text()));

    TProgressScale scale;
    {
        const fw::gui::TBusyCursor busy;
        // Its last append, at the end of this block, comes under the busy cursor and before the
        // bar is hidden or an error box is shown.
        TReportMemoLines lines(ResultMemo);
        gapscan::TGapScanEvents events;
        events.OnWordCount = [this, &scale](std::int64_t count) {
            scale = TProgressScale(count);
            MainProgress->setMaximum(scale.Maximum());
        };
        // The scan does not return to the message loop before it ends: this repaint is what
        // keeps the window drawn meanwhile, with every line made before the block.
        events.OnBlock = [this, &scale, &lines](std::int64_t index) {
            MainProgress->setValue(scale.Position(index));
            lines.Flush();
            Update();
        };
        events.OnGap = [&lines](std::uint64_t, std::int32_t, std::uint32_t, std::uint32_t) { lines.GapFound(); };
        events.OnLine = [&lines](const std::string& text) { lines.Add(text); };
        gapscan::ScanCounterFile(fileName, events);
    }
    MainProgress->hide();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    fw::gui::TForm::resizeEvent(event);
    PlaceControls();
}

// The anchors of the design, carried out for the present client size. A window made smaller
// than the design squeezes the memo first, then the edit box, never below nothing.
void TMainForm::PlaceControls()
{
    const int width = this->width();
    const int panelTop = std::max(GroupBoxHeight, height() - PanelHeight);

    GroupBox1->setGeometry(0, 0, width, GroupBoxHeight);
    SourceEdit->setGeometry(SourceEditDesign.left(), SourceEditDesign.top(),
                            std::max(0, width - (DesignClientWidth - SourceEditDesign.width())),
                            SourceEditDesign.height());
    GoButton->setGeometry(width - (DesignClientWidth - GoButtonDesign.left()), GoButtonDesign.top(),
                          GoButtonDesign.width(), GoButtonDesign.height());

    ResultMemo->setGeometry(0, GroupBoxHeight, width, panelTop - GroupBoxHeight);

    Panel1->setGeometry(0, panelTop, width, PanelHeight);
    MainProgress->setGeometry(PanelBorderWidth, PanelBorderWidth, std::max(0, width - 2 * PanelBorderWidth),
                              PanelHeight - 2 * PanelBorderWidth);
}

}  // namespace sorvane

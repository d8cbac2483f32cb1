/*
 * Builds the converter's window in pixel positions and carries a raw log from the source box to a
 * finished output file. The constructor creates the controls and fills in both dialogs; FormCreate
 * then sets the font, accepts dropped files and shows the instructions. Dropping and browsing do
 * no more than put a name in SourceFNEdit, whose text ConvertButtonClick reads when clicked, so
 * typing serves equally well. The device comes from the radio buttons, which stand in the order of
 * rawlog::SourceDevices and are matched to it by index, and remarks on the result are appended to
 * LogMemo.
 */
#include "export_tool/MainUnit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "export_tool/LogContents.h"
#include "export_tool/MessageFontSize.h"
#include "export_tool/RawLogConversion.h"
#include "export_tool/SourceDevice.h"
#include "framework/FileNames.h"
#include "framework/gui/Application.h"
#include "framework/gui/BusyCursor.h"
#include "framework/gui/Edit.h"
#include "framework/gui/FileDrop.h"
#include "framework/gui/FileNameText.h"

namespace ambrel {

namespace {

// The window is laid out in pixels for 96 pixels per inch and is not scaled.
constexpr int DesignClientWidth = 256;
constexpr int DesignClientHeight = 256;

// SourceFNEdit and BrowseButton inside SourceFileGroup, as drawn at the design width.
constexpr int SourceRowTop = 16;
constexpr int SourceRowHeight = 24;
constexpr int SourceEditLeft = 8;
// At the design width the box spans 8 to 160 and the button 168 to 248, leaving 8 pixels between
// them and 8 at the right.
constexpr int SourceEditRightGap = 96;  // from the box's right end to the group's right edge
constexpr int BrowseWidth = 80;
constexpr int BrowseRightGap = 88;  // from the button's left edge to the group's right edge

const QString InstructionText = QStringLiteral(
    "Browse or drag-and-drop to provide raw source log file. Then set source device, and click Convert\u2026.");

// The height in the Windows sense: negative is a character height, positive a cell height
// (the whole line), zero the default size.
void SetFontHeight(QFont& font, int height)
{
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // Qt sizes a font by its character height only: scale one to the cell height wanted.
        font.setPixelSize(height);
        // A 16 pixel font whose line comes out 20 high is set to (256 + 10) / 20 = 13; the added
        // half cell rounds to the nearest pixel, and the floor of 1 is there because setPixelSize
        // does not accept zero.
        const int cell = QFontMetrics(font).height();
        if (cell > height)
            font.setPixelSize(std::max(1, (height * height + cell / 2) / cell));
    }
}

// The font's size in points, rounded as the Windows MulDiv does.
int PointSize(const QFont& font, int pixelsPerInch)
{
    // Qt reports −1 here for a font sized in points. At 96 pixels per inch the constructor's 11
    // pixel font gives (792 + 48) / 96 = 8.
    if (font.pixelSize() > 0)
        return (font.pixelSize() * 72 + pixelsPerInch / 2) / pixelsPerInch;
    return qRound(font.pointSizeF());
}

}  // namespace

void ApplyMessageFont(QFont& font, const std::optional<fw::gui::TMessageFont>& messageFont, int pixelsPerInch)
{
    int size = 0;
    if (messageFont) {
        font.setFamily(messageFont->FaceName);
        // A desktop height of −12 gives 9 and so a 9 pixel font; a positive height of 16 gives
        // −12, which SetFontHeight takes as a 12 pixel cell height.
        size = MessageFontSize(messageFont->Height);
    } else {
        size = std::abs(PointSize(font, pixelsPerInch));
        font.setFamily(QStringLiteral("Tahoma"));
    }
    // A size of N points at 72 pixels per inch is a height of −N, whatever the screen's
    // resolution.
    SetFontHeight(font, -size);
}

// Members are built in the order the class declares them, so each group and panel has to be
// declared before the controls that take it as parent.
TForm1::TForm1()
    : SourceFileGroup(new QGroupBox(QStringLiteral("Source File"), this)),
      SourceFNEdit(new fw::gui::TEdit(SourceFileGroup)),
      BrowseButton(new QPushButton(QStringLiteral("Browse\u2026"), SourceFileGroup)),
      SourceDeviceRadios(new QGroupBox(QStringLiteral("Source Device"), this)),
      Panel1(new QWidget(this)),
      ConvertButton(new QPushButton(QStringLiteral("Convert\u2026"), Panel1)),
      LogMemo(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Ambrel"));
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPixelSize(11);
    setFont(designFont);
    SetScreenCenter(true);

    SourceFileGroup->setFixedHeight(49);
    SourceFNEdit->setGeometry(SourceEditLeft, SourceRowTop, DesignClientWidth - SourceEditRightGap - SourceEditLeft,
                              SourceRowHeight);
    BrowseButton->setGeometry(DesignClientWidth - BrowseRightGap, SourceRowTop, BrowseWidth, SourceRowHeight);
    // The group has no layout to place its two children, so eventFilter moves them whenever it is
    // resized.
    SourceFileGroup->installEventFilter(this);

    SourceDeviceRadios->setFixedHeight(80);
    auto* deviceColumn = new QVBoxLayout(SourceDeviceRadios);
    deviceColumn->setContentsMargins(8, 0, 8, 0);
    deviceColumn->setSpacing(0);
    for (const rawlog::TSourceDeviceModel& model : rawlog::SourceDevices) {
        auto* item = new QRadioButton(QString::fromUtf8(model.Name.data(), static_cast<qsizetype>(model.Name.size())),
                                      SourceDeviceRadios);
        deviceColumn->addWidget(item);
        sourceDeviceItems_.push_back(item);
    }
    // Starts with a device chosen; the table must have at least one entry, as front() on an empty
    // vector is undefined.
    sourceDeviceItems_.front()->setChecked(true);

    Panel1->setFixedHeight(41);
    auto* centred = new QHBoxLayout(Panel1);
    centred->setContentsMargins(0, 8, 0, 8);
    centred->addStretch();
    ConvertButton->setFixedSize(80, 25);
    centred->addWidget(ConvertButton);
    centred->addStretch();

    LogMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this Tab would type into the memo and keyboard focus could not move on from it.
    LogMemo->setTabChangesFocus(true);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(SourceFileGroup);
    stack->addWidget(SourceDeviceRadios);
    stack->addWidget(Panel1);
    // The only row that stretches: at the design height it is left 256 − 49 − 80 − 41 = 86 pixels.
    stack->addWidget(LogMemo, 1);
    resize(DesignClientWidth, DesignClientHeight);

    std::vector<QWidget*> tabOrder = {SourceFNEdit, BrowseButton};
    tabOrder.insert(tabOrder.end(), sourceDeviceItems_.begin(), sourceDeviceItems_.end());
    tabOrder.insert(tabOrder.end(), {ConvertButton, LogMemo});
    // setTabOrder links one pair at a time, so the pairs go from first to last, each starting
    // where the one before ended.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    SetDefaultButton(ConvertButton);
    OnClick(BrowseButton, &TForm1::BrowseButtonClick);
    OnClick(ConvertButton, &TForm1::ConvertButtonClick);

    OpenEm.Title = QStringLiteral("Open Log File\u2026");
    OpenEm.Filter = QStringLiteral("Log Binaries(*.bin)|*.bin|All Files(*.*)|*.*");
    OpenEm.DefaultExt = QStringLiteral("bin");
    OpenEm.Options =
        fw::gui::ofHideReadOnly | fw::gui::ofPathMustExist | fw::gui::ofFileMustExist | fw::gui::ofEnableSizing;

    SaveEm.Title = QStringLiteral("Save Analog DIFF Data File\u2026");
    SaveEm.Filter = QStringLiteral("Analog DIFF Data Files(*.adata)|*.adata|All Files(*.*)|*.*");
    SaveEm.DefaultExt = QStringLiteral("adata");
    SaveEm.Options = fw::gui::ofOverwritePrompt | fw::gui::ofHideReadOnly | fw::gui::ofPathMustExist
        | fw::gui::ofNoReadOnlyReturn | fw::gui::ofEnableSizing;
}

void TForm1::FormCreate()
{
    QFont messageFont = font();
    ApplyMessageFont(messageFont, fw::gui::DesktopMessageFont(), logicalDpiY());
    setFont(messageFont);

    new fw::gui::TFileDropTarget(
        *this, [this](const QStringList& fileNames) { Guard([this, &fileNames] { WMDropFiles(fileNames); }); });

    LogMemo->setPlainText(InstructionText);
}

void TForm1::FormDestroy()
{
    // Nothing to release: the controls belong to the window and go with it.
}

void TForm1::WMDropFiles(const QStringList& fileNames)
{
    // An empty list keeps the present text; names after the first are ignored.
    if (!fileNames.isEmpty())
        SourceFNEdit->setText(fileNames.front());
}

void TForm1::BrowseButtonClick()
{
    QString start = SourceFNEdit->text();
    // Set before the fallback below, so an empty box offers no file name and only the starting
    // folder comes from the program's own path.
    OpenEm.FileName = start;
    if (start.isEmpty())
        start = fw::gui::FromFileNameBytes(fw::gui::TApplication::Instance().ExeName());
    OpenEm.InitialDir = fw::gui::FromFileNameBytes(fw::ExtractFilePath(fw::gui::ToFileNameBytes(start)));
    if (OpenEm.Execute())
        SourceFNEdit->setText(OpenEm.FileName);
}

void TForm1::ConvertButtonClick()
{
    const std::string source = fw::DequoteFileName(fw::gui::ToFileNameBytes(SourceFNEdit->text()));
    const std::string proposed = fw::ChangeFileExt(source, ".adata");
    SaveEm.FileName = fw::gui::FromFileNameBytes(proposed);
    SaveEm.InitialDir = fw::gui::FromFileNameBytes(fw::ExtractFilePath(proposed));
    if (!SaveEm.Execute())
        return;
    // Read only once the save dialog is accepted; with no device selected the click ends here and
    // nothing is written.
    const int item = SourceDeviceIndex();
    if (item < 0)
        return;
    // Lives until the method returns or throws, so it spans the whole conversion, which runs
    // within this call and keeps the window from responding meanwhile.
    const fw::gui::TBusyCursor busy;
    const rawlog::TSourceDevice device = rawlog::SourceDevices[static_cast<std::size_t>(item)].Device;
    // Default options write one file, so words past MaxWords are counted in WordsLeftOut. A
    // failure throws from here and neither note below is reached.
    const rawlog::TConversionSummary summary =
        rawlog::ConvertRawLog(source, device, fw::gui::ToFileNameBytes(SaveEm.FileName));
    // Data that was not converted, or that cannot be the chosen device's, must not go
    // unmentioned; the memo is the window's one place to say so.
    if (summary.WordsLeftOut != 0)
        LogMemo->appendPlainText(fw::gui::FromFileNameBytes(rawlog::WordsLeftOutNote(source, summary.WordsLeftOut))
                                 + '.');
    if (const auto mismatch = rawlog::DeviceMismatchNote(source, device, summary.Contents))
        LogMemo->appendPlainText(fw::gui::FromFileNameBytes(*mismatch) + '.');
}

int TForm1::SourceDeviceIndex() const
{
    for (std::size_t i = 0; i < sourceDeviceItems_.size(); ++i)
        if (sourceDeviceItems_[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SourceFileGroup && event->type() == QEvent::Resize) {
        const int right = SourceFileGroup->width();
        SourceFNEdit->setGeometry(SourceEditLeft, SourceRowTop, right - SourceEditRightGap - SourceEditLeft,
                                  SourceRowHeight);
        BrowseButton->setGeometry(right - BrowseRightGap, SourceRowTop, BrowseWidth, SourceRowHeight);
    }
    // Returning true here would keep the event from the group.
    return TForm::eventFilter(watched, event);
}

}  // namespace ambrel

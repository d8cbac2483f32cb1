/*
 * Builds the viewer's window and carries what the user does in it to a recording's document and to
 * the view that draws its lanes. The constructor lays out the controls and routes their signals
 * through Guard, so that a handler can report failure by throwing. OpenFile is the path by which a
 * recording enters: it prepares a document, hands it to LanesView and document_, and then
 * refreshes the menu, rate, summary and title from it. A large recording is still being read at
 * that point, so a timer calls ReadingAdvanced until the pass has completed or failed. Document,
 * view and widgets are all handled on the GUI thread, and work done elsewhere reaches them through
 * a queued call or the timer.
 */
#include "viewer/MainUnit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSizePolicy>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "framework/FileNames.h"
#include "framework/gui/BusyCursor.h"
#include "framework/gui/ErrorBox.h"
#include "framework/gui/FileDrop.h"
#include "framework/gui/FileNameText.h"
#include "framework/Exception.h"
#include "viewer/LanesView.h"
#include "viewer/RateSettings.h"
#include "viewer/StatusText.h"
#include "viewer/TimeAxis.h"

namespace adataview {

namespace {

const QString Caption = QStringLiteral("ADATA Viewer");
constexpr int StartWidth = 960;
constexpr int StartHeight = 640;
constexpr int ToolSpacing = 12;  // between the controls of the tool row, and each group
constexpr int MaxLaneHeight = 2000;
constexpr int ReadingRefreshMilliseconds = 40;  // how often the picture fills in while reading

}  // namespace

// Members are initialised in the order the header declares them, and some need an earlier one as
// parent: ChannelsMenu takes ChannelsButton, and the four status labels take StatusBar. Keep those
// declarations in that order, or a child would be given an uninitialised pointer. Qt parents own
// the widgets and the timer, so nothing here is deleted by hand.
TViewerForm::TViewerForm()
    : OpenButton(new QPushButton(QStringLiteral("Open\u2026"), this)),
      ChannelsButton(new QPushButton(QStringLiteral("Channels"), this)),
      ChannelsMenu(new QMenu(ChannelsButton)),
      RateLabel(new QLabel(QStringLiteral("Sample rate (Hz)"), this)),
      RateEdit(new QLineEdit(this)),
      LaneHeightLabel(new QLabel(QStringLiteral("Lane height"), this)),
      LaneHeightSpin(new QSpinBox(this)),
      RawCodesCheck(new QCheckBox(QStringLiteral("Raw codes"), this)),
      FullRangeCheck(new QCheckBox(QStringLiteral("Full code range"), this)),
      LanesView(new TLanesView(this)),
      StatusBar(new QStatusBar(this)),
      PointerLabel(new QLabel(StatusBar)),
      CursorLabel(new QLabel(StatusBar)),
      SummaryLabel(new QLabel(QStringLiteral("No file open"), StatusBar)),
      ProgressLabel(new QLabel(StatusBar)),
      readingTimer_(new QTimer(this))
{
    setWindowTitle(Caption);

    ChannelsButton->setMenu(ChannelsMenu);
    RateEdit->setPlaceholderText(QStringLiteral("none"));
    RateEdit->setToolTip(QStringLiteral("Samples a second of each channel; the time axis reads in seconds with it"));
    RateEdit->setMaximumWidth(110);
    RateLabel->setBuddy(RateEdit);
    // The range has to begin at 0, because Qt shows the special text "Fit" in place of the minimum
    // value only.
    LaneHeightSpin->setRange(0, MaxLaneHeight);
    LaneHeightSpin->setSingleStep(10);
    LaneHeightSpin->setSpecialValueText(QStringLiteral("Fit"));
    LaneHeightSpin->setSuffix(QStringLiteral(" px"));
    // Without this, typing 120 would set the lane height to 1, then 12, then 120; now the value
    // arrives once, when the edit is finished.
    LaneHeightSpin->setKeyboardTracking(false);
    LaneHeightLabel->setBuddy(LaneHeightSpin);

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(6, 6, 6, 6);
    tools->setSpacing(ToolSpacing);
    tools->addWidget(OpenButton);
    tools->addWidget(ChannelsButton);
    tools->addSpacing(ToolSpacing);
    tools->addWidget(RateLabel);
    tools->addWidget(RateEdit);
    tools->addSpacing(ToolSpacing);
    tools->addWidget(LaneHeightLabel);
    tools->addWidget(LaneHeightSpin);
    tools->addSpacing(ToolSpacing);
    tools->addWidget(RawCodesCheck);
    tools->addWidget(FullRangeCheck);
    tools->addStretch();

    // A long pointer text is cut at the window's edge rather than widen the window; the
    // cursors' readout, which stays while the pointer moves, is shown whole.
    PointerLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    CursorLabel->setContentsMargins(ToolSpacing, 0, ToolSpacing, 0);
    // The stretch of 1 gives the pointer text whatever width the other labels leave, and its
    // Ignored policy keeps its own length from claiming more.
    StatusBar->addWidget(PointerLabel, 1);
    StatusBar->addWidget(CursorLabel);
    StatusBar->addPermanentWidget(ProgressLabel);
    StatusBar->addPermanentWidget(SummaryLabel);
    ProgressLabel->hide();
    StatusBar->setSizeGripEnabled(true);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addLayout(tools);
    stack->addWidget(LanesView, 1);
    stack->addWidget(StatusBar);
    resize(StartWidth, StartHeight);

    OnClick(OpenButton, &TViewerForm::OpenButtonClick);
    // Each handler runs inside Guard because an exception must not travel out of a slot through
    // Qt's event loop.
    connect(FullRangeCheck, &QCheckBox::toggled, this, [this] { Guard([this] { FullRangeCheckClick(); }); });
    connect(RawCodesCheck, &QCheckBox::toggled, this, [this] { Guard([this] { RawCodesCheckClick(); }); });
    connect(RateEdit, &QLineEdit::editingFinished, this, [this] { Guard([this] { RateEditDone(); }); });
    connect(LaneHeightSpin, &QSpinBox::valueChanged, this, [this] { Guard([this] { LaneHeightSpinChange(); }); });
    auto* openKey = new QShortcut(QKeySequence::Open, this);
    connect(openKey, &QShortcut::activated, this, [this] { Guard([this] { OpenButtonClick(); }); });
    LanesView->OnPointerText = [this](const QString& text) { PointerLabel->setText(text); };
    LanesView->OnCursorText = [this](const QString& text) { CursorLabel->setText(text); };
    // The timer is only set up here; OpenFile starts it when a pass is left running in the
    // background.
    readingTimer_->setInterval(ReadingRefreshMilliseconds);
    connect(readingTimer_, &QTimer::timeout, this, [this] { Guard([this] { ReadingAdvanced(); }); });

    OpenDialog.Title = QStringLiteral("Open Analog DIFF Data File\u2026");
    OpenDialog.Filter = QStringLiteral("Analog DIFF Data Files(*.adata)|*.adata|All Files(*.*)|*.*");
    OpenDialog.DefaultExt = QStringLiteral("adata");
    OpenDialog.Options =
        fw::gui::ofHideReadOnly | fw::gui::ofPathMustExist | fw::gui::ofFileMustExist | fw::gui::ofEnableSizing;
}

void TViewerForm::FormCreate()
{
    new fw::gui::TFileDropTarget(
        *this, [this](const QStringList& fileNames) { Guard([this, &fileNames] { WMDropFiles(fileNames); }); });
    // Keys go to the lanes from the start, not to the first control of the tool row.
    LanesView->setFocus();
}

void TViewerForm::OpenFile(const std::string& fileName)
{
    // The new document stays local until it is ready. If finding the recording, reading its heads
    // or a pass run at once throws, the window, the timer and the document shown are still
    // untouched.
    std::unique_ptr<TOverviewDocument> document;
    {
        const fw::gui::TBusyCursor busy;
        // The callback only posts an event, since widgets may be touched from the GUI thread alone
        // and a load may end on another. With the view as the context object, Qt drops the call if
        // the view is gone by then.
        const auto onDetail = [view = LanesView, this] {
            QMetaObject::invokeMethod(
                view, [this] { Guard([this] { DetailLoadEnded(); }); }, Qt::QueuedConnection);
        };
        document = std::make_unique<TOverviewDocument>(adata::FindRecording(fileName), fileName, onDetail);
        // Up to 4,194,304 words are read here under the busy cursor, and the document is then
        // complete before it is shown. A larger one is shown first and read by StartPass below.
        if (document->Totals().SampleCount <= WordsReadAtOnce)
            document->RunPass();
    }
    // A timer left over from the recording before ends here; only a document that still has a pass
    // to run starts it again.
    readingTimer_->stop();
    // The view must let go of the old document before the next statement destroys it, so these two
    // lines can't be swapped.
    LanesView->SetDocument(document.get());
    document_ = std::move(document);  // the one shown before stops reading here
    if (!document_->State().Complete) {
        document_->StartPass();
        ProgressLabel->setText(QStringLiteral("Reading\u2026 0 %"));
        ProgressLabel->show();
        readingTimer_->start();
    } else {
        ProgressLabel->hide();
    }
    // This and the steps below read document_, directly or through RecordingKey, and so have to
    // follow the move.
    FillChannelsMenu();
    // A rate belongs to the recording it was given for: another opens with its own or none.
    sampleRate_ = StoredSampleRate(RecordingKey());
    // SetSampleRate is not used here, as it would store again the rate that was just looked up.
    ShowSampleRate();
    const std::string summary = FileSummaryText(*document_);
    SummaryLabel->setText(QString::fromLatin1(summary.data(), static_cast<qsizetype>(summary.size())));
    PointerLabel->clear();
    setWindowTitle(fw::gui::FromFileNameBytes(fw::ExtractFileName(fileName)) + QStringLiteral(" \u2013 ") + Caption);
    // The box comes last, so that the window behind it already shows the recording it speaks of.
    if (document_->Warning())
        fw::gui::ShowWarningBox(this, Caption, *document_->Warning());
}

void TViewerForm::ReadingAdvanced()
{
    // Taken before Refresh, which rebuilds the lanes; a different count afterwards means that
    // another channel has turned up.
    const std::size_t lanes = document_->LaneCount();
    if (document_->Refresh())
        LanesView->DocumentGrew();
    const TOverviewSnapshot& state = document_->State();
    if (!state.Complete && !state.Failure) {
        // Refilling the menu deletes its actions, so while reading it is done for a new lane only
        // and not at each tick, which would disturb a menu the user has open.
        if (document_->LaneCount() != lanes)
            FillChannelsMenu();
        // Rounded down, so that 99.7 reads as 99 and 100 does not appear while words are still to
        // come.
        ProgressLabel->setText(
            QStringLiteral("Reading\u2026 %1 %").arg(static_cast<int>(std::floor(100 * document_->Progress()))));
        return;
    }
    // The failure stays in the document's state, so the timer has to stop before it is thrown, or
    // each tick would report it again.
    readingTimer_->stop();
    ProgressLabel->hide();
    FillChannelsMenu();  // with every range each channel uses
    // What was read before stays shown.
    if (state.Failure)
        std::rethrow_exception(state.Failure);
}

// Runs from the event queue, so the document that asked for the load may have been replaced by
// now, or may never have become the one shown; hence the check of document_. The repaint comes
// before the failure is thrown, so that lanes which did load are drawn in either case.
void TViewerForm::DetailLoadEnded()
{
    LanesView->update();
    if (document_)
        if (const std::exception_ptr failure = document_->TakeDetailFailure())
            std::rethrow_exception(failure);
}

void TViewerForm::OpenButtonClick()
{
    // The dialog starts from the file the user opened, which can be any part of a split recording,
    // and not from the recording's first part.
    if (document_) {
        OpenDialog.FileName = fw::gui::FromFileNameBytes(document_->FileName());
        OpenDialog.InitialDir = fw::gui::FromFileNameBytes(fw::ExtractFilePath(document_->FileName()));
    }
    if (OpenDialog.Execute())
        OpenFile(fw::gui::ToFileNameBytes(OpenDialog.FileName));
}

void TViewerForm::FullRangeCheckClick()
{
    LanesView->SetFullCodeRange(FullRangeCheck->isChecked());
}

void TViewerForm::RawCodesCheckClick()
{
    LanesView->SetRawCodes(RawCodesCheck->isChecked());
}

void TViewerForm::RateEditDone()
{
    const QString text = RateEdit->text().trimmed();
    if (text.isEmpty()) {
        SetSampleRate(std::nullopt);
        return;
    }
    const std::optional<double> rate = ParseSampleRate(text.toStdString());
    if (!rate) {
        // The field goes back to the last accepted rate before the throw. The message still quotes
        // what was typed, because text is a copy.
        ShowSampleRate();
        throw fw::Exception("\"" + text.toStdString()
                            + "\" is not a sample rate: give the samples a second of each channel, a number "
                              "above 0 such as 1000 or 2.5e6.");
    }
    SetSampleRate(rate);
}

void TViewerForm::SetSampleRate(std::optional<double> rate)
{
    sampleRate_ = rate;
    // With nothing open there is no recording to keep the rate for: it applies to the window
    // alone, and the next OpenFile replaces it.
    if (document_)
        StoreSampleRate(RecordingKey(), rate);
    ShowSampleRate();
}

void TViewerForm::ShowSampleRate()
{
    // Fifteen significant digits give back a typed decimal without binary noise: 2.5e6 shows as
    // 2500000 and 0.1 as 0.1. Setting the text from code doesn't emit editingFinished, so this
    // can't call RateEditDone again.
    RateEdit->setText(sampleRate_ ? QString::number(*sampleRate_, 'g', 15) : QString());
    LanesView->SetSampleRate(sampleRate_);
}

// Needs an open document. Since the key is the first part's name, a recording opened through its
// third part finds the rate given when it was opened through its first.
std::string TViewerForm::RecordingKey() const
{
    return document_->Recording().PartFileNames.front();
}

void TViewerForm::LaneHeightSpinChange()
{
    LanesView->SetLaneHeight(LaneHeightSpin->value());
}

void TViewerForm::FillChannelsMenu()
{
    // Deletes the actions of the last filling, and with them their connections, including the list
    // of ticks that the old "Show all" held.
    ChannelsMenu->clear();
    QAction* all = ChannelsMenu->addAction(QStringLiteral("Show all"));
    QList<QAction*> ticks;
    ChannelsMenu->addSeparator();
    for (std::size_t trace = 0; trace < document_->LaneCount(); ++trace) {
        const std::uint8_t channel = document_->LaneChannel(trace);
        const std::string ranges = RangeTextsOf(document_->LaneRangesUsed(trace), document_->RangeTextsByCode());
        QAction* tick = ChannelsMenu->addAction(
            QStringLiteral("Channel %1 (%2)")
                .arg(channel)
                .arg(QString::fromLatin1(ranges.data(), static_cast<qsizetype>(ranges.size()))));
        tick->setCheckable(true);
        // The tick is set before toggled is connected, so filling the menu changes nothing in the
        // view. The hidden state is looked up by channel number and not by lane, so it survives
        // lanes moving as channels appear.
        tick->setChecked(!LanesView->Settings().HiddenChannels.test(channel));
        connect(tick, &QAction::toggled, this, [this, channel](bool shown) {
            Guard([this, channel, shown] { LanesView->SetChannelHidden(channel, !shown); });
        });
        ticks.push_back(tick);
    }
    // The list is captured by value once the loop has filled it. Ticks that are already set emit
    // nothing, so only hidden channels reach SetChannelHidden.
    connect(all, &QAction::triggered, this, [ticks] {
        for (QAction* tick : ticks)
            tick->setChecked(true);
    });
    ChannelsButton->setEnabled(document_->LaneCount() != 0);
}

void TViewerForm::WMDropFiles(const QStringList& fileNames)
{
    if (!fileNames.isEmpty())
        OpenFile(fw::gui::ToFileNameBytes(fileNames.front()));
}

}  // namespace adataview

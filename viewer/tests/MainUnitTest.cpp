/*
 * Drives the viewer's window with keys, clicks, wheel turns, drags and dropped files, and checks
 * what its labels, title, scroll bar and view settings then say. The fixture gives each test a
 * fresh window, a temporary folder with one recording of two ramps, and recorders that answer file
 * dialogs and collect error boxes, so that no test waits for a user. Pointer positions are worked
 * out from the view's size and its current range, so they must be taken after a file is open and
 * again after a zoom or pan. Events are delivered within the call that sends them, which lets the
 * next line check the result.
 */
#include "viewer/MainUnit.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adata/testing/AdataFiles.h"
#include "framework/gui/Application.h"
#include "framework/gui/FileNameText.h"
#include "framework/gui/testing/DropEvents.h"
#include "framework/gui/testing/GuiTestSeams.h"
#include "framework/gui/testing/QStringPrinter.h"
#include "framework/testing/SystemReasons.h"
#include "framework/testing/TempFolder.h"
#include "viewer/LanesView.h"
#include "viewer/PlotLayout.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;

using fw::gui::FromFileNameBytes;
using fw::testing::TempFolder;
using testfiles::Sample;

// Channels 1 and 4, 1000 scans: channel 1 counts its sample number, channel 4 its negative,
// on range codes 1 and 3.
std::vector<Sample> Ramps()
{
    // The codes equal the sample number or its negative, so a status text shows at once whether
    // the right sample was found. The samples alternate between the two channels, two to a scan.
    std::vector<Sample> samples;
    for (int scan = 0; scan < 1000; ++scan) {
        samples.push_back({1, 1, scan});
        samples.push_back({4, 3, -scan});
    }
    return samples;
}

// Members are built in the order they are declared: the folder before the recording written into
// it, and the recorders before the window. They go in reverse, so the window is destroyed while
// the folder and the recorders still stand.
class ViewerWindow : public testing::Test {
protected:
    ViewerWindow()
    {
        // The sample rates the window keeps go to the test's folder, not the user's settings.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FromFileNameBytes(folder.PathOf("settings")));
        // The title belongs to the application, which outlives the test, so the destructor clears
        // it again. The tests find it in the window's title and as the caption of the message
        // boxes.
        fw::gui::TApplication::Instance().SetTitle("ADATA Viewer");
        window->resize(808, 500);  // a plot 732 pixels wide, which the pointer steps below are reckoned in
        window->show();
    }
    ~ViewerWindow() override { fw::gui::TApplication::Instance().SetTitle(QString()); }

    // The pointer moved over the view, as the mouse moves it.
    void MoveTo(QPoint position) const
    {
        // A move with no button held. It is sent straight to the view, so the real mouse pointer
        // plays no part and the status bar has its new text when this returns.
        QMouseEvent move(QEvent::MouseMove, position, window->LanesView->mapToGlobal(position), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window->LanesView, &move);
    }

    // The delta is in eighths of a degree, as Qt counts it, so 120 is one notch of a common wheel;
    // above 0 zooms in, below 0 zooms out.
    void Wheel(QPoint position, int delta) const
    {
        QWheelEvent wheel(position, window->LanesView->mapToGlobal(position), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window->LanesView, &wheel);
    }

    // Worked out from the view's size and the document's lane count alone, with 0 lanes when no
    // file is open. It knows nothing of scrolling, hidden lanes or a height the user set; tests
    // that need those ask the view for its own layout.
    TPlotLayout Layout() const
    {
        return TPlotLayout(window->LanesView->width(), window->LanesView->height(),
                           window->Document() ? window->Document()->LaneCount() : 0);
    }

    // The pixel position of sample number n, in the middle of lane.
    QPoint PositionOf(std::size_t lane, double n) const
    {
        const TPlotLayout layout = Layout();
        const TPixelRect rect = layout.Lane(lane);
        // The position is rounded to a whole pixel. With 1000 samples on 732 pixels, sample 100 is
        // at 73.2 and becomes pixel 73, which stands for 99.7; the view names the nearest sample,
        // 100 again.
        const double x = layout.Plot().Left + XOf(window->LanesView->Settings().View, layout.Plot().Width, n);
        return QPoint(static_cast<int>(std::lround(x)), rect.Top + rect.Height / 2);
    }

    TempFolder folder;
    // "$3E8" is the scan count in hexadecimal: 1000, one for each step of the ramps.
    const std::string ramps = folder.Write("ramps.adata", testfiles::AdataFileBytes(Ramps(), "$3E8"));
    fw::gui::testing::DialogScript dialogs;
    fw::gui::testing::ErrorBoxRecorder boxes;
    fw::gui::TFormPtr<TViewerForm> window = fw::gui::CreateForm<TViewerForm>();
};

TEST_F(ViewerWindow, OpensTheFileItIsGivenWithALanePerChannel)
{
    EXPECT_EQ(window->SummaryLabel->text(), "No file open");
    window->OpenFile(ramps);
    ASSERT_NE(window->Document(), nullptr);
    ASSERT_EQ(window->Document()->LaneCount(), 2u);
    // Lanes are counted from 0 in channel order, so lane 1 is channel 4, the second channel
    // present.
    EXPECT_EQ(window->Document()->LaneChannel(1), 4);
    EXPECT_EQ(window->SummaryLabel->text(), "1000 scans, 2000 samples");
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("ramps.adata \u2013 ADATA Viewer"));
    EXPECT_EQ(window->LanesView->Settings().View, FitAll(1000));
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(ViewerWindow, OpensAFileDroppedOnAnyOfItsParts)
{
    // Two files are dropped at once, and the first of them is the one that opens.
    for (QWidget* target : std::vector<QWidget*>{window->LanesView, window->OpenButton, window->StatusBar}) {
        const std::string name = folder.Write("dropped.adata", testfiles::AdataFileBytes({{9, 0, 5}}));
        EXPECT_TRUE(fw::gui::testing::DropUrls(
            target, {QUrl::fromLocalFile(FromFileNameBytes(name)), QUrl::fromLocalFile(FromFileNameBytes(ramps))}));
        ASSERT_NE(window->Document(), nullptr);
        EXPECT_EQ(window->Document()->FileName(), name);
        // Goes back to the other file, so that the next target's check cannot pass on the document
        // the last drop left open.
        window->OpenFile(ramps);
    }
}

TEST_F(ViewerWindow, CtrlOOpensTheFileChosenInTheOpenDialog)
{
    window->activateWindow();
    // Qt runs a shortcut only in the active window, so the key below would do nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The answer is set before the key press, because the dialog is asked for and answered while
    // the key is being handled.
    dialogs.Confirm(FromFileNameBytes(ramps));
    QTest::keyClick(window->LanesView, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.Dialogs.size(), 1u);
    EXPECT_EQ(dialogs.Dialogs[0].Kind, fw::gui::TFileDialogKind::Open);
    EXPECT_EQ(dialogs.Dialogs[0].Filter, "Analog DIFF Data Files(*.adata)|*.adata|All Files(*.*)|*.*");
    ASSERT_NE(window->Document(), nullptr);
    EXPECT_EQ(window->Document()->FileName(), ramps);

    // The next time the dialog starts at the open file; cancelling keeps it.
    dialogs.Cancel();
    window->OpenButton->click();
    ASSERT_EQ(dialogs.Dialogs.size(), 2u);
    EXPECT_EQ(dialogs.Dialogs[1].FileName, FromFileNameBytes(ramps));
    // Joining an empty name adds the trailing separator that the dialog's starting folder is given
    // with.
    EXPECT_EQ(dialogs.Dialogs[1].InitialDir, FromFileNameBytes((folder.Path() / "").string()));
    EXPECT_EQ(window->Document()->FileName(), ramps);
}

// A name given on the command line is bytes, UTF-8 or not; "Open…" proposes it again, and
// accepting the proposal opens the same file.
TEST_F(ViewerWindow, ANameThatIsNotUtf8OpensAndIsProposedAgain)
{
    if (!fw::testing::NamesMayBeAnyBytes)
        GTEST_SKIP() << "file names on this system are text";
    // The bytes 0xFF and 0xFE cannot occur in UTF-8, so this name survives only if the conversion
    // to a QString and back loses nothing.
    const std::string bad = folder.Write("bad\xff\xfename.adata", testfiles::AdataFileBytes(Ramps(), "$3E8"));
    window->OpenFile(bad);
    ASSERT_NE(window->Document(), nullptr);
    dialogs.Confirm(FromFileNameBytes(bad));
    window->OpenButton->click();
    ASSERT_EQ(dialogs.Dialogs.size(), 1u);
    EXPECT_EQ(dialogs.Dialogs[0].FileName, FromFileNameBytes(bad));
    // What follows << is evaluated only if the check fails, and then there is a box to read.
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Boxes[0].Text.toStdString();
    EXPECT_EQ(window->Document()->FileName(), bad);
}

TEST_F(ViewerWindow, TheStatusBarNamesTheSampleUnderThePointer)
{
    window->OpenFile(ramps);
    MoveTo(PositionOf(0, 250));
    // Code 250 of "10 V" is (250 + 32768) / 65535 * 20 - 10 = 0.0764 V.
    EXPECT_EQ(window->PointerLabel->text(), "Channel 1, sample 250: code 250 (0x00FA), 0.0764 V, range 1 (10 V)");
    MoveTo(PositionOf(1, 999));
    // The hexadecimal form shows the 16 bits of the code: -999 is 65536 - 999 = 64537, or 0xFC19.
    EXPECT_EQ(window->PointerLabel->text(), "Channel 4, sample 999: code -999 (0xFC19), -0.1524 V, range 3 (5 V)");
    MoveTo(QPoint(TPlotLayout::LabelWidth / 2, PositionOf(1, 0).y()));  // over the code labels
    EXPECT_EQ(window->PointerLabel->text(), "");
}

// The pointer stays a tenth of the way across the plot while the keys move the view.
TEST_F(ViewerWindow, AfterAKeyZoomsOrPansTheStatusBarNamesTheSampleNowUnderThePointer)
{
    window->OpenFile(ramps);
    QWidget* view = window->LanesView;
    // The only pointer move of this test. The texts below have to change through the keys alone,
    // without another mouse event.
    MoveTo(PositionOf(0, 100));
    EXPECT_EQ(window->PointerLabel->text(), "Channel 1, sample 100: code 100 (0x0064), 0.0307 V, range 1 (10 V)");
    const struct {
        Qt::Key Key;
        const char* Text;
    } steps[] = {
        {Qt::Key_Plus, "Channel 1, sample 300: code 300 (0x012C), 0.0917 V, range 1 (10 V)"},   // [250, 750)
        {Qt::Key_Plus, "Channel 1, sample 400: code 400 (0x0190), 0.1222 V, range 1 (10 V)"},   // [375, 625)
        {Qt::Key_Right, "Channel 1, sample 431: code 431 (0x01AF), 0.1317 V, range 1 (10 V)"},  // [406.25, 656.25)
        {Qt::Key_Minus, "Channel 1, sample 331: code 331 (0x014B), 0.1012 V, range 1 (10 V)"},  // [281.25, 781.25)
        {Qt::Key_Left, "Channel 1, sample 269: code 269 (0x010D), 0.0822 V, range 1 (10 V)"},   // [218.75, 718.75)
        {Qt::Key_Home, "Channel 1, sample 100: code 100 (0x0064), 0.0307 V, range 1 (10 V)"},
    };
    for (const auto& step : steps) {
        QTest::keyClick(view, step.Key);
        EXPECT_EQ(window->PointerLabel->text(), step.Text) << QKeySequence(step.Key).toString().toStdString();
    }
}

TEST_F(ViewerWindow, WheelZoomsAroundThePointerAndBackAgain)
{
    window->OpenFile(ramps);
    const TViewRange fitted = window->LanesView->Settings().View;
    const QPoint at = PositionOf(0, 300);
    Wheel(at, 120 * 3);
    const TViewRange zoomed = window->LanesView->Settings().View;
    EXPECT_LT(zoomed.Width(), fitted.Width() / 1.9);
    // Compares the sample at the pointer's pixel rather than sample 300 itself, which lies at
    // 219.6 and was rounded to pixel 220. Taking off the label column's width turns the view's x
    // into the plot's.
    EXPECT_NEAR(SampleAt(zoomed, Layout().Plot().Width, at.x() - TPlotLayout::LabelWidth),
                SampleAt(fitted, Layout().Plot().Width, at.x() - TPlotLayout::LabelWidth), 1e-6);
    Wheel(at, -120 * 3);
    EXPECT_NEAR(window->LanesView->Settings().View.First, fitted.First, 1e-6);
    EXPECT_NEAR(window->LanesView->Settings().View.Last, fitted.Last, 1e-6);
}

TEST_F(ViewerWindow, KeysZoomPanAndFit)
{
    window->OpenFile(ramps);
    QWidget* view = window->LanesView;
    QTest::keyClick(view, Qt::Key_Plus);
    QTest::keyClick(view, Qt::Key_Plus);
    // Plus halves the range around its middle, [0, 1000) to [250, 750) to [375, 625). Right then
    // moves it by an eighth of its width, 250 / 8 = 31.25, Left takes that back, and Minus doubles
    // the width.
    EXPECT_EQ(window->LanesView->Settings().View, (TViewRange{375, 625}));
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(window->LanesView->Settings().View, (TViewRange{406.25, 656.25}));
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Minus);
    EXPECT_EQ(window->LanesView->Settings().View, (TViewRange{250, 750}));
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(window->LanesView->Settings().View, FitAll(1000));
}

TEST_F(ViewerWindow, DraggingPansTheView)
{
    window->OpenFile(ramps);
    QTest::keyClick(window->LanesView, Qt::Key_Plus);  // [250, 750)
    const int plotWidth = Layout().Plot().Width;
    const QPoint from = PositionOf(0, 500);
    QTest::mousePress(window->LanesView, Qt::LeftButton, Qt::NoModifier, from);
    // A move with the left button held, between the press and the release, as a drag arrives. The
    // whole way is made in one step.
    QMouseEvent drag(QEvent::MouseMove, from - QPoint(plotWidth / 5, 0),
                     window->LanesView->mapToGlobal(from - QPoint(plotWidth / 5, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window->LanesView, &drag);
    QTest::mouseRelease(window->LanesView, Qt::LeftButton, Qt::NoModifier, from - QPoint(plotWidth / 5, 0));
    // The distance in samples, with the same integer division as the drag: 732 / 5 is 146 pixels,
    // and 500 * 146 / 732 = 99.7 samples. Dragging to the left brings in later samples, so the
    // view's start grows by that much.
    const double moved = 500.0 * (plotWidth / 5) / plotWidth;
    EXPECT_NEAR(window->LanesView->Settings().View.First, 250 + moved, 1e-9);
    EXPECT_NEAR(window->LanesView->Settings().View.Width(), 500, 1e-9);
}

TEST_F(ViewerWindow, TheFullRangeToggleSwitchesTheLanesCodeSpan)
{
    window->OpenFile(ramps);
    EXPECT_FALSE(window->LanesView->Settings().FullCodeRange);
    window->FullRangeCheck->click();
    EXPECT_TRUE(window->LanesView->Settings().FullCodeRange);
    window->FullRangeCheck->click();
    EXPECT_FALSE(window->LanesView->Settings().FullCodeRange);
}

// 128 channels, 50 scans: more lanes than the window holds.
std::vector<Sample> ManyChannels()
{
    // The code is the scan number on every channel, so the texts of two lanes at one sample differ
    // only in the channel.
    std::vector<Sample> samples;
    for (int scan = 0; scan < 50; ++scan)
        for (unsigned channel = 0; channel < 128; ++channel)
            samples.push_back({channel, 1, scan});
    return samples;
}

TEST_F(ViewerWindow, LanesThatDoNotFitScrollAndThePointerFollows)
{
    window->OpenFile(folder.Write("k128.adata", testfiles::AdataFileBytes(ManyChannels(), "$32")));
    window->grab();  // painted at least once, under AddressSanitizer
    TLanesView* view = window->LanesView;
    QScrollBar* scroll = view->LaneScrollBar();
    const TPlotLayout layout = view->Layout();
    const auto shown = static_cast<int>(layout.ShownLaneCount());
    // The scrolling checks mean something only if some lanes, but not all, fit the window.
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 128);
    EXPECT_TRUE(scroll->isVisibleTo(window.get()));
    // The bar's value is the first lane shown, and it ends where the last lanes just fill the
    // view, not at lane 127.
    EXPECT_EQ(scroll->maximum(), 128 - shown);
    EXPECT_EQ(scroll->pageStep(), shown);
    EXPECT_LE(layout.Plot().Right(), scroll->geometry().left());

    const TPixelRect top = layout.Lane(0);
    // One pixel into the plot still means sample 0, as 50 samples are spread over its whole width.
    const QPoint inTopLane(layout.Plot().Left + 1, top.Top + top.Height / 2);
    EXPECT_EQ(view->PointerText(inTopLane), "Channel 0, sample 0: code 0 (0x0000), 0.0002 V, range 1 (10 V)");
    MoveTo(inTopLane);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->Settings().FirstLane, 1u);
    EXPECT_EQ(view->PointerText(inTopLane), "Channel 1, sample 0: code 0 (0x0000), 0.0002 V, range 1 (10 V)");
    // The pointer has not moved since MoveTo: scrolling the lanes beneath it is enough to renew
    // the status bar.
    EXPECT_EQ(window->PointerLabel->text(), "Channel 1, sample 0: code 0 (0x0000), 0.0002 V, range 1 (10 V)");
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(view->Settings().FirstLane, static_cast<std::size_t>(1 + shown));
    scroll->setValue(scroll->maximum());
    window->grab();
    // Taken again because the earlier layout is a copy from before the scrolling. Lane numbers
    // count from the document's first lane, not from the first one shown, hence Lane(127).
    const TPlotLayout end = view->Layout();
    EXPECT_EQ(end.FirstShownLane() + end.ShownLaneCount(), 128u);
    const TPixelRect last = end.Lane(127);
    EXPECT_EQ(view->PointerText(QPoint(end.Plot().Left + 1, last.Top + last.Height / 2)),
              "Channel 127, sample 0: code 0 (0x0000), 0.0002 V, range 1 (10 V)");
    QTest::keyClick(view, Qt::Key_Up);
    // One lane up from the end of the bar: 128 - shown - 1.
    EXPECT_EQ(view->Settings().FirstLane, static_cast<std::size_t>(127 - shown));

    // Tall enough for every lane: no scrolling.
    window->resize(808, 4000);
    EXPECT_FALSE(scroll->isVisibleTo(window.get()));
    EXPECT_EQ(view->Layout().ShownLaneCount(), 128u);
    // Once all lanes fit, the first lane goes back to 0; otherwise the upper lanes would stay out
    // of view with no bar to reach them.
    EXPECT_EQ(view->Settings().FirstLane, 0u);
    window->OpenFile(ramps);
    window->resize(808, 500);
    EXPECT_FALSE(scroll->isVisibleTo(window.get()));
}

TEST_F(ViewerWindow, AFileWithoutSamplesSaysSo)
{
    window->OpenFile(folder.Write("empty.adata", testfiles::AdataFileBytes({}, "$0")));
    EXPECT_EQ(window->SummaryLabel->text(), "0 scans, no samples");
    // A point inside the view, but with no lane there to name a sample of.
    MoveTo(QPoint(300, 200));
    EXPECT_EQ(window->PointerLabel->text(), "");
}

TEST_F(ViewerWindow, AFileThatFailsShowsTheErrorBoxAndKeepsTheView)
{
    window->OpenFile(ramps);
    // The scan count lacks its "$", so reading the file fails and the document already open must
    // stay as it is.
    const std::string bad = folder.Write("bad.adata", testfiles::AdataFileBytes({{0, 0, 1}}, "12"));
    fw::gui::testing::DropUrls(window->LanesView, {QUrl::fromLocalFile(FromFileNameBytes(bad))});
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Caption, "ADATA Viewer");
    EXPECT_EQ(boxes.Boxes[0].Text,
              FromFileNameBytes("Not an ADATA file: the \"ScanCt\" value \"12\" of " + bad
                                + " is not \"$\" followed by 1 to 8 hexadecimal digits."));
    ASSERT_NE(window->Document(), nullptr);
    EXPECT_EQ(window->Document()->FileName(), ramps);
    EXPECT_EQ(window->SummaryLabel->text(), "1000 scans, 2000 samples");
}

// Ramps() cut in two parts where a scan ends, and a third file at the next part's name with
// another device's header entries.
TEST_F(ViewerWindow, APartDroppedOpensTheWholeRecordingAndTheStatusBarNamesEachSamplesPart)
{
    const std::vector<Sample> samples = Ramps();
    // 600 scans of two samples each. "$258" is 600 and "$190" is 400, which add up to the 1000
    // scans of the summary.
    const std::size_t cut = 2 * 600;
    folder.Write("log.adata", testfiles::PartFileBytes({samples.begin(), samples.begin() + cut}, "$258", 1, 3));
    const std::string second =
        folder.Write("log.2.adata", testfiles::PartFileBytes({samples.begin() + cut, samples.end()}, "$190", 2, 3));
    // This file takes the next part's name, number and split identifier, so only its other header
    // entries set it apart from the recording.
    folder.Write("log.3.adata",
                 testfiles::AdataChunk("", "$0", testfiles::TiedHeaders(3, 3, testfiles::TestSplitId, {{"Ver", "100"}}))
                     ->SaveToString());
    fw::gui::testing::WarningBoxRecorder warnings;

    // Only the second part is dropped. The first is found from it, while the window's title keeps
    // the name of the dropped file.
    fw::gui::testing::DropUrls(window->LanesView, {QUrl::fromLocalFile(FromFileNameBytes(second))});
    EXPECT_TRUE(boxes.Boxes.empty());
    ASSERT_EQ(warnings.Boxes.size(), 1u);
    EXPECT_EQ(warnings.Boxes[0].Caption, "ADATA Viewer");
    EXPECT_EQ(warnings.Boxes[0].Text,
              FromFileNameBytes("The recording of " + folder.PathOf("log.adata") + " ends before "
                                + folder.PathOf("log.3.adata") + ": its header entries differ from the first part's."));
    EXPECT_EQ(window->SummaryLabel->text(), "1000 scans, 2000 samples in 2 parts");
    EXPECT_EQ(window->windowTitle(), "log.2.adata \u2013 ADATA Viewer");
    MoveTo(PositionOf(0, 250));
    // Sample numbers run on through the parts: 250 is below the cut at 600 and so in the first
    // file, 999 in the second.
    EXPECT_EQ(window->PointerLabel->text(),
              "Channel 1, sample 250: code 250 (0x00FA), 0.0764 V, range 1 (10 V), in log.adata");
    MoveTo(PositionOf(1, 999));
    EXPECT_EQ(window->PointerLabel->text(),
              "Channel 4, sample 999: code -999 (0xFC19), -0.1524 V, range 3 (5 V), in log.2.adata");
}

// Channel 2 on range 12, which the header does not name, beside Ramps().
std::vector<Sample> RampsAndARangeWithoutText()
{
    // Channel 2 comes after all the other samples in the file, yet its lane stands between those
    // of channels 1 and 4.
    std::vector<Sample> samples = Ramps();
    for (int scan = 0; scan < 1000; ++scan)
        samples.push_back({2, 12, scan});
    return samples;
}

TEST_F(ViewerWindow, TheLanesReadInVoltsAndInRawCodesOnTheToggle)
{
    window->OpenFile(folder.Write("mixed.adata", testfiles::AdataFileBytes(RampsAndARangeWithoutText(), "$3E8")));
    TLanesView* view = window->LanesView;
    ASSERT_EQ(window->Document()->LaneChannel(0), 1);
    ASSERT_EQ(window->Document()->LaneChannel(1), 2);
    EXPECT_FALSE(window->RawCodesCheck->isChecked());
    EXPECT_FALSE(view->Settings().RawCodes);
    // The lane in codes says why, over its trace.
    MoveTo(PositionOf(1, 250));
    EXPECT_EQ(view->toolTip(), "In codes: range 12 has no text, so its samples have no volts");
    // A range without a text is named by its number, so "range 12" appears twice.
    EXPECT_EQ(window->PointerLabel->text(), "Channel 2, sample 250: code 250 (0x00FA), no volts, range 12 (range 12)");
    MoveTo(PositionOf(0, 250));
    EXPECT_EQ(view->toolTip(), "");
    window->RawCodesCheck->click();
    EXPECT_TRUE(view->Settings().RawCodes);
    MoveTo(PositionOf(1, 250));
    // With raw codes chosen, a lane in codes needs no explanation, so the tooltip is gone.
    EXPECT_EQ(view->toolTip(), "");
    // The status bar gives both, whichever the axes read in.
    MoveTo(PositionOf(0, 250));
    EXPECT_EQ(window->PointerLabel->text(), "Channel 1, sample 250: code 250 (0x00FA), 0.0764 V, range 1 (10 V)");
    window->RawCodesCheck->click();
    EXPECT_FALSE(view->Settings().RawCodes);
}

TEST_F(ViewerWindow, ASampleRateGivesSecondsAndIsKeptForItsRecording)
{
    window->OpenFile(ramps);
    EXPECT_EQ(window->RateEdit->text(), "");
    EXPECT_EQ(window->LanesView->Settings().SampleRate, std::nullopt);
    window->RateEdit->setText("1000");
    // Setting the text from code does not emit this signal, and the window takes up the rate only
    // on it, so the test emits it as leaving the field or pressing Enter would.
    emit window->RateEdit->editingFinished();
    EXPECT_EQ(window->LanesView->Settings().SampleRate, 1000.0);
    MoveTo(PositionOf(0, 250));
    // At 1000 samples a second, sample 250 is 0.25 s from the start, shown as 250 ms.
    EXPECT_EQ(window->PointerLabel->text(),
              "Channel 1, sample 250 (250 ms): code 250 (0x00FA), 0.0764 V, range 1 (10 V)");

    // Another recording opens without it, and this one with it again.
    const std::string other = folder.Write("other.adata", testfiles::AdataFileBytes({{9, 0, 5}}));
    window->OpenFile(other);
    EXPECT_EQ(window->RateEdit->text(), "");
    EXPECT_EQ(window->LanesView->Settings().SampleRate, std::nullopt);
    window->OpenFile(ramps);
    EXPECT_EQ(window->RateEdit->text(), "1000");
    EXPECT_EQ(window->LanesView->Settings().SampleRate, 1000.0);

    // As from the command line; a text that is no rate keeps the rate and says so.
    window->SetSampleRate(2.5e6);
    EXPECT_EQ(window->RateEdit->text(), "2500000");
    window->RateEdit->setText("fast");
    emit window->RateEdit->editingFinished();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text,
              "\"fast\" is not a sample rate: give the samples a second of each channel, a "
              "number above 0 such as 1000 or 2.5e6.");
    // The refused text is replaced by the rate still in force, so the field and the view agree
    // again.
    EXPECT_EQ(window->RateEdit->text(), "2500000");
    EXPECT_EQ(window->LanesView->Settings().SampleRate, 2.5e6);

    // An empty field takes it away, for good.
    window->RateEdit->clear();
    emit window->RateEdit->editingFinished();
    EXPECT_EQ(window->LanesView->Settings().SampleRate, std::nullopt);
    // Opening another recording and coming back shows that the rate was removed from the kept
    // settings, and not just from the field.
    window->OpenFile(other);
    window->OpenFile(ramps);
    EXPECT_EQ(window->RateEdit->text(), "");
}

// Samples 250 and 750 lie on whole pixel columns of the 732 of the plot.
TEST_F(ViewerWindow, CursorsMeasureBetweenAClickAndARightClickUntilEsc)
{
    window->OpenFile(ramps);
    TLanesView* view = window->LanesView;
    EXPECT_EQ(window->CursorLabel->text(), "");
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, PositionOf(0, 250));
    // Sample 250 is at 250 / 1000 * 732 = 183 and sample 750 at 549, both whole pixels, so the
    // cursors land on exactly these samples.
    EXPECT_EQ(view->Settings().Cursors.A, 250u);
    EXPECT_EQ(window->CursorLabel->text(), "A: sample 250");
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, PositionOf(0, 750));
    // Channel 1 rises by 500 codes between the cursors, and 500 * 20 / 65535 = 0.1526 V.
    EXPECT_EQ(window->CursorLabel->text(), "A\u2013B: \u0394 500 samples, \u0394V 0.1526 V on channel 1");
    // B again, on the other lane: the change is measured there.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, PositionOf(1, 750));
    // A left click with Shift places B just as a right click does. Channel 4 falls by 500 codes on
    // a span of 10 V: -500 * 10 / 65535 = -0.0763 V.
    EXPECT_EQ(window->CursorLabel->text(), "A\u2013B: \u0394 500 samples, \u0394V -0.0763 V on channel 4");
    window->RawCodesCheck->click();
    EXPECT_EQ(window->CursorLabel->text(), "A\u2013B: \u0394 500 samples, \u0394code -500 on channel 4");
    window->SetSampleRate(1000);
    EXPECT_EQ(window->CursorLabel->text(), "A\u2013B: \u0394 500 ms (500 samples), \u0394code -500 on channel 4");
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(view->Settings().Cursors, TCursors{});
    EXPECT_EQ(window->CursorLabel->text(), "");

    // A drag pans and places nothing.
    QTest::keyClick(view, Qt::Key_Plus);
    const QPoint from = PositionOf(0, 500);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent drag(QEvent::MouseMove, from - QPoint(100, 0), view->mapToGlobal(from - QPoint(100, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drag);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, from - QPoint(100, 0));
    // Shows that the drag really panned; without this, having no cursors would prove little.
    EXPECT_NE(view->Settings().View, (TViewRange{250, 750}));
    EXPECT_EQ(view->Settings().Cursors, TCursors{});
}

TEST_F(ViewerWindow, TheChannelsMenuHidesAndShowsLanes)
{
    window->OpenFile(ramps);
    const QList<QAction*> actions = window->ChannelsMenu->actions();
    // The channels' own entries start at index 2, in lane order.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "Show all");
    EXPECT_EQ(actions[2]->text(), "Channel 1 (10 V)");
    EXPECT_EQ(actions[3]->text(), "Channel 4 (5 V)");
    EXPECT_TRUE(actions[2]->isChecked());
    actions[2]->trigger();
    EXPECT_EQ(window->LanesView->Layout().LaneCount(), 1u);
    // PositionOf still reckons with two lanes. The middle of the upper one falls inside the single
    // lane left, which now fills the plot and belongs to channel 4.
    MoveTo(PositionOf(0, 999));
    EXPECT_EQ(window->PointerLabel->text(), "Channel 4, sample 999: code -999 (0xFC19), -0.1524 V, range 3 (5 V)");
    actions[3]->trigger();
    EXPECT_EQ(window->LanesView->Layout().LaneCount(), 0u);
    window->grab();  // painted with every lane hidden, under AddressSanitizer
    MoveTo(QPoint(300, 200));
    EXPECT_EQ(window->PointerLabel->text(), "");
    actions[0]->trigger();
    EXPECT_EQ(window->LanesView->Layout().LaneCount(), 2u);
    EXPECT_TRUE(actions[2]->isChecked());

    // Another file opens with all its channels.
    actions[3]->trigger();
    window->OpenFile(ramps);
    EXPECT_EQ(window->LanesView->Layout().LaneCount(), 2u);
    // The menu is asked for its actions again, so that the check does not rest on those listed for
    // the earlier opening.
    EXPECT_TRUE(window->ChannelsMenu->actions()[3]->isChecked());
}

TEST_F(ViewerWindow, TheLaneHeightIsTheUsersAndTheLanesScroll)
{
    window->OpenFile(ramps);
    TLanesView* view = window->LanesView;
    EXPECT_EQ(window->LaneHeightSpin->text(), "Fit");
    // The height both lanes get when they share the view, kept to compare with after the setting
    // returns to "Fit", which is the value 0.
    const int shared = view->Layout().Lane(0).Height;
    window->LaneHeightSpin->setValue(300);
    EXPECT_EQ(view->Layout().Lane(0).Height, 300);
    // Two lanes of 300 pixels are more than the window's 500, so one is shown and the bar has a
    // single step, 2 - 1.
    EXPECT_EQ(view->Layout().ShownLaneCount(), 1u);
    EXPECT_TRUE(view->LaneScrollBar()->isVisibleTo(window.get()));
    EXPECT_EQ(view->LaneScrollBar()->maximum(), 1);
    QTest::keyClick(view, Qt::Key_Down);
    const TPixelRect lane = view->Layout().Lane(1);
    EXPECT_EQ(view->PointerText(QPoint(lane.Left, lane.Top + 1)),
              "Channel 4, sample 0: code 0 (0x0000), 0.0001 V, range 3 (5 V)");
    window->LaneHeightSpin->setValue(0);
    EXPECT_EQ(view->Layout().Lane(0).Height, shared);
    EXPECT_FALSE(view->LaneScrollBar()->isVisibleTo(window.get()));
}

// The tool row's controls stand apart, "Full code range" no longer against "Open…".
TEST_F(ViewerWindow, TheToolRowSpacesItsControls)
{
    // In order from left to right, since each control is measured against the one before it.
    const std::vector<QWidget*> row = {window->OpenButton,    window->ChannelsButton,  window->RateLabel,
                                       window->RateEdit,      window->LaneHeightLabel, window->LaneHeightSpin,
                                       window->RawCodesCheck, window->FullRangeCheck};
    for (std::size_t i = 1; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect left = row[i - 1]->geometry();
        const QRect right = row[i]->geometry();
        // QRect's right() is the last pixel inside the rectangle, hence the extra 1: with one
        // control ending at pixel 85 and the next starting at 98, the gap is 12 pixels.
        EXPECT_GE(right.left() - left.right() - 1, 12);
        EXPECT_NEAR(left.center().y(), right.center().y(), 1);
    }
    EXPECT_GE(window->OpenButton->geometry().left(), 6);
}

}  // namespace
}  // namespace adataview

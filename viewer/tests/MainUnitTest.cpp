#include "viewer/MainUnit.h"

#include <QApplication>
#include <QKeySequence>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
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
    std::vector<Sample> samples;
    for (int scan = 0; scan < 1000; ++scan) {
        samples.push_back({1, 1, scan});
        samples.push_back({4, 3, -scan});
    }
    return samples;
}

class ViewerWindow : public testing::Test {
protected:
    ViewerWindow()
    {
        fw::gui::TApplication::Instance().SetTitle("ADATA Viewer");
        window->resize(808, 500);  // a plot 732 pixels wide, which the pointer steps below are reckoned in
        window->show();
    }
    ~ViewerWindow() override { fw::gui::TApplication::Instance().SetTitle(QString()); }

    // The pointer moved over the view, as the mouse moves it.
    void MoveTo(QPoint position) const
    {
        QMouseEvent move(QEvent::MouseMove, position, window->LanesView->mapToGlobal(position), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window->LanesView, &move);
    }

    void Wheel(QPoint position, int delta) const
    {
        QWheelEvent wheel(position, window->LanesView->mapToGlobal(position), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window->LanesView, &wheel);
    }

    TPlotLayout Layout() const
    {
        return TPlotLayout(window->LanesView->width(), window->LanesView->height(),
                           window->Document() ? window->Document()->Traces.size() : 0);
    }

    // The pixel position of sample number n, in the middle of lane.
    QPoint PositionOf(std::size_t lane, double n) const
    {
        const TPlotLayout layout = Layout();
        const TPixelRect rect = layout.Lane(lane);
        const double x = layout.Plot().Left + XOf(window->LanesView->Settings().View, layout.Plot().Width, n);
        return QPoint(static_cast<int>(std::lround(x)), rect.Top + rect.Height / 2);
    }

    TempFolder folder;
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
    ASSERT_EQ(window->Document()->Traces.size(), 2u);
    EXPECT_EQ(window->Document()->Traces[1].Channel, 4);
    EXPECT_EQ(window->SummaryLabel->text(), "1000 scans, 2000 samples");
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("ramps.adata \u2013 ADATA Viewer"));
    EXPECT_EQ(window->LanesView->Settings().View, FitAll(1000));
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(ViewerWindow, OpensAFileDroppedOnAnyOfItsParts)
{
    for (QWidget* target : std::vector<QWidget*>{window->LanesView, window->OpenButton, window->StatusBar}) {
        const std::string name = folder.Write("dropped.adata", testfiles::AdataFileBytes({{9, 0, 5}}));
        EXPECT_TRUE(fw::gui::testing::DropUrls(
            target, {QUrl::fromLocalFile(FromFileNameBytes(name)), QUrl::fromLocalFile(FromFileNameBytes(ramps))}));
        ASSERT_NE(window->Document(), nullptr);
        EXPECT_EQ(window->Document()->FileName, name);
        window->OpenFile(ramps);
    }
}

TEST_F(ViewerWindow, CtrlOOpensTheFileChosenInTheOpenDialog)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    dialogs.Confirm(FromFileNameBytes(ramps));
    QTest::keyClick(window->LanesView, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(dialogs.Dialogs.size(), 1u);
    EXPECT_EQ(dialogs.Dialogs[0].Kind, fw::gui::TFileDialogKind::Open);
    EXPECT_EQ(dialogs.Dialogs[0].Filter, "Analog DIFF Data Files(*.adata)|*.adata|All Files(*.*)|*.*");
    ASSERT_NE(window->Document(), nullptr);
    EXPECT_EQ(window->Document()->FileName, ramps);

    // The next time the dialog starts at the open file; cancelling keeps it.
    dialogs.Cancel();
    window->OpenButton->click();
    ASSERT_EQ(dialogs.Dialogs.size(), 2u);
    EXPECT_EQ(dialogs.Dialogs[1].FileName, FromFileNameBytes(ramps));
    EXPECT_EQ(dialogs.Dialogs[1].InitialDir, FromFileNameBytes((folder.Path() / "").string()));
    EXPECT_EQ(window->Document()->FileName, ramps);
}

// A name given on the command line is bytes, UTF-8 or not; "Open…" proposes it again, and
// accepting the proposal opens the same file.
TEST_F(ViewerWindow, ANameThatIsNotUtf8OpensAndIsProposedAgain)
{
    if (!fw::testing::NamesMayBeAnyBytes)
        GTEST_SKIP() << "file names on this system are text";
    const std::string bad = folder.Write("bad\xff\xfename.adata", testfiles::AdataFileBytes(Ramps(), "$3E8"));
    window->OpenFile(bad);
    ASSERT_NE(window->Document(), nullptr);
    dialogs.Confirm(FromFileNameBytes(bad));
    window->OpenButton->click();
    ASSERT_EQ(dialogs.Dialogs.size(), 1u);
    EXPECT_EQ(dialogs.Dialogs[0].FileName, FromFileNameBytes(bad));
    EXPECT_TRUE(boxes.Boxes.empty()) << boxes.Boxes[0].Text.toStdString();
    EXPECT_EQ(window->Document()->FileName, bad);
}

TEST_F(ViewerWindow, TheStatusBarNamesTheSampleUnderThePointer)
{
    window->OpenFile(ramps);
    MoveTo(PositionOf(0, 250));
    EXPECT_EQ(window->PointerLabel->text(), "Channel 1, sample 250: code 250 (0x00FA), 0.0764 V, range 1 (10 V)");
    MoveTo(PositionOf(1, 999));
    EXPECT_EQ(window->PointerLabel->text(), "Channel 4, sample 999: code -999 (0xFC19), -0.1524 V, range 3 (5 V)");
    MoveTo(QPoint(TPlotLayout::LabelWidth / 2, PositionOf(1, 0).y()));  // over the code labels
    EXPECT_EQ(window->PointerLabel->text(), "");
}

// The pointer stays a tenth of the way across the plot while the keys move the view.
TEST_F(ViewerWindow, AfterAKeyZoomsOrPansTheStatusBarNamesTheSampleNowUnderThePointer)
{
    window->OpenFile(ramps);
    QWidget* view = window->LanesView;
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
    QMouseEvent drag(QEvent::MouseMove, from - QPoint(plotWidth / 5, 0),
                     window->LanesView->mapToGlobal(from - QPoint(plotWidth / 5, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window->LanesView, &drag);
    QTest::mouseRelease(window->LanesView, Qt::LeftButton, Qt::NoModifier, from - QPoint(plotWidth / 5, 0));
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
    ASSERT_GT(shown, 0);
    ASSERT_LT(shown, 128);
    EXPECT_TRUE(scroll->isVisibleTo(window.get()));
    EXPECT_EQ(scroll->maximum(), 128 - shown);
    EXPECT_EQ(scroll->pageStep(), shown);
    EXPECT_LE(layout.Plot().Right(), scroll->geometry().left());

    const TPixelRect top = layout.Lane(0);
    const QPoint inTopLane(layout.Plot().Left + 1, top.Top + top.Height / 2);
    EXPECT_EQ(view->PointerText(inTopLane), "Channel 0, sample 0: code 0 (0x0000), 0.0002 V, range 1 (10 V)");
    MoveTo(inTopLane);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->Settings().FirstLane, 1u);
    EXPECT_EQ(view->PointerText(inTopLane), "Channel 1, sample 0: code 0 (0x0000), 0.0002 V, range 1 (10 V)");
    EXPECT_EQ(window->PointerLabel->text(), "Channel 1, sample 0: code 0 (0x0000), 0.0002 V, range 1 (10 V)");
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(view->Settings().FirstLane, static_cast<std::size_t>(1 + shown));
    scroll->setValue(scroll->maximum());
    window->grab();
    const TPlotLayout end = view->Layout();
    EXPECT_EQ(end.FirstShownLane() + end.ShownLaneCount(), 128u);
    const TPixelRect last = end.Lane(127);
    EXPECT_EQ(view->PointerText(QPoint(end.Plot().Left + 1, last.Top + last.Height / 2)),
              "Channel 127, sample 0: code 0 (0x0000), 0.0002 V, range 1 (10 V)");
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->Settings().FirstLane, static_cast<std::size_t>(127 - shown));

    // Tall enough for every lane: no scrolling.
    window->resize(808, 4000);
    EXPECT_FALSE(scroll->isVisibleTo(window.get()));
    EXPECT_EQ(view->Layout().ShownLaneCount(), 128u);
    EXPECT_EQ(view->Settings().FirstLane, 0u);
    window->OpenFile(ramps);
    window->resize(808, 500);
    EXPECT_FALSE(scroll->isVisibleTo(window.get()));
}

TEST_F(ViewerWindow, AFileWithoutSamplesSaysSo)
{
    window->OpenFile(folder.Write("empty.adata", testfiles::AdataFileBytes({}, "$0")));
    EXPECT_EQ(window->SummaryLabel->text(), "0 scans, no samples");
    MoveTo(QPoint(300, 200));
    EXPECT_EQ(window->PointerLabel->text(), "");
}

TEST_F(ViewerWindow, AFileThatFailsShowsTheErrorBoxAndKeepsTheView)
{
    window->OpenFile(ramps);
    const std::string bad = folder.Write("bad.adata", testfiles::AdataFileBytes({{0, 0, 1}}, "12"));
    fw::gui::testing::DropUrls(window->LanesView, {QUrl::fromLocalFile(FromFileNameBytes(bad))});
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Caption, "ADATA Viewer");
    EXPECT_EQ(boxes.Boxes[0].Text,
              FromFileNameBytes("Not an ADATA file: the \"ScanCt\" value \"12\" of " + bad
                                + " is not \"$\" followed by 1 to 8 hexadecimal digits."));
    ASSERT_NE(window->Document(), nullptr);
    EXPECT_EQ(window->Document()->FileName, ramps);
    EXPECT_EQ(window->SummaryLabel->text(), "1000 scans, 2000 samples");
}

// Ramps() cut in two parts where a scan ends, and a third file at the next part's name with
// another device's header entries.
TEST_F(ViewerWindow, APartDroppedOpensTheWholeRecordingAndTheStatusBarNamesEachSamplesPart)
{
    const std::vector<Sample> samples = Ramps();
    const std::size_t cut = 2 * 600;
    folder.Write("log.adata", testfiles::PartFileBytes({samples.begin(), samples.begin() + cut}, "$258", 1, 3));
    const std::string second =
        folder.Write("log.2.adata", testfiles::PartFileBytes({samples.begin() + cut, samples.end()}, "$190", 2, 3));
    folder.Write("log.3.adata",
                 testfiles::AdataChunk("", "$0", testfiles::TiedHeaders(3, 3, testfiles::TestSplitId, {{"Ver", "100"}}))
                     ->SaveToString());
    fw::gui::testing::WarningBoxRecorder warnings;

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
    EXPECT_EQ(window->PointerLabel->text(),
              "Channel 1, sample 250: code 250 (0x00FA), 0.0764 V, range 1 (10 V), in log.adata");
    MoveTo(PositionOf(1, 999));
    EXPECT_EQ(window->PointerLabel->text(),
              "Channel 4, sample 999: code -999 (0xFC19), -0.1524 V, range 3 (5 V), in log.2.adata");
}

}  // namespace
}  // namespace adataview

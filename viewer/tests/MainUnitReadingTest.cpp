// The window while a recording too long to read at once is read: it shows at once, fills in,
// says how far it is, and stops reading when another file opens or the reading fails.
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include "framework/gui/Application.h"
#include "framework/gui/Form.h"
#include "framework/gui/testing/GuiTestSeams.h"
#include "framework/gui/testing/QStringPrinter.h"
#include "framework/testing/TempFolder.h"
#include "viewer/LanesView.h"
#include "viewer/MainUnit.h"
#include "viewer/tests/OverviewTesting.h"

namespace adataview {
namespace {

// Two parts that are together more than the window reads at once.
constexpr std::size_t PartWords = TViewerForm::WordsReadAtOnce * 3 / 4;
constexpr int WaitMilliseconds = 120000;

class ReadingWindow : public testing::Test {
protected:
    ReadingWindow()
    {
        fw::gui::TApplication::Instance().SetTitle("ADATA Viewer");
        window->resize(800, 500);
        window->show();
    }
    ~ReadingWindow() override { fw::gui::TApplication::Instance().SetTitle(QString()); }

    bool WaitForTheReading() const
    {
        return QTest::qWaitFor([this] { return window->ProgressLabel->isHidden(); }, WaitMilliseconds);
    }

    const fw::testing::TempFolder folder;
    const std::string recording = overviewtesting::WriteLongRecording(folder, 2, PartWords);
    fw::gui::testing::ErrorBoxRecorder boxes;
    fw::gui::TFormPtr<TViewerForm> window = fw::gui::CreateForm<TViewerForm>();
};

TEST_F(ReadingWindow, ShowsTheRecordingAtOnceAndFillsItIn)
{
    window->OpenFile(recording);
    ASSERT_NE(window->Document(), nullptr);
    EXPECT_FALSE(window->ProgressLabel->isHidden());
    EXPECT_TRUE(window->ProgressLabel->text().startsWith(QString::fromUtf8("Reading\u2026 ")));
    // Fitted to as many sample numbers as the recording has words, at most, before any is read.
    EXPECT_EQ(window->LanesView->Settings().View.First, 0);
    EXPECT_LE(window->LanesView->Settings().View.Last, 2.0 * PartWords);
    EXPECT_EQ(window->SummaryLabel->text(),
              QString::fromStdString(std::to_string(2 * PartWords) + " samples in 2 parts").prepend("2 scans, "));

    ASSERT_TRUE(WaitForTheReading());
    EXPECT_TRUE(window->Document()->State().Complete);
    EXPECT_EQ(window->Document()->LaneCount(), 4u);
    EXPECT_EQ(window->LanesView->Settings().View, FitAll(2 * PartWords / 4));
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(ReadingWindow, OpeningAnotherFileStopsTheReading)
{
    window->OpenFile(recording);
    const std::string small = folder.Write("small.adata", adata::testfiles::AdataFileBytes({{1, 0, 5}}));
    window->OpenFile(small);
    EXPECT_EQ(window->Document()->FileName(), small);
    EXPECT_TRUE(window->ProgressLabel->isHidden());
    EXPECT_EQ(window->Document()->LaneCount(), 1u);
    QTest::qWait(2 * 40);  // the reading timer of the recording does not come back
    EXPECT_TRUE(window->ProgressLabel->isHidden());
    EXPECT_TRUE(boxes.Boxes.empty());
}

// A part written to while the first is read: the error box, and what was read stays shown.
TEST_F(ReadingWindow, APartThatChangesWhileReadingShowsTheErrorBoxAndKeepsWhatWasRead)
{
    window->OpenFile(recording);
    folder.Write("long.2.adata", adata::testfiles::AdataFileBytes({{1, 0, 5}}));
    ASSERT_TRUE(WaitForTheReading());
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_TRUE(boxes.Boxes[0].Text.contains(QStringLiteral("long.2.adata"))) << boxes.Boxes[0].Text.toStdString();
    EXPECT_FALSE(window->Document()->State().Complete);
    EXPECT_EQ(window->Document()->LaneCount(), 4u);
    EXPECT_EQ(window->Document()->LaneSize(0), PartWords / 4 / SummaryBlock * SummaryBlock);
}

}  // namespace
}  // namespace adataview

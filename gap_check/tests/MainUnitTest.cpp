// The checker window, offscreen: its start state, scans run from "Go" (or Enter), what a
// failure leaves in it, the progress bar at each block, and its placement on resize.
#include "gap_check/MainUnit.h"

#include <QApplication>
#include <QEvent>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/gui/FileNameText.h"
#include "framework/gui/Form.h"
#include "framework/gui/testing/GuiTestSeams.h"
#include "framework/testing/SystemReasons.h"
#include "framework/testing/TempFolder.h"
#include "gap_check/GapScan.h"
#include "gap_check/ReportMemoLines.h"
#include "gap_check/tests/CounterWords.h"

namespace {

using fw::testing::TempFolder;
using gapscan::BlockWords;
using gapscan::testing::CountingWords;
using sorvane::TMainForm;
using testing::ElementsAre;
using testing::IsEmpty;

class MainFormTest : public testing::Test {
protected:
    QStringList MemoLines() const
    {
        const QString text = form->ResultMemo->toPlainText();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }

    void Go(const std::string& typed)
    {
        form->SourceEdit->setText(QString::fromStdString(typed));
        form->GoButton->click();
    }

    // The bar as a failed open leaves it, and an empty memo.
    void ExpectLeftAsTheOpenFailureFoundIt() const
    {
        EXPECT_THAT(MemoLines(), IsEmpty());
        EXPECT_TRUE(form->MainProgress->isVisibleTo(form.get()));
        EXPECT_EQ(form->MainProgress->value(), 0);
    }

    TempFolder folder;
    fw::gui::testing::ErrorBoxRecorder boxes;
    fw::gui::TFormPtr<TMainForm> form = fw::gui::CreateForm<TMainForm>();
};

QStringList ChildNames(const QWidget* parent)
{
    QStringList names;
    for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        names << child->objectName();
    return names;
}

TEST_F(MainFormTest, StartsAsDesigned)
{
    EXPECT_EQ(form->objectName(), "MainForm");
    EXPECT_EQ(form->windowTitle(), "Sorvane");
    EXPECT_EQ(form->font().family(), "MS Sans Serif");
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_EQ(ChildNames(form.get()), QStringList({"ResultMemo", "GroupBox1", "Panel1"}));
    EXPECT_EQ(ChildNames(form->GroupBox1), QStringList({"SourceEdit", "GoButton"}));
    EXPECT_EQ(ChildNames(form->Panel1), QStringList({"MainProgress"}));

    EXPECT_TRUE(form->ResultMemo->isReadOnly());
    EXPECT_FALSE(form->ResultMemo->isUndoRedoEnabled());
    EXPECT_EQ(form->ResultMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form->ResultMemo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_THAT(MemoLines(), IsEmpty());
    EXPECT_EQ(form->GroupBox1->title(), "Raw Source File");
    EXPECT_EQ(form->SourceEdit->text(), "T:\\Samples.bin");
    EXPECT_EQ(form->GoButton->text(), "Go");
    EXPECT_EQ(form->DefaultButton(), form->GoButton);
    EXPECT_EQ(form->Panel1->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(form->MainProgress->isHidden());
    EXPECT_EQ(form->MainProgress->minimum(), 0);
    EXPECT_EQ(form->MainProgress->maximum(), 100);
    EXPECT_FALSE(form->MainProgress->isTextVisible());

    EXPECT_EQ(form->focusWidget(), form->SourceEdit);
    std::vector<QWidget*> tabOrder;
    for (QWidget* widget = form->ResultMemo->nextInFocusChain(); widget != form->ResultMemo;
         widget = widget->nextInFocusChain())
        if (widget->focusPolicy() & Qt::TabFocus)
            tabOrder.push_back(widget);
    EXPECT_THAT(tabOrder, ElementsAre(form->SourceEdit, form->GoButton));
}

// The window at its design size and resized: the group box runs along the top and the panel
// along the bottom, the memo takes what is left between them, the edit box takes the width the
// window gains or loses while the button keeps its place at the right, and the bar fills the
// panel inside an even border.
class MainFormPlacementTest : public MainFormTest, public testing::WithParamInterface<QSize> {};

TEST_P(MainFormPlacementTest, ControlsFollowTheirAnchors)
{
    // As the window is made: at its design size.
    const QSize design = form->size();
    const QRect designEdit = form->SourceEdit->geometry();
    const QRect designButton = form->GoButton->geometry();
    const int wider = GetParam().width() - design.width();

    form->resize(GetParam());
    form->show();
    const QRect client = form->rect();
    EXPECT_EQ(client.size(), GetParam());
    const QRect groupBox = form->GroupBox1->geometry();
    const QRect memo = form->ResultMemo->geometry();
    const QRect panel = form->Panel1->geometry();
    EXPECT_EQ(groupBox.topLeft(), client.topLeft());
    EXPECT_EQ(groupBox.width(), client.width());
    EXPECT_EQ(panel.bottomLeft(), client.bottomLeft());
    EXPECT_EQ(panel.width(), client.width());
    EXPECT_EQ(memo.left(), client.left());
    EXPECT_EQ(memo.width(), client.width());
    EXPECT_EQ(memo.top(), groupBox.bottom() + 1);
    EXPECT_EQ(memo.bottom() + 1, panel.top());

    const QRect edit = form->SourceEdit->geometry();
    const QRect button = form->GoButton->geometry();
    EXPECT_EQ(edit.topLeft(), designEdit.topLeft());
    EXPECT_EQ(edit.height(), designEdit.height());
    EXPECT_EQ(edit.width(), designEdit.width() + wider);
    EXPECT_EQ(button.size(), designButton.size());
    EXPECT_EQ(button.top(), edit.top());
    EXPECT_EQ(groupBox.width() - button.left(), design.width() - designButton.left());
    EXPECT_LT(edit.right(), button.left());
    EXPECT_TRUE(QRect(QPoint(), groupBox.size()).contains(button));
    EXPECT_TRUE(QRect(QPoint(), groupBox.size()).contains(edit));

    const QRect progress = form->MainProgress->geometry();
    const int border = progress.left();
    EXPECT_GT(border, 0);
    EXPECT_EQ(progress.top(), border);
    EXPECT_EQ(panel.width() - 1 - progress.right(), border);
    EXPECT_EQ(panel.height() - 1 - progress.bottom(), border);
}

INSTANTIATE_TEST_SUITE_P(DesignWiderTaller, MainFormPlacementTest,
                         testing::Values(QSize(256, 256), QSize(400, 256), QSize(256, 400), QSize(640, 480)));

TEST_F(MainFormTest, AScanShowsTheLinesSorvaneScanPrintsAndHidesTheBar)
{
    const std::string file = folder.Write("gaps.bin",
                                          CountingWords(1, BlockWords) + CountingWords(70000, 3) + CountingWords(7, 1)
                                              + CountingWords(7, 2) + "\x01\x02");
    Go(file);

    QProcess scan;
    scan.start(SORVANE_SCAN_PROGRAM, {QString::fromStdString(file)});
    ASSERT_TRUE(scan.waitForFinished());
    const QStringList printed = QString::fromUtf8(scan.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(printed.size(), 5);
    EXPECT_EQ(MemoLines(), printed);
    EXPECT_TRUE(form->MainProgress->isHidden());
    EXPECT_THAT(boxes.Boxes, IsEmpty());
}

TEST_F(MainFormTest, AFileGivenAtStartIsNamedAndScanned)
{
    const std::string file = folder.Write("given counter.bin", CountingWords(3, 2) + CountingWords(9, 1));
    form->ScanFileGiven(QString::fromStdString(file));
    EXPECT_EQ(form->SourceEdit->text(), QString::fromStdString(file));
    EXPECT_EQ(MemoLines(), QStringList({"Starts on 3.", "[2] skipped 4 from 4 to 9.", "3 total samples."}));
    EXPECT_TRUE(form->MainProgress->isHidden());
}

// As sorvane-scan opens it: the bytes of a name given at start reach the scan unchanged.
TEST_F(MainFormTest, AFileGivenAtStartWhoseNameIsNotUtf8IsScanned)
{
    if (!fw::testing::NamesMayBeAnyBytes)
        GTEST_SKIP() << "file names on this system are text";
    const std::string file = folder.Write("bad\xff\xfename.bin", CountingWords(3, 2));
    form->ScanFileGiven(fw::gui::FromFileNameBytes(file));
    EXPECT_THAT(boxes.Boxes, IsEmpty());
    EXPECT_EQ(MemoLines(), QStringList({"Starts on 3.", "2 total samples."}));
}

TEST_F(MainFormTest, OpensWithTheNameSelectedSoThatANameTypedReplacesIt)
{
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(form->SourceEdit->selectedText(), "T:\\Samples.bin");
    QTest::keyClicks(form->SourceEdit, "/tmp/big.bin");
    EXPECT_EQ(form->SourceEdit->text(), "/tmp/big.bin");
}

TEST_F(MainFormTest, EnterInTheEditBoxRunsTheScan)
{
    form->SourceEdit->setText(QString::fromStdString(folder.Write("one.bin", CountingWords(5, 1))));
    form->show();
    QTest::keyClick(form->SourceEdit, Qt::Key_Return);
    EXPECT_EQ(MemoLines(), QStringList({"Starts on 5.", "1 total samples."}));
}

// An empty range would make Qt draw a busy indicator; the bar stays an empty bar.
TEST_F(MainFormTest, AnEmptyFileReportsNoSamples)
{
    Go(folder.Write("empty.bin", ""));
    EXPECT_EQ(MemoLines(), QStringList({"0 total samples."}));
    EXPECT_TRUE(form->MainProgress->isHidden());
    EXPECT_LT(form->MainProgress->minimum(), form->MainProgress->maximum());
}

TEST_F(MainFormTest, TheDefaultTextNamesNoFileOnThisMachine)
{
    form->GoButton->click();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    // No title is set, so the box is captioned with the program file's name.
    EXPECT_EQ(boxes.Boxes[0].Caption, "sorvane_window_tests");
    EXPECT_EQ(boxes.Boxes[0].Text, "Cannot open file T:\\Samples.bin.");
    ExpectLeftAsTheOpenFailureFoundIt();
}

// "$" in a typed name stands for the path of an existing one-word file.
struct TTypedNameCase {
    std::string typed;
    std::string errorText;  // empty: the file is scanned
};

class MainFormTypedNameTest : public MainFormTest, public testing::WithParamInterface<TTypedNameCase> {};

TEST_P(MainFormTypedNameTest, OnlyAQuoteAtBothEndsIsTakenOff)
{
    const std::string file = folder.Write("one.bin", CountingWords(5, 1));
    auto expand = [&file](std::string text) {
        if (const auto at = text.find('$'); at != std::string::npos)
            text.replace(at, 1, file);
        return text;
    };
    Go(expand(GetParam().typed));

    if (GetParam().errorText.empty()) {
        EXPECT_THAT(boxes.Boxes, IsEmpty());
        EXPECT_EQ(MemoLines(), QStringList({"Starts on 5.", "1 total samples."}));
        return;
    }
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, QString::fromStdString(expand(GetParam().errorText)));
    ExpectLeftAsTheOpenFailureFoundIt();
}

INSTANTIATE_TEST_SUITE_P(Names, MainFormTypedNameTest,
                         testing::Values(TTypedNameCase{"$", ""},      //
                                         TTypedNameCase{"\"$\"", ""},  //
                                         TTypedNameCase{"\"$", "Cannot open file \"$."},
                                         TTypedNameCase{"$\"", "Cannot open file $\""},
                                         TTypedNameCase{"", "Cannot open file "},    //
                                         TTypedNameCase{"\"", "Cannot open file "},  //
                                         TTypedNameCase{"\"\"", "Cannot open file "}));

// Each change of the bar's position, with its maximum, whether it is shown and whether the
// busy cursor is up at that moment.
struct TBarLog {
    explicit TBarLog(QProgressBar* bar)
    {
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [this, bar](int value) {
            const QCursor* cursor = QApplication::overrideCursor();
            const bool busy = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
            Changes.push_back(std::to_string(value) + " of " + std::to_string(bar->maximum())
                              + (bar->isVisibleTo(bar->window()) ? " shown" : " hidden") + (busy ? " busy" : ""));
        });
    }
    std::vector<std::string> Changes;
};

TEST_F(MainFormTest, TheBarMovesToTheFirstWordOfEachBlock)
{
    TBarLog bar(form->MainProgress);
    Go(folder.Write("three-blocks.bin", CountingWords(0, 2 * BlockWords + 7)));
    EXPECT_THAT(bar.Changes,
                ElementsAre("0 of 100 hidden", "65536 of 131079 shown busy", "131072 of 131079 shown busy"));
    EXPECT_EQ(MemoLines(), QStringList({"20007 total samples."}));
    EXPECT_TRUE(form->MainProgress->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The file is cut short as the bar reaches the second block, before that block is read.
TEST_F(MainFormTest, AReadErrorKeepsTheLinesSoFarAndTheBarAtTheFailingBlock)
{
    const std::string file = folder.Write("cut.bin", CountingWords(1, 10) + CountingWords(100, 3 * BlockWords - 10));
    QObject::connect(form->MainProgress, &QProgressBar::valueChanged, form.get(), [&file](int value) {
        if (value == BlockWords)
            std::filesystem::resize_file(file, 4 * (BlockWords + 5));
    });
    Go(file);

    EXPECT_EQ(MemoLines(), QStringList({"Starts on 1.", "[A] skipped 59 from A to 64."}));
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Stream read error.");
    EXPECT_TRUE(form->MainProgress->isVisibleTo(form.get()));
    EXPECT_EQ(form->MainProgress->value(), BlockWords);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainFormTest, EachClickStartsFromAnEmptyMemoAndTheBarAtZero)
{
    Go(folder.Write("two-blocks.bin", CountingWords(1, 2 * BlockWords)));
    ASSERT_EQ(MemoLines(), QStringList({"Starts on 1.", "20000 total samples."}));
    ASSERT_EQ(form->MainProgress->value(), BlockWords);
    Go(folder.PathOf("missing.bin"));
    ExpectLeftAsTheOpenFailureFoundIt();
}

// Block 0 makes two lines and block 1 three: the memo takes them in one append each, when the
// next block is announced and after the scan, as a memo lays out its whole text again at every
// append.
TEST_F(MainFormTest, TheMemoTakesTheLinesOfABlockInOneAppend)
{
    std::vector<qsizetype> lineCounts;
    QObject::connect(form->ResultMemo->document(), &QTextDocument::contentsChange, form.get(),
                     [this, &lineCounts](int, int, int) {
                         if (!MemoLines().isEmpty())  // not the clearing
                             lineCounts.push_back(MemoLines().size());
                     });
    Go(folder.Write("gaps.bin",
                    CountingWords(1, 3) + CountingWords(9, BlockWords - 3) + CountingWords(0, 1)
                        + CountingWords(5, 2)));
    EXPECT_EQ(MemoLines(),
              QStringList({"Starts on 1.", "[3] skipped 5 from 3 to 9.", "[10000] skipped -10006 from 10005 to 0.",
                           "[10001] skipped 4 from 0 to 5.", "10003 total samples."}));
    EXPECT_THAT(lineCounts, ElementsAre(2, 5));
}

// The memo's last line each time the memo is painted.
class TMemoPaintLog : public QObject {
public:
    explicit TMemoPaintLog(QPlainTextEdit* memo) : memo_(memo) { memo->viewport()->installEventFilter(this); }
    ~TMemoPaintLog() override { memo_->viewport()->removeEventFilter(this); }
    TMemoPaintLog(const TMemoPaintLog&) = delete;
    TMemoPaintLog& operator=(const TMemoPaintLog&) = delete;

    std::vector<std::string> LastLines;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QString block = memo_->document()->lastBlock().text();
            LastLines.push_back(block.mid(block.lastIndexOf(QChar::LineSeparator) + 1).toStdString());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPlainTextEdit* memo_;
};

// The bar repaints itself only when its drawn part grows, which in a window this narrow it
// never does: what paints the memo during the scan is the window's repaint at each block.
TEST_F(MainFormTest, TheWindowIsRepaintedAtEachBlock)
{
    form->resize(24, 256);
    form->show();
    QApplication::processEvents();
    const TMemoPaintLog paints(form->ResultMemo);
    Go(folder.Write("gaps.bin", CountingWords(0, 3) + CountingWords(7, BlockWords) + CountingWords(0, BlockWords)));
    EXPECT_THAT(paints.LastLines,
                ElementsAre("", "[3] skipped 4 from 2 to 7.", "[10003] skipped -10007 from 10006 to 0."));
}

// Nine gaps past the memo's million lines: one line counts them, then the total line.
TEST_F(MainFormTest, PastAMillionLinesTheMemoCountsTheGapsLeftOut)
{
    ASSERT_EQ(sorvane::TReportMemoLines::MaxMemoLines, 1'000'000u);
    Go(folder.Write("zeros.bin", std::string(4 * 1'000'010, '\0')));
    const QStringList lines = MemoLines();
    ASSERT_EQ(lines.size(), 1'000'002);
    EXPECT_EQ(lines[0], "[1] skipped -1 from 0 to 0.");
    EXPECT_EQ(lines[999'999], "[F4240] skipped -1 from 0 to 0.");
    EXPECT_EQ(lines[1'000'000], "And 9 more gaps, not shown here; sorvane-scan lists them all.");
    EXPECT_EQ(lines[1'000'001], "F424A total samples.");
    EXPECT_TRUE(form->MainProgress->isHidden());
}

// Every word a gap: each block brings 65,536 lines, and the window is still painted at each.
TEST_F(MainFormTest, AGarbledFileIsPaintedAtEachBlock)
{
    form->resize(256, 256);
    form->show();
    QApplication::processEvents();
    const TMemoPaintLog paints(form->ResultMemo);
    Go(folder.Write("zeros.bin", std::string(4 * 3 * BlockWords, '\0')));
    EXPECT_THAT(paints.LastLines, ElementsAre("", "[FFFF] skipped -1 from 0 to 0.", "[1FFFF] skipped -1 from 0 to 0."));
}

}  // namespace

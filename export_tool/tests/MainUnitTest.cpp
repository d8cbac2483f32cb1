/*
 * Drives the program's window through Qt events and checks what it shows, which dialogs it opens
 * and which files it writes. The AmbrelWindow fixture gives each test a fresh folder with one raw
 * log, scripted file dialogs and a recorder in place of the error box; derived fixtures add a
 * table row. A dialog's answer has to be scripted before the click that opens it, and the dialogs
 * seen are examined afterwards. The last tests apply message fonts to a plain QFont, without a
 * window.
 */
#include "export_tool/MainUnit.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "export_tool/MessageFontSize.h"
#include "export_tool/RawLogConversion.h"
#include "export_tool/RawWordDecoder.h"
#include "export_tool/SourceDevice.h"
#include "export_tool/tests/AdataBytes.h"
#include "export_tool/tests/RawWords.h"
#include "framework/FileNames.h"
#include "framework/Platform.h"
#include "framework/gui/Application.h"
#include "framework/gui/FileNameText.h"
#include "framework/gui/MessageFont.h"
#include "framework/gui/testing/DropEvents.h"
#include "framework/gui/testing/GuiTestSeams.h"
#include "framework/gui/testing/QStringPrinter.h"
#include "framework/testing/FolderContents.h"
#include "framework/testing/TempFolder.h"

namespace {

using ambrel::TForm1;
using fw::gui::FromFileNameBytes;
using fw::gui::TFileDialogKind;
using fw::testing::TempFolder;

// The memo's whole text at the start. Notes are expected on new lines after it, so tests compare
// either this text alone or this text with the note appended.
const QString InstructionText = QString::fromUtf8(
    "Browse or drag-and-drop to provide raw source log file. Then set source device, and click Convert\u2026.");

// Words that the three devices convert differently: no Tamsin word has the channel high bit,
// so Tamsin-16 moves every second emitted word to channels 8–15 and Tamsin-8 does not; the
// skipped word in the middle counts for neither. Each device could have written them: their
// range codes are ones it has a range for.
const std::string RawLog = rawlog::testwords::WordBytes({0x12345678, 0x0A01BEEF, 0x80000000, 0x00120001, 0x3F77FFFF});

// What the window sets up in a dialog whatever the text typed: its kind, title, filter,
// default extension and options.
struct TDialogSetUp {
    TFileDialogKind Kind;
    QString Title;
    QString Filter;
    QString DefaultExt;
    fw::gui::TOpenOptions Options;
    // Lets a test compare a whole set-up in one EXPECT_EQ, and PrintTo below then shows both sides
    // when they differ.
    bool operator==(const TDialogSetUp&) const = default;
};

void PrintTo(const TDialogSetUp& setUp, std::ostream* out)
{
    *out << (setUp.Kind == TFileDialogKind::Open ? "open" : "save") << " '" << setUp.Title.toStdString() << "' '"
         << setUp.Filter.toStdString() << "' ." << setUp.DefaultExt.toStdString() << " options " << setUp.Options;
}

// Leaves out the file name and the initial folder, which depend on the text typed and are checked
// separately by each test.
TDialogSetUp SetUpOf(const fw::gui::testing::DialogScript::Seen& dialog)
{
    return {dialog.Kind, dialog.Title, dialog.Filter, dialog.DefaultExt, dialog.Options};
}

// The filter is a row of label and pattern pairs separated by bars. Saving asks before overwriting
// and needs an existing folder, but unlike opening it does not need an existing file.
const TDialogSetUp SaveDialog{TFileDialogKind::Save, QString::fromUtf8("Save Analog DIFF Data File\u2026"),
                              "Analog DIFF Data Files(*.adata)|*.adata|All Files(*.*)|*.*", "adata",
                              fw::gui::ofOverwritePrompt | fw::gui::ofHideReadOnly | fw::gui::ofPathMustExist
                                  | fw::gui::ofNoReadOnlyReturn | fw::gui::ofEnableSizing};
const TDialogSetUp OpenDialog{
    TFileDialogKind::Open, QString::fromUtf8("Open Log File\u2026"), "Log Binaries(*.bin)|*.bin|All Files(*.*)|*.*",
    "bin", fw::gui::ofHideReadOnly | fw::gui::ofPathMustExist | fw::gui::ofFileMustExist | fw::gui::ofEnableSizing};

// Replaces every "{dir}" in pattern with the folder, so that table rows can name files in it.
std::string InFolder(std::string pattern, const TempFolder& folder)
{
    const std::string dir = folder.Path().string();
    // The search resumes behind the inserted folder, so text that came from the folder's own name
    // is never replaced again. 5 is the length of "{dir}".
    for (std::size_t at = pattern.find("{dir}"); at != std::string::npos; at = pattern.find("{dir}", at + dir.size()))
        pattern.replace(at, 5, dir);
    return pattern;
}

// A shown window with its dialogs and error box replaced, the title the program sets, and a
// raw log in a fresh folder.
class AmbrelWindow : public testing::Test {
protected:
    // The members below are built before this body runs, so the window already exists here; the
    // title is set before it is shown.
    AmbrelWindow()
    {
        fw::gui::TApplication::Instance().SetTitle("Ambrel");
        window->show();
    }
    // The application object outlives the fixture and is shared by the tests of the process, so
    // the title is cleared for the next one.
    ~AmbrelWindow() override { fw::gui::TApplication::Instance().SetTitle(QString()); }

    QRadioButton* DeviceItem(int index) const
    {
        // The index follows the order in which the items are found: 0 is Kestrel, 1 Tamsin-8 and 2
        // Tamsin-16. The button still belongs to the window, and the index must be in range, as
        // at() does not tolerate another.
        return window->SourceDeviceRadios->findChildren<QRadioButton*>().at(index);
    }

    // What the conversion itself writes for the source log.
    std::string Converted(rawlog::TSourceDevice device) const
    {
        const std::string expected = folder.PathOf("expected.adata");
        rawlog::ConvertRawLog(source, device, expected);
        const std::string bytes = TempFolder::Read(expected);
        // Tests list the folder's names after calling this, so the helper's own output must be
        // gone by then.
        std::filesystem::remove(expected);
        return bytes;
    }

    // Everything a handler must leave as it found it.
    void ExpectWindowAsBefore(const QString& sourceText, int deviceIndex) const
    {
        EXPECT_EQ(window->SourceFNEdit->text(), sourceText);
        EXPECT_EQ(window->SourceDeviceIndex(), deviceIndex);
        // Comparing the whole text also proves that no note was added.
        EXPECT_EQ(window->LogMemo->toPlainText(), InstructionText);
    }

    // The order of these members matters. The source log needs the folder, and the dialog script
    // and box recorder are in place before the window is created; destruction runs backwards, so
    // the window goes first.
    TempFolder folder;
    const std::string source = folder.Write("run1.bin", RawLog);
    fw::gui::testing::DialogScript dialogs;
    fw::gui::testing::ErrorBoxRecorder boxes;
    fw::gui::TFormPtr<TForm1> window = fw::gui::CreateForm<TForm1>();
};

TEST_F(AmbrelWindow, StartsWithItsCaptionsItemsAndTheInstructionText)
{
    EXPECT_EQ(window->windowTitle(), "Ambrel");
    EXPECT_EQ(window->SourceFileGroup->title(), "Source File");
    EXPECT_EQ(window->SourceFNEdit->text(), "");
    EXPECT_EQ(window->BrowseButton->text(), QString::fromUtf8("Browse\u2026"));
    EXPECT_EQ(window->SourceDeviceRadios->title(), "Source Device");
    std::vector<QString> items;
    // The texts are gathered in the order that DeviceItem indexes, so this also fixes which index
    // stands for which device.
    for (QRadioButton* item : window->SourceDeviceRadios->findChildren<QRadioButton*>())
        items.push_back(item->text());
    EXPECT_EQ(items, (std::vector<QString>{"Kestrel", "Tamsin-8", "Tamsin-16"}));
    EXPECT_EQ(window->SourceDeviceIndex(), 0);
    EXPECT_EQ(window->ConvertButton->text(), QString::fromUtf8("Convert\u2026"));
    EXPECT_EQ(window->DefaultButton(), window->ConvertButton);
    EXPECT_EQ(window->LogMemo->toPlainText(), InstructionText);
    EXPECT_FALSE(window->LogMemo->isReadOnly());
    EXPECT_EQ(window->LogMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(AmbrelWindow, TabGoesThroughTheControlsInOrderAndComesBack)
{
    window->activateWindow();
    // Keyboard focus is given only in an active window, and activation may come later than the
    // request, so the test waits for it and stops if it fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->SourceFNEdit->setFocus();
    // The three device items count as one stop, at the selected item. The memo must pass Tab on
    // rather than insert it, and the last step wraps round to the source box, where the walk
    // began.
    const std::vector<QWidget*> expected = {window->BrowseButton, DeviceItem(0), window->ConvertButton, window->LogMemo,
                                            window->SourceFNEdit};
    std::vector<QWidget*> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The key goes to whichever control holds the focus now, so each step starts where the one
        // before it ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visited, expected);
}

// As the program started with a FILE opens: a name typed at once replaces the one given.
TEST_F(AmbrelWindow, TheSourceBoxSelectsItsTextWhenTheWindowOpens)
{
    // The fixture has already shown the window. It is hidden so that the name can be put in first
    // and the selection made by a true opening.
    window->hide();
    window->WMDropFiles({QString::fromStdString(source)});
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The selection matters for typing only if the box has the focus, so that is required first.
    ASSERT_EQ(QApplication::focusWidget(), window->SourceFNEdit);
    EXPECT_EQ(window->SourceFNEdit->selectedText(), QString::fromStdString(source));
}

TEST_F(AmbrelWindow, TakesTheDesktopMessageFont)
{
    const std::optional<fw::gui::TMessageFont> desktop = fw::gui::DesktopMessageFont();
    ASSERT_TRUE(desktop.has_value());
    EXPECT_EQ(window->font().family(), desktop->FaceName);
    // The desktop's height is not used as it is: MessageFontSize turns it into the pixel size.
    // ApplyMessageFontTest checks the same rule with fixed numbers.
    EXPECT_EQ(window->font().pixelSize(), ambrel::MessageFontSize(desktop->Height));
    EXPECT_EQ(window->LogMemo->font(), window->font());
}

// One control of the window, where it lies at the design size and after widening.
struct PlaceCase {
    const char* Control;
    // A function rather than a pointer, so that the row can be applied to whichever window it is
    // given.
    std::function<QWidget*(const TForm1&)> Of;
    QRect AtDesignSize;  // in the window's client coordinates
    QRect Widened;
};

TEST_F(AmbrelWindow, KeepsItsLayoutAndAnchorsWhenWidened)
{
    // The window grows by 100 in width and 44 in height. The boxes stretch by 100 and Browse moves
    // by 100, keeping its distance from the right edge. Convert stays centred, (356 - 80) / 2 =
    // 138, so it moves by 50. The memo alone takes the extra height, 86 + 44 = 130.
    const std::vector<PlaceCase> cases = {
        {"SourceFileGroup", [](const TForm1& w) { return w.SourceFileGroup; }, {0, 0, 256, 49}, {0, 0, 356, 49}},
        {"SourceFNEdit", [](const TForm1& w) { return w.SourceFNEdit; }, {8, 16, 152, 24}, {8, 16, 252, 24}},
        {"BrowseButton", [](const TForm1& w) { return w.BrowseButton; }, {168, 16, 80, 24}, {268, 16, 80, 24}},
        {"SourceDeviceRadios",
         [](const TForm1& w) { return w.SourceDeviceRadios; },
         {0, 49, 256, 80},
         {0, 49, 356, 80}},
        {"Panel1", [](const TForm1& w) { return w.Panel1; }, {0, 129, 256, 41}, {0, 129, 356, 41}},
        {"ConvertButton", [](const TForm1& w) { return w.ConvertButton; }, {88, 137, 80, 25}, {138, 137, 80, 25}},
        {"LogMemo", [](const TForm1& w) { return w.LogMemo; }, {0, 170, 256, 86}, {0, 170, 356, 130}},
    };
    // Some controls lie inside a group or panel, and their own position is relative to that
    // parent; mapTo brings them all to the window's coordinates.
    const auto placeOf = [this](QWidget* control) {
        return QRect(control->mapTo(window.get(), QPoint(0, 0)), control->size());
    };

    ASSERT_EQ(window->size(), QSize(256, 256));
    for (const PlaceCase& c : cases)
        EXPECT_EQ(placeOf(c.Of(*window)), c.AtDesignSize) << c.Control;

    window->resize(356, 300);
    // The resize reaches the nested controls through events, which have to be handled before the
    // places are measured.
    QCoreApplication::processEvents();
    ASSERT_EQ(window->size(), QSize(356, 300));
    for (const PlaceCase& c : cases)
        EXPECT_EQ(placeOf(c.Of(*window)), c.Widened) << c.Control;
}

TEST_F(AmbrelWindow, EnterInTheSourceBoxConvertsTheUnquotedFileIntoTheChosenFile)
{
    DeviceItem(2)->click();
    const std::string chosen = folder.PathOf("chosen.adata");
    // Scripts the answer for the dialog that the Return key will open; the chosen name differs
    // from the proposed one to show which of them is written.
    dialogs.Confirm(FromFileNameBytes(chosen));
    const QString quoted = "\"" + FromFileNameBytes(source) + "\"";
    QTest::keyClicks(window->SourceFNEdit, quoted);
    // Return in the box works through the default button, so no click on Convert is needed.
    QTest::keyClick(window->SourceFNEdit, Qt::Key_Return);

    ASSERT_EQ(dialogs.Dialogs.size(), 1u);
    const auto& save = dialogs.Dialogs[0];
    EXPECT_EQ(SetUpOf(save), SaveDialog);
    EXPECT_EQ(save.FileName, FromFileNameBytes(folder.PathOf("run1.adata")));
    // Appending an empty name to a path adds the trailing separator that the dialog's initial
    // folder carries.
    EXPECT_EQ(save.InitialDir, FromFileNameBytes((folder.Path() / "").string()));

    EXPECT_EQ(TempFolder::Read(chosen), Converted(rawlog::sdTamsin16));
    EXPECT_EQ(fw::testing::NamesIn(folder), (std::set<std::string>{"run1.bin", "chosen.adata"}));
    EXPECT_TRUE(boxes.Boxes.empty());
    // The quotes are taken off for the conversion only; the box still shows them as typed.
    ExpectWindowAsBefore(quoted, 2);
}

// The words past one file's limit are not converted; the memo is where the window says so.
TEST_F(AmbrelWindow, AConversionThatLeftWordsOutSaysHowManyInTheMemo)
{
    // The size is the limit of 8388608 words, three whole words more and 2 bytes of an unfinished
    // one: 33554432 + 12 + 2 = 33554446 bytes. The 2 stray bytes are not counted among the words
    // left out.
    const std::string big = folder.Write("big.bin", std::string(4 * rawlog::MaxWords + 4 * 3 + 2, '\0'));
    window->SourceFNEdit->setText(FromFileNameBytes(big));
    dialogs.Confirm(FromFileNameBytes(folder.PathOf("big.adata")));
    window->ConvertButton->click();
    // A second conversion that leaves nothing out must neither add a line nor clear the earlier
    // one, so the memo still ends with the note about big.bin.
    dialogs.Confirm(FromFileNameBytes(folder.PathOf("small.adata")));
    window->SourceFNEdit->setText(FromFileNameBytes(source));
    window->ConvertButton->click();

    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_EQ(window->LogMemo->toPlainText(),
              InstructionText + "\n" + FromFileNameBytes(big)
                  + ": only the first 8388608 words were converted; 3 words were left out.");
    EXPECT_EQ(fw::testing::NamesIn(folder), (std::set<std::string>{"run1.bin", "big.bin", "big.adata", "small.adata"}));
}

// Range code 6, which no Tamsin has: the file is written, and the memo says what is amiss.
TEST_F(AmbrelWindow, WordsThatCannotBeTheDevicesAreNotedInTheMemo)
{
    // The upper half 0x0036 holds channel 3 and range code 6, and 0x0010 holds channel 1 and code
    // 0. Both channels exist on a Tamsin-8, so the note names the range code alone.
    const std::string words = rawlog::testwords::WordBytes({0x00360012, 0x00100001});
    const std::string log = folder.Write("odd.bin", words);
    window->SourceFNEdit->setText(FromFileNameBytes(log));
    DeviceItem(1)->click();
    dialogs.Confirm(FromFileNameBytes(folder.PathOf("odd.adata")));
    window->ConvertButton->click();

    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_EQ(window->LogMemo->toPlainText(),
              InstructionText + "\n" + FromFileNameBytes(log)
                  + ": some words cannot be a Tamsin-8's: range code 6, for which a Tamsin-8 has no range.");
    // The note is a remark, not a refusal: the output holds the same bytes as any conversion of
    // these words for that device.
    EXPECT_EQ(TempFolder::Read(folder.PathOf("odd.adata")), rawlog::AdataBytes(words, rawlog::sdTamsin8));
}

TEST_F(AmbrelWindow, EachDeviceItemConvertsWithItsDevice)
{
    window->SourceFNEdit->setText(FromFileNameBytes(source));
    std::set<std::string> outputs;
    for (const rawlog::TSourceDeviceModel& model : rawlog::SourceDevices) {
        SCOPED_TRACE(model.Name);
        const std::string chosen = folder.PathOf(std::string(model.Name) + ".adata");
        // Uses the device's value as the index of its item, so the items must stand in the order
        // of those values.
        DeviceItem(model.Device)->click();
        dialogs.Confirm(FromFileNameBytes(chosen));
        window->ConvertButton->click();
        const std::string written = TempFolder::Read(chosen);
        EXPECT_EQ(written, Converted(model.Device));
        outputs.insert(written);
    }
    // Identical outputs collapse into one entry of the set. If two devices gave the same bytes,
    // the comparisons above could not tell a conversion with the wrong one of them.
    EXPECT_EQ(outputs.size(), rawlog::SourceDevices.size()) << "the log does not tell the devices apart";
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(AmbrelWindow, WithNoDeviceSelectedConvertWritesNothing)
{
    for (QRadioButton* item : window->SourceDeviceRadios->findChildren<QRadioButton*>()) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusiveness
        // has to go first.
        item->setAutoExclusive(false);
        item->setChecked(false);
    }
    window->SourceFNEdit->setText(FromFileNameBytes(source));
    dialogs.Confirm(FromFileNameBytes(folder.PathOf("chosen.adata")));
    window->ConvertButton->click();

    // The save dialog still opens and is confirmed; it is the writing that does not happen.
    EXPECT_EQ(dialogs.Dialogs.size(), 1u);
    EXPECT_EQ(fw::testing::NamesIn(folder), std::set<std::string>{"run1.bin"});
    EXPECT_TRUE(boxes.Boxes.empty());
    // -1 is the index when no item is selected.
    ExpectWindowAsBefore(FromFileNameBytes(source), -1);
}

TEST_F(AmbrelWindow, CancellingEitherDialogChangesNothing)
{
    const QString typed = FromFileNameBytes(source);
    window->SourceFNEdit->setText(typed);
    // One cancellation for each of the two dialogs, used up in the order in which they open.
    dialogs.Cancel();
    dialogs.Cancel();
    window->BrowseButton->click();
    window->ConvertButton->click();

    ASSERT_EQ(dialogs.Dialogs.size(), 2u);
    EXPECT_EQ(dialogs.Dialogs[0].Kind, TFileDialogKind::Open);
    EXPECT_EQ(dialogs.Dialogs[1].Kind, TFileDialogKind::Save);
    EXPECT_EQ(fw::testing::NamesIn(folder), std::set<std::string>{"run1.bin"});
    EXPECT_TRUE(boxes.Boxes.empty());
    ExpectWindowAsBefore(typed, 0);
}

struct ProposalCase {
    const char* Typed;
    const char* Proposed;
    const char* InitialDir;
};

void PrintTo(const ProposalCase& c, std::ostream* out)
{
    *out << "typed '" << c.Typed << "'";
}

// Joins the window fixture with a table row, so each row gets its own window, folder and script.
class AmbrelProposal : public AmbrelWindow, public testing::WithParamInterface<ProposalCase> {};

TEST_P(AmbrelProposal, SaveDialogProposesTheSourceWithTheAdataExtension)
{
    // The proposal is seen when the dialog opens, so cancelling is enough and the named files need
    // not exist.
    dialogs.Cancel();
    window->SourceFNEdit->setText(GetParam().Typed);
    window->ConvertButton->click();

    ASSERT_EQ(dialogs.Dialogs.size(), 1u);
    EXPECT_EQ(dialogs.Dialogs[0].FileName, GetParam().Proposed);
    EXPECT_EQ(dialogs.Dialogs[0].InitialDir, GetParam().InitialDir);
    EXPECT_TRUE(boxes.Boxes.empty());
}

// The extension is looked for in the last part of the path: "/logs.old/run" has none there and
// gains .adata. Quotes are removed before the name is split. A bare name gives no folder, and an
// empty box gives just the extension.
INSTANTIATE_TEST_SUITE_P(Names, AmbrelProposal,
                         testing::Values(ProposalCase{"/logs/run1.bin", "/logs/run1.adata", "/logs/"},
                                         ProposalCase{"/logs.old/run", "/logs.old/run.adata", "/logs.old/"},
                                         ProposalCase{"\"/logs/run 2.bin\"", "/logs/run 2.adata", "/logs/"},
                                         ProposalCase{"run1.bin", "run1.adata", ""}, ProposalCase{"", ".adata", ""}));

struct BrowseCase {
    const char* Typed;
    const char* FileName;
    std::optional<const char*> InitialDir;  // none: the program's own folder
};

void PrintTo(const BrowseCase& c, std::ostream* out)
{
    *out << "typed '" << c.Typed << "'";
}

class AmbrelBrowse : public AmbrelWindow, public testing::WithParamInterface<BrowseCase> {};

TEST_P(AmbrelBrowse, OpenDialogStartsFromTheTypedTextAndItsChoiceFillsTheBox)
{
    // Browsing only puts the chosen name in the box without opening the file, so a path that does
    // not exist will do.
    dialogs.Confirm("/picked/log.bin");
    window->SourceFNEdit->setText(GetParam().Typed);
    window->BrowseButton->click();

    ASSERT_EQ(dialogs.Dialogs.size(), 1u);
    const auto& open = dialogs.Dialogs[0];
    EXPECT_EQ(SetUpOf(open), OpenDialog);
    EXPECT_EQ(open.FileName, GetParam().FileName);
    const QString programFolder = FromFileNameBytes(fw::ExtractFilePath(fw::ProgramFileName()));
    EXPECT_EQ(open.InitialDir, GetParam().InitialDir ? QString(*GetParam().InitialDir) : programFolder);
    EXPECT_EQ(window->SourceFNEdit->text(), "/picked/log.bin");
    EXPECT_TRUE(boxes.Boxes.empty());
}

// The folder is the text up to and including the last slash. Here, unlike for saving, quotes are
// not removed, so "/data/x.bin" typed in quotes gives a folder that begins with a quote.
INSTANTIATE_TEST_SUITE_P(Texts, AmbrelBrowse,
                         testing::Values(BrowseCase{"", "", std::nullopt},
                                         BrowseCase{"/data/x.bin", "/data/x.bin", "/data/"},
                                         // handed on as typed, quotes and all
                                         BrowseCase{"\"/data/x.bin\"", "\"/data/x.bin\"", "\"/data/"}));

struct DropCase {
    const char* Target;
    // The control that receives the drop. For the memo it is the viewport, since a Qt scroll area
    // gets its drops there.
    std::function<QWidget*(const TForm1&)> On;
    QList<QUrl> Urls;
    QString SourceAfter;
};

void PrintTo(const DropCase& c, std::ostream* out)
{
    *out << c.Target;
}

class AmbrelDrop : public AmbrelWindow, public testing::WithParamInterface<DropCase> {};

TEST_P(AmbrelDrop, FirstDroppedFileFillsTheSourceBox)
{
    // Text and device both differ from the starting state, so a drop that wrongly cleared or reset
    // either would show.
    window->SourceFNEdit->setText("/before.bin");
    DeviceItem(1)->click();
    const bool hasLocalFile =
        std::any_of(GetParam().Urls.begin(), GetParam().Urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
    // The drop must be accepted exactly when at least one of the URLs is a local file.
    EXPECT_EQ(fw::gui::testing::DropUrls(GetParam().On(*window), GetParam().Urls), hasLocalFile);

    EXPECT_TRUE(dialogs.Dialogs.empty());
    EXPECT_TRUE(boxes.Boxes.empty());
    ExpectWindowAsBefore(GetParam().SourceAfter, 1);
}

// The box takes the name in the system's own separators, with backslashes on Windows. With three
// files the first is used and the others are dropped; the web link leaves "/before.bin" in place.
INSTANTIATE_TEST_SUITE_P(
    Drops, AmbrelDrop,
    testing::Values(DropCase{"three files on the source box",
                             [](const TForm1& w) { return w.SourceFNEdit; },
                             {QUrl::fromLocalFile("/data/first.bin"), QUrl::fromLocalFile("/data/second.bin"),
                              QUrl::fromLocalFile("/data/third.bin")},
                             QDir::toNativeSeparators("/data/first.bin")},
                    DropCase{"a file on the memo",
                             [](const TForm1& w) { return w.LogMemo->viewport(); },
                             {QUrl::fromLocalFile("/data/memo run.bin")},
                             QDir::toNativeSeparators("/data/memo run.bin")},
                    DropCase{"a file on a device item",
                             [](const TForm1& w) { return w.SourceDeviceRadios->findChildren<QRadioButton*>().at(2); },
                             {QUrl::fromLocalFile("/data/item.bin")},
                             QDir::toNativeSeparators("/data/item.bin")},
                    DropCase{"a link to no local file",
                             [](const TForm1& w) { return w.LogMemo->viewport(); },
                             {QUrl("https://example.org/run.bin")},
                             "/before.bin"}));

struct FailureCase {
    const char* Typed;
    // The name confirmed in the save dialog. It is needed even when the source cannot be opened,
    // because the dialog comes before the conversion.
    const char* Output;
    const char* Message;  // the text of the error box
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.Message;
}

class AmbrelFailure : public AmbrelWindow, public testing::WithParamInterface<FailureCase> {};

TEST_P(AmbrelFailure, FailingConversionShowsTheErrorBoxAndLeavesTheWindowAsItWas)
{
    const QString typed = FromFileNameBytes(InFolder(GetParam().Typed, folder));
    window->SourceFNEdit->setText(typed);
    dialogs.Confirm(FromFileNameBytes(InFolder(GetParam().Output, folder)));
    window->ConvertButton->click();

    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Caption, "Ambrel");
    EXPECT_EQ(boxes.Boxes[0].Text, FromFileNameBytes(InFolder(GetParam().Message, folder)));
    // A failed conversion must leave no output behind, not even an empty file.
    EXPECT_EQ(fw::testing::NamesIn(folder), std::set<std::string>{"run1.bin"});
    ExpectWindowAsBefore(typed, 0);
}

// The second row fails on the output side, as the folder "none" does not exist in the fresh
// folder.
INSTANTIATE_TEST_SUITE_P(
    Failures, AmbrelFailure,
    testing::Values(FailureCase{"{dir}/missing.bin", "{dir}/out.adata", "Cannot open file {dir}/missing.bin."},
                    FailureCase{"{dir}/run1.bin", "{dir}/none/out.adata", "Cannot create file {dir}/none/out.adata."},
                    // an empty box names the empty file; a trailing space takes no full stop
                    FailureCase{"", "{dir}/out.adata", "Cannot open file "}));

struct FontCase {
    // A negative height is a character height and a positive one a line height, as in a Windows
    // LOGFONT. No value stands for a desktop without a message font.
    std::optional<fw::gui::TMessageFont> Desktop;
    int PixelsPerInch;
    QString Family;
    int CharacterHeight;
};

void PrintTo(const FontCase& c, std::ostream* out)
{
    *out << (c.Desktop ? c.Desktop->FaceName.toStdString() + " " + std::to_string(c.Desktop->Height)
                       : "no message font")
         << " at " << c.PixelsPerInch << " pixels per inch";
}

class ApplyMessageFontTest : public testing::TestWithParam<FontCase> {};

TEST_P(ApplyMessageFontTest, GivesTheFaceAndACharacterHeightInPixels)
{
    QFont font("MS Sans Serif");  // the window's design font
    // This size counts when there is no desktop font: the expected height is then worked out from
    // these 11 pixels.
    font.setPixelSize(11);
    ambrel::ApplyMessageFont(font, GetParam().Desktop, GetParam().PixelsPerInch);
    EXPECT_EQ(font.family(), GetParam().Family);
    EXPECT_EQ(font.pixelSize(), GetParam().CharacterHeight);
}

// With a desktop font the height is scaled by 72 / 96 at any resolution: 11 gives 8.25 and so 8,
// 12 gives 9. Without one the screen's resolution divides instead, so 11 × 72 ÷ 120 = 6.6 becomes
// 7.
INSTANTIATE_TEST_SUITE_P(Fonts, ApplyMessageFontTest,
                         testing::Values(FontCase{fw::gui::TMessageFont{"Segoe UI", -11}, 96, "Segoe UI", 8},
                                         FontCase{fw::gui::TMessageFont{"Segoe UI", -12}, 96, "Segoe UI", 9},
                                         // whatever the screen's resolution
                                         FontCase{fw::gui::TMessageFont{"Segoe UI", -11}, 144, "Segoe UI", 8},
                                         // none: the design font's size in points, 11 × 72 ÷ 96 = 8.25
                                         FontCase{std::nullopt, 96, "Tahoma", 8},
                                         FontCase{std::nullopt, 120, "Tahoma", 7},    // 6.6
                                         FontCase{std::nullopt, 144, "Tahoma", 6}));  // 5.5 rounds up, as MulDiv does

TEST(ApplyMessageFont, APositiveHeightSetsTheLineHeight)
{
    QFont font("DejaVu Sans");
    // A stand-in of other metrics, or none (Qt's offscreen platform on Windows has no fonts),
    // says nothing of the rule.
    if (!QFontInfo(font).exactMatch())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    ambrel::ApplyMessageFont(font, fw::gui::TMessageFont{"DejaVu Sans", 16}, 96);  // size −12: a 12-pixel cell
    // The line height includes room above and below the characters, so the character size has to
    // come out smaller than the 12-pixel line.
    EXPECT_LT(font.pixelSize(), 12);
    // Font sizes are whole pixels, so the line may miss 12 by one.
    EXPECT_NEAR(QFontMetrics(font).height(), 12, 1);
}

}  // namespace

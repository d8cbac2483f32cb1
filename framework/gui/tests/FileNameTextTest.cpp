// Names with characters that no 8-bit code page holds all of, typed into a window, dropped on
// it or picked in its open dialog, reach the file that the framework's file layer made under
// them, and come back to the window as they were.
#include "framework/gui/FileNameText.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "framework/Streams.h"
#include "framework/gui/FileDialogs.h"
#include "framework/gui/FileDrop.h"
#include "framework/gui/testing/DropEvents.h"
#include "framework/gui/testing/QStringPrinter.h"
#include "framework/testing/TempFolder.h"

namespace {

using fw::gui::FromFileNameBytes;
using fw::gui::ToFileNameBytes;
using fw::testing::TempFolder;

const std::string Content = "ABCD";

// What the cores read from the file named by bytes.
std::string ReadThroughFramework(const std::string& bytes)
{
    fw::TFileStream stream(bytes, fw::TFileMode::OpenReadShareDenyNone);
    std::string read(static_cast<std::size_t>(stream.Size()), '\0');
    stream.ReadBuffer(read.data(), read.size());
    return read;
}

// The name as the system's own text, not through the crossing under test.
QString SystemText(const std::string& utf8)
{
    return QString::fromStdU16String(TempFolder::FromUtf8(utf8).u16string());
}

class FileNameText : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(TempFolder::FromUtf8(folder.PathOf(FolderName)));
        bytes = folder.PathOf(FolderName + "/" + GetParam());
        fw::TFileStream(bytes, fw::TFileMode::CreateExclusive).WriteBuffer(Content.data(), Content.size());
        text = SystemText(bytes);
    }

    const std::string FolderName = "\u00e9 \u03a9 \u6f22";
    TempFolder folder;
    std::string bytes;  // the file's name as the cores take it
    QString text;       // the same name as a window shows it
};

TEST_P(FileNameText, ATypedNameOpensTheFileAndComesBackUnchanged)
{
    EXPECT_EQ(ToFileNameBytes(text), bytes);
    EXPECT_EQ(ReadThroughFramework(ToFileNameBytes(text)), Content);
    EXPECT_EQ(FromFileNameBytes(bytes), text);
}

TEST_P(FileNameText, ADroppedNameOpensTheFile)
{
    QWidget window;
    QStringList dropped;
    fw::gui::TFileDropTarget target(window, [&](const QStringList& names) { dropped = names; });
    ASSERT_TRUE(fw::gui::testing::DropUrls(&window, {QUrl::fromLocalFile(text)}));
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped[0], QDir::toNativeSeparators(text));
    EXPECT_EQ(ReadThroughFramework(ToFileNameBytes(dropped[0])), Content);
}

TEST_P(FileNameText, ANamePickedInTheOpenDialogOpensTheFile)
{
    fw::gui::TOpenDialog open;
    open.Options = fw::gui::ofFileMustExist | fw::gui::ofPathMustExist;
    open.InitialDir = SystemText(folder.PathOf(FolderName));
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromUtf8(GetParam()));
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, QDir::toNativeSeparators(text));
    EXPECT_EQ(ReadThroughFramework(ToFileNameBytes(open.FileName)), Content);
}

std::string ScriptOf(const testing::TestParamInfo<const char*>& info)
{
    const char* const scripts[] = {"Latin", "Greek", "Cjk"};
    return scripts[info.index];
}

INSTANTIATE_TEST_SUITE_P(Characters, FileNameText,
                         testing::Values("caf\u00e9.bin", "\u03a9mega.bin", "\u6f22\u5b57.bin"), ScriptOf);

}  // namespace

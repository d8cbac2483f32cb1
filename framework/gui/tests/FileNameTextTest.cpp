// File names cross between a window's text and the bytes the framework's file layer takes
// (UTF-8 on every system): names of any bytes come back as they were, and names with
// characters that no 8-bit code page holds all of, typed into a window, dropped on it or
// picked in its open dialog, reach the file the framework made under them.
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

// Names of every kind come back as the same bytes; those in UTF-8 are the text the desktop
// shows for them, as before.
TEST(FileNameText, EveryNameComesBackAsItsBytes)
{
    const struct {
        std::string Bytes;
        bool Utf8;
    } rows[] = {
        {"", true},
        {"/tmp/plain.bin", true},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e \xf0\x90\x82\x80.bin", true},
        {"bad\xff\xfename.bin", false},
        {"cut \xc3", false},
        {"cut \xe2\x82", false},
        {"surrogate \xed\xa0\x80", false},
        {"past U+10FFFF \xf4\x90\x80\x80", false},
        {"overlong \xc0\xaf \xe0\x80\xaf", false},
        {"lone \x80 continuation", false},
        {"escape-like \xed\xb2\x80", false},
    };
    for (const auto& row : rows) {
        const QString text = FromFileNameBytes(row.Bytes);
        EXPECT_EQ(ToFileNameBytes(text), row.Bytes) << row.Bytes;
        if (row.Utf8)
            EXPECT_EQ(text, QString::fromUtf8(row.Bytes.data(), static_cast<qsizetype>(row.Bytes.size())));
        else
            EXPECT_NE(text, QString::fromUtf8(row.Bytes.data(), static_cast<qsizetype>(row.Bytes.size()))) << row.Bytes;
    }
    EXPECT_EQ(FromFileNameBytes("bad\xff\xfe").size(), 5);
}

// What a keyboard or a file dialog gives is encoded as UTF-8, U+FFFD and a character whose
// UTF-16 form ends in the escapes' range included.
TEST(FileNameText, TypedAndBrowsedTextIsEncodedAsUtf8)
{
    for (const QString& typed : {QStringLiteral("bad\uFFFD\uFFFDname.bin"), QString::fromUcs4(U"\U00010080.bin"),
                                 QStringLiteral("T:\\Samples.bin")})
        EXPECT_EQ(ToFileNameBytes(typed), typed.toStdString()) << typed.toStdString();
}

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

class FileNameOfScript : public testing::TestWithParam<const char*> {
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

TEST_P(FileNameOfScript, ATypedNameOpensTheFileAndComesBackUnchanged)
{
    EXPECT_EQ(ToFileNameBytes(text), bytes);
    EXPECT_EQ(ReadThroughFramework(ToFileNameBytes(text)), Content);
    EXPECT_EQ(FromFileNameBytes(bytes), text);
}

TEST_P(FileNameOfScript, ADroppedNameOpensTheFile)
{
    QWidget window;
    QStringList dropped;
    fw::gui::TFileDropTarget target(window, [&](const QStringList& names) { dropped = names; });
    ASSERT_TRUE(fw::gui::testing::DropUrls(&window, {QUrl::fromLocalFile(text)}));
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped[0], QDir::toNativeSeparators(text));
    EXPECT_EQ(ReadThroughFramework(ToFileNameBytes(dropped[0])), Content);
}

TEST_P(FileNameOfScript, ANamePickedInTheOpenDialogOpensTheFile)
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

INSTANTIATE_TEST_SUITE_P(Characters, FileNameOfScript,
                         testing::Values("caf\u00e9.bin", "\u03a9mega.bin", "\u6f22\u5b57.bin"), ScriptOf);

}  // namespace

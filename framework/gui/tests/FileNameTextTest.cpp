#include "framework/gui/FileNameText.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

#include "framework/gui/testing/QStringPrinter.h"

namespace {

using fw::gui::FromFileNameBytes;
using fw::gui::ToFileNameBytes;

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
            EXPECT_NE(text, QFile::decodeName(QByteArray::fromStdString(row.Bytes))) << row.Bytes;
    }
    EXPECT_EQ(FromFileNameBytes("bad\xff\xfe").size(), 5);
}

// What a keyboard or a file dialog gives is encoded as the desktop encodes it, U+FFFD and a
// character whose UTF-16 form ends in the escapes' range included.
TEST(FileNameText, TypedAndBrowsedTextIsEncodedAsTheDesktopEncodesIt)
{
    for (const QString& typed : {QStringLiteral("bad\uFFFD\uFFFDname.bin"), QString::fromUcs4(U"\U00010080.bin"),
                                 QStringLiteral("T:\\Samples.bin")})
        EXPECT_EQ(ToFileNameBytes(typed), QFile::encodeName(typed).toStdString()) << typed.toStdString();
}

}  // namespace

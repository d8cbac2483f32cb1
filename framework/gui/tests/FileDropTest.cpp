/*
 * Sends drops of links to a window and to the edit box inside it, and checks which names reach the
 * window's callback. Local files are passed on as native paths; a drop with none is refused.
 */
#include "framework/gui/FileDrop.h"

#include <QDir>
#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

#include "framework/gui/testing/DropEvents.h"

namespace {

using fw::gui::testing::DropUrls;

// The callback holds this object's address, so the object must stay where it was built.
struct DropWindow {
    DropWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        target = std::make_unique<fw::gui::TFileDropTarget>(
            window, [this](const QStringList& names) { dropped.push_back(names); });
    }
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    // Declared after the window, so it is destroyed before the window it was given.
    std::unique_ptr<fw::gui::TFileDropTarget> target;
    std::vector<QStringList> dropped;
};

TEST(FileDrop, LocalFilesDroppedOnAControlReachTheWindowInOrder)
{
    DropWindow w;
    // Of three links the web address is left out, and the two files arrive in one call.
    EXPECT_TRUE(DropUrls(
        w.edit,
        {QUrl::fromLocalFile("/data/a.bin"), QUrl("https://example.org/x"), QUrl::fromLocalFile("/data/b c.bin")}));
    ASSERT_EQ(w.dropped.size(), 1u);
    EXPECT_EQ(w.dropped[0],
              QStringList({QDir::toNativeSeparators("/data/a.bin"), QDir::toNativeSeparators("/data/b c.bin")}));
    EXPECT_EQ(w.edit->text(), "");  // the edit box did not insert the link text
}

TEST(FileDrop, ADropWithoutLocalFilesIsRefused)
{
    DropWindow w;
    EXPECT_FALSE(DropUrls(&w.window, {QUrl("https://example.org/x")}));
    EXPECT_TRUE(w.dropped.empty());
}

TEST(FileDrop, AControlNeverTakesADropWithoutLocalFiles)
{
    DropWindow w;
    // A line edit can accept links as text by itself, so the refusal must hold for the child
    // control too.
    EXPECT_FALSE(DropUrls(w.edit, {QUrl("https://example.org/x")}));
    EXPECT_TRUE(w.dropped.empty());
    EXPECT_EQ(w.edit->text(), "");
}

}  // namespace

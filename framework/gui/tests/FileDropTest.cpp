#include "framework/gui/FileDrop.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Delivers a drag-enter and a drop of the given links to one control, as the desktop would.
bool DropOn(QWidget* control, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &enter);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

struct DropWindow {
    DropWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        target = std::make_unique<fw::gui::TFileDropTarget>(window, [this](const QStringList& names) { dropped.push_back(names); });
    }
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    std::unique_ptr<fw::gui::TFileDropTarget> target;
    std::vector<QStringList> dropped;
};

TEST(FileDrop, LocalFilesDroppedOnAControlReachTheWindowInOrder)
{
    DropWindow w;
    EXPECT_TRUE(DropOn(w.edit, {QUrl::fromLocalFile("/data/a.bin"), QUrl("https://example.org/x"),
                                QUrl::fromLocalFile("/data/b c.bin")}));
    ASSERT_EQ(w.dropped.size(), 1u);
    EXPECT_EQ(w.dropped[0], QStringList({"/data/a.bin", "/data/b c.bin"}));
    EXPECT_EQ(w.edit->text(), "");  // the edit box did not insert the link text
}

TEST(FileDrop, ADropWithoutLocalFilesIsRefused)
{
    DropWindow w;
    EXPECT_FALSE(DropOn(&w.window, {QUrl("https://example.org/x")}));
    EXPECT_TRUE(w.dropped.empty());
}

TEST(FileDrop, AControlNeverTakesADropWithoutLocalFiles)
{
    DropWindow w;
    EXPECT_FALSE(DropOn(w.edit, {QUrl("https://example.org/x")}));
    EXPECT_TRUE(w.dropped.empty());
    EXPECT_EQ(w.edit->text(), "");
}

}  // namespace

#pragma once
// Drops in window tests: a drag-enter and then a drop of links on one control, as the
// desktop's file manager delivers them.

#include <QApplication>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace fw::gui::testing {

// True when the control accepted both the drag and the drop.
inline bool DropUrls(QWidget* control, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &enter);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

}  // namespace fw::gui::testing

/*
 * Collects the local files dropped on a window or its controls and passes their names to one
 * handler. The constructor installs this object as event filter on each widget; eventFilter then
 * judges drags and drops alike by LocalFileNames, so a drag is accepted exactly when its drop
 * would deliver something.
 */
#include "framework/gui/FileDrop.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace fw::gui {

// The window becomes the parent, so it deletes this object with itself.
TFileDropTarget::TFileDropTarget(QWidget& window, THandler handler) : QObject(&window), handler_(std::move(handler))
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        control->setAcceptDrops(true);
        control->installEventFilter(this);
    }
}

QStringList TFileDropTarget::LocalFileNames(const QMimeData* data)
{
    QStringList names;
    if (data == nullptr || !data->hasUrls())
        return names;
    // A web link dragged together with one local file yields one name.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            names << QDir::toNativeSeparators(url.toLocalFile());
    return names;
}

bool TFileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so this cast fits both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!LocalFileNames(drag->mimeData()).isEmpty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Refused drags are kept from the controls too: an edit box or a memo would take a
        // dropped link or text, and the window takes nothing but files.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList names = LocalFileNames(drop->mimeData());
        if (names.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        handler_(names);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace fw::gui

#include "framework/gui/Edit.h"

#include <QFocusEvent>

namespace fw::gui {

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const bool returning =
        returning_ && (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason);
    returning_ = false;
    if (event->reason() != Qt::MouseFocusReason && !returning)
        selectAll();
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    returning_ = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    QLineEdit::focusOutEvent(event);
}

}  // namespace fw::gui

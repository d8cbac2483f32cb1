#include "framework/gui/Edit.h"

#include <QFocusEvent>

namespace fw::gui {

namespace {

// The focus moves with its window or to a menu, and so comes back to the same place.
bool WithWindowOrMenu(const QFocusEvent& event)
{
    return event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason;
}

}  // namespace

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const bool returning = returning_ && WithWindowOrMenu(*event);
    returning_ = false;
    if (event->reason() != Qt::MouseFocusReason && !returning)
        selectAll();
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    returning_ = WithWindowOrMenu(*event);
    QLineEdit::focusOutEvent(event);
}

}  // namespace fw::gui

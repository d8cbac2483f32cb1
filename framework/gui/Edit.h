#pragma once
// The one-line edit box of the windows. It selects its whole text when it takes the focus
// from the keyboard or as its window opens, so that a name typed at once replaces the text
// shown; a click places the cursor instead, and a window that comes back to the front, or a
// menu that closes, leaves the selection as it was.

#include <QLineEdit>
#include <QString>

namespace fw::gui {

class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
    TEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The focus went with the window or to a menu, and comes back to the same place.
    bool returning_ = false;
};

}  // namespace fw::gui

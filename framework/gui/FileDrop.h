#pragma once
// Files dropped from the desktop's file manager onto a window. A drop anywhere on the
// window, over its controls too, delivers the names of the dropped local files; the controls'
// own drop handling (an edit box would insert the text of the link) never sees such a drop,
// and a drop without local files is refused by the window and its controls alike.

#include <QMimeData>
#include <QObject>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace fw::gui {

class TFileDropTarget final : public QObject {
public:
    using THandler = std::function<void(const QStringList& fileNames)>;

    // Accepts drops on window and on every control it holds now.
    TFileDropTarget(QWidget& window, THandler handler);

    // The local file names a drop carries, in their order, written as the system writes
    // them (C:\logs\run1.bin on Windows); empty when it carries none.
    static QStringList LocalFileNames(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THandler handler_;
};

}  // namespace fw::gui

#pragma once
// The window's drawing area: the document's lanes painted by WaveformPainter, zoomed with the
// mouse wheel around the pointer and with + and -, panned by dragging and with the left and
// right arrow keys, fitted to everything with Home. Lanes that do not all fit scroll, with
// the scroll bar at the right, the up and down arrows and Page Up and Page Down. A click
// places cursor A, a right click or a shift+click cursor B, Esc clears them. It reports the
// sample under the pointer as the status bar's text, again whenever the view moves beneath a
// pointer that stays, and what the cursors measure.

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

#include "viewer/PlotLayout.h"
#include "viewer/ShownDocument.h"
#include "viewer/WaveformPainter.h"

class QScrollBar;

namespace adataview {

class TLanesView final : public QWidget {
public:
    explicit TLanesView(QWidget* parent = nullptr);

    // The document to show, nullptr for none; the view is fitted to all of it. It must live
    // until it is replaced.
    void SetDocument(const TShownDocument* document);
    // The document has more to show: lanes, samples, or a longer end. A view that showed all
    // of it still does.
    void DocumentGrew();
    const TViewSettings& Settings() const { return settings_; }
    void SetFullCodeRange(bool full);
    void SetRawCodes(bool raw);
    void SetSampleRate(std::optional<double> rate);
    void SetChannelHidden(std::uint8_t channel, bool hidden);
    void SetLaneHeight(int pixels);

    // Places cursor A, or B, at the sample under position, to measure on its lane's trace;
    // nothing outside the lanes.
    void PlaceCursor(QPoint position, bool b);
    void ClearCursors();
    // What the cursors measure, empty with none placed.
    QString CursorText() const;

    void FitAll();
    // Zoomed by factor around the sample number at pixel column x of the widget.
    void ZoomAt(double x, double factor);
    void PanByPixels(double pixels);

    // The status text of the sample under position, with the name of its part in a recording
    // of several; empty where there is none.
    QString PointerText(QPoint position) const;

    // Where the lanes lie in the picture the view paints, scrolled as it is.
    TPlotLayout Layout() const;
    // Shown when not every lane fits; its value is the first lane shown.
    QScrollBar* LaneScrollBar() const { return laneScroll_; }

    // Receives PointerText of each pointer position and of the pointer's position after each
    // zoom, pan or scroll, and empty text when the pointer leaves.
    std::function<void(const QString& text)> OnPointerText;
    // Receives CursorText whenever it changes.
    std::function<void(const QString& text)> OnCursorText;

    static constexpr double ZoomStep = 2;           // + and -
    static constexpr double WheelZoomStep = 1.25;   // one notch of the wheel
    static constexpr double ArrowPanShare = 0.125;  // of the view's width

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::size_t SampleNumberEnd() const;
    // The trace of a lane of the layout.
    std::size_t TraceOf(std::size_t lane) const;
    std::size_t LaneCount() const;
    // The picture's size: the view's, less the scroll bar where it is shown.
    QSize PictureSize() const;
    int PlotWidth() const;
    void PlaceLaneScrollBar();
    void SetView(TViewRange view);
    void ReportPointer(QPoint position);
    void ReportPointerAgain();
    void ReportCursors();
    // Why the axis of the lane under position is in codes, as the view's tooltip.
    void ShowAxisNote(QPoint position);
    // A change of the lanes shown or of their height.
    void LanesChanged();

    const TShownDocument* document_ = nullptr;
    std::uint64_t fittedEnd_ = 0;  // the document's end when the view was last fitted to it
    TViewSettings settings_;
    std::optional<QPoint> dragFrom_;
    std::optional<QPoint> pressedAt_;  // where the left button went down, to tell a click from a drag
    std::optional<QPoint> pointer_;    // where the pointer was last seen over the view
    QScrollBar* laneScroll_;
    QImage picture_;  // painted whole, then shown: kept to spare an allocation per repaint
};

}  // namespace adataview

/*
 * Turns mouse, wheel and key input into changes of settings_, which paintEvent hands to
 * PaintWaveforms together with the document. A change is stored first, then a repaint is
 * scheduled, and the pointer and cursor texts that may depend on it are sent again through the
 * callbacks. Where the lanes lie is not kept: Layout works it out on each call from the widget's
 * size, the shown traces and settings_. A change of the lanes or their height must therefore pass
 * through PlaceLaneScrollBar, which brings the first lane back into range before anything asks for
 * the layout.
 */
#include "viewer/LanesView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "framework/FileNames.h"
#include "framework/gui/Application.h"
#include "framework/gui/FileNameText.h"
#include "viewer/LaneVolts.h"
#include "viewer/PlotLayout.h"
#include "viewer/SampleValue.h"
#include "viewer/ShownTraces.h"
#include "viewer/StatusText.h"

namespace adataview {

namespace {

void Guard(const std::function<void()>& handler)
{
    fw::gui::TApplication::Instance().Guard(handler);
}

}  // namespace

TLanesView::TLanesView(QWidget* parent) : QWidget(parent), laneScroll_(new QScrollBar(Qt::Vertical, this))
{
    // Without tracking, Qt sends moves only while a button is down, and the pointer text and the
    // axis note would not follow a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent has to cover the whole area beside the
    // scroll bar itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(TPlotLayout::LabelWidth + 80, 120);
    // The bar takes no keyboard focus, so that the arrow and page keys keep coming to
    // keyPressEvent, which drives the bar from there.
    laneScroll_->setFocusPolicy(Qt::NoFocus);
    laneScroll_->hide();
    // The bar's value decides the first lane: dragging the bar and the scrolling keys both take
    // effect through this signal.
    connect(laneScroll_, &QScrollBar::valueChanged, this, [this](int first) {
        settings_.FirstLane = static_cast<std::size_t>(first);
        update();
        ReportPointerAgain();
    });
}

void TLanesView::SetDocument(const TShownDocument* document)
{
    // The document, cursors and hidden channels are replaced before the bar is touched: setValue
    // can fire valueChanged at once, which reads them for the pointer's text. The other settings,
    // such as lane height and sample rate, carry over to the new document.
    document_ = document;
    settings_.Cursors = {};
    settings_.HiddenChannels.reset();
    laneScroll_->setValue(0);
    PlaceLaneScrollBar();
    FitAll();
    ReportCursors();
}

void TLanesView::DocumentGrew()
{
    PlaceLaneScrollBar();
    // The document's end has already moved, so the view is compared with the fit to the end
    // remembered in fittedEnd_. If they are equal the view showed everything and is fitted anew;
    // otherwise a pan by 0 passes the view through Panned with the new end.
    if (settings_.View == adataview::FitAll(fittedEnd_))
        FitAll();
    else
        SetView(Panned(settings_.View, 0, SampleNumberEnd()));
}

std::size_t TLanesView::LaneCount() const
{
    return document_ ? ShownTraces(*document_, settings_.HiddenChannels).size() : 0;
}

// Needs a document, which callers check for first. Lanes number only the shown traces, so with the
// first trace hidden, lane 0 is trace 1.
std::size_t TLanesView::TraceOf(std::size_t lane) const
{
    return ShownTraces(*document_, settings_.HiddenChannels).at(lane);
}

QSize TLanesView::PictureSize() const
{
    // isVisibleTo tells whether the bar will show once the view does; isVisible would be false
    // until the window is on screen, and the width would come out too large.
    const int scrollWidth = laneScroll_->isVisibleTo(this) ? laneScroll_->sizeHint().width() : 0;
    return {std::max(1, width() - scrollWidth), std::max(1, height())};
}

TPlotLayout TLanesView::Layout() const
{
    const QSize size = PictureSize();
    return TPlotLayout(size.width(), size.height(), LaneCount(), settings_.FirstLane, settings_.LaneHeight);
}

// The bar is shown, along the right edge, while the view's height holds fewer lanes than
// there are; one step is a lane, one page the lanes shown.
void TLanesView::PlaceLaneScrollBar()
{
    const std::size_t fit = TPlotLayout(width(), height(), LaneCount(), 0, settings_.LaneHeight).LanesThatFit();
    const bool scrolls = LaneCount() > fit;
    laneScroll_->setVisible(scrolls);
    // With 10 lanes of which 4 fit, the range is 0 to 6, so that the last position shows lanes 6
    // to 9 and no empty space below them.
    laneScroll_->setRange(0, scrolls ? static_cast<int>(LaneCount() - fit) : 0);
    laneScroll_->setPageStep(static_cast<int>(fit));
    const int scrollWidth = laneScroll_->sizeHint().width();
    laneScroll_->setGeometry(width() - scrollWidth, 0, scrollWidth, height());
    // Read back after setRange, which may have pulled the value into a smaller range.
    settings_.FirstLane = static_cast<std::size_t>(laneScroll_->value());
}

void TLanesView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceLaneScrollBar();
}

void TLanesView::SetFullCodeRange(bool full)
{
    // Neither PointerText nor CursorText reads this setting, so a repaint is enough.
    settings_.FullCodeRange = full;
    update();
}

std::size_t TLanesView::SampleNumberEnd() const
{
    return document_ ? document_->SampleNumberEnd() : 0;
}

int TLanesView::PlotWidth() const
{
    return Layout().Plot().Width;
}

void TLanesView::SetView(TViewRange view)
{
    settings_.View = view;
    update();
    ReportPointerAgain();
}

void TLanesView::FitAll()
{
    // Remembered so that DocumentGrew can tell whether the view still shows everything. The
    // namespace is spelled out below because this method hides the function of the same name.
    fittedEnd_ = SampleNumberEnd();
    SetView(adataview::FitAll(fittedEnd_));
}

void TLanesView::ZoomAt(double x, double factor)
{
    // x counts from the widget's left edge, while SampleAt wants a column of the plot, which
    // starts after the labels.
    const double anchor = SampleAt(settings_.View, PlotWidth(), x - TPlotLayout::LabelWidth);
    SetView(Zoomed(settings_.View, anchor, factor, SampleNumberEnd()));
}

void TLanesView::PanByPixels(double pixels)
{
    // Pixels become samples by the current zoom: with 1000 samples across 500 pixels, 10 pixels
    // pan by 20 samples.
    SetView(Panned(settings_.View, pixels * settings_.View.Width() / PlotWidth(), SampleNumberEnd()));
}

QString TLanesView::PointerText(QPoint position) const
{
    if (document_ == nullptr)
        return {};
    const TPlotLayout layout = Layout();
    const TPixelRect& plot = layout.Plot();
    const std::optional<std::size_t> lane = layout.LaneAt(position.y());
    if (!lane || position.x() < plot.Left || position.x() >= plot.Right())
        return {};
    // The nearest sample to the column. A negative result is raised to 0 before the cast, since
    // converting a negative double to an unsigned type is undefined.
    const double at = std::round(SampleAt(settings_.View, plot.Width, position.x() - plot.Left));
    const auto sampleNumber = static_cast<std::size_t>(std::max(0.0, at));
    const std::size_t trace = TraceOf(*lane);
    const std::string text = SampleText(*document_, trace, sampleNumber, settings_.SampleRate);
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // In a recording of several parts, the part the sample comes from.
    if (const auto part = document_->LanePartName(trace, sampleNumber); part && document_->Totals().PartCount > 1)
        shown += QStringLiteral(", in ") + fw::gui::FromFileNameBytes(fw::ExtractFileName(*part));
    return shown;
}

void TLanesView::ReportPointer(QPoint position)
{
    pointer_ = position;
    if (OnPointerText)
        OnPointerText(PointerText(position));
}

// The pointer has not moved, but what lies under it has.
void TLanesView::ReportPointerAgain()
{
    if (pointer_)
        ReportPointer(*pointer_);
}

void TLanesView::paintEvent(QPaintEvent*)
{
    Guard([this] {
        QPainter painter(this);
        if (document_ == nullptr) {
            painter.fillRect(rect(), palette().window());
            return;
        }
        // A new image is made only when the size changes; the painting below is done on every
        // repaint.
        if (picture_.size() != PictureSize())
            picture_ = QImage(PictureSize(), QImage::Format_RGB32);
        PaintWaveforms(picture_, *document_, settings_);
        painter.drawImage(0, 0, picture_);
    });
}

void TLanesView::wheelEvent(QWheelEvent* event)
{
    Guard([this, event] {
        // Qt reports 120 for one notch of a common wheel: 120 zooms by 1.25, 240 by 1.25 squared =
        // 1.5625, -120 by 0.8. Finer devices send fractions of a notch and zoom in proportion. A
        // purely sideways scroll gives 0 and only reports the pointer.
        const double notches = event->angleDelta().y() / 120.0;
        pointer_ = event->position().toPoint();  // the zoom reports what comes under it
        if (notches != 0)
            ZoomAt(event->position().x(), std::pow(WheelZoomStep, notches));
        else
            ReportPointer(*pointer_);
    });
    event->accept();
}

void TLanesView::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // A plain left press may become a drag or a click, so cursor A waits for the release. Cursor B
    // is placed at once, and as pressedAt_ stays unset then, the release after a shift+click does
    // not place A as well.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)) {
        dragFrom_ = position;
        pressedAt_ = position;
    } else if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        Guard([this, position] { PlaceCursor(position, true); });
    }
    event->accept();
}

void TLanesView::mouseMoveEvent(QMouseEvent* event)
{
    Guard([this, event] {
        const QPoint position = event->position().toPoint();
        pointer_ = position;  // the pan reports what comes under it
        // The button is checked too, so that a press whose release never arrived does not go on
        // panning.
        if (dragFrom_ && (event->buttons() & Qt::LeftButton)) {
            // Dragging left gives a positive distance, so the lanes follow the pointer. dragFrom_
            // then moves along, and each event pans by the distance since the last one, while
            // pressedAt_ stays for the click test.
            const int moved = dragFrom_->x() - position.x();
            dragFrom_ = position;
            PanByPixels(moved);
        } else {
            ReportPointer(position);
        }
        ShowAxisNote(position);
    });
    event->accept();
}

void TLanesView::mouseReleaseEvent(QMouseEvent* event)
{
    // The click test compares only the two end points, across plus down: 3 and 4 pixels count as
    // 7. A drag that ends where it began is therefore a click too.
    if (event->button() == Qt::LeftButton) {
        const QPoint position = event->position().toPoint();
        // A press and release that did not drag is a click.
        if (pressedAt_ && (position - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
            Guard([this, position] { PlaceCursor(position, false); });
        dragFrom_.reset();
        pressedAt_.reset();
    }
    event->accept();
}

void TLanesView::keyPressEvent(QKeyEvent* event)
{
    // The middle of the plot, with the labels' width added because ZoomAt expects a column of the
    // widget.
    const double centre = TPlotLayout::LabelWidth + PlotWidth() / 2.0;
    const double panStep = ArrowPanShare * PlotWidth();
    switch (event->key()) {
    case Qt::Key_Home:
        Guard([this] { FitAll(); });
        break;
    case Qt::Key_Plus:
    // On many keyboards plus is shift and the equals key, so the key works without shift too.
    case Qt::Key_Equal:
        Guard([this, centre] { ZoomAt(centre, ZoomStep); });
        break;
    case Qt::Key_Minus:
        Guard([this, centre] { ZoomAt(centre, 1 / ZoomStep); });
        break;
    case Qt::Key_Left:
        Guard([this, panStep] { PanByPixels(-panStep); });
        break;
    case Qt::Key_Right:
        Guard([this, panStep] { PanByPixels(panStep); });
        break;
    // The bar keeps its value within range and signals a change, which sets the first lane and
    // repaints.
    case Qt::Key_Up:
        laneScroll_->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        laneScroll_->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        laneScroll_->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        laneScroll_->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Escape:
        Guard([this] { ClearCursors(); });
        break;
    default:
        // The base class leaves such a key unaccepted, so it can go on to the parent; returning
        // here skips the accept below.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TLanesView::leaveEvent(QEvent* event)
{
    // Forgotten, so that later zooms or scrolls by key report no text for a pointer that has left.
    pointer_.reset();
    if (OnPointerText)
        OnPointerText(QString());
    QWidget::leaveEvent(event);
}

void TLanesView::SetRawCodes(bool raw)
{
    settings_.RawCodes = raw;
    update();
    ReportPointerAgain();
    ReportCursors();
}

void TLanesView::SetSampleRate(std::optional<double> rate)
{
    // The rate goes into both the pointer's and the cursors' texts, so both are sent again.
    settings_.SampleRate = rate;
    update();
    ReportPointerAgain();
    ReportCursors();
}

void TLanesView::SetChannelHidden(std::uint8_t channel, bool hidden)
{
    settings_.HiddenChannels.set(channel, hidden);
    LanesChanged();
}

void TLanesView::SetLaneHeight(int pixels)
{
    settings_.LaneHeight = pixels;
    LanesChanged();
}

void TLanesView::LanesChanged()
{
    // The bar comes first: fewer or lower lanes can change the first lane, by which the pointer's
    // lane is found.
    PlaceLaneScrollBar();
    update();
    ReportPointerAgain();
}

void TLanesView::PlaceCursor(QPoint position, bool b)
{
    // An empty document must stop here, as SampleNumberEnd() - 1 would wrap around below.
    if (document_ == nullptr || SampleNumberEnd() == 0)
        return;
    const TPlotLayout layout = Layout();
    const TPixelRect& plot = layout.Plot();
    const std::optional<std::size_t> lane = layout.LaneAt(position.y());
    if (!lane || position.x() < plot.Left || position.x() >= plot.Right())
        return;
    const double at = std::round(SampleAt(settings_.View, plot.Width, position.x() - plot.Left));
    // Held to existing samples: with an end of 1000, a click at 1003 places the cursor at 999.
    const auto sampleNumber = static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(SampleNumberEnd() - 1)));
    (b ? settings_.Cursors.B : settings_.Cursors.A) = sampleNumber;
    // Both cursors measure on one trace, that of the lane last clicked. The trace is kept and not
    // the lane, whose number shifts when channels are hidden.
    settings_.Cursors.Trace = TraceOf(*lane);
    update();
    ReportCursors();
}

void TLanesView::ClearCursors()
{
    settings_.Cursors = {};
    update();
    ReportCursors();
}

QString TLanesView::CursorText() const
{
    if (document_ == nullptr)
        return {};
    const std::string text =
        adataview::CursorText(*document_, settings_.Cursors, settings_.SampleRate, settings_.RawCodes);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void TLanesView::ReportCursors()
{
    if (OnCursorText)
        OnCursorText(CursorText());
}

void TLanesView::ShowAxisNote(QPoint position)
{
    // Stays empty outside the lanes and for an axis that needs no note, which clears the tooltip
    // of the lane pointed at before.
    QString note;
    if (document_ != nullptr) {
        if (const std::optional<std::size_t> lane = Layout().LaneAt(position.y())) {
            const std::string text =
                LaneAxisOf(*document_, TraceOf(*lane), CodeScalesOf(*document_), settings_.RawCodes).Note;
            note = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        }
    }
    setToolTip(note);
}

}  // namespace adataview

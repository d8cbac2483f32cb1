#include "viewer/LanesView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

#include "framework/gui/Application.h"
#include "viewer/PlotLayout.h"
#include "viewer/StatusText.h"

namespace adataview {

namespace {

void Guarded(const std::function<void()>& handler)
{
    fw::gui::TApplication::Instance().Guard(handler);
}

}  // namespace

TLanesView::TLanesView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(TPlotLayout::LabelWidth + 80, 120);
}

void TLanesView::SetDocument(const TAdataDocument* document)
{
    document_ = document;
    FitAll();
}

void TLanesView::SetFullCodeRange(bool full)
{
    settings_.FullCodeRange = full;
    update();
}

std::size_t TLanesView::SampleNumberEnd() const
{
    return document_ ? document_->SampleNumberEnd() : 0;
}

int TLanesView::PlotWidth() const
{
    return TPlotLayout(width(), height(), 0).Plot().Width;
}

void TLanesView::SetView(TViewRange view)
{
    settings_.View = view;
    update();
}

void TLanesView::FitAll()
{
    SetView(adataview::FitAll(SampleNumberEnd()));
}

void TLanesView::ZoomAt(double x, double factor)
{
    const double anchor = SampleAt(settings_.View, PlotWidth(), x - TPlotLayout::LabelWidth);
    SetView(Zoomed(settings_.View, anchor, factor, SampleNumberEnd()));
}

void TLanesView::PanByPixels(double pixels)
{
    SetView(Panned(settings_.View, pixels * settings_.View.Width() / PlotWidth(), SampleNumberEnd()));
}

QString TLanesView::PointerText(QPoint position) const
{
    if (document_ == nullptr)
        return {};
    const TPlotLayout layout(width(), height(), document_->Traces.size());
    const TPixelRect& plot = layout.Plot();
    const std::optional<std::size_t> lane = layout.LaneAt(position.y());
    if (!lane || position.x() < plot.Left || position.x() >= plot.Right())
        return {};
    const double at = std::round(SampleAt(settings_.View, plot.Width, position.x() - plot.Left));
    const std::string text = SampleText(*document_, *lane, static_cast<std::size_t>(std::max(0.0, at)));
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void TLanesView::ReportPointer(QPoint position)
{
    if (OnPointerText)
        OnPointerText(PointerText(position));
}

void TLanesView::paintEvent(QPaintEvent*)
{
    Guarded([this] {
        QPainter painter(this);
        if (document_ == nullptr) {
            painter.fillRect(rect(), palette().window());
            return;
        }
        if (picture_.size() != size())
            picture_ = QImage(size(), QImage::Format_RGB32);
        PaintWaveforms(picture_, *document_, settings_);
        painter.drawImage(0, 0, picture_);
    });
}

void TLanesView::wheelEvent(QWheelEvent* event)
{
    Guarded([this, event] {
        const double notches = event->angleDelta().y() / 120.0;
        if (notches != 0)
            ZoomAt(event->position().x(), std::pow(WheelZoomStep, notches));
        ReportPointer(event->position().toPoint());
    });
    event->accept();
}

void TLanesView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragFrom_ = event->position().toPoint();
    event->accept();
}

void TLanesView::mouseMoveEvent(QMouseEvent* event)
{
    Guarded([this, event] {
        const QPoint position = event->position().toPoint();
        if (dragFrom_ && (event->buttons() & Qt::LeftButton)) {
            PanByPixels(dragFrom_->x() - position.x());
            dragFrom_ = position;
        }
        ReportPointer(position);
    });
    event->accept();
}

void TLanesView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragFrom_.reset();
    event->accept();
}

void TLanesView::keyPressEvent(QKeyEvent* event)
{
    const double centre = TPlotLayout::LabelWidth + PlotWidth() / 2.0;
    const double panStep = ArrowPanShare * PlotWidth();
    switch (event->key()) {
    case Qt::Key_Home:
        Guarded([this] { FitAll(); });
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        Guarded([this, centre] { ZoomAt(centre, ZoomStep); });
        break;
    case Qt::Key_Minus:
        Guarded([this, centre] { ZoomAt(centre, 1 / ZoomStep); });
        break;
    case Qt::Key_Left:
        Guarded([this, panStep] { PanByPixels(-panStep); });
        break;
    case Qt::Key_Right:
        Guarded([this, panStep] { PanByPixels(panStep); });
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TLanesView::leaveEvent(QEvent* event)
{
    if (OnPointerText)
        OnPointerText(QString());
    QWidget::leaveEvent(event);
}

}  // namespace adataview

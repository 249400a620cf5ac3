#include "distview.h"

#include "colour.h"
#include "drawsurface.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace mobrex {

DistView::DistView(QWidget *parent)
    : QWidget(parent)
    , DistColor{RGB(127, 127, 127), RGB(0, 0, 0), RGB(255, 255, 0), RGB(0, 0, 0)}
    , m_picture(kWidth, kHeight, QImage::Format_RGB32)
{
    setFixedSize(kWidth, kHeight);
    // The whole widget is covered by the picture on every paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Refresh();
}

void DistView::setdist(int16_t &which, double what)
{
    which = int16_t(which & 1);
    Dist[which] = float(what);
    Refresh();
}

void DistView::Refresh()
{
    // At the screen's resolution (see MapEdit::Refresh).
    const qreal ratio = devicePixelRatioF();
    if (m_picture.devicePixelRatio() != ratio) {
        m_picture = QImage(int(std::ceil(kWidth * ratio)), int(std::ceil(kHeight * ratio)), QImage::Format_RGB32);
        m_picture.setDevicePixelRatio(ratio);
    }
    DrawSurface surface(m_picture);
    surface.FillBox(0, 0, kWidth, kHeight, DistColor[0]);
    surface.Line(8, 8, 8, 152, DistColor[1]);
    Fcircle(8, 152);
    Fcircle(8, 152.0f - Dist[1]);
    // Nine tenths of the view distance is worked out in double and only then
    // narrowed, the two plain markers stay in float: the rounding of the
    // marker rows depends on it.
    Fcircle(8, float(152.0 - 0.9 * double(Dist[0])));
    Fcircle(8, 152.0f - Dist[0]);
    update();
}

void DistView::Fcircle(float x, float y)
{
    // A solid dot: the outline of radius 3 and everything inside it, the
    // disc of radius 2, as a 5 x 3 and a 3 x 5 box. Rings of radius 2 and 1
    // would leave the centre and its four diagonal neighbours unpainted. The
    // centre is rounded here, once, so that rim and boxes share it: a centre
    // on a half pixel rounds to the even pixel, a point one pixel from it
    // rounds the other way.
    const float cx = std::nearbyint(x);
    const float cy = std::nearbyint(y);
    DrawSurface surface(m_picture);
    if (surface.ratio() != 1) {
        // The same dot as round discs at the screen's resolution.
        surface.Disc(cx, cy, 3, DistColor[3]);
        surface.Disc(cx, cy, 2, DistColor[2]);
        update();
        return;
    }
    surface.Circle(cx, cy, 3, DistColor[3]);
    surface.FillBox(cx - 2, cy - 1, cx + 2, cy + 1, DistColor[2]);
    surface.FillBox(cx - 1, cy - 2, cx + 1, cy + 2, DistColor[2]);
    update();
}

QSize DistView::sizeHint() const
{
    return QSize(kWidth, kHeight);
}

void DistView::paintEvent(QPaintEvent *)
{
    // Moved to a screen of another scale (see MapEdit::paintEvent).
    if (m_picture.devicePixelRatio() != devicePixelRatioF())
        Refresh();
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void DistView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The fixed size already holds any layout to 16 x 160; this only guards
    // against a size forced past it.
    if (size() != QSize(kWidth, kHeight))
        resize(kWidth, kHeight);
    Refresh();
}

} // namespace mobrex

#include "groupframe.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>

namespace mobrex {

GroupFrame::GroupFrame(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
{
}

GroupFrame::Look GroupFrame::look() const
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    Look l;
    l.state = option.state;
    l.rect = option.rect;
    l.place = mapTo(window(), QPoint());
    l.text = option.text;
    l.textAlignment = int(option.textAlignment);
    l.subControls = option.subControls;
    l.activeSubControls = option.activeSubControls;
    l.features = int(option.features);
    l.palette = option.palette.cacheKey();
    l.windowPalette = window()->palette().cacheKey();
    l.font = font();
    l.style = style();
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (const auto *frame = qobject_cast<const GroupFrame *>(w))
            l.under.push_back(frame->m_generation);
    return l;
}

void GroupFrame::paintEvent(QPaintEvent *event)
{
    // Where this paint goes: the window's backing store when the window
    // repaints, something else when the widget is rendered.
    QPoint offset;
    QPaintDevice *device = redirected(&offset);
    QBackingStore *store = window()->backingStore();
    const bool onScreen = device && store && device == store->paintDevice() &&
                          device->devType() == QInternal::Image && devicePixelRatioF() == 1.0;
    if (!onScreen) {
        QGroupBox::paintEvent(event);
        return;
    }
    // The redirection moves the widget's origin to -offset on the device.
    const QRect onDevice(-offset, size());
    const Look now = look();
    if (!m_picture.isNull() && now == m_drawn) {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &r : event->region())
            painter.drawImage(r.topLeft(), m_picture, r);
        return;
    }
    QGroupBox::paintEvent(event);
    const auto *screen = static_cast<const QImage *>(device);
    // Only a paint of the whole frame leaves nothing of its children's
    // earlier pixels in the copy. (QRegion::contains(QRect) says whether
    // they overlap, not whether the region holds the rectangle.)
    const bool whole = (QRegion(rect()) - event->region()).isEmpty();
    if (whole && screen->rect().contains(onDevice)) {
        m_picture = screen->copy(onDevice);
        m_drawn = now;
        ++m_generation;
        return;
    }
    m_picture = QImage();
    // Something changed without repainting the frame (a window that became
    // inactive repaints nothing when its palette looks the same either
    // way): ask once for a whole repaint, which takes the new picture.
    if (!whole && !(now == m_asked)) {
        m_asked = now;
        update();
    }
}

} // namespace mobrex

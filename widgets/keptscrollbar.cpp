#include "keptscrollbar.h"

#include <QPaintEvent>
#include <QStyleOptionSlider>

namespace mobrex {

KeptScrollBar::KeptScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
}

KeptScrollBar::Look KeptScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    Look l;
    l.state = option.state;
    l.rect = option.rect;
    l.direction = int(option.direction);
    l.subControls = option.subControls;
    l.activeSubControls = option.activeSubControls;
    l.minimum = option.minimum;
    l.maximum = option.maximum;
    l.sliderPosition = option.sliderPosition;
    l.singleStep = option.singleStep;
    l.pageStep = option.pageStep;
    l.orientation = int(option.orientation);
    l.upsideDown = option.upsideDown;
    l.palette = option.palette.cacheKey();
    l.style = style();
    return l;
}

void KeptScrollBar::paintEvent(QPaintEvent *event)
{
    QPoint offset;
    const QPaintDevice *device = redirected(&offset);
    const ScreenPicture screen(this, device, offset);
    if (!screen.onScreen() || style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
        QScrollBar::paintEvent(event);
        return;
    }
    const Look now = look();
    if (m_kept.paint(screen, now, event->region()))
        return;
    QScrollBar::paintEvent(event);
    m_kept.keep(this, now, screen, event->region());
}

} // namespace mobrex

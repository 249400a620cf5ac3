/*
 * Serves the bar's repaints from KeptPictures, keyed by the values the style draws it from, and
 * draws the focus mark on top. paintBar lets the style paint when the bar is off screen or
 * transient. Otherwise it puts back a kept picture for the current look, or paints and keeps the
 * result. The focus, key and mouse handlers only tell FocusMark of input, repainting when its
 * visibility changes.
 */
#include "keptscrollbar.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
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
    // Palettes are compared by cache key, which changes with any edit of the palette.
    l.palette = option.palette.cacheKey();
    l.style = style();
    return l;
}

void KeptScrollBar::paintEvent(QPaintEvent *event)
{
    paintBar(event);
    // The mark is drawn after the picture is copied in paintBar, so kept pictures never hold it.
    if (m_focusMark.shownOn(this)) {
        QPainter painter(this);
        FocusMark::draw(painter, this, rect());
    }
}

void KeptScrollBar::focusInEvent(QFocusEvent *event)
{
    // The widget repaints itself as its focus comes and goes.
    m_focusMark.focusIn(event->reason());
    QScrollBar::focusInEvent(event);
}

void KeptScrollBar::keyPressEvent(QKeyEvent *event)
{
    // The base class acts first, so isAccepted tells whether the bar took the key.
    QScrollBar::keyPressEvent(event);
    // A key the bar acted on, not a modifier or a shortcut passing by.
    if (event->isAccepted() && m_focusMark.keyPressed())
        update();
}

void KeptScrollBar::mousePressEvent(QMouseEvent *event)
{
    // A click hides a keyboard-shown mark; repaint only when that changed on a focused bar.
    if (m_focusMark.clicked() && hasFocus())
        update();
    QScrollBar::mousePressEvent(event);
}

void KeptScrollBar::paintBar(QPaintEvent *event)
{
    QPoint offset;
    const QPaintDevice *device = redirected(&offset);
    const ScreenPicture screen(this, device, offset);
    // Transient bars fade over time, so their look alone does not fix their pixels.
    if (!screen.onScreen() || style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
        QScrollBar::paintEvent(event);
        return;
    }
    const Look now = look();
    if (m_kept.paint(screen, now, event->region()))
        return;
    QScrollBar::paintEvent(event);
    // keep ignores a paint that covered only part of the bar.
    m_kept.keep(this, now, screen, event->region());
}

} // namespace mobrex

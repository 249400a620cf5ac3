/*
 * Holds one flag: whether the focus came, or was last used, by keyboard. Each feeding call reports
 * whether the flag flipped, so the widget repaints only then.
 */
#include "focusmark.h"

#include <QPainter>
#include <QWidget>

namespace mobrex {

bool FocusMark::focusIn(Qt::FocusReason reason)
{
    const bool was = m_byKeyboard;
    // Other reasons, such as a window's activation, leave the flag as it was.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        m_byKeyboard = true;
    else if (reason == Qt::MouseFocusReason)
        m_byKeyboard = false;
    return was != m_byKeyboard;
}

bool FocusMark::keyPressed()
{
    const bool was = m_byKeyboard;
    m_byKeyboard = true;
    return !was;
}

bool FocusMark::clicked()
{
    const bool was = m_byKeyboard;
    m_byKeyboard = false;
    return was;
}

bool FocusMark::shownOn(const QWidget *widget) const
{
    return m_byKeyboard && widget->hasFocus();
}

void FocusMark::draw(QPainter &painter, const QWidget *widget, const QRect &rect)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(widget->palette().color(QPalette::Highlight), 2));
    // Inset by one pixel so the two-pixel pen lies wholly inside rect.
    painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter.restore();
}

} // namespace mobrex

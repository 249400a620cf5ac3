#include "clicklabel.h"

#include <QMouseEvent>

namespace mobrex {

ClickLabel::ClickLabel(const QString &text, QWidget *parent)
    : TextLabel(text, parent)
{
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    TextLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        // Releasing outside the label takes the click back.
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        return;
    }
    TextLabel::mouseReleaseEvent(event);
}

} // namespace mobrex

/*
 * Makes a label clickable. A left press sets m_pressed, and the matching release inside the label
 * emits clicked. Space, Return or Enter with no modifier does the same once the label has the
 * focus. The FocusMark is fed from the focus, key and mouse handlers, and paintEvent draws it over
 * the text only while it shows.
 */
#include "clicklabel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace mobrex {

ClickLabel::ClickLabel(const QString &text, QWidget *parent)
    : TextLabel(text, parent)
{
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    TextLabel::paintEvent(event);
    if (m_focusMark.shownOn(this)) {
        QPainter painter(this);
        FocusMark::draw(painter, this, rect());
    }
}

void ClickLabel::focusInEvent(QFocusEvent *event)
{
    m_focusMark.focusIn(event->reason());
    TextLabel::focusInEvent(event);
}

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    // The keypad bit is dropped so that the keypad's Enter counts as unmodified.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool activates = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Auto-repeat is skipped, so a held key gives one click.
    if (activates && mods == Qt::NoModifier && !event->isAutoRepeat()) {
        if (m_focusMark.keyPressed())
            update();
        event->accept();
        emit clicked();
        return;
    }
    TextLabel::keyPressEvent(event);
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    // A press of any button hides the mark. A repaint is needed only if the mark was hidden now
    // and the label has the focus to show it.
    if (m_focusMark.clicked() && hasFocus())
        update();
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    TextLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // m_pressed makes a left release count only after a left press on this label.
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

#pragma once

#include <Qt>

class QPainter;
class QRect;
class QWidget;

namespace mobrex {

// The desktop's habit of showing a focus only where the keyboard is used:
// shown after the focus came by Tab or Backtab (or a caption's access key)
// and after a key the widget acted on (not a modifier, nor Escape during a
// mouse drag), hidden again by a click in it. A
// widget feeds it from its focus, key and mouse handlers and repaints the
// mark's place when a call says it changed. With the mouse alone a widget
// thus looks as it always did.
class FocusMark
{
public:
    // Each returns whether the mark's visibility may have changed.
    bool focusIn(Qt::FocusReason reason);
    bool keyPressed();
    bool clicked();

    // Whether the widget shows its focus while it has it (after it lost it:
    // whether its mark is to be wiped).
    bool byKeyboard() const { return m_byKeyboard; }
    // Whether widget, which feeds this mark, shows its focus now.
    bool shownOn(const QWidget *widget) const;

    // The mark of a bar or box: a line of the palette's highlight colour
    // inside the edge of rect, over what the style drew.
    static void draw(QPainter &painter, const QWidget *widget, const QRect &rect);

private:
    bool m_byKeyboard = false;
};

} // namespace mobrex

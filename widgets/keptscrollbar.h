#pragma once

#include "focusmark.h"
#include "keptpictures.h"

#include <QScrollBar>
#include <QStyle>

namespace mobrex {

// A scroll bar that keeps the last few pictures it painted on screen
// (KeptPictures), each by what it was drawn from, and puts one back when it
// is to look that way again: an undo of an open, two maps opened in turn, a
// bar dragged to and fro. The style's bar (Fusion's) is a gradient, lines and arrows drawn
// anew at every value, the most costly control of the window to repaint:
// nine of them were a quarter of an open.
//
// The style fills the bar's whole rectangle, so its pixels depend on its
// own look alone: value, range, steps, orientation, size, state (enabled,
// active window, hovered or pressed parts), palette and style. A picture is
// taken off the window's backing store after a paint of the whole bar.
// Renders elsewhere, scaled screens and styles whose bars fade (transient
// bars animate) are painted by the style every time.
//
// The style draws no focus on a bar; a bar the keyboard reached or moved
// shows it (FocusMark) over the kept or painted picture.
class KeptScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    KeptScrollBar(Qt::Orientation orientation, QWidget *parent);

    // How many paints were served from a kept picture (for tests).
    int picturesReused() const { return m_kept.reused(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Look
    {
        QStyle::State state;
        QRect rect;
        int direction = 0;
        QStyle::SubControls subControls;
        QStyle::SubControls activeSubControls;
        int minimum = 0;
        int maximum = 0;
        int sliderPosition = 0;
        int singleStep = 0;
        int pageStep = 0;
        int orientation = 0;
        bool upsideDown = false;
        qint64 palette = 0;
        const QStyle *style = nullptr;

        bool operator==(const Look &) const = default;
    };
    Look look() const;
    // The style's bar, or the kept picture of it.
    void paintBar(QPaintEvent *event);

    KeptPictures<Look> m_kept;
    FocusMark m_focusMark;
};

} // namespace mobrex

#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

class QPaintDevice;
class QWidget;

namespace mobrex {

// Where a widget's paint lands, seen from inside its paintEvent: the
// window's backing store, when the window repaints on screen at a scale of
// 1, and the widget's rectangle on it. The widgets that keep their pixels
// (GroupFrame, KeptScrollBar) copy what their paint put there and put it
// back later. Anything else (a render into a picture of its own, a scaled
// screen) is no screen, and those widgets paint as usual there.
class ScreenPicture
{
public:
    // device and offset: the widget's redirected(&offset) in its paint.
    ScreenPicture(const QWidget *widget, const QPaintDevice *device, QPoint offset);

    bool onScreen() const { return m_screen != nullptr; }
    // The widget's pixels in region (the widget's coordinates) into
    // picture, which has the widget's size and the screen's format.
    void copyTo(QImage &picture, const QRegion &region) const;
    // A picture of the widget's size and the screen's format.
    QImage blankPicture() const;

    // Puts region of picture (one copyTo filled, or any of the widget's size
    // and the screen's format, for which putsBack holds) back, byte for byte.
    void putBack(const QImage &picture, const QRegion &region) const;
    bool putsBack(const QImage &picture) const;

private:
    const QImage *m_screen = nullptr;
    QRect m_rect; // the widget on m_screen
};

} // namespace mobrex

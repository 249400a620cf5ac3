#pragma once

#include <QPixmap>
#include <QProxyStyle>

namespace mobrex {

// The application's style with the pictures that it would read from image
// files made from pixels held here instead, where it is Fusion (the style of
// a Linux desktop without a theme of its own): the toolbar's extension
// arrow and the group box frame. Any other style is left as it is. Reading any image file makes
// Qt look through its image format plugins first, 2.5 million
// instructions of the start-up before the first paint, for three small
// pictures. The pixels are those of the files, so everything looks as it
// did; a right-to-left arrow and the vertical one come from the style's
// files as before.
class DrawnStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Over the platform's default style.
    DrawnStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    mutable QPixmap m_groupBoxFrame; // made when first drawn
};

} // namespace mobrex

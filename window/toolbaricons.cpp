/*
 * Draws the toolbar and window pictures with QPainter rather than loading image files. ToolbarIcon
 * finds its key in a fixed table of drawing functions and passes the match, with the 24-unit side
 * and antialiased edges, to DrawnIcon. WindowIcon paints one grid picture into pixmaps at four
 * sizes and gathers them into a single icon.
 */
#include "toolbaricons.h"

#include "drawnicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace mobrex {

namespace {

// Drawing functions use coordinates from 0 to 24, and drawTurn mirrors about this width, so shapes
// must stay inside it.
constexpr int IconSide = 24;

// A sheet of paper with a folded corner.
void drawPage(QPainter &p)
{
    QPainterPath page;
    page.moveTo(5, 2);
    page.lineTo(14, 2);
    page.lineTo(19, 7);
    page.lineTo(19, 22);
    page.lineTo(5, 22);
    page.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    // This traces the fold line from (14,2) down to (14,7) and across to (19,7), where the outline
    // cuts the corner.
    p.drawPolyline(QPolygonF({QPointF(14, 2), QPointF(14, 7), QPointF(19, 7)}));
}

void drawFolder(QPainter &p)
{
    p.setPen(QPen(QColor(120, 80, 10), 1));
    p.setBrush(QColor(240, 190, 70));
    // Half-unit coordinates put each 1-wide outline on pixel centres, so at scale 1 it covers one
    // pixel column rather than two.
    p.drawRect(QRectF(2.5, 6.5, 19, 14));
    p.setBrush(QColor(250, 215, 110));
    // The front flap is drawn after the back so that it covers it.
    p.drawPolygon(QPolygonF({QPointF(2.5, 20.5), QPointF(6.5, 10.5), QPointF(22.5, 10.5), QPointF(21.5, 20.5)}));
}

void drawDisk(QPainter &p)
{
    p.setPen(QPen(QColor(20, 40, 90), 1));
    p.setBrush(QColor(50, 90, 170));
    p.drawRect(QRectF(3.5, 3.5, 17, 17));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 3.5, 9, 6));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(6.5, 13.5, 11, 7));
}

void drawPlay(QPainter &p)
{
    p.setPen(QPen(QColor(0, 90, 0), 1));
    p.setBrush(QColor(40, 170, 40));
    p.drawPolygon(QPolygonF({QPointF(6, 3), QPointF(20, 12), QPointF(6, 21)}));
}

// A curved arrow turning back to the left (undo) or on to the right.
void drawTurn(QPainter &p, bool back)
{
    if (!back) {
        // Mirrors x to 24 - x, so the arrow head's tip at x = 2 lands at x = 22 and points right.
        p.translate(IconSide, 0);
        p.scale(-1, 1);
    }
    const QColor colour(40, 70, 150);
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(8, 9);
    arc.cubicTo(16, 9, 21, 12, 20, 17);
    arc.cubicTo(19, 20, 16, 21, 13, 21);
    p.drawPath(arc);
    // With no pen, the head is a plain filled triangle, its tip at (2,9) ahead of the arc's start
    // at (8,9).
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(2, 9), QPointF(10, 3), QPointF(10, 15)}));
}

// Two arrows turning the other way: the route reversed.
void drawReverse(QPainter &p)
{
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.drawLine(QPointF(4, 8), QPointF(18, 8));
    p.drawLine(QPointF(6, 16), QPointF(20, 16));
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(21, 8), QPointF(16, 4), QPointF(16, 12)}));
    p.drawPolygon(QPolygonF({QPointF(3, 16), QPointF(8, 12), QPointF(8, 20)}));
}

// Numbered stops joined by arrows: the route shown.
void drawRoute(QPainter &p)
{
    p.setPen(QPen(QColor(200, 160, 0), 2));
    p.drawLine(QPointF(6, 18), QPointF(18, 6));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    // The stops are drawn after the line so they cover its ends: white for the start, magenta for
    // the end.
    p.drawEllipse(QPointF(6, 18), 4, 4);
    p.setBrush(QColor(255, 0, 255));
    p.drawEllipse(QPointF(18, 6), 4, 4);
}

void drawUndo(QPainter &p)
{
    drawTurn(p, true);
}

void drawRedo(QPainter &p)
{
    drawTurn(p, false);
}

} // namespace

// The icons are shapes on a 24 x 24 canvas, each drawn at the size and
// scale it is first shown at.
QIcon ToolbarIcon(const QString &key)
{
    static const struct
    {
        const char *key;
        void (*draw)(QPainter &);
    } icons[] = {
        {"new", drawPage},  {"open", drawFolder}, {"save", drawDisk},       {"Test", drawPlay},
        {"undo", drawUndo}, {"redo", drawRedo},   {"reverse", drawReverse}, {"route", drawRoute},
    };
    for (const auto &icon : icons) {
        // The match is exact and case-sensitive, so "test" does not find "Test".
        if (key == QLatin1String(icon.key))
            return DrawnIcon(IconSide, icon.draw, IconEdges::Antialiased);
    }
    // An unknown key gives a null icon.
    return QIcon();
}

// A piece of the grid with a flag ring.
QIcon WindowIcon()
{
    QIcon icon;
    for (const int side : {32, 48, 64, 96}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::red);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Each picture is laid out on a 32-unit grid: at side 48 the scale is 1.5, so a 13-unit
        // square becomes 19.5 pixels.
        p.scale(side / 32.0, side / 32.0);
        p.fillRect(2, 2, 13, 13, Qt::white);
        p.fillRect(17, 2, 13, 13, Qt::black);
        p.fillRect(2, 17, 13, 13, Qt::black);
        p.fillRect(17, 17, 13, 13, Qt::gray);
        p.setPen(QPen(QColor(255, 0, 255), 2));
        p.drawEllipse(QPoint(23, 23), 5, 5);
        // Painting is ended before the pixmap is added to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace mobrex

#include "routepicture.h"

#include "gridpicture.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QtMath>

#include <cmath>
#include <map>

namespace mobrex {

namespace {

// The middle of the pixel the rings are centred on, so that lines along a
// row or a column cover whole pixels.
QPointF centreOf(const Flag &f)
{
    return {GridPicture::CellSize * (f.x + 0.5) + 0.5, GridPicture::CellSize * (f.y + 0.5) + 0.5};
}

// A yellow stroke on a black one: legible on grey, black, white, red,
// green and magenta alike.
void haloLine(QPainter &p, QPointF a, QPointF b)
{
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(Qt::yellow, 1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

void arrowHead(QPainter &p, QPointF a, QPointF b)
{
    const QPointF mid = (a + b) / 2;
    const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
    constexpr double Length = 7;
    constexpr double Spread = 0.5;
    const QPointF tip = mid + QPointF(std::cos(angle), std::sin(angle)) * (Length / 2);
    const QPointF left = tip - QPointF(std::cos(angle - Spread), std::sin(angle - Spread)) * Length;
    const QPointF right = tip - QPointF(std::cos(angle + Spread), std::sin(angle + Spread)) * Length;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::yellow);
    p.drawPolygon(QPolygonF({tip, left, right}));
}

// A flag's number, white on a black outline, drawn once per text and
// device pixel ratio and kept: shaping and stroking text is by far the
// dearest part of the route, which is painted again on every repaint of
// the grid. Drawn at the ratio of the picture it goes on, so that it is as
// sharp as the rings at 125 % or 200 %, never a small picture enlarged; a
// text too wide for its cell (two digits, or numbers of flags sharing the
// cell) is narrowed to fit between the cell's edges.
const QImage &labelImage(const QString &text, qreal ratio)
{
    static QHash<std::pair<QString, qreal>, QImage> cache;
    const std::pair<QString, qreal> key{text, ratio};
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() > 1024)
        cache.clear(); // only many flags sharing cells make new texts
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, text);
    constexpr qreal Outline = 2.5;
    // The outline's margin either side, and a device pixel for rounding up.
    const qreal room = RoutePicture::MaxLabelWidth - 5;
    if (path.boundingRect().width() > room)
        path = QTransform::fromScale(room / path.boundingRect().width(), 1).map(path);
    const QRectF bounds = path.boundingRect().adjusted(-2, -2, 2, 2);
    QImage image(qCeil(bounds.width() * ratio), qCeil(bounds.height() * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-bounds.topLeft());
    p.setPen(QPen(Qt::black, Outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.end();
    return *cache.insert(key, image);
}

} // namespace

qreal RoutePicture::labelRatio(const QPainter &painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

QImage RoutePicture::label(const QString &text, qreal ratio)
{
    return labelImage(text, ratio);
}

std::vector<int> RoutePicture::shownFlags(const MapGrid &grid)
{
    std::vector<int> shown;
    for (int j = 0; j < MapGrid::FlagCount; ++j)
        if (grid.flags()[j].showsRing() && !grid.flags()[j].isEmpty())
            shown.push_back(j);
    return shown;
}

std::vector<RoutePicture::Leg> RoutePicture::legs(const MapGrid &grid)
{
    const MapGrid::Flags &flags = grid.flags();
    const std::vector<int> shown = shownFlags(grid);
    std::vector<Leg> out;
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        const QPointF a = centreOf(flags[shown[i]]);
        const QPointF b = centreOf(flags[shown[i + 1]]);
        if (a != b)
            out.push_back({shown[i], shown[i + 1], a, b});
    }
    return out;
}

void RoutePicture::draw(QPainter &p, const MapGrid &grid)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const MapGrid::Flags &flags = grid.flags();
    const std::vector<int> shown = shownFlags(grid);
    const std::vector<Leg> lines = legs(grid);
    for (const Leg &leg : lines)
        haloLine(p, leg.a, leg.b);
    for (const Leg &leg : lines)
        arrowHead(p, leg.a, leg.b);
    if (!shown.empty()) {
        // The start: a square around the first flag's cell.
        const QPointF c = centreOf(flags[shown.front()]);
        const QRectF square(c - QPointF(9, 9), QSizeF(18, 18));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 3));
        p.drawRect(square);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(square);
    }
    // The numbers, those of flags on one cell together.
    std::map<std::pair<float, float>, QString> labels;
    for (int j : shown) {
        QString &text = labels[{flags[j].x, flags[j].y}];
        text += (text.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(j);
    }
    // Each label on whole device pixels, one to one.
    const qreal ratio = labelRatio(p);
    for (const auto &[cell, text] : labels) {
        const QImage &label = labelImage(text, ratio);
        const QPointF c = centreOf(Flag{cell.first, cell.second}) * ratio;
        p.drawImage(QPointF(std::round(c.x() - label.width() / 2.0), std::round(c.y() - label.height() / 2.0)) / ratio, label);
    }
    p.restore();
}

} // namespace mobrex

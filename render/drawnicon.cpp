/*
 * Puts DrawnIcon on a QIconEngine that calls a drawing function on a painter scaled from a side x
 * side canvas to each size asked for. paint passes pixmap its rectangle in device pixels, so each
 * picture is drawn at the screen's resolution and then kept by size and mode. Modes other than
 * Normal and Active come from the Normal picture through a temporary QIcon, so the style shapes
 * them.
 */
#include "drawnicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <vector>

namespace mobrex {

namespace {

class DrawnIconEngine : public QIconEngine
{
public:
    DrawnIconEngine(int side, void (*draw)(QPainter &), IconEdges edges)
        : m_side(side)
        , m_draw(draw)
        , m_edges(edges)
    {
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // A linear search of the cache; the state is not part of the key, so On and Off share one
        // picture.
        for (const Drawn &drawn : m_drawn) {
            if (drawn.size == size && drawn.mode == mode)
                return drawn.pixmap;
        }
        QPixmap pixmap;
        if (mode == QIcon::Normal || mode == QIcon::Active) {
            pixmap = QPixmap(size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing, m_edges == IconEdges::Antialiased);
            // Example: side 16 at 32 x 32 scales by 2, so the drawing function always works in
            // canvas units.
            painter.scale(qreal(size.width()) / m_side, qreal(size.height()) / m_side);
            m_draw(painter);
        } else {
            // An icon of pictures asks the style for this look; the size
            // asked is already in the screen's pixels.
            pixmap = QIcon(this->pixmap(size, QIcon::Normal, state)).pixmap(size, 1.0, mode, state);
        }
        m_drawn.push_back({size, mode, pixmap});
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // At ratio 2 a 16 x 16 rectangle asks for a 32 x 32 picture, drawn into the 16 x 16
        // rectangle.
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    // Any size can be drawn, so the size asked for is the size given.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(m_side, m_side)}; }

    // The copy starts with an empty cache and draws its pictures again.
    QIconEngine *clone() const override { return new DrawnIconEngine(m_side, m_draw, m_edges); }

    QString key() const override { return QStringLiteral("mobrex-drawn"); }

private:
    struct Drawn
    {
        QSize size;
        QIcon::Mode mode;
        QPixmap pixmap;
    };

    int m_side;
    void (*m_draw)(QPainter &);
    IconEdges m_edges;
    std::vector<Drawn> m_drawn;
};

} // namespace

QIcon DrawnIcon(int side, void (*draw)(QPainter &painter), IconEdges edges)
{
    return QIcon(new DrawnIconEngine(side, draw, edges));
}

} // namespace mobrex

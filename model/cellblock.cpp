/*
 * Holds a rectangle of cell values with flags, turns it by flips and quarter turns, and converts
 * it to and from rows of text. turned() sends each cell and flag through turnedCell, using the old
 * size, into a block of turnedSize. toText writes one line per row with values split by single
 * spaces, which fromText reads back. fromText also takes CRLF and runs of blanks, and refuses with
 * a reason any input that is empty, ragged, too large or out of range.
 */
#include "cellblock.h"

#include "maplimits.h"

#include <QRegularExpression>
#include <QStringList>

namespace mobrex {

// An invalid size becomes 0 x 0, so the value count is never negative; every cell starts at 0.
CellBlock::CellBlock(QSize size)
    : m_size(size.isValid() ? size : QSize(0, 0))
    , m_values(size_t(m_size.width()) * size_t(m_size.height()), 0)
{
}

QPoint CellBlock::turnedCell(QPoint p, QSize size, Turn turn)
{
    switch (turn) {
    case Turn::FlipLeftRight:
        return {size.width() - 1 - p.x(), p.y()};
    case Turn::FlipTopBottom:
        return {p.x(), size.height() - 1 - p.y()};
    // The old height becomes the width: in a 3 x 2 block, (0, 0) goes to (1, 0), the top-right
    // cell of the 2 x 3 result.
    case Turn::RotateClockwise:
        return {size.height() - 1 - p.y(), p.x()};
    case Turn::RotateCounterClockwise:
        return {p.y(), size.width() - 1 - p.x()};
    }
    return p;
}

QSize CellBlock::turnedSize(QSize size, Turn turn)
{
    const bool rotates = turn == Turn::RotateClockwise || turn == Turn::RotateCounterClockwise;
    return rotates ? size.transposed() : size;
}

CellBlock CellBlock::turned(Turn turn) const
{
    CellBlock out(turnedSize(m_size, turn));
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            const QPoint to = turnedCell({x, y}, m_size, turn);
            out.setValue(to.x(), to.y(), value(x, y));
        }
    }
    // Flags move with their cells, so a flag stays on the value it marked.
    for (const BlockFlag &f : m_flags)
        out.addFlag(f.nr, turnedCell(f.at, m_size, turn));
    return out;
}

QString CellBlock::toText() const
{
    QString text;
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            if (x > 0)
                text += QLatin1Char(' ');
            text += QString::number(value(x, y));
        }
        text += QLatin1Char('\n');
    }
    return text;
}

std::optional<CellBlock> CellBlock::fromText(const QString &text, QString *why)
{
    auto refuse = [why](const QString &reason) -> std::optional<CellBlock> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only one trailing newline is dropped: a blank last line still counts as a row with no values
    // and is refused.
    if (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    if (body.trimmed().isEmpty())
        return refuse(QStringLiteral("it holds no cells"));
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    const QStringList lines = body.split(QLatin1Char('\n'));
    std::vector<QStringList> rows;
    rows.reserve(size_t(lines.size()));
    for (const QString &line : lines)
        rows.push_back(line.split(blanks, Qt::SkipEmptyParts));
    // The first row sets the width: "1 0 -1\n4 2" is refused as row 2 having 2 values, the first
    // row 3.
    const qsizetype width = rows.front().size();
    const qsizetype height = qsizetype(rows.size());
    // Checked before the block is built, so oversized text allocates nothing.
    if (width > MapLimits::GridSize || height > MapLimits::GridSize)
        return refuse(QStringLiteral("%1 x %2 cells do not fit on the grid").arg(width).arg(height));
    CellBlock block{QSize(int(width), int(height))};
    for (int y = 0; y < int(height); ++y) {
        if (rows[size_t(y)].size() != width)
            return refuse(QStringLiteral("row %1 has %2 values, the first row %3")
                              .arg(y + 1)
                              .arg(rows[size_t(y)].size())
                              .arg(width));
        for (int x = 0; x < int(width); ++x) {
            bool ok = false;
            const int v = rows[size_t(y)][x].toInt(&ok);
            // Values must fit a signed 16-bit cell.
            if (!ok || v < INT16_MIN || v > INT16_MAX)
                return refuse(QStringLiteral("\"%1\" in row %2 is no cell value").arg(rows[size_t(y)][x].left(20)).arg(y + 1));
            block.setValue(x, y, v);
        }
    }
    return block;
}

} // namespace mobrex

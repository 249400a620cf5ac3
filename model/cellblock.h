#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace mobrex {

// A rectangle of cell values lifted out of the grid, with the flags that
// stood on its cells: what a region edit carries from one place to another
// and what the clipboard holds (cells only, there). A cell is named by its
// column and row within the block; a flag by its number in the route and
// the cell of the block it stands on.
class CellBlock
{
public:
    struct BlockFlag
    {
        int16_t nr = 0;
        QPoint at;
        bool operator==(const BlockFlag &) const = default;
    };

    // The ways a block turns over in place.
    enum class Turn { FlipLeftRight, FlipTopBottom, RotateClockwise, RotateCounterClockwise };

    CellBlock() = default;
    // A block of size cells, all 0, without flags.
    explicit CellBlock(QSize size);

    QSize size() const { return m_size; }
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    bool isEmpty() const { return m_size.isEmpty(); }
    int32_t value(int x, int y) const { return m_values[index(x, y)]; }
    void setValue(int x, int y, int32_t value) { m_values[index(x, y)] = value; }
    const std::vector<BlockFlag> &flags() const { return m_flags; }
    void addFlag(int16_t nr, QPoint at) { m_flags.push_back({nr, at}); }

    // Where cell p of a block of size lands when the block turns, and the
    // block's size then: a rotation swaps the width and the height.
    static QPoint turnedCell(QPoint p, QSize size, Turn turn);
    static QSize turnedSize(QSize size, Turn turn);
    // The block turned, its flags with their cells.
    CellBlock turned(Turn turn) const;

    // The cells as text: one line per row, top to bottom, the values from
    // left to right separated by single spaces, each row ended by a line
    // end. Flags are not part of it.
    QString toText() const;
    // Reads that form back, as another program may have kept it: CR LF line
    // ends, no line end after the last row, and runs of spaces or tabs are
    // taken too. Every row must hold as many values as the first, each a
    // 16-bit whole number, and the block fit on the grid. Nothing, with why
    // in words, for anything else.
    static std::optional<CellBlock> fromText(const QString &text, QString *why = nullptr);

    bool operator==(const CellBlock &) const = default;

private:
    size_t index(int x, int y) const { return size_t(y) * size_t(m_size.width()) + size_t(x); }

    QSize m_size{0, 0};
    std::vector<int32_t> m_values; // row by row
    std::vector<BlockFlag> m_flags;
};

} // namespace mobrex

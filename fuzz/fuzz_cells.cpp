// Fuzzes the cells' text form, which a paste takes from any program's
// clipboard. Besides not crashing: a refusal says why; a block read fits the
// grid, reads the same from the text it writes, and put down on the grid at
// its top-left corner it is the grid's corner.
#include "check.h"
#include "mapgrid.h"

using namespace mobrex;
using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::rawBytes(data, size));
    QString why;
    const std::optional<CellBlock> block = CellBlock::fromText(text, &why);
    if (!block) {
        check(!why.isEmpty(), "a refusal says why");
        return 0;
    }
    check(block->width() >= 1 && block->height() >= 1 && block->width() <= MapGrid::Size &&
              block->height() <= MapGrid::Size,
          "a block fits the grid");
    check(block->flags().empty(), "text holds no flags");
    check(CellBlock::fromText(block->toText()) == block, "the text written reads the same block");
    MapGrid grid;
    grid.placeCells({0, 0}, *block);
    check(grid.lift(QRect(QPoint(0, 0), block->size())) == *block, "put down, the block is on the grid");
    return 0;
}

#pragma once

#include "cellblock.h"

#include <QPoint>
#include <QString>

#include <optional>

class QMimeData;

namespace mobrex {

// The grid's cells on the system clipboard, in two forms: as
// application/x-mobrex-cells, the place they were copied from ("x y" and a
// line end) followed by their text, and as plain text alone (CellBlock's
// text form), so that a text editor takes them and gives them back. Cells
// only: flags never go to the clipboard.
class CellClipboard
{
public:
    static const QString MimeType;

    // What a paste takes: the cells, and where they were copied from when
    // this editor copied them.
    struct Cells
    {
        CellBlock block;
        std::optional<QPoint> from;
    };

    static QMimeData *mimeData(const CellBlock &block, QPoint from);
    // The cells that data holds; nothing, with why in words, when it holds
    // none.
    static std::optional<Cells> read(const QMimeData *data, QString *why);

    // The system clipboard's own.
    static void put(const CellBlock &block, QPoint from);
    static std::optional<Cells> take(QString *why);
};

} // namespace mobrex

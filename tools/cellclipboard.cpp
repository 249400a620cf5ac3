/*
 * Puts a block of cells on the clipboard in two forms at once, a private type headed by the "x y"
 * place they came from and plain text, and reads either form back. read prefers the private form;
 * when its header or body is spoilt it falls back to the plain text, whose cells then carry no
 * place. put and take only join these two to the system clipboard.
 */
#include "cellclipboard.h"

#include "cellshapes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

namespace mobrex {

const QString CellClipboard::MimeType = QStringLiteral("application/x-mobrex-cells");

QMimeData *CellClipboard::mimeData(const CellBlock &block, QPoint from)
{
    auto *data = new QMimeData;
    const QString text = block.toText();
    data->setText(text);
    // Example: cells from (4, 7) give "4 7\n" followed by the block's text.
    data->setData(MimeType, (QStringLiteral("%1 %2\n").arg(from.x()).arg(from.y()) + text).toUtf8());
    return data;
}

std::optional<CellClipboard::Cells> CellClipboard::read(const QMimeData *data, QString *why)
{
    if (data && data->hasFormat(MimeType)) {
        const QString body = QString::fromUtf8(data->data(MimeType));
        // With no line end indexOf gives -1, left(-1) takes the whole body, and the end > 0 test
        // below rejects it; an empty header (end 0) is rejected the same way.
        const qsizetype end = body.indexOf(QLatin1Char('\n'));
        const QStringList place = body.left(end).split(QLatin1Char(' '));
        bool xOk = false;
        bool yOk = false;
        const QPoint from(place.value(0).toInt(&xOk), place.value(1).toInt(&yOk));
        if (end > 0 && place.size() == 2 && xOk && yOk) {
            if (std::optional<CellBlock> block = CellBlock::fromText(body.mid(end + 1), why))
                return Cells{*block, CellShapes::onGrid(from) ? std::optional(from) : std::nullopt};
        }
        // Spoilt: the text, if any, may still hold the cells.
    }
    // Also reached when the private form was spoilt; the plain text is then tried.
    if (!data || !data->hasText()) {
        *why = QStringLiteral("it holds no text");
        return std::nullopt;
    }
    if (std::optional<CellBlock> block = CellBlock::fromText(data->text(), why))
        return Cells{*block, std::nullopt};
    return std::nullopt;
}

void CellClipboard::put(const CellBlock &block, QPoint from)
{
    QGuiApplication::clipboard()->setMimeData(mimeData(block, from));
}

std::optional<CellClipboard::Cells> CellClipboard::take(QString *why)
{
    return read(QGuiApplication::clipboard()->mimeData(), why);
}

} // namespace mobrex

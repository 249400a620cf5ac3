/*
 * Turns drags onto the window and each watched child into local file names. The filter accepts a
 * drag while it carries at least one local file, refuses one carrying only other addresses, and
 * passes plain text on to the widget. A drop with files emits dropped and stops there.
 */
#include "mapdrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace mobrex {

MapDrop::MapDrop(QWidget *window)
    : QObject(window)
{
    // Without this the window gets no drag events; watch itself only installs the filter.
    window->setAcceptDrops(true);
    watch(window);
}

void MapDrop::watch(QWidget *widget)
{
    widget->installEventFilter(this);
}

QStringList MapDrop::localFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        // A URL whose local path comes out empty is skipped.
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files << url.toLocalFile();
    }
    return files;
}

bool MapDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (localFiles(drag->mimeData()).isEmpty()) {
            // Text dragged onto a typing box is still the box's; addresses
            // of anything but a local file are refused everywhere.
            if (!drag->mimeData()->hasUrls())
                return QObject::eventFilter(watched, event);
            drag->ignore();
            return true;
        }
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList files = localFiles(drop->mimeData());
        // A drop without files goes on to the widget beneath.
        if (files.isEmpty())
            return QObject::eventFilter(watched, event);
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        emit dropped(files);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace mobrex

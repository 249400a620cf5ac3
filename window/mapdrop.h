#pragma once

#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

namespace mobrex {

// Files dropped on the window: a drag that carries at least one local file
// is taken anywhere on the window, over the typing boxes too (which would
// otherwise take the file's name as text); anything else is refused as the
// drag passes, without a word. Only reports the drop; what is opened is the
// window's business.
class MapDrop : public QObject
{
    Q_OBJECT

public:
    // Takes drops on window and on whatever watch is given later.
    explicit MapDrop(QWidget *window);

    // A child that takes drops of its own (a line edit).
    void watch(QWidget *widget);

    // The local files a drag carries, in its order.
    static QStringList localFiles(const QMimeData *data);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void dropped(const QStringList &fileNames);
};

} // namespace mobrex

#pragma once

#include "maptool.h"

#include <QChar>
#include <QIcon>
#include <QString>

#include <memory>
#include <vector>

namespace mobrex {

// Every tool of the grid, in the order the toolbar shows them, with its
// key, name, one-letter shortcut, hint and keys at the grid's cursor. The first is the tool at
// start-up. A new tool is one class (with a static drawIcon) and one line
// in tools().
class ToolRegistry
{
public:
    struct Entry
    {
        QString key;  // "pen", ...
        QString name; // "Pen", ...
        QChar letter; // its key on the keyboard
        QString hint; // what its gestures do, for the status line
        QString keys; // what its keys do at the grid's cell cursor, for the tooltip
        std::unique_ptr<MapTool> (*make)(ToolHost &host);
        void (*drawIcon)(QPainter &painter);

        QIcon icon() const;
    };

    static const std::vector<Entry> &tools();
    static const Entry *find(const QString &key);
    static const QString &startTool() { return tools().front().key; }
};

} // namespace mobrex

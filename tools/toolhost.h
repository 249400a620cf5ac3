#pragma once

#include <QString>

namespace mobrex {

class MapDocument;

// What a tool reaches of the grid widget that hands it the mouse: the
// document (the one way to the map), the widget's redraws and its signals.
class ToolHost
{
public:
    virtual MapDocument &document() = 0;
    // The grid changed through the document's grid operations: redraw what
    // changed (the tools' own document edits are redrawn on gridEdited).
    virtual void redrawChanged() = 0;
    // The grid widget's Edited.
    virtual void edited() = 0;
    // The preview drawn over the grid changed.
    virtual void updatePreview() = 0;
    // An action refused: why, in words for the status line.
    virtual void refuse(const QString &why) = 0;

protected:
    ~ToolHost() = default;
};

} // namespace mobrex

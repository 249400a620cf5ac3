/*
 * Builds the toolbar's table of tools once, on first use, and looks entries up by key. Each entry
 * pairs its texts with a factory that makes the tool for a given host, and with the tool class's
 * static drawIcon, from which icon() draws a picture when asked.
 */
#include "toolregistry.h"

#include "filltool.h"
#include "linetool.h"
#include "pentool.h"
#include "rectangletool.h"
#include "routetool.h"
#include "selecttool.h"

#include "drawnicon.h"

namespace mobrex {

namespace {

// Makes one table row for the class Tool. The strings are wrapped as QLatin1String, so they are
// read as Latin-1. The lambda captures nothing, so it converts to the entry's plain function
// pointer make.
template <class Tool>
ToolRegistry::Entry entry(const char *key, const char *name, char letter, const char *hint, const char *keys)
{
    return {QLatin1String(key), QLatin1String(name), QLatin1Char(letter), QLatin1String(hint), QLatin1String(keys),
            [](ToolHost &host) -> std::unique_ptr<MapTool> { return std::make_unique<Tool>(host); }, &Tool::drawIcon};
}

} // namespace

const std::vector<ToolRegistry::Entry> &ToolRegistry::tools()
{
    // A function-local static: built on the first call and kept to the program's end, so the
    // references and pointers that tools(), find() and startTool() hand out stay valid.
    static const std::vector<Entry> all = {
        entry<PenTool>("pen", "Pen", 'B', "Pen: left paints, Shift+left paints grey, right clears, Ctrl+left lays flags",
                       "Space paints, Shift+Space grey, Delete clears, Ctrl+Space puts the current flag"),
        entry<RectangleTool>("rectangle", "Rectangle", 'R', "Rectangle: drag from corner to corner (left 1, Shift+left -1, right 0)",
                             "Space (Shift+Space, Delete) marks a corner, the arrows the other, Space applies, Escape drops"),
        entry<LineTool>("line", "Line", 'L', "Line: drag from one end to the other (left 1, Shift+left -1, right 0)",
                        "Space (Shift+Space, Delete) marks an end, the arrows the other, Space applies, Escape drops"),
        entry<FillTool>("fill", "Fill", 'F', "Fill: click a cell to fill its area (left 1, Shift+left -1, right 0)",
                        "Space fills with 1, Shift+Space with -1, Delete with 0"),
        entry<RouteTool>("route", "Route", 'T',
                         "Route: click to insert a flag before the current one or pick one, drag to move it, right click deletes",
                         "Space inserts or picks up a flag, the arrows carry it, Space puts it down; Delete deletes"),
        entry<SelectTool>(SelectTool::Key, "Select", 'S',
                          "Select: drag a rectangle, drag it to move; X, Y flip, Z, Shift+Z rotate, arrows shift, "
                          "Ctrl+C, X, V, Delete",
                          "Space marks a corner, the arrows the other, Space selects; Space inside it picks it up"),
    };
    return all;
}

const ToolRegistry::Entry *ToolRegistry::find(const QString &key)
{
    // A linear search over the entries in toolbar order. The first entry with an equal key is
    // returned, and an unknown key gives null.
    for (const Entry &e : tools())
        if (e.key == key)
            return &e;
    return nullptr;
}

QIcon ToolRegistry::Entry::icon() const
{
    // Drawn anew on every call, 24 pixels square, with aliased edges, from the tool's own
    // drawIcon.
    return DrawnIcon(24, drawIcon, IconEdges::Aliased);
}

} // namespace mobrex

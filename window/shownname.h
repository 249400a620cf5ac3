#pragma once

#include <QString>

namespace mobrex {

// File and folder names as the window shows them: in menus, the title, the
// status line and tooltips. A name comes from outside and may hold anything
// a file system allows; it is escaped as PrintableName escapes it (a line
// break, a direction override or an invisible character shows as its
// escape, so two names never look alike and none rearranges the text
// around it), and then for the place that shows it, where some characters
// have a meaning of their own.
namespace ShownName {

// The last part of path, the file's own name.
QString fileName(const QString &path);
// The whole of path in the system's spelling (backslashes on Windows), each
// part escaped.
QString path(const QString &path);
// The absolute folder that holds path, as path() shows it.
QString folder(const QString &path);

// The text for a menu entry: an ampersand marks the next letter as the
// entry's key unless doubled.
QString inMenu(const QString &text);
// A name for a window title that the window's "[*]" marker follows: a
// "[*]" of the name doubled shows as itself and leaves the marker in place.
QString inTitle(const QString &text);
// A tooltip that shows text as it is: a tooltip that looks like HTML (a
// "<b>" in a name) would be drawn as HTML.
QString toolTip(const QString &text);

} // namespace ShownName

} // namespace mobrex

#pragma once

#include <QIcon>
#include <QString>

namespace mobrex {

// The pictures of the toolbar buttons and of the window, drawn here in
// code: no icon theme is searched at start-up, and every picture is the
// editor's own. key is the button's key: "new", "open", "save", "Test",
// "undo", "redo", "reverse" (the route) or "route" (shown).
QIcon ToolbarIcon(const QString &key);
QIcon WindowIcon();

} // namespace mobrex

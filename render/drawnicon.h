#pragma once

#include <QIcon>

class QPainter;

namespace mobrex {

// An icon drawn in code on a side x side canvas, each picture drawn when it
// is first shown, at the size and screen scale it is shown at: a window
// drawn at one scale draws nothing for the others, and none is a stretched
// copy. The look of a disabled or selected button comes from the style, as
// for any icon made of pictures.
enum class IconEdges { Antialiased, Aliased };
QIcon DrawnIcon(int side, void (*draw)(QPainter &painter), IconEdges edges);

} // namespace mobrex

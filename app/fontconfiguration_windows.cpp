#include "fontconfiguration.h"

namespace mobrex {

void LoadFontConfiguration()
{
    // Qt reads the fonts from the system's own list here; there is no
    // configuration to load first.
}

} // namespace mobrex

#include "ximagetransfer.h"

namespace mobrex {

void SendXImagesInRequests()
{
    // Windows has no X server: nothing to set there, nothing for the game
    // to inherit.
}

} // namespace mobrex

#include "fontconfiguration.h"

#include <dlfcn.h>

namespace mobrex {

void LoadFontConfiguration()
{
    // Found among the libraries already loaded (Qt's GUI library links
    // fontconfig); where Qt was built without it there is nothing to load.
    using FcInitFn = int (*)();
    if (const auto fcInit = reinterpret_cast<FcInitFn>(::dlsym(RTLD_DEFAULT, "FcInit")))
        fcInit();
}

} // namespace mobrex

#pragma once

#include "arguments.h"
#include "console.h"
#include "mapcheck.h"

#include <QString>

namespace mobrex {

// The sub-commands of mobrex-map, each given its parsed words (the option
// --help and the number of files already checked by the caller) and
// returning the exit status.
int RunInfo(const Arguments &args, Console &console);
int RunCheck(const Arguments &args, Console &console);
int RunToJson(const Arguments &args, Console &console);
int RunFromJson(const Arguments &args, Console &console);
int RunRender(const Arguments &args, Console &console);
int RunTransform(const Arguments &args, Console &console);

// The first line of the window's "Opened With Changes" message for a map
// that the editor changes or keeps values of: the file and the counts.
QString ChangesHeading(const MapCheck &check, const QString &fileName);

} // namespace mobrex

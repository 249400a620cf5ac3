/*
 * Writes start-up text in the local 8-bit encoding to stdout, flushed, or to stderr, which is not
 * fully buffered.
 */
#include "startuptext.h"

#include <cstdio>

namespace mobrex::StartUpText {

void show(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void showError(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

} // namespace mobrex::StartUpText

/*
 * Wraps C file descriptors in QFile as they are, and mode adds flags to the output's open.
 */
#include "terminal.h"

#include <QFile>

#include <unistd.h>

namespace mobrex::Terminal {

bool isTerminal(int fd)
{
    // isatty gives 1 only for a terminal.
    return ::isatty(fd) == 1;
}

std::unique_ptr<QIODevice> openOutput(int fd, QIODevice::OpenMode mode)
{
    auto file = std::make_unique<QFile>();
    file->open(fd, QIODevice::WriteOnly | mode);
    return file;
}

std::unique_ptr<QIODevice> openInput(int fd)
{
    auto file = std::make_unique<QFile>();
    file->open(fd, QIODevice::ReadOnly);
    return file;
}

} // namespace mobrex::Terminal

#pragma once

#include <QIODevice>
#include <QString>
#include <QTextStream>

namespace mobrex {

// Where a command writes: its report on out, its messages on err, and
// whether either is a terminal (a progress line goes only to a terminal);
// the standard input and output as bytes, for a file named "-".
// Messages are flushed at once so that they keep their place beside the
// report when both go to one terminal.
struct Console
{
    QTextStream &out;
    QTextStream &err;
    bool outIsTerminal = false;
    bool errIsTerminal = false;
    QIODevice *in = nullptr;       // the standard input
    QIODevice *bytesOut = nullptr; // the standard output, written as bytes

    void message(const QString &line)
    {
        err << line << '\n';
        err.flush();
    }
};

// Exit statuses of every command. check alone uses Changes, transform alone
// Refused.
namespace ExitStatus {
constexpr int Ok = 0;
constexpr int Changes = 1; // some map holds values the editor would change or keep
constexpr int Refused = 1; // the map cannot be transformed so: a flag or a cell would be lost
constexpr int Failure = 2; // bad usage, or some file could not be read or written
} // namespace ExitStatus

} // namespace mobrex

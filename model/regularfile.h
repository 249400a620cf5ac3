#pragma once

#include <QByteArray>
#include <QString>

namespace mobrex {

// Opening a file that must be a regular file (or a link to one), for the
// editor's open and for the command-line program. Anything else is refused:
// reading a named pipe waits for a writer, and a device may never end. The
// kind is looked at before opening, so such a thing is not even opened, and
// again on what was opened, for one put in its place in between: the open
// itself does not wait (O_NONBLOCK, which a pipe honours at open and a
// regular file ignores), so a pipe swapped in costs nothing but the refusal.
// POSIX systems only.
struct RegularFile
{
    int fd = -1;        // open for reading, owned by the caller; -1 when not
    int error = 0;      // errno of the call that failed
    unsigned mode = 0;  // the stat mode of a file refused for its kind
    qint64 size = 0;    // the size of the opened file

    bool isOpen() const { return fd >= 0; }
    bool refusedForKind() const { return fd < 0 && error == 0; }
};

// lookFirst false skips the look before opening, for a caller that has just
// seen the name listed as a regular file; the opened file is looked at in
// any case.
RegularFile OpenRegularFile(const QByteArray &path, bool lookFirst = true);

// What kind of file a stat mode names, as "a named pipe"; empty for a
// regular file.
QString FileKindName(unsigned mode);

} // namespace mobrex

#pragma once

#include "hostsystem.h"

#include <QtGlobal>

namespace mobrex::HostSystem {

// How readOutsideFile reads a file that it has opened and found regular, the
// same on every system: a file larger than maxSize is refused unread; of a
// smaller one at most readAtMost bytes are read by readSome(buffer, count),
// which gives how many it read, 0 at the file's end (a file cut while being
// read) or -1 when the system failed, for lastFailure() to say why.
template <typename ReadSome, typename LastFailure>
OutsideFile readOpenedFile(qint64 size, qint64 maxSize, qint64 readAtMost, ReadSome readSome, LastFailure lastFailure)
{
    OutsideFile file;
    file.size = size;
    if (size > maxSize) {
        file.failure = OutsideFile::Failure::TooLarge;
        return file;
    }
    file.bytes.resize(qMin(size, readAtMost));
    qint64 got = 0;
    while (got < file.bytes.size()) {
        const qint64 n = readSome(file.bytes.data() + got, file.bytes.size() - got);
        if (n < 0)
            return lastFailure();
        if (n == 0)
            break;
        got += n;
    }
    file.bytes.truncate(got);
    return file;
}

} // namespace mobrex::HostSystem

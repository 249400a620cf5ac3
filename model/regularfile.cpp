/*
 * Opens a path for reading only when it is a regular file. The result carries the open descriptor
 * and size, the errno of the call that failed, or the stat mode of a file refused for its kind. An
 * optional stat before the open and an fstat after it mean a file swapped in between is still
 * refused. FileKindName puts a refused mode into words.
 */
#include "regularfile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mobrex {

RegularFile OpenRegularFile(const QByteArray &path, bool lookFirst)
{
    RegularFile file;
    struct stat st;
    if (lookFirst) {
        if (::stat(path.constData(), &st) != 0) {
            file.error = errno;
            return file;
        }
        if (!S_ISREG(st.st_mode)) {
            file.mode = st.st_mode;
            return file;
        }
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        file.error = errno;
        return file;
    }
    if (::fstat(fd, &st) != 0) {
        file.error = errno;
        ::close(fd);
        return file;
    }
    if (!S_ISREG(st.st_mode)) {
        file.mode = st.st_mode;
        ::close(fd);
        return file;
    }
    file.fd = fd;
    file.size = st.st_size;
    return file;
}

QString FileKindName(unsigned mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("of an unknown kind");
}

} // namespace mobrex

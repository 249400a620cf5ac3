#include "inputfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mobrex {

QString SystemErrorText(int error)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    // strerror follows the locale's messages; the untranslated text keeps
    // the output the same everywhere.
    if (const char *text = strerrordesc_np(error))
        return QString::fromLatin1(text);
#endif
    return qt_error_string(error);
}

QString FileKindText(unsigned mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("this is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("this is a named pipe, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("this is a device, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("this is a socket, not a file");
    return QStringLiteral("this is not a regular file");
}

namespace {

// Closes the descriptor on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

QString refusal(const struct stat &st)
{
    if (const QString kind = FileKindText(st.st_mode); !kind.isEmpty())
        return kind;
    if (st.st_size > InputFile::MaxSize)
        return QStringLiteral("the file is %1 bytes long, too large for this program's input (at most %2 bytes)")
            .arg(qint64(st.st_size))
            .arg(InputFile::MaxSize);
    return QString();
}

} // namespace

InputFile InputFile::read(const QByteArray &path, const QString &displayName, qint64 readAtMost, bool knownRegular)
{
    InputFile in;
    auto fail = [&](const QString &what) {
        in.errorString = (displayName.isEmpty() ? QStringLiteral("\"\"") : displayName) + QStringLiteral(": ") + what;
        in.bytes.clear();
        return in;
    };
    auto failErrno = [&](int error) {
        if (error == ENOENT)
            return fail(QStringLiteral("the file does not exist"));
        return fail(QStringLiteral("the file cannot be read: ") + SystemErrorText(error));
    };

    if (path.isEmpty())
        return fail(QStringLiteral("no file name was given"));

    // A first look, so that a device is never opened at all. What is
    // opened is looked at again: the name may stand for another file by then.
    struct stat st;
    if (!knownRegular) {
        if (::stat(path.constData(), &st) != 0)
            return failErrno(errno);
        if (const QString why = refusal(st); !why.isEmpty())
            return fail(why);
    }
    // O_NONBLOCK: a named pipe put in the file's place is not waited on.
    const Descriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return failErrno(errno);
    if (::fstat(fd.get(), &st) != 0)
        return failErrno(errno);
    if (const QString why = refusal(st); !why.isEmpty())
        return fail(why);

    in.size = st.st_size;
    in.bytes.resize(qMin<qint64>(in.size, readAtMost));
    qint64 got = 0;
    while (got < in.bytes.size()) {
        const ssize_t n = ::read(fd.get(), in.bytes.data() + got, size_t(in.bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failErrno(errno);
        }
        if (n == 0)
            break; // the file was cut while being read
        got += n;
    }
    in.bytes.truncate(got);
    return in;
}

InputFile InputFile::read(const QString &path, qint64 readAtMost)
{
    return read(QFile::encodeName(path), QDir::toNativeSeparators(path), readAtMost);
}

} // namespace mobrex

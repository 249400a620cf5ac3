#include "inputfile.h"

#include "regularfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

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
    const QString kind = FileKindName(mode);
    if (kind.isEmpty())
        return QString();
    if (kind.startsWith(QLatin1String("of ")))
        return QStringLiteral("this is not a regular file");
    return QStringLiteral("this is %1, not a file").arg(kind);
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

    const RegularFile opened = OpenRegularFile(path, !knownRegular);
    if (opened.refusedForKind())
        return fail(FileKindText(opened.mode));
    if (!opened.isOpen())
        return failErrno(opened.error);
    const Descriptor fd(opened.fd);
    if (opened.size > InputFile::MaxSize)
        return fail(QStringLiteral("the file is %1 bytes long, too large for this program's input (at most %2 bytes)")
                        .arg(opened.size)
                        .arg(InputFile::MaxSize));

    in.size = opened.size;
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

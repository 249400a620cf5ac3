#include "hostsystem.h"
#include "readloop.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mobrex::HostSystem {

namespace {

// The text of an errno value, in English whatever the locale.
QString errnoText(int error)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    // strerror follows the locale's messages; the untranslated text keeps
    // the output the same everywhere.
    if (const char *text = strerrordesc_np(error))
        return QString::fromLatin1(text);
#endif
    return QString::fromLocal8Bit(std::strerror(error));
}

FileKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Other;
}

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

OutsideFile failedErrno(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return OutsideFile::failed(OutsideFile::Failure::Missing, FileKind::Missing);
    return OutsideFile::failed(OutsideFile::Failure::CannotRead, FileKind::Regular, errnoText(error));
}

} // namespace

QByteArray systemPath(const QString &fileName)
{
    return QFile::encodeName(fileName);
}

QString fileName(const QByteArray &systemPath)
{
    return QFile::decodeName(systemPath);
}

FileKind kindOf(const QByteArray &path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0)
        return FileKind::Missing;
    return kindOfMode(st.st_mode);
}

OutsideFile readOutsideFile(const QByteArray &path, qint64 maxSize, qint64 readAtMost, bool knownRegular)
{
    if (path.isEmpty())
        return OutsideFile::failed(OutsideFile::Failure::Missing, FileKind::Missing);
    struct stat st;
    if (!knownRegular) {
        if (::stat(path.constData(), &st) != 0)
            return failedErrno(errno);
        if (!S_ISREG(st.st_mode))
            return OutsideFile::failed(OutsideFile::Failure::NotRegular, kindOfMode(st.st_mode));
    }
    // O_NONBLOCK: a pipe put in the file's place since the look above
    // does not hold up the open; a regular file ignores it.
    const Descriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return failedErrno(errno);
    if (::fstat(fd.get(), &st) != 0)
        return failedErrno(errno);
    if (!S_ISREG(st.st_mode))
        return OutsideFile::failed(OutsideFile::Failure::NotRegular, kindOfMode(st.st_mode));

    const auto readSome = [&fd](char *buffer, qint64 count) -> qint64 {
        ssize_t n;
        do
            n = ::read(fd.get(), buffer, size_t(count));
        while (n < 0 && errno == EINTR);
        return n;
    };
    return readOpenedFile(st.st_size, maxSize, readAtMost, readSome, [] { return failedErrno(errno); });
}

FolderListing listFolder(const QByteArray &path)
{
    FolderListing listing;
    DIR *dir = ::opendir(path.constData());
    if (!dir) {
        listing.error = errnoText(errno);
        return listing;
    }
    const QByteArray prefix = path.endsWith('/') ? path : path + '/';
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        FolderEntry item;
        item.name = QByteArray(entry->d_name);
        // The entry's type spares a stat for almost every file; a link
        // counts as what it points to, except that a link to a folder is
        // marked so as not to be followed.
        switch (entry->d_type) {
        case DT_REG:
            item.kind = FileKind::Regular;
            break;
        case DT_DIR:
            item.kind = FileKind::Folder;
            break;
        default: {
            const QByteArray full = prefix + item.name;
            struct stat st;
            if (entry->d_type == DT_UNKNOWN ? ::lstat(full.constData(), &st) != 0 : ::stat(full.constData(), &st) != 0) {
                item.kind = FileKind::Missing; // gone, or a dangling link: reading it says so
            } else {
                item.kind = kindOfMode(st.st_mode);
                item.linkToFolder = entry->d_type == DT_LNK && item.kind == FileKind::Folder;
            }
            break;
        }
        }
        listing.entries.push_back(std::move(item));
        errno = 0;
    }
    if (errno != 0)
        listing.error = errnoText(errno);
    ::closedir(dir);
    return listing;
}

std::optional<bool> sameFile(const QByteArray &a, const QByteArray &b)
{
    struct stat sa, sb;
    if (::stat(a.constData(), &sa) != 0 || ::stat(b.constData(), &sb) != 0)
        return std::nullopt;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString syncToDisk(int fd)
{
    // EINVAL: a file that cannot be synced.
    if (::fdatasync(fd) != 0 && errno != EINVAL)
        return errnoText(errno);
    return QString();
}


QList<QByteArray> commandLine(int argc, char **argv)
{
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return arguments;
}

namespace {

// Locks the open lock file without waiting. False, with the file closed and
// lock saying why, when a running program holds it or it takes no lock.
bool lockOpened(int fd, FileLock *lock)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    const int error = errno;
    ::close(fd);
    lock->state = error == EWOULDBLOCK ? FileLock::State::Held : FileLock::State::CannotLock;
    lock->reason = errnoText(error);
    return false;
}

} // namespace

FileLock lockFile(const QByteArray &path)
{
    FileLock lock;
    // The file may be replaced between the open and the lock (its holder
    // removing it as it lets go): a lock on a file no longer under that name
    // is taken again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
        if (fd < 0) {
            const int error = errno;
            // A full or read-only folder: a lock file that is there still
            // tells whether a running program holds it.
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
            if (fd < 0) {
                lock.state = FileLock::State::CannotLock;
                lock.reason = errnoText(error);
                return lock;
            }
            if (!lockOpened(fd, &lock))
                return lock;
            ::close(fd); // held by nobody; no lock of ours can stand for it
            lock.state = FileLock::State::CannotLock;
            lock.reason = errnoText(error);
            return lock;
        }
        if (!lockOpened(fd, &lock))
            return lock;
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
            && opened.st_ino == named.st_ino) {
            lock.state = FileLock::State::Taken;
            lock.handle = fd;
            return lock;
        }
        ::close(fd);
    }
    lock.state = FileLock::State::Held;
    lock.reason = QStringLiteral("the lock file keeps changing");
    return lock;
}

void unlockFile(const FileLock &lock, const QByteArray &path)
{
    if (lock.state != FileLock::State::Taken || lock.handle < 0)
        return;
    ::unlink(path.constData());
    ::close(int(lock.handle));
}

namespace {

int exitRequestPipe[2] = {-1, -1};

extern "C" void requestExit(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(exitRequestPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

int exitRequestDescriptor()
{
    if (exitRequestPipe[0] >= 0)
        return exitRequestPipe[0];
    if (::pipe(exitRequestPipe) != 0)
        return -1;
    for (int fd : exitRequestPipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    }
    struct sigaction action {};
    action.sa_handler = requestExit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
    return exitRequestPipe[0];
}

int takeExitRequest(int fd)
{
    unsigned char signal = 0;
    return ::read(fd, &signal, 1) == 1 ? int(signal) : -1;
}

bool hasHomeFolder()
{
    return !qEnvironmentVariableIsEmpty("HOME");
}

} // namespace mobrex::HostSystem

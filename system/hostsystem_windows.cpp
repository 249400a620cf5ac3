#include "hostsystem.h"
#include "readloop.h"

#include <QDir>


#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

namespace mobrex::HostSystem {

namespace {

// The UTF-16 name the wide calls take.
std::wstring wide(const QByteArray &path)
{
    return QDir::toNativeSeparators(QString::fromUtf8(path)).toStdWString();
}

// Closes the handle on every way out.
class Handle
{
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle()
    {
        if (isOpen())
            ::CloseHandle(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE get() const { return m_handle; }
    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// Opens a name for looking at, with full sharing so that no other program
// is kept from its file; a folder opens too.
HANDLE openForLooking(const QByteArray &path, DWORD access)
{
    return ::CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool isMissingError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME
        || error == ERROR_BAD_NETPATH || error == ERROR_BAD_PATHNAME;
}

FileKind kindOfAttributes(DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return FileKind::Device;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileKind::Folder;
    return FileKind::Regular;
}

// What an open handle stands for: only a file on a disk is regular;
// reserved names such as NUL or COM1 open devices, and \\.\pipe\ names
// pipes.
FileKind kindOfHandle(HANDLE handle)
{
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION info;
        if (!::GetFileInformationByHandle(handle, &info))
            return FileKind::Other;
        return kindOfAttributes(info.dwFileAttributes);
    }
    case FILE_TYPE_PIPE:
        return FileKind::Pipe;
    case FILE_TYPE_CHAR:
        return FileKind::Device;
    default:
        return FileKind::Other;
    }
}

QString errorText(DWORD error)
{
    wchar_t *buffer = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    // English where the system has it, so that messages read the same
    // everywhere; the system's own language otherwise.
    DWORD length = ::FormatMessageW(flags, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                    reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    if (length == 0)
        length = ::FormatMessageW(flags, nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    QString text = length ? QString::fromWCharArray(buffer, int(length)).trimmed() : QString();
    if (buffer)
        ::LocalFree(buffer);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text.isEmpty())
        text = QStringLiteral("error %1").arg(error);
    return text;
}

OutsideFile failedError(DWORD error)
{
    if (isMissingError(error))
        return OutsideFile::failed(OutsideFile::Failure::Missing, FileKind::Missing);
    return OutsideFile::failed(OutsideFile::Failure::CannotRead, FileKind::Regular, errorText(error));
}

} // namespace

QByteArray systemPath(const QString &fileName)
{
    return fileName.toUtf8();
}

QString fileName(const QByteArray &systemPath)
{
    return QString::fromUtf8(systemPath);
}

FileKind kindOf(const QByteArray &path)
{
    if (path.isEmpty())
        return FileKind::Missing;
    const Handle handle(openForLooking(path, 0));
    if (!handle.isOpen())
        return FileKind::Missing;
    return kindOfHandle(handle.get());
}

OutsideFile readOutsideFile(const QByteArray &path, qint64 maxSize, qint64 readAtMost, bool knownRegular)
{
    if (path.isEmpty())
        return OutsideFile::failed(OutsideFile::Failure::Missing, FileKind::Missing);
    if (!knownRegular) {
        const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = ::GetLastError();
            if (isMissingError(error))
                return OutsideFile::failed(OutsideFile::Failure::Missing, FileKind::Missing);
            // A reserved name gives no attributes; the open below tells.
        } else if (kindOfAttributes(attributes) != FileKind::Regular) {
            return OutsideFile::failed(OutsideFile::Failure::NotRegular, kindOfAttributes(attributes));
        }
    }
    // Full sharing: the game or another editor may hold the file open, and
    // reading must neither fail on that nor keep them from it. Opening a
    // pipe or a device does not wait; what was opened is looked at before
    // anything is read.
    const Handle handle(::CreateFileW(wide(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.isOpen())
        return failedError(::GetLastError());
    if (const FileKind kind = kindOfHandle(handle.get()); kind != FileKind::Regular)
        return OutsideFile::failed(OutsideFile::Failure::NotRegular, kind);
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(handle.get(), &size))
        return failedError(::GetLastError());

    const auto readSome = [&handle](char *buffer, qint64 count) -> qint64 {
        DWORD n = 0;
        if (!::ReadFile(handle.get(), buffer, DWORD(qMin<qint64>(count, 1 << 30)), &n, nullptr))
            return -1;
        return n;
    };
    return readOpenedFile(size.QuadPart, maxSize, readAtMost, readSome, [] { return failedError(::GetLastError()); });
}

FolderListing listFolder(const QByteArray &path)
{
    FolderListing listing;
    const QByteArray pattern = (path.endsWith('/') || path.endsWith('\\') ? path : path + '/') + '*';
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileExW(wide(pattern).c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            listing.error = errorText(error);
        return listing;
    }
    const QByteArray prefix = path.endsWith('/') || path.endsWith('\\') ? path : path + '/';
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        FolderEntry item;
        item.name = name.toUtf8();
        const DWORD attributes = found.dwFileAttributes;
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // A symbolic link or a junction: what it points to, but never
            // walked into when that is a folder.
            item.kind = kindOf(prefix + item.name);
            item.linkToFolder = item.kind == FileKind::Folder;
        } else {
            item.kind = kindOfAttributes(attributes);
        }
        listing.entries.push_back(std::move(item));
    } while (::FindNextFileW(search, &found));
    const DWORD error = ::GetLastError();
    if (error != ERROR_NO_MORE_FILES)
        listing.error = errorText(error);
    ::FindClose(search);
    return listing;
}

std::optional<bool> sameFile(const QByteArray &a, const QByteArray &b)
{
    const Handle first(openForLooking(a, 0));
    const Handle second(openForLooking(b, 0));
    BY_HANDLE_FILE_INFORMATION infoA, infoB;
    if (!first.isOpen() || !second.isOpen() || !::GetFileInformationByHandle(first.get(), &infoA)
        || !::GetFileInformationByHandle(second.get(), &infoB))
        return std::nullopt;
    return infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber && infoA.nFileIndexHigh == infoB.nFileIndexHigh
        && infoA.nFileIndexLow == infoB.nFileIndexLow;
}

QString syncToDisk(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE)
        return QString();
    if (!::FlushFileBuffers(handle)) {
        const DWORD error = ::GetLastError();
        // A handle that cannot be flushed (a console, a pipe).
        if (error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_FUNCTION)
            return QString();
        return errorText(error);
    }
    return QString();
}

QList<QByteArray> commandLine(int, char **)
{
    QList<QByteArray> arguments;
    int count = 0;
    if (wchar_t **words = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments << QString::fromWCharArray(words[i]).toUtf8();
        ::LocalFree(words);
    }
    return arguments;
}

FileLock lockFile(const QByteArray &path)
{
    FileLock lock;
    // No sharing: a second open fails while this handle lives, and the
    // system closes it when the process ends, however it ends; the file goes
    // with the handle.
    HANDLE handle = ::CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        lock.state = FileLock::State::Taken;
        lock.handle = reinterpret_cast<qintptr>(handle);
        return lock;
    }
    const DWORD error = ::GetLastError();
    lock.reason = errorText(error);
    lock.state = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? FileLock::State::Held : FileLock::State::CannotLock;
    if (lock.state == FileLock::State::CannotLock) {
        // A read-only folder: a lock file there is held when even reading
        // it is refused for sharing.
        Handle existing(::CreateFileW(wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!existing.isOpen() && ::GetLastError() == ERROR_SHARING_VIOLATION)
            lock.state = FileLock::State::Held;
    }
    return lock;
}

void unlockFile(const FileLock &lock, const QByteArray &)
{
    if (lock.state == FileLock::State::Taken && lock.handle != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(lock.handle));
}

int takeExitRequest(int)
{
    return -1;
}

bool hasHomeFolder()
{
    // The user's profile folder comes from the system, not from HOME.
    return true;
}

int exitRequestDescriptor()
{
    // Windows ends a GUI program through its session (WM_ENDSESSION, which
    // Qt turns into commitDataRequest and aboutToQuit), not through signals.
    return -1;
}

} // namespace mobrex::HostSystem

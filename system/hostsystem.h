#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace mobrex {

// What the programs take from the operating system where POSIX systems and
// Windows differ: opening a file from outside without ever waiting on it,
// listing a folder, telling two names of one file apart, getting written
// bytes onto the disk, the system's error texts. One implementation per
// system (hostsystem_posix.cpp, hostsystem_windows.cpp); everything above
// this is portable.
//
// A file is named by its system path: the bytes the system takes. On a
// POSIX system that is any byte string, valid UTF-8 or not; on Windows it is
// the UTF-8 of the UTF-16 name, turned back into UTF-16 for each call, so
// that a name in any script reaches the system whole (the ANSI code page
// would not hold it).
namespace HostSystem {

// A QString file name as the system takes it, and back. The way back is
// exact for every name that came from a QString; a POSIX name that is not
// valid UTF-8 has no QString that leads back to it, so such names are
// carried as system paths throughout.
QByteArray systemPath(const QString &fileName);
QString fileName(const QByteArray &systemPath);

enum class FileKind { Missing, Regular, Folder, Pipe, Device, Socket, Other };

// "a folder", "a named pipe", ...; empty for Regular and Missing.
QString kindName(FileKind kind);

// Why something of that kind was not taken for what the caller wanted
// ("a race map file"): "this is a named pipe, not a race map file"; empty
// for Regular and Missing.
QString notWantedKindText(FileKind kind, const QString &wanted);

// "the file is 70000 bytes long, too large for a tileset list (at most
// 65536 bytes)", with tooLargeFor "for a tileset list".
QString tooLargeText(qint64 size, const QString &tooLargeFor, qint64 maxSize);

// What a name stands for, following links. Missing also when the system
// cannot tell (a dangling link, a folder that may not be searched).
FileKind kindOf(const QByteArray &path);

// A file read from outside: only a regular file, or a link to one, is
// opened. Anything else is refused without being waited on: reading a
// named pipe waits for a writer, a device may never end. The kind is looked
// at before opening and again on what was opened, for one put in its place
// in between; the open itself does not wait.
struct OutsideFile
{
    enum class Failure {
        None,
        Missing,    // no such file
        NotRegular, // kind says what it is
        TooLarge,   // larger than maxSize; size says how large
        CannotRead, // reason holds the system's text
    };

    Failure failure = Failure::None;
    FileKind kind = FileKind::Regular;
    QString reason;
    qint64 size = 0;  // of the whole file
    QByteArray bytes; // its first bytes, as many as were asked for

    explicit operator bool() const { return failure == Failure::None; }

    // Why the file was not read, in the words of every reader: "the file
    // does not exist", notWantedKindText, tooLargeText or "the file cannot
    // be read: " and the system's reason. Empty when it was read.
    QString failureText(const QString &wanted, const QString &tooLargeFor, qint64 maxSize) const;

    static OutsideFile failed(Failure failure, FileKind kind = FileKind::Regular, const QString &reason = QString())
    {
        OutsideFile file;
        file.failure = failure;
        file.kind = kind;
        file.reason = reason;
        return file;
    }
};

// Reads at most readAtMost bytes of path, refusing a file larger than
// maxSize before reading anything. knownRegular skips the look before
// opening, for a caller that has just seen the name listed as a regular
// file.
OutsideFile readOutsideFile(const QByteArray &path, qint64 maxSize, qint64 readAtMost, bool knownRegular = false);

// One entry of a folder. A link to a folder is listed as such and is not
// to be walked into, so that no walk goes round in a loop; a link to
// anything else counts as what it points to.
struct FolderEntry
{
    QByteArray name;
    FileKind kind = FileKind::Other;
    bool linkToFolder = false;

    bool operator<(const FolderEntry &other) const { return name < other.name; }
};

struct FolderListing
{
    std::vector<FolderEntry> entries; // what was read, in the system's order
    QString error;                    // why the folder could not be read (wholly or in part)
};
FolderListing listFolder(const QByteArray &path);

// Whether two names stand for the same file (links, hard links, other
// spellings). Nothing when either cannot be looked at.
std::optional<bool> sameFile(const QByteArray &a, const QByteArray &b);

// Gets what was written through the C runtime descriptor fd onto the disk.
// Empty on success, else the system's reason; a file that cannot be synced
// (a pipe, some file systems) counts as success.
QString syncToDisk(int fd);

// The program's command line, its name first, as system paths, with no
// need of an application object: argv's bytes as they are on a POSIX system
// (a name that is not valid UTF-8 still names its file); on Windows, where
// argv holds only what the ANSI code page can say, the UTF-16 command line.
QList<QByteArray> commandLine(int argc, char **argv);

// A lock on a file that the system lets go of when the process ends, however
// it ends (a crash, a kill, a power cut), so that a lock left behind by a
// program that is gone never counts as held, whatever process id a new
// program gets. On a POSIX system an flock() on the open file; on Windows
// the file opened with no sharing, removed when its handle closes.
struct FileLock
{
    enum class State {
        Taken,      // ours until unlockFile
        Held,       // by a program that runs
        CannotLock, // held by nobody, but the folder takes no lock of ours (reason)
    };

    State state = State::CannotLock;
    qintptr handle = -1;
    QString reason;
};

// Takes the lock named path without waiting, making the file when needed.
// Where the file cannot be made or written (a full or read-only folder),
// an existing lock file is still locked for reading, so that a lock held by
// another program is told from a folder that takes none.
FileLock lockFile(const QByteArray &path);
// Lets go of a lock taken by lockFile and removes its file.
void unlockFile(const FileLock &lock, const QByteArray &path);

// The requests to end the program that come as signals (SIGTERM, SIGHUP,
// SIGINT): from the first call on, each one writes its signal number as one
// byte to the descriptor returned, for the event loop to read, instead of
// ending the program. -1 where the system has no such signals (Windows).
int exitRequestDescriptor();
// Takes one request from that descriptor: its signal number, or -1 when
// none could be read.
int takeExitRequest(int fd);

// Whether the system names a home folder of the user's own. A POSIX system
// without HOME (or with an empty one) names none, and Qt would then take the
// root folder for it; Windows always names one.
bool hasHomeFolder();

} // namespace HostSystem

} // namespace mobrex

#include "recoverykeeper.h"

#include "hostsystem.h"
#include "mapdocument.h"
#include "printablename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace mobrex {

namespace {

const QString CopySuffix = QStringLiteral(".mapcopy");
const QString LockSuffix = QStringLiteral(".lock");

QByteArray lockPath(const QString &copy)
{
    return HostSystem::systemPath(copy + LockSuffix);
}

// Escaped, then with the system's separators: on Windows a backslash
// separates, and is no character of a name to escape.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(PrintableName(QDir::fromNativeSeparators(path)));
}

// The file name a copy refers to is taken only when it could be one the
// editor gave a map: a whole path of printable characters naming a race map
// (".Map", any case). Anything else (a name with control characters, a
// system file) is dropped, and the map comes back unnamed.
bool plausibleMapName(const QString &fileName)
{
    return fileName.isEmpty()
        || (QDir::isAbsolutePath(fileName) && PrintableName(fileName) == fileName
            && fileName.endsWith(QStringLiteral(".map"), Qt::CaseInsensitive));
}

// How a copy differs from the file it names, for the list of waiting
// copies: what a save would change in that file.
QString differenceFromFile(const RecoveryCopy &copy, const TilesetCatalogue &tilesets)
{
    if (copy.fileName.isEmpty())
        return QStringLiteral("a new map");
    const MapFileResult file = LoadMapFile(copy.fileName);
    if (!file)
        return QFileInfo::exists(copy.fileName) ? QStringLiteral("its file cannot be read") : QStringLiteral("its file is gone");
    const MapState onDisk = MapState::fromMap(CheckReadMap(*file.map).held, tilesets);
    MapGrid kept = copy.state.grid;
    kept.GetNoFlags(); // the gaps closed, as a save closes them
    int cells = 0;
    for (int x = 0; x < MapGrid::Size; ++x) {
        for (int y = 0; y < MapGrid::Size; ++y)
            cells += kept.cells()[x][y] != onDisk.grid.cells()[x][y];
    }
    int flags = 0;
    for (int j = 0; j < MapGrid::FlagCount; ++j)
        flags += !(kept.flags()[j] == onDisk.grid.flags()[j]);
    QStringList parts;
    if (cells > 0)
        parts << (cells == 1 ? QStringLiteral("1 cell") : QStringLiteral("%1 cells").arg(cells));
    if (flags > 0)
        parts << (flags == 1 ? QStringLiteral("1 flag") : QStringLiteral("%1 flags").arg(flags));
    if (!(static_cast<const MapSettings &>(copy.state) == onDisk) || copy.state.tileTexts != onDisk.tileTexts)
        parts << QStringLiteral("the settings");
    if (parts.isEmpty())
        return QStringLiteral("the same as its file");
    const QString text = parts.size() == 1 ? parts[0] : parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + parts.last();
    const bool one = parts.size() == 1 && parts[0].startsWith(QLatin1String("1 "));
    return text + (one ? QStringLiteral(" differs") : QStringLiteral(" differ"));
}

} // namespace

QString RecoveryKeeper::defaultFolder()
{
    // Without a home folder Qt would take the root folder for it (as root,
    // /.local/share/...): nothing is kept rather than a copy there.
    if (!HostSystem::hasHomeFolder())
        return QString();
    // Empty too when the system names no such place.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/recovery");
}

RecoveryKeeper::RecoveryKeeper(MapDocument &document, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_folder(folder)
    // Named now: the first write may come at exit(), when Qt can no longer
    // format a time.
    , m_copyName(QStringLiteral("unsaved-%1-%2%3")
                     .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                     .arg(QCoreApplication::applicationPid())
                     .arg(CopySuffix))
{
    m_disk.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    m_timer.setInterval(WriteDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::writeLater);
    // One signal at the end of each operation of the document, once its
    // history has settled (isModified() is true to the map shown).
    connect(&document, &MapDocument::changed, this, &RecoveryKeeper::documentChanged);
}

RecoveryKeeper::~RecoveryKeeper()
{
    m_disk.waitForDone();
    letGo();
}

void RecoveryKeeper::documentChanged()
{
    if (m_restoring || followAdopted())
        return;
    if (!m_document.isModified()) {
        // Safe: saved, opened clean, or back to its file's bytes.
        m_timer.stop();
        removeCopy();
        return;
    }
    const bool same = m_held && m_held->state == m_document.state() && m_held->fileName == m_document.fileName();
    m_pending = !same;
    // At most WriteDelayMs after the first change, however many follow.
    if (m_pending && !m_timer.isActive())
        m_timer.start();
}

bool RecoveryKeeper::followAdopted()
{
    const int serial = m_document.mapSerial();
    if (m_adoptedSerial >= 0 && serial != m_adoptedSerial) {
        // Edited since the restore (a newer state not yet written): the copy
        // is this editor's own, and follows the map shown as its own does.
        if (m_pending) {
            m_adoptedSerial = -1;
            return false;
        }
        // Its map is no longer shown: the copy waits again, as it was.
        m_left = Left{m_path, *m_held, m_adoptedSerial};
        letGo();
        return false;
    }
    if (!m_left || serial != m_left->serial || !(m_left->held.state == m_document.state())
        || m_left->held.fileName != m_document.fileName())
        return false;
    const Left left = *std::exchange(m_left, std::nullopt);
    const HostSystem::FileLock lock = HostSystem::lockFile(lockPath(left.path));
    if (lock.state != HostSystem::FileLock::State::Taken || !QFileInfo::exists(left.path)) {
        HostSystem::unlockFile(lock, lockPath(left.path));
        return false;
    }
    // The map shown till now lives on in the history.
    m_timer.stop();
    removeCopy();
    m_path = left.path;
    m_lock = lock;
    m_held = left.held;
    m_adoptedSerial = serial;
    return true;
}

bool RecoveryKeeper::claimCopy(QString *error)
{
    if (!m_path.isEmpty())
        return true;
    if (m_folder.isEmpty()) {
        *error = QStringLiteral("the system names no folder for the editor's data (on Linux: HOME is not set)");
        return false;
    }
    if (!QDir().mkpath(m_folder)) {
        *error = QStringLiteral("%1: the folder cannot be made").arg(shown(m_folder));
        return false;
    }
    const QString path = QDir(m_folder).filePath(m_copyName);
    const HostSystem::FileLock lock = HostSystem::lockFile(lockPath(path));
    if (lock.state != HostSystem::FileLock::State::Taken) {
        *error = QStringLiteral("%1: %2").arg(shown(path + LockSuffix),
                                              lock.state == HostSystem::FileLock::State::Held ? QStringLiteral("locked by another editor")
                                                                                               : lock.reason);
        return false;
    }
    m_lock = lock;
    m_path = path;
    return true;
}

void RecoveryKeeper::writeLater()
{
    if (m_document.isModified() && m_pending)
        write(false);
}

void RecoveryKeeper::writeNow()
{
    m_timer.stop();
    m_disk.waitForDone();
    if (m_document.isModified() && (m_pending || !m_held))
        write(true);
}

void RecoveryKeeper::write(bool wait)
{
    QString error;
    if (!claimCopy(&error)) {
        writeFailed(error);
        return;
    }
    m_held = Held{m_document.state(), m_document.fileName()};
    m_pending = false;
    // From here on the copy holds this editor's own work.
    m_adoptedSerial = -1;
    const QByteArray bytes = EncodeRecoveryCopy({m_held->state, m_held->fileName});
    if (wait) {
        error = SaveFileBytes(m_path, bytes);
        m_pending = !error.isEmpty();
        if (!error.isEmpty())
            writeFailed(error);
        return;
    }
    m_disk.start([this, path = m_path, bytes] {
        const QString error = SaveFileBytes(path, bytes);
        if (!error.isEmpty())
            QMetaObject::invokeMethod(this, [this, error] { writeFailed(error); }, Qt::QueuedConnection);
    });
}

void RecoveryKeeper::removeCopy()
{
    if (!m_path.isEmpty()) {
        // Removed on the disk thread, after any write under way.
        m_disk.start([path = m_path] { QFile::remove(path); });
        m_disk.waitForDone();
    }
    letGo();
}

void RecoveryKeeper::letGo()
{
    if (!m_path.isEmpty())
        HostSystem::unlockFile(m_lock, lockPath(m_path));
    m_lock = {};
    m_path.clear();
    m_held.reset();
    m_pending = false;
    m_adoptedSerial = -1;
}

void RecoveryKeeper::writeFailed(const QString &error)
{
    qWarning("mobrex: the unsaved map is not kept: %s", qPrintable(error));
    if (m_told)
        return;
    m_told = true;
    emit cannotKeep(error);
}

void RecoveryKeeper::setAside(const QString &path, const QString &suffix, const QString &reason)
{
    qWarning("mobrex: a recovery copy is set aside: %s", qPrintable(reason));
    QFile::rename(path, path + QLatin1Char('.') + suffix);
    emit copyRefused(QStringLiteral("A recovery copy was set aside: %1").arg(reason));
}

std::optional<RecoveryCopy> RecoveryKeeper::readCopy(const QString &path, QString *error, QString *droppedName)
{
    using Failure = HostSystem::OutsideFile::Failure;
    const HostSystem::OutsideFile file = HostSystem::readOutsideFile(HostSystem::systemPath(path), MaxCopySize, MaxCopySize);
    if (!file) {
        *error = shown(path) + QStringLiteral(": ")
            + file.failureText(QStringLiteral("a recovery copy"), QStringLiteral("for a recovery copy"), MaxCopySize);
        // What cannot be read now may be read later; what is no copy never.
        if (file.failure == Failure::NotRegular)
            setAside(path, QStringLiteral("not-a-file"), *error);
        else if (file.failure == Failure::TooLarge)
            setAside(path, QStringLiteral("too-large"), *error);
        return std::nullopt;
    }
    RecoveryCopyResult read = ReadRecoveryCopy(file.bytes, shown(path));
    if (!read) {
        *error = read.errorString;
        setAside(path, RecoveryCopyFaultName(read.fault), *error);
        return std::nullopt;
    }
    if (!plausibleMapName(read.copy->fileName)) {
        if (droppedName)
            *droppedName = read.copy->fileName;
        read.copy->fileName.clear();
    }
    return read.copy;
}

QList<RecoveryKeeper::Waiting> RecoveryKeeper::waitingCopies()
{
    QList<Waiting> waiting;
    if (m_folder.isEmpty())
        return waiting;
    const QDir dir(m_folder);
    // Newest first.
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*") + CopySuffix}, QDir::Files | QDir::System, QDir::Time)) {
        const QString path = info.filePath();
        if (path == m_path)
            continue;
        const HostSystem::FileLock lock = HostSystem::lockFile(lockPath(path));
        if (lock.state == HostSystem::FileLock::State::Held)
            continue; // an editor that runs: its copy is its own
        QString error;
        const std::optional<RecoveryCopy> copy = readCopy(path, &error);
        HostSystem::unlockFile(lock, lockPath(path));
        if (copy)
            waiting.append({path, info.lastModified(), copy->fileName, differenceFromFile(*copy, m_document.tilesets())});
    }
    // Locks left without a copy by editors that are gone.
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*") + CopySuffix + LockSuffix}, QDir::Files)) {
        const QString copy = info.filePath().chopped(LockSuffix.size());
        if (QFileInfo::exists(copy))
            continue;
        HostSystem::unlockFile(HostSystem::lockFile(lockPath(copy)), lockPath(copy));
    }
    return waiting;
}

bool RecoveryKeeper::restore(const QString &path, QString *error)
{
    QString why;
    const HostSystem::FileLock lock = HostSystem::lockFile(lockPath(path));
    if (lock.state == HostSystem::FileLock::State::Held) {
        why = QStringLiteral("%1: held by an editor that runs").arg(shown(path));
    } else if (QString dropped; const std::optional<RecoveryCopy> copy = readCopy(path, &why, &dropped)) {
        if (!dropped.isNull())
            emit copyRefused(QStringLiteral("The recovered map's file name was not kept (it names no map): %1").arg(PrintableName(dropped)));
        m_restoring = true;
        m_document.restoreUnsaved(copy->state, copy->fileName);
        m_restoring = false;
        // This editor's copy of the map shown before goes: that map lives
        // on in the undo history. The restored copy serves as the copy
        // while its map is shown, as the restore left it (the tileset
        // entry may have been matched anew).
        // A restored copy shown till now waits again.
        m_timer.stop();
        if (m_adoptedSerial >= 0) {
            m_left = Left{m_path, *m_held, m_adoptedSerial};
            letGo();
        } else {
            removeCopy();
        }
        if (m_left && m_left->path == path)
            m_left.reset();
        m_path = path;
        m_lock = lock;
        m_held = Held{m_document.state(), m_document.fileName()};
        m_adoptedSerial = m_document.mapSerial();
        if (lock.state != HostSystem::FileLock::State::Taken)
            writeFailed(QStringLiteral("%1: %2").arg(shown(path + LockSuffix), lock.reason));
        return true;
    }
    HostSystem::unlockFile(lock, lockPath(path));
    if (error)
        *error = why;
    return false;
}

} // namespace mobrex

#include "recoverykeeper.h"

#include "hostsystem.h"
#include "mapdocument.h"
#include "printablename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <atomic>
#include <cstdlib>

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

std::atomic<RecoveryKeeper *> keeperAtExit{nullptr};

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
{
    m_disk.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    m_timer.setInterval(WriteDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::writeLater);
    // One signal at the end of each operation of the document, once its
    // history has settled (isModified() is true to the map shown).
    connect(&document, &MapDocument::changed, this, &RecoveryKeeper::documentChanged);
    connect(&document, &MapDocument::aboutToReplaceMap, this, &RecoveryKeeper::leavingMap);
}

RecoveryKeeper::~RecoveryKeeper()
{
    RecoveryKeeper *self = this;
    keeperAtExit.compare_exchange_strong(self, nullptr);
    m_disk.waitForDone();
    letGo();
}

void RecoveryKeeper::documentChanged()
{
    if (m_restoring)
        return;
    const MapState &state = m_document.state();
    if (m_document.isModified()) {
        if (m_held && m_held->state == state && m_held->fileName == m_document.fileName())
            return;
        if (m_left && m_left->second.state == state && m_left->second.fileName == m_document.fileName()) {
            // Back to the copy let go last (an undo of a restore, a redo):
            // it is this editor's again, and the one held till now waits.
            const std::pair<QString, Held> left = *m_left;
            const HostSystem::FileLock lock = HostSystem::lockFile(lockPath(left.first));
            if (lock.state == HostSystem::FileLock::State::Taken && QFileInfo::exists(left.first)) {
                if (m_held)
                    leaveCopy();
                else
                    m_left.reset();
                m_path = left.first;
                m_lock = lock;
                m_held = left.second;
                return;
            }
            HostSystem::unlockFile(lock, lockPath(left.first));
        }
        m_held = Held{state, m_document.fileName()};
        m_pending = true;
        // At most WriteDelayMs after the first change, however many follow.
        if (!m_timer.isActive())
            m_timer.start();
        return;
    }
    m_timer.stop();
    if (!m_held)
        return;
    if (state.savesSameAs(m_held->state))
        removeCopy(); // the file holds what the copy holds
    else
        leaveCopy(); // undone past the copy's map: it holds work no file holds
}

void RecoveryKeeper::leavingMap()
{
    if (m_restoring || !m_held)
        return;
    if (m_document.isModified())
        leaveCopy();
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
    const QString path = QDir(m_folder).filePath(QStringLiteral("unsaved-%1-%2%3")
                                                     .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                                                     .arg(QCoreApplication::applicationPid())
                                                     .arg(CopySuffix));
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
    if (!m_document.isModified() || !m_pending)
        return;
    QString error;
    if (!claimCopy(&error)) {
        writeFailed(error);
        return;
    }
    m_held = Held{m_document.state(), m_document.fileName()};
    m_pending = false;
    const QByteArray bytes = EncodeRecoveryCopy({m_held->state, m_held->fileName});
    m_disk.start([this, path = m_path, bytes] {
        const QString error = SaveFileBytes(path, bytes);
        if (!error.isEmpty())
            QMetaObject::invokeMethod(this, [this, error] { writeFailed(error); }, Qt::QueuedConnection);
    });
}

void RecoveryKeeper::writeNow()
{
    m_timer.stop();
    m_disk.waitForDone();
    if (!m_document.isModified() || (m_held && !m_pending && m_held->state == m_document.state() && m_held->fileName == m_document.fileName()))
        return;
    m_held = Held{m_document.state(), m_document.fileName()};
    m_pending = true;
    QString error;
    if (claimCopy(&error)) {
        error = SaveFileBytes(m_path, EncodeRecoveryCopy({m_held->state, m_held->fileName}));
        m_pending = !error.isEmpty();
    }
    if (!error.isEmpty())
        writeFailed(error);
}

void RecoveryKeeper::leaveCopy()
{
    m_timer.stop();
    m_disk.waitForDone();
    if (m_pending) {
        QString error;
        if (claimCopy(&error))
            error = SaveFileBytes(m_path, EncodeRecoveryCopy({m_held->state, m_held->fileName}));
        if (!error.isEmpty())
            writeFailed(error);
    }
    if (!m_path.isEmpty())
        m_left = {m_path, *m_held};
    letGo();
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
            waiting.append({path, info.lastModified(), PrintableName(copy->fileName)});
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
        // The map shown, when it holds work, waits as a copy of its own.
        if (m_document.isModified()) {
            writeNow();
            leaveCopy();
        }
        m_restoring = true;
        m_document.restoreUnsaved(copy->state, copy->fileName);
        m_restoring = false;
        letGo();
        m_path = path;
        m_lock = lock;
        m_held = Held{copy->state, copy->fileName};
        if (lock.state != HostSystem::FileLock::State::Taken)
            writeFailed(QStringLiteral("%1: %2").arg(shown(path + LockSuffix), lock.reason));
        documentChanged(); // the tileset entry may have been matched anew
        return true;
    }
    HostSystem::unlockFile(lock, lockPath(path));
    if (error)
        *error = why;
    return false;
}

void RecoveryKeeper::writeAtExit()
{
    if (keeperAtExit.exchange(this) == nullptr) {
        static bool registered = false;
        if (!registered)
            std::atexit(&RecoveryKeeper::writeAtExitHandler);
        registered = true;
    }
}

void RecoveryKeeper::writeAtExitHandler()
{
    if (RecoveryKeeper *keeper = keeperAtExit.exchange(nullptr))
        keeper->writeNow();
}

} // namespace mobrex

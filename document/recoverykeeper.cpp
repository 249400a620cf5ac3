#include "recoverykeeper.h"

#include "mapdocument.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

namespace mobrex {

namespace {

const QString CopySuffix = QStringLiteral(".mapcopy");
const QString LockSuffix = QStringLiteral(".lock");

// A lock is stale only when the editor that took it is gone: never by
// its age, as an editor may run for days.
std::unique_ptr<QLockFile> lockFor(const QString &copy)
{
    auto lock = std::make_unique<QLockFile>(copy + LockSuffix);
    lock->setStaleLockTime(0);
    return lock;
}

QString lockError(const QString &copy, QLockFile::LockError error)
{
    const QString name = QDir::toNativeSeparators(copy + LockSuffix);
    switch (error) {
    case QLockFile::PermissionError:
        return QStringLiteral("%1: the folder takes no new file").arg(name);
    case QLockFile::LockFailedError:
        return QStringLiteral("%1: locked by another editor").arg(name);
    default:
        return QStringLiteral("%1: cannot be made").arg(name);
    }
}

} // namespace

QString RecoveryKeeper::defaultFolder()
{
    // Empty when the system names no such place (no home folder): then
    // nothing is kept rather than a copy beside the user's maps.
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
    // One signal for each change of the map, its file name or its state.
    connect(&document, &MapDocument::changed, this, &RecoveryKeeper::documentChanged);
}

RecoveryKeeper::~RecoveryKeeper()
{
    m_disk.waitForDone();
}

void RecoveryKeeper::documentChanged()
{
    if (m_document.isModified()) {
        // At most WriteDelayMs after the first change, however many follow.
        if (!m_timer.isActive())
            m_timer.start();
        return;
    }
    m_timer.stop();
    if (m_onDisk) {
        m_onDisk = false;
        m_disk.start([path = m_path] { QFile::remove(path); });
    }
}

bool RecoveryKeeper::claimCopy(QString *error)
{
    if (m_lock)
        return true;
    if (m_folder.isEmpty()) {
        *error = QStringLiteral("the system names no folder for the editor's data");
        return false;
    }
    if (!QDir().mkpath(m_folder)) {
        *error = QStringLiteral("%1: the folder cannot be made").arg(QDir::toNativeSeparators(m_folder));
        return false;
    }
    const QString path = QDir(m_folder).filePath(QStringLiteral("unsaved-%1-%2%3")
                                                     .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
                                                     .arg(QCoreApplication::applicationPid())
                                                     .arg(CopySuffix));
    std::unique_ptr<QLockFile> lock = lockFor(path);
    if (!lock->tryLock(0)) {
        *error = lockError(path, lock->error());
        return false;
    }
    m_lock = std::move(lock);
    m_path = path;
    return true;
}

void RecoveryKeeper::writeLater()
{
    QString error;
    if (!m_document.isModified())
        return;
    if (!claimCopy(&error)) {
        writeFailed(error);
        return;
    }
    const QByteArray bytes = EncodeRecoveryCopy({m_document.state(), m_document.fileName()});
    m_onDisk = true;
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
    if (!m_document.isModified()) {
        if (m_onDisk)
            QFile::remove(m_path);
        m_onDisk = false;
        return;
    }
    QString error;
    if (claimCopy(&error)) {
        m_onDisk = true;
        error = SaveFileBytes(m_path, EncodeRecoveryCopy({m_document.state(), m_document.fileName()}));
    }
    if (!error.isEmpty())
        writeFailed(error);
}

void RecoveryKeeper::writeFailed(const QString &error)
{
    qWarning("mobrex: the unsaved map is not kept: %s", qPrintable(error));
    if (m_told)
        return;
    m_told = true;
    emit cannotKeep(error);
}

std::optional<RecoveryCopy> RecoveryKeeper::takeStaleCopy()
{
    std::optional<RecoveryCopy> taken;
    if (m_folder.isEmpty())
        return taken;
    const QDir dir(m_folder);
    // Newest first.
    const QFileInfoList copies = dir.entryInfoList({QStringLiteral("*") + CopySuffix}, QDir::Files, QDir::Time);
    qsizetype kept = 0;
    for (const QFileInfo &info : copies) {
        const QString path = info.filePath();
        std::unique_ptr<QLockFile> lock = lockFor(path);
        if (!lock->tryLock(0)) {
            ++kept; // an editor that runs: its copy is its own
            continue;
        }
        if (taken || m_lock) {
            if (++kept > MaxCopies)
                QFile::remove(path);
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const RecoveryCopyResult read = ReadRecoveryCopy(file.readAll(), path);
        file.close();
        if (!read) {
            qWarning("mobrex: a recovery copy is set aside: %s", qPrintable(read.errorString));
            QFile::rename(path, path + QLatin1Char('.') + RecoveryCopyFaultName(read.fault));
            continue;
        }
        ++kept;
        taken = read.copy;
        m_lock = std::move(lock);
        m_path = path;
        m_onDisk = true;
    }
    prune(QStringLiteral("*") + CopySuffix + QStringLiteral(".*"), MaxCopies);
    return taken;
}

// Keeps the newest keep files that match pattern, locks aside; removes
// locks left by editors that are gone without a copy.
void RecoveryKeeper::prune(const QString &pattern, qsizetype keep)
{
    const QDir dir(m_folder);
    qsizetype kept = 0;
    for (const QFileInfo &info : dir.entryInfoList({pattern}, QDir::Files, QDir::Time)) {
        const QString path = info.filePath();
        if (path.endsWith(LockSuffix)) {
            const QString copy = path.chopped(LockSuffix.size());
            if (!QFileInfo::exists(copy))
                lockFor(copy)->tryLock(0); // taken from a gone editor and let go: removed
            continue;
        }
        if (++kept > keep)
            QFile::remove(path);
    }
}

} // namespace mobrex

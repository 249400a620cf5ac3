#include "diskwatcher.h"

#include "hostsystem.h"
#include "mapfile.h"

#include <QFileInfo>

namespace mobrex {

DiskWatcher::DiskWatcher(QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &DiskWatcher::check);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    // The folder too: a file replaced by a rename, or deleted and written
    // anew, drops out of the file's watch and shows only there.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
}

void DiskWatcher::watch(const QString &fileName)
{
    m_settle.stop();
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    m_fileName = fileName;
    m_known.reset();
    m_seen.reset();
    if (fileName.isEmpty())
        return;
    m_known = contents(fileName);
    m_seen = m_known;
    m_watcher.addPath(QFileInfo(fileName).absolutePath());
    if (m_known)
        m_watcher.addPath(fileName);
}

void DiskWatcher::check()
{
    if (m_fileName.isEmpty())
        return;
    const std::optional<QByteArray> now = contents(m_fileName);
    // A file replaced by a rename is a new file to the system: watch it.
    if (now && !m_watcher.files().contains(m_fileName))
        m_watcher.addPath(m_fileName);
    if (now == m_seen)
        return;
    m_seen = now;
    // Back to the bytes the editor knows: nothing to say.
    if (now == m_known)
        return;
    if (!now)
        emit deleted(m_fileName);
    else
        emit changed(m_fileName);
}

bool DiskWatcher::changedOnDisk() const
{
    return !m_fileName.isEmpty() && contents(m_fileName) != m_known;
}

void DiskWatcher::acknowledge()
{
    if (!m_fileName.isEmpty())
        m_known = m_seen = contents(m_fileName);
}

bool DiskWatcher::deletedOnDisk() const
{
    return !m_fileName.isEmpty() && m_known && !contents(m_fileName);
}

std::optional<QByteArray> DiskWatcher::contents(const QString &fileName)
{
    const HostSystem::OutsideFile file =
        HostSystem::readOutsideFile(HostSystem::systemPath(fileName), MapLayout::MaxFileSize, MapLayout::MaxFileSize);
    if (file.failure == HostSystem::OutsideFile::Failure::Missing)
        return std::nullopt;
    // Whatever else stands there now (a folder, a file too large to be a
    // map, one that cannot be read) is not the bytes known: a change, which
    // the open that follows names.
    if (!file)
        return QByteArray("\0unreadable", 11) + file.reason.toUtf8();
    return file.bytes;
}

} // namespace mobrex

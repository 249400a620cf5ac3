/*
 * Takes the lowest numbered lock file that no other editor holds in a folder and keeps its lock
 * and path until destruction. It also clamps a window frame inside a screen area.
 */
#include "windowslot.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace mobrex {

QString WindowSlot::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

WindowSlot::WindowSlot(const QString &folder)
{
    if (folder.isEmpty())
        return;
    for (int slot = 0; slot < Slots; ++slot) {
        const QByteArray path = HostSystem::systemPath(QDir(folder).filePath(QStringLiteral("mobrex-window-%1.lock").arg(slot)));
        const HostSystem::FileLock lock = HostSystem::lockFile(path);
        switch (lock.state) {
        case HostSystem::FileLock::State::Taken:
            m_lock = lock;
            m_path = path;
            m_number = slot;
            return;
        case HostSystem::FileLock::State::Held:
            break;
        // m_number stays 0, so the window goes where the system puts it.
        case HostSystem::FileLock::State::CannotLock:
            // Nothing can be known of the other editors here.
            return;
        }
    }
    // With all eight held, the last slot is shared without taking its lock; m_lock and m_path stay
    // as constructed.
    m_number = Slots - 1;
}

QPoint WindowSlot::placeInside(const QRect &frame, const QRect &available)
{
    // The far edges first, so that where the window is larger the near
    // ones win.
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    // For example, with an area 1040 high from 0, a frame 400 high at 900 moves to 640. A frame
    // 1200 high gives -160, which is raised to 0, keeping the title bar on screen.
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return {x, y};
}

WindowSlot::~WindowSlot()
{
    HostSystem::unlockFile(m_lock, m_path);
}

} // namespace mobrex

#pragma once

#include "hostsystem.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>

namespace mobrex {

// Where an editor's window goes when other editors are open: each editor
// holds the lowest free numbered slot while it runs (a lock file in the
// user's own runtime folder, which the system lets go of when the editor
// ends, however it ends), and its window is moved down and to the right by
// its slot number, so that a second editor does not open exactly over the
// first. The first editor, slot 0, is placed as the system places it, and so
// is any editor where the folder takes no lock; every window is then kept
// inside the screen (placeInside), whatever its scale. Taking a slot writes
// nothing to the disk: a lock file stays empty.
class WindowSlot
{
public:
    static constexpr int Slots = 8; // beyond these the last one is shared
    static constexpr int Step = 32; // pixels, about a title bar's height

    // The user's runtime folder; empty where the system names none.
    static QString defaultFolder();

    explicit WindowSlot(const QString &folder);
    ~WindowSlot();
    WindowSlot(const WindowSlot &) = delete;
    WindowSlot &operator=(const WindowSlot &) = delete;

    int number() const { return m_number; }
    QPoint offset() const { return {m_number * Step, m_number * Step}; }

    // Where a window whose frame (title bar included) is frame goes so that
    // it lies inside available, the screen's area without its task bars:
    // moved in as little as it takes; where it is larger than that area,
    // its top-left corner, and so its title bar, on it.
    static QPoint placeInside(const QRect &frame, const QRect &available);

private:
    HostSystem::FileLock m_lock;
    QByteArray m_path;
    int m_number = 0;
};

} // namespace mobrex

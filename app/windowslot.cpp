#include "windowslot.h"

#include <QDir>

namespace mobrex {

WindowSlot::WindowSlot(const QString &folder)
{
    QDir().mkpath(folder);
    for (int slot = 0; slot < Slots; ++slot) {
        auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("mobrex-window-%1.lock").arg(slot)));
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_number = slot;
            return;
        }
    }
}

} // namespace mobrex

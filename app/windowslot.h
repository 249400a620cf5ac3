#pragma once

#include <QLockFile>
#include <QPoint>
#include <QString>

#include <memory>

namespace mobrex {

// Where an editor's window goes when other editors are open: each editor
// holds the lowest free numbered slot while it runs (a lock file in a folder
// all editors share), and its window is moved down and to the right by its
// slot number, so that a second editor does not open exactly over the
// first. The first editor, slot 0, is placed as the system places it.
class WindowSlot
{
public:
    static constexpr int Slots = 8; // beyond these the last one is shared
    static constexpr int Step = 32; // pixels, about a title bar's height

    explicit WindowSlot(const QString &folder);

    int number() const { return m_number; }
    QPoint offset() const { return {m_number * Step, m_number * Step}; }

private:
    std::unique_ptr<QLockFile> m_lock;
    int m_number = Slots - 1;
};

} // namespace mobrex

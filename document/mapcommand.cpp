#include "mapcommand.h"

#include "mapdocument.h"

namespace mobrex {

namespace {
constexpr int MergeableId = 1;
}

MapCommand::MapCommand(MapDocument &document, const QString &text, const MapState &before, const MapState &after,
                       int mergeValue, int gesture)
    : QUndoCommand(text)
    , m_document(document)
    , m_before(before)
    , m_after(after)
    , m_mergeValue(mergeValue)
    , m_gesture(gesture)
{
}

MapCommand *MapCommand::alreadyDone(MapDocument &document, const QString &text, const MapState &before, const MapState &after)
{
    auto *command = new MapCommand(document, text, before, after);
    command->m_skipRedo = true;
    return command;
}

MapCommand &MapCommand::withFileNames(const QString &before, const QString &after)
{
    m_nameBefore = before;
    m_nameAfter = after;
    m_changesName = true;
    return *this;
}

void MapCommand::undo()
{
    m_document.restore(m_before, m_changesName ? m_nameBefore : m_document.fileName());
}

void MapCommand::redo()
{
    if (m_skipRedo) {
        m_skipRedo = false;
        return;
    }
    m_document.restore(m_after, m_changesName ? m_nameAfter : m_document.fileName());
}

int MapCommand::id() const
{
    return m_mergeValue >= 0 && m_gesture != 0 ? MergeableId : -1;
}

bool MapCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const MapCommand *>(other);
    if (next->m_mergeValue != m_mergeValue || next->m_gesture != m_gesture)
        return false;
    m_after = next->m_after;
    // A gesture that ends where it began leaves no step behind.
    setObsolete(m_after.savesSameAs(m_before));
    return true;
}

} // namespace mobrex

/*
 * Implements one undo step over a MapDocument. The constructor turns the map before and after into
 * a MapDelta against whichever side the document holds, and both undo and redo run apply. apply
 * exchanges that delta with a copy of the document's state and hands the result back through
 * restore. Because the exchange is symmetric, one delta serves both directions; only the tileset
 * entry, current flag and map serial pick a side by the forward flag. Steps of a running gesture
 * merge through id and mergeWith, and a merged step that ends where it began marks itself
 * obsolete.
 */
#include "mapcommand.h"

#include "mapdocument.h"

namespace mobrex {

namespace {
constexpr int MergeableId = 1;
}

MapCommand::MapCommand(MapDocument &document, const QString &text, const MapState &before, const MapState &after,
                       int mergeValue, int gesture)
    : MapCommand(document, text, before, after, false, mergeValue, gesture)
{
}

MapCommand::MapCommand(MapDocument &document, const QString &text, const MapState &before, const MapState &after, bool done,
                       int mergeValue, int gesture)
    : QUndoCommand(text)
    , m_document(document)
    , m_delta(done ? after : before, done ? before : after)
    , m_tilesetEntry{static_cast<int16_t>(before.tilesetEntry), static_cast<int16_t>(after.tilesetEntry)}
    , m_flagNr{before.grid.GetFlagNr(), after.grid.GetFlagNr()}
    , m_mergeValue(static_cast<int16_t>(mergeValue))
    , m_skipRedo(done)
    , m_gesture(gesture)
{
}

MapCommand *MapCommand::alreadyDone(MapDocument &document, const QString &text, const MapState &before, const MapState &after)
{
    // A merge value of -1: a finished stroke never merges.
    return new MapCommand(document, text, before, after, true, -1, 0);
}

MapCommand &MapCommand::withFileNames(const QString &before, const QString &after)
{
    // Made before its first redo: the document holds the name before.
    m_otherName = std::make_unique<QString>(m_skipRedo ? before : after);
    return *this;
}

MapCommand &MapCommand::withMapSerials(int before, int after)
{
    m_mapSerial[0] = before;
    m_mapSerial[1] = after;
    return *this;
}

void MapCommand::apply(bool forward)
{
    // A copy, so the document's own signals go out once, through restore, after every part has
    // been set.
    MapState state = m_document.state();
    m_delta.swapWith(state);
    state.tilesetEntry = m_tilesetEntry[forward];
    state.grid.setflagnr(m_flagNr[forward]);
    // When a name is held, the document's name and the held one trade places, as the delta's
    // values do.
    QString name = m_document.fileName();
    if (m_otherName)
        std::swap(name, *m_otherName);
    if (m_mapSerial[forward] >= 0)
        m_document.m_mapSerial = m_mapSerial[forward];
    m_document.restore(state, name);
}

void MapCommand::undo()
{
    apply(false);
}

void MapCommand::redo()
{
    // The first redo is the one QUndoStack::push runs, and the document already holds after.
    if (m_skipRedo) {
        m_skipRedo = false;
        return;
    }
    apply(true);
}

int MapCommand::id() const
{
    // Every mergeable step shares one id, so the stack offers each new one to the step below it.
    // mergeWith then checks the value and the gesture.
    return m_mergeValue >= 0 && m_gesture != 0 ? MergeableId : -1;
}

bool MapCommand::mergeWith(const QUndoCommand *other)
{
    auto *next = const_cast<MapCommand *>(static_cast<const MapCommand *>(other));
    if (next->m_mergeValue != m_mergeValue || next->m_gesture != m_gesture)
        return false;
    // The stack deletes next after a merge: its delta can be taken.
    m_delta.absorb(std::move(next->m_delta));
    // The merged step ends where next ended, so only the after sides are taken.
    m_tilesetEntry[1] = next->m_tilesetEntry[1];
    m_flagNr[1] = next->m_flagNr[1];
    if (!m_otherName && next->m_otherName)
        m_otherName = std::move(next->m_otherName);
    // A gesture that ends where it began leaves no step behind. Both steps
    // are done: the document holds the map after, the delta the one before.
    MapState before = m_document.state();
    m_delta.writeInto(before);
    // For example, a slider dragged from 5 to 7 and back to 5 in one gesture ends equal to its
    // start: the step becomes obsolete and the stack drops it.
    setObsolete(before.savesSameAs(m_document.state()));
    return true;
}

} // namespace mobrex

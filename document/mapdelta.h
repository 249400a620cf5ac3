#pragma once

#include "mapstate.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace mobrex {

// What one undo step changes, held once: for every value that differs
// between the map in the document and the map on the step's other side,
// the other side's value. Applying the delta exchanges those values with
// the document's, so the same delta then holds what it took away and the
// next application goes back. A painted cell or a control change is held
// in place, within the object; more cells, tile texts and the flag table
// (held whole when a step changes it, as the document compacts it outside
// any step) go behind one pointer.
//
// Exchanging is exact because everything held here changes only through
// steps: a change that a save would not see (the tileset entry shown, the
// current flag, the gaps in the flag table) makes no step, and those values
// are not held here.
class MapDelta
{
public:
    MapDelta() = default;
    // The values of other where they differ from inDocument.
    MapDelta(const MapState &inDocument, const MapState &other);
    MapDelta(MapDelta &&) noexcept = default;
    MapDelta &operator=(MapDelta &&) noexcept = default;
    ~MapDelta();

    // Exchanges the held values with those of state.
    void swapWith(MapState &state);
    // Writes the held values into state and keeps them.
    void writeInto(MapState &state) const;
    // Two steps into one: later was made against the map this delta's step
    // led to. Where both hold a value this one's stays (the older side).
    void absorb(MapDelta &&later);

private:
    // A cell (index x * 16 + y below NumberBase) or one of the map's
    // numbers (NumberBase + its place in the list of numbers).
    struct Entry
    {
        uint16_t what;
        int16_t value;
    };
    struct TextEntry
    {
        int box;
        QString text;
    };
    // What most steps do not have, kept behind one pointer: more than
    // InPlace entries, tile texts, the flag table.
    struct Rare
    {
        std::vector<Entry> entries;
        std::vector<TextEntry> texts;
        std::unique_ptr<MapGrid::Flags> flags;
    };
    // A painted cell and most control changes need no more than these.
    static constexpr int InPlace = 3;

    Rare &rare();
    Entry *entries() { return m_count > InPlace ? m_rare->entries.data() : m_few.data(); }
    const Entry *entries() const { return const_cast<MapDelta *>(this)->entries(); }
    void setEntries(std::vector<Entry> entries);

    std::array<Entry, InPlace> m_few{}; // ordered by what, as are the rare ones
    uint16_t m_count = 0;
    std::unique_ptr<Rare> m_rare;
};

} // namespace mobrex

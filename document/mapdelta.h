#pragma once

#include "mapstate.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace mobrex {

// What one undo step changes, held once: for every value that differs
// between the map in the document and the map on the step's other side,
// the other side's value. Applying the delta exchanges those values with
// the document's, so the same delta then holds what it took away and the
// next application goes back. A painted cell costs 4 bytes, a control
// change 4 bytes (a tile text a string); the flag table, which the
// document compacts outside any step, is held whole when a step changes it.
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
    // The entries most steps do not have, kept behind one pointer.
    struct Rare
    {
        std::vector<TextEntry> texts;
        std::unique_ptr<MapGrid::Flags> flags;
    };

    Rare &rare();

    std::vector<Entry> m_entries; // ordered by what
    std::unique_ptr<Rare> m_rare;
};

} // namespace mobrex

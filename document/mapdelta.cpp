/*
 * Builds, applies and combines MapDelta. The constructor records every cell and setting of one map
 * that differs from another, in ascending order of their key, plus differing tile texts and the
 * whole flag table when it differs. swapWith exchanges those values with a state, writeInto only
 * copies them in, and absorb folds a later delta into an earlier one. Cells and settings share one
 * key space, cells below NumberBase and settings from it on, so a single sorted list covers both
 * and absorb merges two lists in one pass. Up to InPlace entries stay in the object; longer lists,
 * texts and flags live in a Rare made on first need.
 */
#include "mapdelta.h"

#include <algorithm>
#include <utility>

namespace mobrex {

namespace {

constexpr int Cells = MapLimits::CellCount;
// Settings are keyed from the cell count on, so any key below it is a cell index.
constexpr uint16_t NumberBase = Cells;
constexpr int NumberCount = SettingCount;

// The map's numbers by their place in the list of settings.
int16_t &number(MapState &s, int k)
{
    return s[Setting(k)];
}

int16_t number(const MapState &s, int k)
{
    return s[Setting(k)];
}

// Cells hold what a map file holds, 16-bit numbers. Read from the array:
// GetTile's rounding of a coordinate cost twenty times the comparison.
int16_t cell(const MapState &s, int index)
{
    return static_cast<int16_t>(s.grid.cells()[MapLimits::cellX(index)][MapLimits::cellY(index)]);
}

void setCell(MapState &s, int index, int16_t value)
{
    s.grid.SetTile(MapLimits::cellX(index), MapLimits::cellY(index), value);
}

int16_t valueOf(const MapState &s, uint16_t what)
{
    // The key alone chooses between the grid and the settings.
    return what < NumberBase ? cell(s, what) : number(s, what - NumberBase);
}

void setValue(MapState &s, uint16_t what, int16_t value)
{
    if (what < NumberBase)
        setCell(s, what, value);
    else
        number(s, what - NumberBase) = value;
}

} // namespace

MapDelta::MapDelta(const MapState &inDocument, const MapState &other)
{
    std::vector<Entry> entries;
    // Column by column: a step changes a few cells, and equal columns are
    // passed over whole.
    for (int x = 0; x < MapGrid::Size; ++x) {
        // Comparing a column array whole passes over an unchanged column. Only a differing column
        // is walked cell by cell, its indices running from x * Size to (x + 1) * Size.
        if (inDocument.grid.cells()[x] == other.grid.cells()[x])
            continue;
        for (int i = x * MapGrid::Size; i < (x + 1) * MapGrid::Size; ++i) {
            if (cell(inDocument, i) != cell(other, i))
                entries.push_back({static_cast<uint16_t>(i), cell(other, i)});
        }
    }
    // Most steps change cells only: the numbers are compared one by one
    // only when they differ at all.
    if (!(static_cast<const MapSettings &>(inDocument) == static_cast<const MapSettings &>(other))) {
        for (int k = 0; k < NumberCount; ++k) {
            if (number(inDocument, k) != number(other, k))
                entries.push_back({static_cast<uint16_t>(NumberBase + k), number(other, k)});
        }
    }
    // The list is already sorted: cell keys ascend, then setting keys, which all lie above them.
    setEntries(std::move(entries));
    for (int box = 0; box < 4; ++box) {
        if (inDocument.tileTexts[box] != other.tileTexts[box])
            rare().texts.push_back({box, other.tileTexts[box]});
    }
    if (inDocument.grid.flags() != other.grid.flags())
        rare().flags = std::make_unique<MapGrid::Flags>(other.grid.flags());
    if (m_rare)
        m_rare->texts.shrink_to_fit();
}

MapDelta::~MapDelta() = default;

void MapDelta::setEntries(std::vector<Entry> entries)
{
    // m_count must be set first, since entries() picks the in-place array or the Rare vector by
    // it. For example, four entries go to the vector and three to the array.
    m_count = static_cast<uint16_t>(entries.size());
    if (entries.size() > InPlace) {
        entries.shrink_to_fit();
        rare().entries = std::move(entries);
    } else {
        std::copy(entries.begin(), entries.end(), m_few.begin());
        // The vector is emptied when the list fits in place, so only one of the two holds the live
        // entries.
        if (m_rare)
            m_rare->entries = {};
    }
}

MapDelta::Rare &MapDelta::rare()
{
    if (!m_rare)
        m_rare = std::make_unique<Rare>();
    return *m_rare;
}

void MapDelta::swapWith(MapState &state)
{
    for (Entry *e = entries(); e != entries() + m_count; ++e) {
        const int16_t held = e->value;
        // The state's value goes into the entry and the entry's into the state, so a second call
        // with the same state puts both back.
        e->value = valueOf(state, e->what);
        setValue(state, e->what, held);
    }
    if (!m_rare)
        return;
    for (TextEntry &t : m_rare->texts)
        std::swap(t.text, state.tileTexts[t.box]);
    if (m_rare->flags) {
        // Copied before the held table is overwritten with the state's.
        const MapGrid::Flags held = *m_rare->flags;
        *m_rare->flags = state.grid.flags();
        state.grid.setFlags(held);
    }
}

void MapDelta::writeInto(MapState &state) const
{
    // Nothing is exchanged: mergeWith uses this on a copy of the document's state to rebuild the
    // map before the step while the delta stays as it is.
    for (const Entry *e = entries(); e != entries() + m_count; ++e)
        setValue(state, e->what, e->value);
    if (!m_rare)
        return;
    for (const TextEntry &t : m_rare->texts)
        state.tileTexts[t.box] = t.text;
    if (m_rare->flags)
        state.grid.setFlags(*m_rare->flags);
}

void MapDelta::absorb(MapDelta &&later)
{
    // Both lists are ordered by what; the merged one keeps this one's entry
    // where both have one.
    std::vector<Entry> merged;
    merged.reserve(m_count + later.m_count);
    const Entry *a = entries();
    const Entry *const aEnd = a + m_count;
    const Entry *b = later.entries();
    const Entry *const bEnd = b + later.m_count;
    while (a != aEnd || b != bEnd) {
        // Example: this {5:a} and later {5:b, 9:c}. At key 5, a is kept and b skipped; 9:c
        // follows, giving {5:a, 9:c}.
        if (b == bEnd || (a != aEnd && a->what <= b->what)) {
            if (b != bEnd && a->what == b->what)
                ++b;
            merged.push_back(*a++);
        } else {
            merged.push_back(*b++);
        }
    }
    setEntries(std::move(merged));
    if (!later.m_rare)
        return;
    for (TextEntry &t : later.m_rare->texts) {
        // Texts go by box: a box this delta already holds keeps its older text, as entries do.
        const bool held = m_rare && std::any_of(m_rare->texts.begin(), m_rare->texts.end(), [&](const TextEntry &mine) {
                              return mine.box == t.box;
                          });
        if (!held)
            rare().texts.push_back(std::move(t));
    }
    // rare() makes a Rare if this delta had none, so m_rare is valid on the next line.
    if (later.m_rare->flags && !rare().flags)
        m_rare->flags = std::move(later.m_rare->flags);
}

} // namespace mobrex

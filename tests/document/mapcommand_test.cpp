// Undo steps hold only what changed: whatever mix of steps and changes
// without a step came before, undo gives back the map each step began with
// and redo the map it made.

#include "mapdocument.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <vector>

namespace mobrex {
namespace {

// What undo promises: what a save writes, the tile texts, the tileset entry
// shown, the current flag and the file name. (Gaps in the flag table, which
// counting closes, may differ.)
std::string differences(const MapState &a, const QString &aName, const MapState &b, const QString &bName)
{
    std::string out;
    if (!a.savesSameAs(b))
        out += "saved values; ";
    if (a.tilesetEntry != b.tilesetEntry)
        out += "tileset entry; ";
    if (a.grid.GetFlagNr() != b.grid.GetFlagNr())
        out += "current flag; ";
    if (aName != bName)
        out += "file name; ";
    return out;
}

class RandomEdits
{
public:
    explicit RandomEdits(quint32 seed) : m_random(seed)
    {
        TilesetCatalogue tilesets;
        tilesets.names = {"A", "B", "C"};
        tilesets.table[0] = {1, 2, 3, 4};
        tilesets.table[1] = {5, 6, 7, 8};
        tilesets.table[2] = {5, 9, 9, 9};
        doc.setTilesets(tilesets);
    }

    int pick(int from, int to) { return int(m_random.bounded(from, to + 1)); }

    // One user action, a step or not.
    void act()
    {
        switch (pick(0, 15)) {
        case 0:
            doc.setSetting(Setting::RaceHeight, pick(0, 1000));
            break;
        case 1:
            doc.setSetting(Setting::MatrixHeightExtra, pick(-1000, 1000));
            break;
        case 2:
            doc.setSetting(Setting::GroundType, pick(0, 3));
            break;
        case 3:
            doc.setBackgroundColor(pick(0, 255), pick(0, 255), pick(0, 255));
            break;
        case 4:
            doc.setSetting(Setting::ViewDistance, pick(10, 144));
            break;
        case 12:
            doc.setSetting(Setting::CarDistance, pick(1, 50));
            break;
        case 5:
            doc.setTileText(pick(0, 3), QString::number(pick(-3, 30)));
            break;
        case 6:
            doc.selectTileset(pick(0, 2));
            break;
        case 7:
            doc.setSetting(Setting::ScreenSize, pick(100, 200));
            break;
        case 13:
            doc.setSetting(Setting::Angle, pick(0, 360));
            break;
        case 8:
            doc.setCurrentFlag(pick(0, 64)); // no step; counting closes the gaps
            break;
        case 9:
            doc.newMap();
            break;
        case 10: {
            MapState kept = doc.state();
            kept.grid.PaintCell(pick(0, 15), pick(0, 15), pick(-1, 1));
            kept.tilesetEntry = pick(0, 2);
            doc.restoreUnsaved(kept, pick(0, 1) ? QStringLiteral("Race%1.Map").arg(pick(1, 9)) : QString());
            break;
        }
        default:
            stroke();
        }
    }

    // Painted cells, flags laid and deleted on the cross, the current flag
    // moved: as a mouse stroke does.
    void stroke()
    {
        doc.beginStroke();
        for (int n = pick(1, 20); n > 0; --n) {
            switch (pick(0, 3)) {
            case 0:
                doc.paintCell(pick(0, 15), pick(0, 15), pick(-1, 1));
                break;
            case 1:
                doc.setCurrentFlag(pick(0, 64)); // as the flag bar does, at most one past the last
                break;
            default:
                doc.placeFlag(pick(0, 3) == 0 ? 0 : pick(1, 15), pick(0, 15));
            }
        }
        doc.endStroke();
    }

    MapDocument doc;

private:
    QRandomGenerator m_random;
};

// The document counts the flags of a map it puts in place, which closes
// the gaps in the flag table and may move the current flag with them: the
// map each step gave, as the document shows it again. Where the table had
// gaps, the current flag that the step kept may stand elsewhere after the
// count; every value a save writes must still come back.
std::string shownAgain(const MapDocument &doc, const std::pair<MapState, QString> &want)
{
    MapState counted = want.first;
    counted.grid.GetNoFlags();
    const std::string found = differences(doc.state(), doc.fileName(), counted, want.second);
    const bool hadGaps = !(counted.grid == want.first.grid);
    return found == "current flag; " && hadGaps ? std::string() : found;
}

TEST(MapCommandTest, UndoAndRedoGiveBackEachStepsMapsAfterRandomEdits)
{
    for (quint32 seed = 1; seed <= 20; ++seed) {
        RandomEdits edits(seed);
        MapDocument &doc = edits.doc;
        const MapDocument &stack = doc;
        // The map and name each step began with and made, by step.
        std::vector<std::pair<MapState, QString>> before, after;
        for (int round = 0; round < 300; ++round) {
            if (edits.pick(0, 9) == 0) {
                // Back and forth through the history, checking each map.
                const bool back = edits.pick(0, 1) == 0;
                for (int n = edits.pick(1, 8); n > 0 && (back ? stack.canUndo() : stack.canRedo()); --n) {
                    const int index = stack.stepIndex();
                    back ? doc.undo() : doc.redo();
                    const auto &want = back ? before[index - 1] : after[index];
                    ASSERT_EQ(shownAgain(doc, want), "")
                        << "seed " << seed << ", round " << round << ", " << (back ? "undo" : "redo") << " of step " << index;
                }
                continue;
            }
            const int index = stack.stepIndex();
            const MapState state = doc.state();
            const QString name = doc.fileName();
            edits.act();
            ASSERT_LE(stack.stepIndex(), index + 1);
            if (stack.stepIndex() == index + 1) {
                before.resize(index);
                after.resize(index);
                before.emplace_back(state, name);
                after.emplace_back(doc.state(), doc.fileName());
            }
        }
        while (stack.canUndo()) {
            const int index = stack.stepIndex();
            doc.undo();
            ASSERT_EQ(shownAgain(doc, before[index - 1]), "")
                << "seed " << seed << ", last undo of step " << index;
        }
    }
}

} // namespace
} // namespace mobrex

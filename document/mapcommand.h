#pragma once

#include "mapdelta.h"
#include "mapstate.h"

#include <QUndoCommand>

#include <memory>

namespace mobrex {

class MapDocument;

// One undo step. It holds what the step changes (a MapDelta), not the map
// before and after: a painted cell or a control change costs well under
// 256 bytes with the command itself, "new" and "open" hold about one map.
// The current flag and the tileset entry shown, which change without a
// step, are held before and after, so that undo puts back the ones the
// step began with, as it always has.
class MapCommand : public QUndoCommand
{
public:
    // mergeValue and gesture: steps with the same value and the same
    // non-zero gesture merge into one; -1 never merges.
    MapCommand(MapDocument &document, const QString &text, const MapState &before, const MapState &after, int mergeValue = -1,
               int gesture = 0);
    // A step whose effect is already in place (a finished mouse stroke):
    // its first redo does nothing.
    static MapCommand *alreadyDone(MapDocument &document, const QString &text, const MapState &before, const MapState &after);
    // A step that also changes the file name.
    MapCommand &withFileNames(const QString &before, const QString &after);
    // A step that puts another map in place ("new", "open", a restored
    // copy): the document's map serial before and after it.
    MapCommand &withMapSerials(int before, int after);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    // done: the step is in place already (the document holds after).
    MapCommand(MapDocument &document, const QString &text, const MapState &before, const MapState &after, bool done,
               int mergeValue, int gesture);
    // Exchanges the held values with the document's and puts the current
    // flag and the tileset entry of the side reached (after when forward).
    void apply(bool forward);

    MapDocument &m_document;
    MapDelta m_delta;
    std::unique_ptr<QString> m_otherName; // the file name not in the document, for steps that change it
    // Small, to keep the step small: a catalogue has at most 64 entries.
    int16_t m_tilesetEntry[2]; // before, after
    int16_t m_flagNr[2];       // before, after
    int m_mapSerial[2] = {-1, -1}; // before, after; -1 for an edit of the map shown
    int16_t m_mergeValue;
    bool m_skipRedo = false;
    int m_gesture;
};

} // namespace mobrex

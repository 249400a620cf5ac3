#pragma once

#include "mapstate.h"

#include <QUndoCommand>

namespace mobrex {

class MapDocument;

// One undo step: the map as it was before and after, with the file name
// for the steps that change it ("open"). Whole states are small (about
// 1.6 KB with the grid), so a step keeps two of them instead of working out
// what differs.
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

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    MapDocument &m_document;
    MapState m_before;
    MapState m_after;
    QString m_nameBefore;
    QString m_nameAfter;
    bool m_changesName = false;
    bool m_skipRedo = false;
    int m_mergeValue;
    int m_gesture;
};

} // namespace mobrex

#pragma once

#include "mapcheck.h"
#include "mapstate.h"
#include "tileset.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

namespace mobrex {

// The map being edited: its values, its grid, the file name the editor
// refers to (the level label and "Test" follow it), and the undo stack with
// its clean state. Every change goes through here, and here the map's rules
// are applied: the ranges, the angle's wrap, the bound of the extra height,
// the current flag's limit and the colour mask. The window's controls show
// the document and send it the user's changes.
//
// A step is one user action that changes what a save would write; the
// current flag number and the tileset entry shown ride along but make no
// step of their own. Changes of one value within one gesture (a held arrow,
// a dragged thumb, one edit of a tile box) merge into one step.
class MapDocument : public QObject
{
    Q_OBJECT

public:
    // The values a gesture can change; changes of different values never
    // merge.
    enum class Value {
        RaceHeight,
        MatrixHeightExtra,
        GroundType,
        BackgroundColour,
        ViewDistance,
        CarDistance,
        TileText0,
        TileText1,
        TileText2,
        TileText3,
        TilesetEntry,
        ScreenSize,
        Angle,
    };

    explicit MapDocument(QObject *parent = nullptr);
    ~MapDocument() override;

    // The tileset catalogue: the texts that selecting an entry puts into the
    // tile boxes, and the entries an opened map's numbers are matched with.
    void setTilesets(const TilesetCatalogue &tilesets);
    const TilesetCatalogue &tilesets() const { return m_tilesets; }

    const MapState &state() const { return m_state; }

    // The user's changes, each applying its rule. Each change that alters
    // what a save writes is one undo step, or merges into the step of the
    // same value in the same gesture.
    void setRaceHeight(int value);
    void setMatrixHeightExtra(int value);
    void setGroundType(int index);
    void setBackgroundColour(int red, int green, int blue);
    void setViewDistance(int value);
    void setCarDistance(int value);
    void setTileText(int box, const QString &text);
    void selectTileset(int entry);
    void setScreenSize(int value);
    void setAngle(int barValue);
    // The current flag, at most one past the last flag; no undo step.
    void setCurrentFlag(int nr);

    // Changes of one value made while the same non-zero gesture is current
    // merge into one step; 0 ends the gesture.
    void setGesture(int gesture) { m_gesture = gesture; }
    int gesture() const { return m_gesture; }

    // The grid, for the grid widget's operations. Mouse edits belong to a
    // stroke: beginStroke at the press, endStroke at the release makes the
    // whole stroke one step when it changed what a save writes.
    MapGrid &grid() { return m_state.grid; }
    const MapGrid &grid() const { return m_state.grid; }
    void beginStroke();
    void endStroke();

    // Starts a new map: one step, or none when the map is new already.
    void newMap();

    struct OpenResult
    {
        bool opened = false;
        QString errorString; // why the file could not be read
        MapCheck check;      // what the editor had to change or keep
    };
    // Reads fileName and puts it in place of the map as one step, together
    // with the file name. A file that cannot be read changes nothing.
    OpenResult open(const QString &fileName);
    // The same as open, but as the start of the undo history, not a step.
    OpenResult openAsStart(const QString &fileName);
    // Puts a map kept from an earlier run in place, with the file name it
    // referred to, as one step ("Restore unsaved map"), as open does. False,
    // and no step, when that map and name are in place already.
    bool restoreUnsaved(const MapState &state, const QString &fileName);

    // Writes the map to fileName; an empty text on success, else why not.
    // A successful save marks the clean state.
    QString save(const QString &fileName);

    // The file the editor refers to; changing it is no undo step.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);

    QUndoStack *undoStack() { return &m_undoStack; }
    bool isModified() const { return !m_undoStack.isClean(); }
    void undo();
    void redo();

    // Used by the undo commands: puts state in place and says so through
    // valuesChanged; undo, redo, new and open add replaced.
    void restore(const MapState &state, const QString &fileName);

signals:
    // Values changed by a rule, by undo or redo, by "new" or by "open": the
    // controls show them again.
    void valuesChanged();
    // Undo, redo, "new" or "open" replaced the map as a whole: everything
    // that shows it is redrawn.
    void replaced();
    void fileNameChanged(const QString &fileName);
    void modifiedChanged(bool modified);

private:
    // Records the change from the present state to after as one step.
    void change(Value value, const MapState &after);
    // The same for one 16-bit value, held already as the rules give it.
    void changeValue(Value value, int16_t MapState::*field, int held);
    void settleCleanState(const MapCheck &check);
    std::optional<MapCheck> read(const QString &fileName, QString *error, MapState *state);
    // open and openAsStart: the file read and checked, then a step or the
    // start of the history.
    OpenResult openMap(const QString &fileName, bool asStart);

    TilesetCatalogue m_tilesets;
    MapState m_state;
    QString m_fileName;
    QUndoStack m_undoStack;
    int m_gesture = 0;
    bool m_inStroke = false;
    MapState m_strokeStart; // kept between strokes, so a stroke allocates nothing
};

} // namespace mobrex

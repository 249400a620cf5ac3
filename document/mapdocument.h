#pragma once

#include "mapcheck.h"
#include "mapstate.h"
#include "tileset.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QUndoStack>

#include <vector>

class QAction;

namespace mobrex {

// What the flag labels and the flag bar show: the number of flags, the
// current flag and the cell of the entry it names.
struct FlagStatus
{
    int16_t count = 0;
    int16_t current = 0;
    float x = 0.0f;
    float y = 0.0f;

    // Of a grid whose flag table has no gaps; count when it is known.
    static FlagStatus of(const MapGrid &grid);
    static FlagStatus of(const MapGrid &grid, int16_t count);

    bool operator==(const FlagStatus &) const = default;
};

// The map being edited: its values, its grid, the file name the editor
// refers to (the level label and "Test" follow it), and the undo stack with
// its clean state. Every change goes through here, and here the map's rules
// are applied: the ranges, the angle's wrap, the bound of the extra height,
// the current flag's limit and the colour mask. The window's controls show
// the document and send it the user's changes; what changed comes back out
// through the signals, and only through them, whoever made the change.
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
    // The settings first, by their names in the list; the colour's three
    // components change together, as BackgroundRed.
    enum class Value {
#define MOBREX_SETTING_VALUE(Id, ...) Id,
        MOBREX_SETTINGS(MOBREX_SETTING_VALUE)
#undef MOBREX_SETTING_VALUE
        TileText0,
        TileText1,
        TileText2,
        TileText3,
        TilesetEntry,
    };

    explicit MapDocument(QObject *parent = nullptr);
    ~MapDocument() override;

    // The tileset catalogue: the texts that selecting an entry puts into the
    // tile boxes, and the entries an opened map's numbers are matched with.
    void setTilesets(const TilesetCatalogue &tilesets);
    const TilesetCatalogue &tilesets() const { return m_tilesets; }

    const MapState &state() const { return m_state; }
    // Whether the tileset entry shown leaves its numbers to the tile boxes
    // (an entry without numbers of its own), so that they are shown.
    bool tileBoxesShown() const { return SelectTileset(m_tilesets, m_state.tilesetEntry).boxesVisible; }

    // The user's changes, each applying its rule (the ranges, the angle's
    // wrap, the bound of the extra height: HeldSettings). Each change that
    // alters what a save writes is one undo step, or merges into the step
    // of the same value in the same gesture.
    void setSetting(Setting setting, int value);
    // The three components at once: the colour dialog picks them together.
    void setBackgroundColor(int red, int green, int blue);
    void setTileText(int box, const QString &text);
    void selectTileset(int entry);
    // The current flag, at most one past the last flag; no undo step.
    // Announced by currentFlagChanged, also when nothing had to change.
    void setCurrentFlag(int nr);

    // One gesture of the user on a control: a press and release of the
    // mouse, a key's autorepeat run, one stay of the focus in a tile box,
    // one colour dialog. Changes of one value between beginGesture and
    // endGesture merge into one step; a gesture begun inside another ends
    // it first.
    void beginGesture();
    void endGesture();
    bool inGesture() const { return m_gesture != 0; }

    // The grid's operations, by the names MapGrid gives them. They announce
    // no redraw: the grid widget that calls them redraws by its own rules
    // and then asks for settleFlags. Edits belong to a stroke: beginStroke
    // at the press, endStroke at the release makes the whole stroke one
    // step when it changed what a save writes; an edit outside a stroke is
    // a stroke of its own.
    const MapGrid &grid() const { return m_state.grid; }
    void beginStroke();
    void endStroke();
    // A stroke is under way: its edits are in the map (and count as unsaved
    // work) but not yet a step.
    bool inStroke() const { return m_inStroke; }
    bool paintCell(int x, int y, int32_t value);
    bool placeFlag(int x, int y);
    void limitFlagNr();
    void setTile(double x, double y, int16_t tile);
    void setFlagX(int16_t &nr, int16_t i);
    void setFlagY(int16_t &nr, int16_t i);
    // Empties the grid and the flag table: one step.
    void clearGrid();
    // The current flag as it is given (below 0 becomes 0), no step;
    // announced by currentFlagChanged.
    void setFlagNr(int16_t nr);
    // settleFlags, giving the count.
    int16_t countFlags();
    // After an edit of the grid: counts the flags, which closes the gaps in
    // the flag table, and announces flagsCounted.
    void settleFlags();
    // Ends the stroke under way with no step, the grid put back as the
    // stroke found it (Escape during a drag); announced as the tools' edits.
    void cancelStroke();

    // The editing tools' changes of the grid, each made at once as one step
    // named text (none when nothing a save writes changed) and announced by
    // gridEdited and then flagsCounted.
    // cells take value: true when a cell changed.
    bool paintCells(const std::vector<QPoint> &cells, int32_t value, const QString &text);
    // The flags as a route, as MapGrid edits them; a refusal changes nothing.
    MapGrid::RouteEdit insertFlag(int x, int y);
    MapGrid::RouteEdit moveFlag(int16_t nr, int x, int y);
    MapGrid::RouteEdit deleteFlagAt(int x, int y);
    // A new flag numbered nr, between flags nr - 1 and nr.
    MapGrid::RouteEdit insertFlagAt(int16_t nr, int x, int y);
    bool reverseRoute();
    // Regions of cells with the flags on them, as MapGrid edits them; a
    // refusal changes nothing.
    MapGrid::RegionEdit moveRegion(QRect area, QPoint by);
    MapGrid::RegionEdit turnRegion(QRect area, CellBlock::Turn turn);
    // Cells only, from the clipboard: true when a cell changed.
    bool placeCells(QPoint at, const CellBlock &block);

    // The map of a new window: a new map with the catalogue's entry 0, as
    // the start of the undo history. Announced by replaced.
    void start();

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
    // A successful save makes fileName the document's and marks the clean
    // state; a refused or failed one changes neither.
    QString save(const QString &fileName);

    // The file the editor refers to; changing it is no undo step. The name
    // follows the file last opened or written (and undo of an open).
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);

    // The file no longer holds the map (deleted, cut short, replaced by
    // something that cannot be read): the map is unsaved work until it is
    // saved or opened again.
    void fileLost();

    // Which map the history stands on: "new", "open", a restored copy and
    // the start each begin another, and undo and redo go back and forth
    // between them; edits keep it. For whoever keeps something per map.
    int mapSerial() const { return m_mapSerial; }

    // The undo history, read only: the steps, where the document stands
    // among them, and the text of the step an undo would take back.
    int stepCount() const { return m_undoStack.count(); }
    int stepIndex() const { return m_undoStack.index(); }
    bool canUndo() const { return m_undoStack.canUndo(); }
    bool canRedo() const { return m_undoStack.canRedo(); }
    QString undoText() const { return m_undoStack.undoText(); }
    // Unsaved work: the map differs from the bytes of the file it names (a
    // step away from the clean state, a stroke under way that changed
    // something, a name other than the one saved or opened, a file lost).
    bool isModified() const { return m_modified; }
    void undo();
    void redo();
    // Actions that follow the history as QUndoStack's own do (enabled when
    // there is a step to take, named after it); triggering them is left to
    // the caller, who undoes and redoes through undo() and redo().
    QAction *createUndoAction(QObject *parent) const;
    QAction *createRedoAction(QObject *parent) const;

signals:
    // Once per operation that changed anything of the map, its file name or
    // its modified state, after every other signal of that operation.
    void changed();
    // Values changed by a setter, by its rule, or by undo, redo, "new" or
    // "open": the controls show them.
    void valuesChanged(const MapState &state);
    // Undo, redo, "new", "open" or the start replaced the map as a whole,
    // its flag table closed: everything that shows it is shown again.
    void replaced(const MapState &state);
    // The flags counted after an edit of the grid, and after replaced.
    void flagsCounted(const FlagStatus &flags);
    // A tool's edit of the grid, or a cancelled stroke, is in place: the
    // grid is drawn again (flagsCounted follows).
    void gridEdited();
    // The current flag set (and limited) by setCurrentFlag.
    void currentFlagChanged(const FlagStatus &flags);
    void fileNameChanged(const QString &fileName);
    // "new", "open" or a restored copy is about to put another map in place
    // as a step: the map shown is still the one being left.
    void aboutToReplaceMap();
    void modifiedChanged(bool modified);

private:
    friend class MapCommand;
    // Everything a public operation does is announced by one changed() at
    // its end: operations nest, and the outermost one says it.
    class Operation;
    void touch();
    // Used by the undo commands: puts state in place and says so through
    // valuesChanged.
    void restore(const MapState &state, const QString &fileName);
    // A new serial for a map that replaces the one shown.
    int nextMapSerial() { return ++m_lastMapSerial; }
    // The stack's index moved: by undo or redo, the map is announced as
    // replaced; by a push or a clear, the caller announces what it did.
    void indexChanged();
    void push(QUndoCommand *command);
    void clearHistory();
    // One edit of the grid, within the stroke under way or as a stroke of
    // its own.
    template <class Edit>
    auto editGrid(Edit edit);
    // Records the change from the present state to after as one step.
    void change(Value value, const MapState &after);
    void settleCleanState(const MapCheck &check);
    // The clean state marked here, with the file that holds it.
    void markClean();
    // Works out isModified() afresh and announces a change of it.
    void updateModified();
    bool computeModified() const;
    std::optional<MapCheck> read(const QString &fileName, QString *error, MapState *state);
    // open and openAsStart: the file read and checked, then a step or the
    // start of the history.
    OpenResult openMap(const QString &fileName, bool asStart);
    // Closes the flag table as the shown map has it, and says replaced.
    void announceReplaced();
    // Brings the settings in after into the ranges and records the change.
    void changeSettings(Value value, MapState after);
    // Puts after in place of the grid as one step named text and announces
    // it; false when nothing a save writes changed.
    bool editGrid(const QString &text, const MapGrid &after);
    // Makes edit on a copy of the grid and puts the copy in place as one
    // step named text when edit says Changed: the route's and the regions'
    // edits, which refuse with a reason.
    template <class Result, class Edit>
    Result editCopy(const QString &text, Edit edit);

    TilesetCatalogue m_tilesets;
    MapState m_state;
    QString m_fileName;
    QString m_cleanFileName; // the file that holds the clean state
    QUndoStack m_undoStack;
    bool m_modified = false;
    int m_mapSerial = 0;
    int m_lastMapSerial = 0;
    int m_gesture = 0;     // the gesture under way, 0 for none
    int m_lastGesture = 0; // the number the last gesture had
    bool m_inStroke = false;
    MapState m_strokeStart; // kept between strokes, so a stroke allocates nothing
    int m_operations = 0;   // public operations under way, nested
    bool m_touched = false; // something changed within them
    bool m_ownIndexChange = false; // a push or a clear moves the stack's index
};

} // namespace mobrex

/*
 * Runs the edited map and its history. Every change a save would see becomes a MapCommand pushed
 * on a QUndoStack; changes a save would not see go straight into m_state. Grid edits either go
 * into the live grid inside a stroke, which endStroke turns into one already-done step, or are
 * made on a copy and committed as one step by editGrid. Operation counts nested calls so changed
 * goes out once, when the outermost ends. m_ownIndexChange lets pushes and clears announce a
 * replaced map themselves, while any other move of the stack announces it from indexChanged.
 */
#include "mapdocument.h"

#include "mapcommand.h"

#include <QAction>

namespace mobrex {

FlagStatus FlagStatus::of(const MapGrid &grid)
{
    return of(grid, grid.leadingFlags());
}

FlagStatus FlagStatus::of(const MapGrid &grid, int16_t count)
{
    FlagStatus status;
    status.count = count;
    status.current = grid.GetFlagNr();
    // The coordinates are read with copies of the number, so whatever GetFlagX and GetFlagY do
    // with the number they are given leaves status.current as read.
    int16_t nx = status.current;
    int16_t ny = status.current;
    status.x = grid.GetFlagX(nx);
    status.y = grid.GetFlagY(ny);
    return status;
}

namespace {

// The history's memory is bounded by its number of steps: a step holds
// what it changed, and none holds more than a whole map changed (every
// cell, number and flag: 2.1 KB with the command, measured in bench/), so
// this many steps stay within the budget; only tile texts of unusual length
// could hold more. A painted cell or a control change takes under 200
// bytes, so in practice the history stays far below it. The oldest steps
// go first; the present one never does.
constexpr int UndoBudgetBytes = 64 * 1024 * 1024;
constexpr int LargestStepBytes = 2560;
// 64 MiB over 2560 bytes a step gives 26214 steps; 2560 leaves room above the 2.1 KB measured.
constexpr int UndoLimit = UndoBudgetBytes / LargestStepBytes;

} // namespace

// Brackets a call that may touch the document several times. The count nests, and only the end of
// the outermost Operation sends changed, once, if anything touched it in between.
class MapDocument::Operation
{
public:
    explicit Operation(MapDocument &document)
        : m_document(document)
    {
        ++m_document.m_operations;
    }
    ~Operation()
    {
        if (--m_document.m_operations == 0 && std::exchange(m_document.m_touched, false))
            emit m_document.changed();
    }
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

private:
    MapDocument &m_document;
};

MapDocument::MapDocument(QObject *parent)
    : QObject(parent)
{
    // Only while the stack is empty.
    m_undoStack.setUndoLimit(UndoLimit);
    // Reaching or leaving the clean index can change whether the document is modified.
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, [this] {
        touch();
        updateModified();
    });
    connect(&m_undoStack, &QUndoStack::indexChanged, this, &MapDocument::indexChanged);
}

void MapDocument::touch()
{
    // Outside any Operation the signal goes at once; inside one it waits for the outermost to end.
    m_touched = true;
    if (m_operations == 0) {
        m_touched = false;
        emit changed();
    }
}

void MapDocument::indexChanged()
{
    touch();
    // Pushes and clears mark the change as their own and announce the map themselves. Otherwise
    // undo or redo moved the stack, so the map is announced here.
    if (!m_ownIndexChange) {
        Operation operation(*this);
        announceReplaced();
    }
}

void MapDocument::push(QUndoCommand *command)
{
    // Saving and restoring the flag, rather than clearing it, keeps it set when a push happens
    // during another own change.
    const bool wasOwn = std::exchange(m_ownIndexChange, true);
    m_undoStack.push(command);
    m_ownIndexChange = wasOwn;
}

template <class Edit>
auto MapDocument::editGrid(Edit edit)
{
    Operation operation(*this);
    // Inside a stroke the edit stays in the live grid until the stroke ends. Outside one, a stroke
    // is opened and closed around it, so the edit becomes one already-done step at once.
    const bool own = !m_inStroke;
    if (own)
        beginStroke();
    const auto result = edit(m_state.grid);
    if (own) {
        endStroke();
    } else if (result) {
        // Within a stroke the edit is unsaved work at once, for the title
        // and the recovery copy, though it becomes a step at the release.
        touch();
        // With the stack not clean the document is modified already; only from a clean stack can
        // this edit make it modified, through the stroke test in computeModified.
        if (m_undoStack.isClean())
            updateModified();
    }
    return result;
}

bool MapDocument::paintCell(int x, int y, int32_t value)
{
    return editGrid([&](MapGrid &grid) { return grid.PaintCell(x, y, value); });
}

bool MapDocument::placeFlag(int x, int y)
{
    return editGrid([&](MapGrid &grid) { return grid.PlaceFlag(x, y); });
}

void MapDocument::limitFlagNr()
{
    editGrid([](MapGrid &grid) {
        const int16_t before = grid.GetFlagNr();
        grid.LimitFlagNr();
        // The stroke then makes a step only if savesSameAs finds a difference from its start.
        return grid.GetFlagNr() != before;
    });
}

void MapDocument::setTile(double x, double y, int16_t tile)
{
    // SetTile has no result, so every call counts as an edit.
    editGrid([&](MapGrid &grid) { return (grid.SetTile(x, y, tile), true); });
}

void MapDocument::setFlagX(int16_t &nr, int16_t i)
{
    editGrid([&](MapGrid &grid) { return (grid.SetFlagX(nr, i), true); });
}

void MapDocument::setFlagY(int16_t &nr, int16_t i)
{
    editGrid([&](MapGrid &grid) { return (grid.SetFlagY(nr, i), true); });
}

void MapDocument::clearGrid()
{
    editGrid([](MapGrid &grid) { return (grid.Clear(), true); });
}

void MapDocument::setFlagNr(int16_t nr)
{
    Operation operation(*this);
    // No step: the number goes straight into the state.
    m_state.grid.setflagnr(nr);
    touch();
    emit currentFlagChanged(FlagStatus::of(m_state.grid));
}

int16_t MapDocument::countFlags()
{
    settleFlags();
    return m_state.grid.leadingFlags();
}

QAction *MapDocument::createUndoAction(QObject *parent) const
{
    QAction *action = m_undoStack.createUndoAction(parent);
    // Disconnecting triggered leaves the action's text and enabled state following the stack.
    // Triggering reaches no receiver until the caller connects one, such as undo, which ends a
    // stroke before moving the stack.
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    return action;
}

QAction *MapDocument::createRedoAction(QObject *parent) const
{
    QAction *action = m_undoStack.createRedoAction(parent);
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    return action;
}

MapDocument::~MapDocument()
{
    // The commands refer to the document; they go first, unannounced.
    m_undoStack.disconnect(this);
    m_undoStack.clear();
}

void MapDocument::setTilesets(const TilesetCatalogue &tilesets)
{
    m_tilesets = tilesets;
}

void MapDocument::change(Value value, const MapState &after)
{
    // An identical state makes no signal and no step.
    if (after == m_state)
        return;
    Operation operation(*this);
    if (after.savesSameAs(m_state)) {
        // Nothing a save writes has changed: no step.
        m_state = after;
        touch();
        emit valuesChanged(m_state);
        return;
    }
    // An open stroke becomes its own step first, so it comes before this one in the history.
    endStroke();
    // The value and the current gesture are the merge key: repeated changes of one value within
    // one gesture fold into one step. The push runs the step's redo, which writes after into the
    // document.
    push(new MapCommand(*this, QStringLiteral("Change"), m_state, after, int(value), m_gesture));
}

void MapDocument::changeSettings(Value value, MapState after)
{
    // Done before change compares, so the comparisons and the step see the settings as
    // HeldSettings gives them.
    static_cast<MapSettings &>(after) = HeldSettings(after);
    change(value, after);
}

// setSetting turns a Setting into a Value by its number, which lines up only while the settings
// come first in Value.
static_assert(int(MapDocument::Value::TileText0) == SettingCount, "the settings' values come first");

void MapDocument::setSetting(Setting setting, int value)
{
    MapState after = m_state;
    after[setting] = Saturate16(value);
    changeSettings(Value(int(setting)), after);
}

void MapDocument::setBackgroundColor(int red, int green, int blue)
{
    MapState after = m_state;
    // Only the low eight bits count, and a 16-bit number keeps them.
    after.backgroundColor = {static_cast<int16_t>(red), static_cast<int16_t>(green), static_cast<int16_t>(blue)};
    // All three channels share BackgroundRed as merge value, so one gesture over them makes one
    // step.
    changeSettings(Value::BackgroundRed, after);
}

void MapDocument::setTileText(int box, const QString &text)
{
    if (box < 0 || box > 3)
        return;
    MapState after = m_state;
    after.tileTexts[box] = text;
    // Each box has its own merge value: edits of one box in a gesture merge, edits of two boxes do
    // not.
    change(Value(int(Value::TileText0) + box), after);
}

void MapDocument::selectTileset(int entry)
{
    if (!m_tilesets.hasEntry(entry))
        return;
    // Selecting an entry puts its numbers into the boxes, also when it is
    // selected already.
    MapState after = m_state;
    after.tilesetEntry = entry;
    after.tileTexts = SelectTileset(m_tilesets, entry).texts;
    change(Value::TilesetEntry, after);
}

void MapDocument::setCurrentFlag(int nr)
{
    Operation operation(*this);
    // Counting compacts the flag table; the current flag may stand at most
    // one past the last flag.
    const int16_t n = m_state.grid.GetNoFlags();
    // min with n keeps it no higher than the count: with 5 flags, a request for 9 gives at most 5.
    m_state.grid.setflagnr(static_cast<int16_t>(std::min<int>(MapLimits::CurrentFlag.clamp(nr), n)));
    touch();
    emit currentFlagChanged(FlagStatus::of(m_state.grid, n));
}

void MapDocument::settleFlags()
{
    // GetNoFlags may compact the table. The copy taken before shows whether it did, and only then
    // is the document touched.
    const MapGrid::Flags before = m_state.grid.flags();
    const int16_t n = m_state.grid.GetNoFlags();
    if (m_state.grid.flags() != before)
        touch();
    emit flagsCounted(FlagStatus::of(m_state.grid, n));
}

void MapDocument::cancelStroke()
{
    if (!m_inStroke)
        return;
    // Cleared first, so computeModified no longer sees the stroke.
    m_inStroke = false;
    if (m_state.grid == m_strokeStart.grid)
        return;
    Operation operation(*this);
    // Only the grid is put back. No step was made, so the history is as it was before the stroke.
    m_state.grid = m_strokeStart.grid;
    touch();
    updateModified();
    emit gridEdited();
    settleFlags();
}

bool MapDocument::editGrid(const QString &text, const MapGrid &after)
{
    // An open stroke becomes a step first, so this edit is a step of its own.
    endStroke();
    if (after == m_state.grid)
        return false;
    const MapState before = m_state;
    m_state.grid = after;
    // A grid change that a save would not see is kept without a step; gridEdited and the flag
    // count still go out.
    const bool step = !m_state.savesSameAs(before);
    if (step)
        push(MapCommand::alreadyDone(*this, text, before, m_state));
    emit gridEdited();
    settleFlags();
    return step;
}

bool MapDocument::paintCells(const std::vector<QPoint> &cells, int32_t value, const QString &text)
{
    MapGrid after = m_state.grid;
    // Every cell goes into one copy, so the whole list becomes one step.
    for (const QPoint &p : cells)
        after.PaintCell(p.x(), p.y(), value);
    return editGrid(text, after);
}

template <class Result, class Edit>
Result MapDocument::editCopy(const QString &text, Edit edit)
{
    MapGrid after = m_state.grid;
    const Result result = edit(after);
    // Any other result leaves the document as it was and is handed back to the caller.
    if (result == Result::Changed)
        editGrid(text, after);
    return result;
}

MapGrid::RouteEdit MapDocument::insertFlag(int x, int y)
{
    return editCopy<MapGrid::RouteEdit>(QStringLiteral("Insert a flag"), [&](MapGrid &g) { return g.insertFlag(x, y); });
}

MapGrid::RouteEdit MapDocument::insertFlagAt(int16_t nr, int x, int y)
{
    return editCopy<MapGrid::RouteEdit>(QStringLiteral("Insert a flag"),
                                        [&](MapGrid &g) { return g.insertFlagAt(nr, x, y); });
}

MapGrid::RouteEdit MapDocument::moveFlag(int16_t nr, int x, int y)
{
    return editCopy<MapGrid::RouteEdit>(QStringLiteral("Move a flag"), [&](MapGrid &g) { return g.moveFlag(nr, x, y); });
}

MapGrid::RouteEdit MapDocument::deleteFlagAt(int x, int y)
{
    return editCopy<MapGrid::RouteEdit>(QStringLiteral("Delete a flag"), [&](MapGrid &g) { return g.deleteFlagAt(x, y); });
}

bool MapDocument::reverseRoute()
{
    MapGrid after = m_state.grid;
    // Returns true whenever the copy's route was reversed, also when editGrid makes no step.
    if (!after.reverseRoute())
        return false;
    editGrid(QStringLiteral("Reverse route"), after);
    return true;
}

MapGrid::RegionEdit MapDocument::moveRegion(QRect area, QPoint by)
{
    return editCopy<MapGrid::RegionEdit>(QStringLiteral("Move cells"), [&](MapGrid &g) { return g.moveRegion(area, by); });
}

MapGrid::RegionEdit MapDocument::turnRegion(QRect area, CellBlock::Turn turn)
{
    const bool flips = turn == CellBlock::Turn::FlipLeftRight || turn == CellBlock::Turn::FlipTopBottom;
    return editCopy<MapGrid::RegionEdit>(flips ? QStringLiteral("Flip cells") : QStringLiteral("Rotate cells"),
                                         [&](MapGrid &g) { return g.turnRegion(area, turn); });
}

bool MapDocument::placeCells(QPoint at, const CellBlock &block)
{
    MapGrid after = m_state.grid;
    after.placeCells(at, block);
    return editGrid(QStringLiteral("Paste"), after);
}

void MapDocument::beginGesture()
{
    // Each gesture takes a number one past the last, so steps of two gestures never merge;
    // endGesture's 0 stops merging.
    m_gesture = ++m_lastGesture;
}

void MapDocument::endGesture()
{
    m_gesture = 0;
}

void MapDocument::beginStroke()
{
    // An open stroke becomes a step first, so strokes never nest.
    endStroke();
    m_strokeStart = m_state;
    m_inStroke = true;
}

void MapDocument::endStroke()
{
    if (!m_inStroke)
        return;
    // Cleared before the push, so once the step is on the stack the stroke test in computeModified
    // no longer applies.
    m_inStroke = false;
    Operation operation(*this);
    if (!m_state.savesSameAs(m_strokeStart))
        push(MapCommand::alreadyDone(*this, QStringLiteral("Edit the grid"), m_strokeStart, m_state));
    updateModified();
}

void MapDocument::start()
{
    Operation operation(*this);
    endStroke();
    // The history goes and a new serial is taken without a step: the default map is the clean
    // starting point.
    clearHistory();
    m_mapSerial = nextMapSerial();
    restore(MapState::defaults(m_tilesets), QString());
    markClean();
    announceReplaced();
}

void MapDocument::newMap()
{
    Operation operation(*this);
    endStroke();
    const MapState after = MapState::defaults(m_tilesets);
    // When the defaults save the same as the map shown, restore brings in only the values a save
    // does not see, keeping the file name, and no step is made.
    if (after.savesSameAs(m_state))
        restore(after, m_fileName);
    else {
        emit aboutToReplaceMap();
        // The step holds the old and the new serial, so undo puts the old map's serial back.
        push(&(new MapCommand(*this, QStringLiteral("New"), m_state, after))->withMapSerials(m_mapSerial, nextMapSerial()));
    }
    announceReplaced();
}

void MapDocument::announceReplaced()
{
    // Counting closes the table's gaps as it does after an edit of the
    // grid; the count follows the map to the flag labels.
    const int16_t n = m_state.grid.GetNoFlags();
    emit replaced(m_state);
    emit flagsCounted(FlagStatus::of(m_state.grid, n));
}

std::optional<MapCheck> MapDocument::read(const QString &fileName, QString *error, MapState *state)
{
    const MapFileResult result = LoadMapFile(fileName);
    // error and state are written without a check: both must point to an object.
    if (!result) {
        *error = result.errorString;
        return std::nullopt;
    }
    // The map as the check holds it becomes the state.
    MapCheck check = CheckReadMap(*result.map);
    *state = MapState::fromMap(check.held, m_tilesets);
    return check;
}

MapDocument::OpenResult MapDocument::open(const QString &fileName)
{
    return openMap(fileName, false);
}

MapDocument::OpenResult MapDocument::openAsStart(const QString &fileName)
{
    return openMap(fileName, true);
}

MapDocument::OpenResult MapDocument::openMap(const QString &fileName, bool asStart)
{
    Operation operation(*this);
    endStroke();
    OpenResult result;
    MapState after;
    const std::optional<MapCheck> check = read(fileName, &result.errorString, &after);
    if (!check)
        return result;
    result.opened = true;
    result.check = *check;
    if (asStart) {
        // Opened as the start, the map replaces the history with no step, as start does with the
        // defaults.
        clearHistory();
        m_mapSerial = nextMapSerial();
        restore(after, fileName);
    } else if (!(after == m_state && fileName == m_fileName)) {
        emit aboutToReplaceMap();
        auto *command = new MapCommand(*this, QStringLiteral("Open"), m_state, after);
        command->withFileNames(m_fileName, fileName).withMapSerials(m_mapSerial, nextMapSerial());
        push(command);
    }
    // The clean state follows the check in every case, even when no step was pushed.
    settleCleanState(*check);
    announceReplaced();
    return result;
}

bool MapDocument::restoreUnsaved(const MapState &state, const QString &fileName)
{
    Operation operation(*this);
    endStroke();
    MapState after = state;
    // The tileset list may have changed since: an entry it no longer has
    // becomes the one that matches the numbers, as on opening.
    if (!m_tilesets.hasEntry(after.tilesetEntry))
        after.tilesetEntry = MatchTileset(m_tilesets, after.tileTexts).value_or(MapDefaults::TilesetEntry);
    // Nothing would change: no step, no announcement, and false.
    if (after == m_state && fileName == m_fileName)
        return false;
    emit aboutToReplaceMap();
    auto *command = new MapCommand(*this, QStringLiteral("Restore unsaved map"), m_state, after);
    command->withFileNames(m_fileName, fileName).withMapSerials(m_mapSerial, nextMapSerial());
    push(command);
    announceReplaced();
    return true;
}

void MapDocument::settleCleanState(const MapCheck &check)
{
    // A map that had to change would be saved as other bytes than the file
    // holds: it is modified from the start.
    if (check.isClean())
        markClean();
    else
        m_undoStack.resetClean();
}

void MapDocument::markClean()
{
    // The name at the clean index is kept, so a change of name alone makes the document modified.
    m_cleanFileName = m_fileName;
    m_undoStack.setClean();
    updateModified();
}

bool MapDocument::computeModified() const
{
    if (!m_undoStack.isClean() || m_fileName != m_cleanFileName)
        return true;
    // An open stroke is not on the stack yet, so its save-relevant edits count here.
    return m_inStroke && !m_state.savesSameAs(m_strokeStart);
}

void MapDocument::updateModified()
{
    const bool modified = computeModified();
    // modifiedChanged goes out only when the answer changes.
    if (modified == m_modified)
        return;
    m_modified = modified;
    touch();
    emit modifiedChanged(modified);
}

void MapDocument::fileLost()
{
    Operation operation(*this);
    // resetClean leaves no index clean, so the map counts as modified until it is saved.
    m_undoStack.resetClean();
    updateModified();
}

QString MapDocument::save(const QString &fileName)
{
    Operation operation(*this);
    // An open stroke becomes a step before the clean index is set.
    endStroke();
    QString error;
    const std::optional<MapFile> map = m_state.toMapFile(&error);
    if (!map)
        return error;
    // An empty string means success, and save then returns it empty as well.
    error = SaveMapFile(fileName, *map);
    if (!error.isEmpty())
        return error;
    // The name is set before markClean so that markClean records the new one.
    setFileName(fileName);
    markClean();
    return error;
}

void MapDocument::setFileName(const QString &fileName)
{
    // No step: the name affects only whether the document is modified.
    if (fileName == m_fileName)
        return;
    Operation operation(*this);
    m_fileName = fileName;
    touch();
    emit fileNameChanged(m_fileName);
    updateModified();
}

// The map is announced as replaced from the stack's index change, so that
// whatever moves the stack is shown.
void MapDocument::undo()
{
    Operation operation(*this);
    // An open stroke becomes a step first, so undo takes back that stroke rather than the step
    // before it.
    endStroke();
    m_undoStack.undo();
}

void MapDocument::redo()
{
    Operation operation(*this);
    endStroke();
    m_undoStack.redo();
}

void MapDocument::clearHistory()
{
    // Marked as the document's own change so indexChanged does not announce; the callers announce
    // the map themselves.
    const bool wasOwn = std::exchange(m_ownIndexChange, true);
    m_undoStack.clear();
    m_ownIndexChange = wasOwn;
}

void MapDocument::restore(const MapState &state, const QString &fileName)
{
    Operation operation(*this);
    // Used by MapCommand::apply, start, newMap and openMap. It sets the state and the name, and
    // leaves the announcement to indexChanged or the caller.
    m_state = state;
    setFileName(fileName);
    touch();
    emit valuesChanged(m_state);
}

} // namespace mobrex

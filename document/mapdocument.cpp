#include "mapdocument.h"

#include "mapcommand.h"

namespace mobrex {

FlagStatus FlagStatus::of(const MapGrid &grid)
{
    int16_t count = 0;
    while (count < MapGrid::FlagCount && !grid.flags()[count].isEmpty())
        ++count;
    return of(grid, count);
}

FlagStatus FlagStatus::of(const MapGrid &grid, int16_t count)
{
    FlagStatus status;
    status.count = count;
    status.current = grid.GetFlagNr();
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
constexpr int UndoLimit = UndoBudgetBytes / LargestStepBytes;

} // namespace

MapDocument::MapDocument(QObject *parent)
    : QObject(parent)
{
    // Only while the stack is empty.
    m_undoStack.setUndoLimit(UndoLimit);
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

MapDocument::~MapDocument()
{
    // The commands refer to the document; they go first.
    m_undoStack.clear();
}

void MapDocument::setTilesets(const TilesetCatalogue &tilesets)
{
    m_tilesets = tilesets;
}

void MapDocument::change(Value value, const MapState &after)
{
    if (after == m_state)
        return;
    if (after.savesSameAs(m_state)) {
        // Nothing a save writes has changed: no step.
        m_state = after;
        emit valuesChanged(m_state);
        return;
    }
    endStroke();
    m_undoStack.push(new MapCommand(*this, QStringLiteral("Change"), m_state, after, int(value), m_gesture));
}

void MapDocument::changeSettings(Value value, MapState after)
{
    static_cast<MapSettings &>(after) = HeldSettings(after);
    change(value, after);
}

void MapDocument::changeValue(Value value, int16_t MapSettings::*field, int v)
{
    MapState after = m_state;
    after.*field = Saturate16(v);
    changeSettings(value, after);
}

void MapDocument::setRaceHeight(int value)
{
    // Race height plus the extra height never falls below 1: holding the
    // settings raises the extra height with the race height.
    changeValue(Value::RaceHeight, &MapSettings::raceHeight, value);
}

void MapDocument::setMatrixHeightExtra(int value)
{
    changeValue(Value::MatrixHeightExtra, &MapSettings::matrixHeightExtra, value);
}

void MapDocument::setGroundType(int index)
{
    changeValue(Value::GroundType, &MapSettings::groundType, index);
}

void MapDocument::setBackgroundColor(int red, int green, int blue)
{
    MapState after = m_state;
    // Only the low eight bits count, and a 16-bit number keeps them.
    after.backgroundColor = {static_cast<int16_t>(red), static_cast<int16_t>(green), static_cast<int16_t>(blue)};
    changeSettings(Value::BackgroundColor, after);
}

void MapDocument::setViewDistance(int value)
{
    changeValue(Value::ViewDistance, &MapSettings::viewDistance, value);
}

void MapDocument::setCarDistance(int value)
{
    changeValue(Value::CarDistance, &MapSettings::carDistance, value);
}

void MapDocument::setTileText(int box, const QString &text)
{
    if (box < 0 || box > 3)
        return;
    MapState after = m_state;
    after.tileTexts[box] = text;
    change(Value(int(Value::TileText0) + box), after);
}

void MapDocument::selectTileset(int entry)
{
    if (entry < 0 || entry >= std::max(1, m_tilesets.count()))
        return;
    // Selecting an entry puts its numbers into the boxes, also when it is
    // selected already.
    MapState after = m_state;
    after.tilesetEntry = entry;
    after.tileTexts = SelectTileset(m_tilesets, entry).texts;
    change(Value::TilesetEntry, after);
}

void MapDocument::setScreenSize(int value)
{
    changeValue(Value::ScreenSize, &MapSettings::screenSize, value);
}

void MapDocument::setAngle(int barValue)
{
    changeValue(Value::Angle, &MapSettings::angle, barValue);
}

void MapDocument::setCurrentFlag(int nr)
{
    // Counting compacts the flag table; the current flag may stand at most
    // one past the last flag.
    const int16_t n = m_state.grid.GetNoFlags();
    m_state.grid.setflagnr(static_cast<int16_t>(std::min<int>(MapLimits::CurrentFlag.clamp(nr), n)));
    emit currentFlagChanged(FlagStatus::of(m_state.grid, n));
}

void MapDocument::settleFlags()
{
    const int16_t n = m_state.grid.GetNoFlags();
    emit flagsCounted(FlagStatus::of(m_state.grid, n));
}

void MapDocument::cancelStroke()
{
    if (!m_inStroke)
        return;
    m_inStroke = false;
    if (m_state.grid == m_strokeStart.grid)
        return;
    m_state.grid = m_strokeStart.grid;
    emit gridEdited();
    settleFlags();
}

bool MapDocument::editGrid(const QString &text, const MapGrid &after)
{
    endStroke();
    if (after == m_state.grid)
        return false;
    const MapState before = m_state;
    m_state.grid = after;
    const bool step = !m_state.savesSameAs(before);
    if (step)
        m_undoStack.push(MapCommand::alreadyDone(*this, text, before, m_state));
    emit gridEdited();
    settleFlags();
    return step;
}

bool MapDocument::paintCells(const std::vector<QPoint> &cells, int32_t value, const QString &text)
{
    MapGrid after = m_state.grid;
    for (const QPoint &p : cells)
        after.PaintCell(p.x(), p.y(), value);
    return editGrid(text, after);
}

MapGrid::RouteEdit MapDocument::editRoute(const QString &text, MapGrid::RouteEdit (MapGrid::*edit)(int, int), int x,
                                          int y)
{
    MapGrid after = m_state.grid;
    const MapGrid::RouteEdit result = (after.*edit)(x, y);
    if (result == MapGrid::RouteEdit::Changed)
        editGrid(text, after);
    return result;
}

MapGrid::RouteEdit MapDocument::insertFlag(int x, int y)
{
    return editRoute(QStringLiteral("Insert a flag"), &MapGrid::insertFlag, x, y);
}

MapGrid::RouteEdit MapDocument::moveFlag(int16_t nr, int x, int y)
{
    MapGrid after = m_state.grid;
    const MapGrid::RouteEdit result = after.moveFlag(nr, x, y);
    if (result == MapGrid::RouteEdit::Changed)
        editGrid(QStringLiteral("Move a flag"), after);
    return result;
}

MapGrid::RouteEdit MapDocument::deleteFlagAt(int x, int y)
{
    return editRoute(QStringLiteral("Delete a flag"), &MapGrid::deleteFlagAt, x, y);
}

bool MapDocument::reverseRoute()
{
    MapGrid after = m_state.grid;
    if (!after.reverseRoute())
        return false;
    editGrid(QStringLiteral("Reverse route"), after);
    return true;
}

void MapDocument::beginGesture()
{
    m_gesture = ++m_lastGesture;
}

void MapDocument::endGesture()
{
    m_gesture = 0;
}

void MapDocument::beginStroke()
{
    endStroke();
    m_strokeStart = m_state;
    m_inStroke = true;
}

void MapDocument::endStroke()
{
    if (!m_inStroke)
        return;
    m_inStroke = false;
    if (m_state.savesSameAs(m_strokeStart))
        return;
    m_undoStack.push(MapCommand::alreadyDone(*this, QStringLiteral("Edit the grid"), m_strokeStart, m_state));
}

void MapDocument::start()
{
    endStroke();
    m_undoStack.clear();
    restore(MapState::defaults(m_tilesets), QString());
    announceReplaced();
}

void MapDocument::newMap()
{
    endStroke();
    const MapState after = MapState::defaults(m_tilesets);
    if (after.savesSameAs(m_state))
        restore(after, m_fileName);
    else
        m_undoStack.push(new MapCommand(*this, QStringLiteral("New"), m_state, after));
    announceReplaced();
}

void MapDocument::announceReplaced()
{
    // The flag labels count the flags of the map shown; counting closes the
    // table's gaps as it does after an edit of the grid.
    m_state.grid.GetNoFlags();
    emit replaced(m_state);
}

std::optional<MapCheck> MapDocument::read(const QString &fileName, QString *error, MapState *state)
{
    const MapFileResult result = LoadMapFile(fileName);
    if (!result) {
        *error = result.errorString;
        return std::nullopt;
    }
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
    endStroke();
    OpenResult result;
    MapState after;
    const std::optional<MapCheck> check = read(fileName, &result.errorString, &after);
    if (!check)
        return result;
    result.opened = true;
    result.check = *check;
    if (asStart) {
        m_undoStack.clear();
        restore(after, fileName);
    } else if (!(after == m_state && fileName == m_fileName)) {
        auto *command = new MapCommand(*this, QStringLiteral("Open"), m_state, after);
        command->withFileNames(m_fileName, fileName);
        m_undoStack.push(command);
    }
    settleCleanState(*check);
    announceReplaced();
    return result;
}

bool MapDocument::restoreUnsaved(const MapState &state, const QString &fileName)
{
    endStroke();
    MapState after = state;
    // The tileset list may have changed since: an entry it no longer has
    // becomes the one that matches the numbers, as on opening.
    if (after.tilesetEntry < 0 || after.tilesetEntry >= std::max(1, m_tilesets.count()))
        after.tilesetEntry = MatchTileset(m_tilesets, after.tileTexts).value_or(MapDefaults::TilesetEntry);
    if (after == m_state && fileName == m_fileName)
        return false;
    auto *command = new MapCommand(*this, QStringLiteral("Restore unsaved map"), m_state, after);
    command->withFileNames(m_fileName, fileName);
    m_undoStack.push(command);
    announceReplaced();
    return true;
}

void MapDocument::settleCleanState(const MapCheck &check)
{
    // A map that had to change would be saved as other bytes than the file
    // holds: it is modified from the start.
    if (check.isClean())
        m_undoStack.setClean();
    else
        m_undoStack.resetClean();
}

QString MapDocument::save(const QString &fileName)
{
    endStroke();
    QString error;
    const std::optional<MapFile> map = m_state.toMapFile(&error);
    if (!map)
        return error;
    error = SaveMapFile(fileName, *map);
    if (error.isEmpty())
        m_undoStack.setClean();
    return error;
}

void MapDocument::setFileName(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged(m_fileName);
}

void MapDocument::undo()
{
    endStroke();
    m_undoStack.undo();
    announceReplaced();
}

void MapDocument::redo()
{
    endStroke();
    m_undoStack.redo();
    announceReplaced();
}

void MapDocument::restore(const MapState &state, const QString &fileName)
{
    m_state = state;
    setFileName(fileName);
    emit valuesChanged(m_state);
}

} // namespace mobrex

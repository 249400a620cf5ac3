#include "mapdocument.h"

#include "mapcommand.h"

namespace mobrex {

namespace {

int16_t int16(int v)
{
    return static_cast<int16_t>(v);
}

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
        emit valuesChanged();
        return;
    }
    endStroke();
    m_undoStack.push(new MapCommand(*this, QStringLiteral("Change"), m_state, after, int(value), m_gesture));
}

void MapDocument::changeValue(Value value, int16_t MapState::*field, int held)
{
    MapState after = m_state;
    after.*field = int16(held);
    change(value, after);
}

void MapDocument::setRaceHeight(int value)
{
    MapState after = m_state;
    after.raceHeight = int16(MapLimits::RaceHeight.clamp(value));
    // Race height plus the extra height never falls below 1.
    after.matrixHeightExtra = int16(std::max<int>(after.matrixHeightExtra, MapLimits::MatrixHeightExtra(after.raceHeight).minimum));
    change(Value::RaceHeight, after);
}

void MapDocument::setMatrixHeightExtra(int value)
{
    changeValue(Value::MatrixHeightExtra, &MapState::matrixHeightExtra, MapLimits::MatrixHeightExtra(m_state.raceHeight).clamp(value));
}

void MapDocument::setGroundType(int index)
{
    changeValue(Value::GroundType, &MapState::groundType, MapLimits::GroundType.contains(index) ? index : MapDefaults::GroundType);
}

void MapDocument::setBackgroundColour(int red, int green, int blue)
{
    MapState after = m_state;
    const int mask = MapLimits::ColourComponent.maximum;
    after.backgroundColour = {int16(red & mask), int16(green & mask), int16(blue & mask)};
    change(Value::BackgroundColour, after);
}

void MapDocument::setViewDistance(int value)
{
    changeValue(Value::ViewDistance, &MapState::viewDistance, MapLimits::ViewDistance.clamp(value));
}

void MapDocument::setCarDistance(int value)
{
    changeValue(Value::CarDistance, &MapState::carDistance, MapLimits::CarDistance.clamp(value));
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
    changeValue(Value::ScreenSize, &MapState::screenSize, MapLimits::ScreenSize.clamp(value));
}

void MapDocument::setAngle(int barValue)
{
    changeValue(Value::Angle, &MapState::angle, MapLimits::wrapAngle(barValue));
}

void MapDocument::setCurrentFlag(int nr)
{
    // Counting compacts the flag table; the current flag may stand at most
    // one past the last flag.
    const int16_t n = m_state.grid.GetNoFlags();
    const int16_t v = int16(std::min<int>(MapLimits::CurrentFlag.clamp(nr), n));
    const bool moved = v != m_state.grid.GetFlagNr();
    m_state.grid.setflagnr(v);
    // A number that had to be lowered is shown lowered.
    if (moved || v != nr)
        emit valuesChanged();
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

void MapDocument::newMap()
{
    endStroke();
    const MapState after = MapState::defaults(m_tilesets);
    if (after.savesSameAs(m_state)) {
        m_state = after;
        emit valuesChanged();
        emit replaced();
        return;
    }
    m_undoStack.push(new MapCommand(*this, QStringLiteral("New"), m_state, after));
    emit replaced();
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
    emit replaced();
    settleCleanState(*check);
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
    emit replaced();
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
    emit replaced();
}

void MapDocument::redo()
{
    endStroke();
    m_undoStack.redo();
    emit replaced();
}

void MapDocument::restore(const MapState &state, const QString &fileName)
{
    m_state = state;
    setFileName(fileName);
    emit valuesChanged();
}

} // namespace mobrex

/*
 * Runs the transform command. Exactly one of --flip, --rotate and --shift picks a Transform, then
 * the map and output are checked and MapGrid's region edits turn or move the whole grid. A refused
 * edit writes nothing and exits with Refused. Otherwise only the cells and flag positions are
 * copied back into the map as read, which is then encoded and written.
 */
#include "commands.h"

#include "inputfile.h"
#include "mapfile.h"
#include "mapgrid.h"
#include "outputfile.h"
#include "printablename.h"
#include "systempath.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <variant>

namespace mobrex {

namespace {

// One turn of the whole map, or a shift by whole cells.
using Transform = std::variant<CellBlock::Turn, QPoint>;

// The turns by their options and words.
struct Way
{
    const char *option;
    const char *word;
    CellBlock::Turn turn;
};
// Each option's words stand in this order, which is also the order the error lists them, for
// example "left-right or top-bottom".
constexpr Way Ways[] = {
    {"flip", "left-right", CellBlock::Turn::FlipLeftRight},
    {"flip", "top-bottom", CellBlock::Turn::FlipTopBottom},
    {"rotate", "clockwise", CellBlock::Turn::RotateClockwise},
    {"rotate", "counter-clockwise", CellBlock::Turn::RotateCounterClockwise},
};

// The transform the options name; nothing, with why, for none, several or
// a value that names none.
std::optional<Transform> transformOf(const Arguments &args, QString *why)
{
    const QString shift = QStringLiteral("shift");
    const QStringList options = {QStringLiteral("flip"), QStringLiteral("rotate"), shift};
    // given counts the options that are set, so both none and two fail; --flip together with
    // --shift gives 2.
    const auto given = std::count_if(options.begin(), options.end(), [&](const QString &o) { return args.isSet(o); });
    if (given != 1) {
        *why = QStringLiteral("one of --flip, --rotate and --shift is needed, and only one");
        return std::nullopt;
    }
    if (args.isSet(shift)) {
        // Each number is one or two digits with an optional minus, so "3,-12" matches while
        // "100,0" and "3, 4" do not.
        static const QRegularExpression cells(QStringLiteral("^(-?\\d{1,2}),(-?\\d{1,2})$"));
        const QRegularExpressionMatch match = cells.match(args.value(shift));
        if (match.hasMatch())
            return QPoint(match.captured(1).toInt(), match.captured(2).toInt());
        *why = QStringLiteral("--shift takes DX,DY, two whole numbers of cells, not \"%1\"").arg(PrintableName(args.path(shift)));
        return std::nullopt;
    }
    // With shift ruled out and exactly one option set, the option is flip when flip is set, else
    // rotate.
    const QString option = args.isSet(options[0]) ? options[0] : options[1];
    QStringList words;
    for (const Way &way : Ways) {
        if (option != QLatin1String(way.option))
            continue;
        // Words must match exactly, so "Clockwise" is refused. The loop also gathers this option's
        // words for the message.
        if (args.value(option) == QLatin1String(way.word))
            return way.turn;
        words << QLatin1String(way.word);
    }
    *why = QStringLiteral("--%1 takes %2, not \"%3\"").arg(option, words.join(QStringLiteral(" or ")), PrintableName(args.path(option)));
    return std::nullopt;
}

} // namespace

int RunTransform(const Arguments &args, Console &console)
{
    const QString command = QStringLiteral("mobrex-map transform");
    QString why;
    const std::optional<Transform> transform = transformOf(args, &why);
    if (!transform) {
        console.message(QStringLiteral("%1: %2 (see %1 --help)").arg(command, why));
        return ExitStatus::Failure;
    }
    const QByteArray file = args.positional().value(0);
    const QString name = file == "-" ? QStringLiteral("the standard input") : SystemPath::display(file);
    const std::optional<MapAndOutput> io = ReadMapForOutput(file, name, args.path(QStringLiteral("output")), console);
    if (!io)
        return ExitStatus::Failure;

    // The grid's own region edit on the whole grid: the editor's rules and
    // refusals. Everything else of the map stays as the file has it.
    MapGrid grid = MapGrid::fromMap(io->map);
    // The variant chooses moveRegion for a QPoint and turnRegion for a Turn, both over the whole
    // grid.
    const MapGrid::RegionEdit result = std::holds_alternative<QPoint>(*transform)
                                           ? grid.moveRegion(MapGrid::wholeGrid(), std::get<QPoint>(*transform))
                                           : grid.turnRegion(MapGrid::wholeGrid(), std::get<CellBlock::Turn>(*transform));
    if (const QString refused = MapGrid::whyRefused(result); !refused.isEmpty()) {
        console.message(QStringLiteral("%1: %2: nothing written: %3").arg(command, name, refused));
        // A refusal exits with Refused, not Failure, so callers can tell a refused edit from a
        // read or write error.
        return ExitStatus::Refused;
    }
    MapFile map = io->map;
    // Each cell is narrowed to the int16_t the map file holds.
    MapLayout::forEachCell([&](int x, int y) { map.cells[x][y] = static_cast<int16_t>(grid.cells()[x][y]); });
    // Only as many flags as both flagCount and MapGrid::FlagCount allow are copied; any other
    // flags of the map keep their values.
    for (int j = 0; j < map.flagCount && j < MapGrid::FlagCount; ++j)
        map.flags[j] = {static_cast<int16_t>(grid.flags()[j].x), static_cast<int16_t>(grid.flags()[j].y)};
    if (const QString error = WriteOutput(io->output, EncodeMapFile(map), console); !error.isEmpty()) {
        console.message(error);
        return ExitStatus::Failure;
    }
    return ExitStatus::Ok;
}

} // namespace mobrex

/*
 * Runs the info sub-command. Each map file named is read and parsed, and its settings, cells,
 * flags and any values the editor would change are written as labelled lines. An optional
 * --tilelist file is read first into a TilesetCatalogue, against which tilesetText matches the
 * map's four tile numbers. A file that fails to read or parse is reported on the error stream and
 * sets Failure, while the other files are still shown.
 */
#include "commands.h"

#include "inputfile.h"
#include "mapfile.h"
#include "printablename.h"
#include "systempath.h"
#include "tileset.h"

#include <QDir>
#include <QMap>

#include <cstdlib>
#include <optional>

namespace mobrex {

namespace {

// The race height as the window shows it: half the stored value, with a
// point, whatever the locale.
QString halfText(int v)
{
    // The magnitude is halved and the sign is put back after. For -1: 1/2 is 0, the odd remainder
    // adds ".5", and the sign gives "-0.5", where plain -1/2 would give 0 and lose the sign.
    QString text = QString::number(std::abs(v) / 2);
    if (v % 2 != 0)
        text += QStringLiteral(".5");
    return v < 0 ? QLatin1Char('-') + text : text;
}

QString groundTypeText(int v)
{
    // A number outside the known range gets a note instead of indexing GroundTypeNames.
    if (!MapLimits::GroundType.contains(v))
        return QStringLiteral("%1, no ground type the editor knows").arg(v);
    return QStringLiteral("%1, %2").arg(v).arg(QLatin1String(MapLimits::GroundTypeNames[v]));
}

QString colourText(const std::array<int16_t, 3> &rgb)
{
    // The hex form is the colour the window shows: each component's low
    // eight bits.
    QString hex = QStringLiteral("#");
    for (const int16_t c : rgb)
        hex += QStringLiteral("%1").arg(c & MapLimits::ColourComponent.maximum, 2, 16, QLatin1Char('0'));
    return QStringLiteral("%1 (red %2, green %3, blue %4)").arg(hex).arg(rgb[0]).arg(rgb[1]).arg(rgb[2]);
}

QString cellsText(const MapFile &map)
{
    // The map keeps its keys sorted, so the parts list cell values in ascending order, each with
    // how many cells hold it.
    QMap<int, int> counts;
    for (const auto &column : map.cells)
        for (const int16_t v : column)
            ++counts[v];
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts << QStringLiteral("%1 of value %2").arg(it.value()).arg(it.key());
    return parts.join(QStringLiteral(", "));
}

QString tilesetText(const TilesetCatalogue &catalogue, const MapFile &map)
{
    std::array<QString, 4> texts;
    for (int k = 0; k < 4; ++k)
        texts[k] = QString::number(map.tiles[k]);
    // The tile numbers are matched as text. With no match, the name of the default entry is shown
    // as the one the editor lists.
    if (const std::optional<int> entry = MatchTileset(catalogue, texts))
        return QStringLiteral("entry %1, \"%2\"").arg(*entry).arg(PrintableName(catalogue.names.value(*entry)));
    return QStringLiteral("no entry matches; the editor lists entry %1, \"%2\"")
        .arg(MapDefaults::TilesetEntry)
        .arg(PrintableName(catalogue.names.value(MapDefaults::TilesetEntry)));
}

void writeInfo(QTextStream &out, const QByteArray &path, const QString &name, const MapFile &map,
               const TilesetCatalogue *tilesets)
{
    auto line = [&](const char *label, const QString &value) {
        // The label with its colon is padded to 19 characters, so the values line up in one
        // column.
        out << "  " << (QLatin1String(label) + QLatin1Char(':')).leftJustified(19) << value << '\n';
    };
    // Each setting in its own words; a new one needs its line here.
    static_assert(SettingCount == 10, "every setting needs its line in writeInfo");
    out << name << '\n';
    // The level comes from the file name only, never from the map's bytes.
    const std::optional<qint64> level = LevelFromFileName(QString::fromUtf8(path));
    line("level", level ? QString::number(*level) : QStringLiteral("none in the file name"));
    line("race height", QStringLiteral("%1 (the file holds %2)").arg(halfText(map.raceHeight)).arg(map.raceHeight));
    // Both values are widened to int before they are added.
    line("max matrix height", QStringLiteral("%1 (%2 + %3 in the file)")
                                  .arg(int(map.raceHeight) + int(map.matrixHeightExtra))
                                  .arg(map.raceHeight)
                                  .arg(map.matrixHeightExtra));
    line("ground type", groundTypeText(map.groundType));
    line("background colour", colourText(map.backgroundColor));
    line("view distance", QString::number(map.viewDistance));
    line("car distance", QString::number(map.carDistance));
    line("tiles", QStringLiteral("ground %1, %2; path %3, %4").arg(map.tiles[0]).arg(map.tiles[1]).arg(map.tiles[2]).arg(map.tiles[3]));
    if (tilesets)
        line("tileset", tilesetText(*tilesets, map));
    line("screen size", QString::number(map.screenSize));
    line("angle", QString::number(map.angle));
    line("cells", cellsText(map));
    line("flags", QString::number(map.flagCount));
    for (int j = 0; j < map.flagCount; ++j)
        out << "    flag " << j << ": cell (" << map.flags[j].x << ", " << map.flags[j].y << ")\n";

    // The same check the check sub-command uses; nothing is written for a clean map.
    const MapCheck check = CheckReadMap(map);
    if (!check.isClean()) {
        out << "  " << ChangesHeading(check, name) << '\n';
        for (const QString &change : check.lines())
            out << "    " << change << '\n';
    }
}

} // namespace

int RunInfo(const Arguments &args, Console &console)
{
    // The tileset list is read once, before any map, and shared by every file.
    std::optional<TilesetCatalogue> tilesets;
    if (args.isSet(QStringLiteral("tilelist"))) {
        const QByteArray path = args.path(QStringLiteral("tilelist"));
        const QString name = SystemPath::display(path);
        const InputFile in = InputFile::read(path, name, InputFile::MaxSize);
        if (!in) {
            console.message(in.errorString);
            return ExitStatus::Failure;
        }
        TilesetReadResult list = ReadTilesets(in.bytes, name);
        // The warning quotes the list's own text, which may hold anything.
        if (list.warning.startsWith(name))
            console.message(name + PrintableName(QStringView(list.warning).sliced(name.size())));
        else if (!list.warning.isEmpty())
            console.message(PrintableName(list.warning));
        // An empty catalogue could match no map, so it ends the command with Failure before any
        // map is shown.
        if (list.catalogue.count() == 0) {
            console.message(name + QStringLiteral(": the tileset list holds no entry"));
            return ExitStatus::Failure;
        }
        tilesets = std::move(list.catalogue);
    }

    int status = ExitStatus::Ok;
    bool first = true;
    for (const QByteArray &file : args.positional()) {
        const QString name = SystemPath::display(file);
        const InputFile in = InputFile::read(file, name, MapLayout::fileSize(MapLayout::MaxFlags));
        // A read failure takes the same path as a parse failure, reporting its own error string.
        const MapFileResult read = in ? ReadMapFile(in.bytes, name) : MapFileResult{std::nullopt, in.errorString};
        if (!read) {
            console.message(read.errorString);
            status = ExitStatus::Failure;
            continue;
        }
        // The blank line separates maps but is never written before the first one shown, so a
        // failed first file leaves no leading blank.
        if (!first)
            console.out << '\n';
        first = false;
        writeInfo(console.out, file, name, *read.map, tilesets ? &*tilesets : nullptr);
    }
    console.out.flush();
    return status;
}

} // namespace mobrex

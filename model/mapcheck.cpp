/*
 * Turns a map read from a file into the map the window holds, together with a list of every value
 * that differs or cannot be shown. CheckReadMap copies the file, replaces the settings with the
 * values HeldSettings gives, closes gaps in the flag table, and records out-of-range cells and
 * flag coordinates as kept. Each MapValueChange stores only numbers and builds its name and line
 * when asked. summary and details share the list between them at SummaryLines.
 */
#include "mapcheck.h"

#include "mapgrid.h"

#include <QDir>

namespace mobrex {

using Kind = MapValueChange::Kind;
using Field = MapValueChange::Field;

QString MapValueChange::name() const
{
    // The settings fill the first Field values in the same order, so a field below SettingCount
    // casts straight to its Setting.
    if (int(field) < SettingCount)
        return QLatin1String(SettingName(Setting(int(field))));
    switch (field) {
    case Field::FlagCount:
        return QStringLiteral("flags");
    case Field::Cell:
        return QStringLiteral("cell (%1, %2)").arg(MapLimits::cellX(index)).arg(MapLimits::cellY(index));
    case Field::FlagX:
        return QStringLiteral("x of flag %1").arg(index);
    case Field::FlagY:
        return QStringLiteral("y of flag %1").arg(index);
    default:
        break;
    }
    return QString();
}

QString MapValueChange::text() const
{
    // Here from and to are flag counts, not one value, so the line reads differently.
    if (field == Field::FlagCount)
        return QStringLiteral("flags: %1 in the file, %2 kept (a flag on cell (0, 0) marks an empty entry)").arg(from).arg(to);
    if (kind == Kind::Kept)
        return QStringLiteral("%1: %2 kept as it is, though the grid cannot show it").arg(name()).arg(from);
    return QStringLiteral("%1: %2 became %3").arg(name()).arg(from).arg(to);
}

int MapCheck::count(MapValueChange::Kind kind) const
{
    return int(std::count_if(changes.begin(), changes.end(), [kind](const MapValueChange &c) { return c.kind == kind; }));
}

QStringList MapCheck::lines() const
{
    QStringList out;
    out.reserve(changes.size());
    for (const MapValueChange &c : changes)
        out << c.text();
    return out;
}

QString MapCheck::summary(const QString &fileName) const
{
    if (isClean())
        return QString();
    QStringList counts;
    if (const int n = count(Kind::Changed))
        counts << (n == 1 ? QStringLiteral("1 value changed") : QStringLiteral("%1 values changed").arg(n));
    if (const int n = count(Kind::Kept))
        counts << (n == 1 ? QStringLiteral("1 value kept") : QStringLiteral("%1 values kept").arg(n));
    QString text = QDir::toNativeSeparators(fileName) +
                   QStringLiteral(" holds values that the editor cannot show as they are (%1):").arg(counts.join(QStringLiteral(", ")));
    const int total = int(changes.size());
    // With more lines than fit, the last place says where the rest is.
    const int shown = total <= SummaryLines ? total : SummaryLines - 1;
    for (int i = 0; i < shown; ++i)
        text += QLatin1Char('\n') + changes[i].text();
    if (shown < total)
        text += QStringLiteral("\n... and %1 more, listed in the details.").arg(total - shown);
    return text;
}

QString MapCheck::details() const
{
    // This uses the same bound as summary, so the details appear only when the summary left some
    // lines out.
    if (changes.size() <= SummaryLines)
        return QString();
    return lines().join(QLatin1Char('\n'));
}

MapCheck CheckReadMap(const MapFile &read)
{
    MapCheck check;
    MapFile &held = check.held;
    held = read;

    // Each value as its control takes it, through the one rule the
    // document's setters use.
    const MapSettings settings = HeldSettings(read);
    // Only the MapSettings base is overwritten; tiles, cells and flags stay as they were copied
    // from the file.
    static_cast<MapSettings &>(held) = settings;
    // The colour is listed after the other settings.
    auto isColour = [](Setting id) { return id >= Setting::BackgroundRed && id <= Setting::BackgroundBlue; };
    // The first pass lists the non-colour settings and the second the colours, each in AllSettings
    // order.
    for (const bool colours : {false, true}) {
        for (const Setting id : AllSettings) {
            if (isColour(id) == colours && settings[id] != read[id])
                check.changes.append({Kind::Changed, MapValueChange::of(id), 0, read[id], settings[id]});
        }
    }

    // A flag on cell (0, 0) marks an empty entry: the table closes the gap.
    const int count = qBound(0, int(read.flagCount), MapLayout::MaxFlags);
    int kept = 0;
    for (int j = 0; j < count; ++j) {
        if (read.flags[j].isEmpty())
            continue;
        held.flags[kept++] = read.flags[j];
    }
    // Slots past the kept count are reset, so no stale entry is left after the table is compacted.
    for (int j = kept; j < MapLayout::MaxFlags; ++j)
        held.flags[j] = {};
    held.flagCount = static_cast<int16_t>(kept);
    // For example, a file with 5 flags where one is empty keeps 4, and the line reads "flags: 5 in
    // the file, 4 kept".
    if (kept != read.flagCount)
        check.changes.append({Kind::Changed, Field::FlagCount, 0, read.flagCount, kept});

    // Cells and flags the grid cannot show are kept as they are, and listed.
    MapLayout::forEachCell([&](int x, int y) {
        const int v = read.cells[x][y];
        if (!MapLimits::CellValue.contains(v))
            check.changes.append({Kind::Kept, Field::Cell, MapLimits::cellIndex(x, y), v, v});
    });
    // This reads read.flags, not held, so the flag number reported is the flag's place in the
    // file, before any gaps were closed.
    for (int j = 0; j < count; ++j) {
        if (!MapLimits::FlagCell.contains(read.flags[j].x))
            check.changes.append({Kind::Kept, Field::FlagX, j, read.flags[j].x, read.flags[j].x});
        if (!MapLimits::FlagCell.contains(read.flags[j].y))
            check.changes.append({Kind::Kept, Field::FlagY, j, read.flags[j].y, read.flags[j].y});
    }
    return check;
}

} // namespace mobrex

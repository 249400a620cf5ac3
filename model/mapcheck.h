#pragma once

#include "mapfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace mobrex {

// One value of a map read from a file that the editor cannot hold as the
// file has it: either changed to the nearest value the window accepts, or
// kept as it is although the grid cannot show it. Held as numbers; the text
// is made only when somebody reads it.
struct MapValueChange
{
    enum class Kind { Changed, Kept };
    // The settings first, in their list's order and by their names there.
    enum class Field {
#define MOBREX_SETTING_FIELD(Id, ...) Id,
        MOBREX_SETTINGS(MOBREX_SETTING_FIELD)
#undef MOBREX_SETTING_FIELD
        FlagCount,
        Cell,     // index: x * 16 + y
        FlagX,    // index: the flag's number
        FlagY,
    };

    Kind kind = Kind::Changed;
    Field field = Field::RaceHeight;
    int index = 0; // the cell or flag, where the field has one
    int from = 0;  // as the file holds it
    int to = 0;    // as the editor holds it (the same for a kept value)

    static Field of(Setting setting) { return Field(int(setting)); }

    // The value's name as the user knows it: "view distance", "cell (3, 4)".
    QString name() const;
    // One line of the list: "view distance: 3 became 10".
    QString text() const;
};

// What the editor makes of a map read from a file: the map as the window
// holds it, and every value that differs from the file or that the grid
// cannot show. The window's "Opened With Changes" and the command-line
// checker both use it, so they say the same thing in the same words.
struct MapCheck
{
    MapFile held;
    QList<MapValueChange> changes;

    bool isClean() const { return changes.isEmpty(); }
    int count(MapValueChange::Kind kind) const;
    // Every change, one line each, in the order of the list.
    QStringList lines() const;
    // A message short enough for any screen: the file, how many values were
    // changed or kept, and the first few of them. Empty for a clean map.
    QString summary(const QString &fileName) const;
    // The whole list, for the message's details. Empty when the summary
    // already holds every line.
    QString details() const;

    static constexpr int SummaryLines = 6;
};

// Checks a map read from a file: nothing here builds text, so a map that is
// fine costs a few comparisons.
MapCheck CheckReadMap(const MapFile &read);

} // namespace mobrex

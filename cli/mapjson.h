#pragma once

#include "mapfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace mobrex {

// The JSON form of a race map (docs/json.md): a format number, the values
// by name, the 16 x 16 cells as 16 rows as a person reads the grid, and the
// flags as cell pairs in order. The text is the same for the same map, and
// reading it back gives the same map.
namespace MapJson {

constexpr int Format = 1;

QByteArray write(const MapFile &map);

struct ReadResult
{
    std::optional<MapFile> map;
    // Every fault found, one per line, each naming the file and the JSON
    // path of the value ("Race1.json: $.cells[3][4]: ...").
    QStringList errors;

    explicit operator bool() const { return map.has_value(); }
};

// Reads the JSON form of a map; a map is given back only when the text is
// valid JSON holding every field, no other, each value a whole number that
// its field in the file can hold, and 2 to 64 flags.
ReadResult read(const QByteArray &json, const QString &fileName);

// What a map file holds that its JSON form cannot: values the editor
// rounds as it reads them (a race height of 2.5, a flag off its cell's
// centre, -0.0), a flag count field below 1, bytes after the last flag, and
// a map too short of flags to be saved. One line each, naming the file.
// bytes are the whole file, read is what the reader made of them.
QStringList readingNotes(const QByteArray &bytes, const MapFile &read, const QString &fileName);

} // namespace MapJson

} // namespace mobrex

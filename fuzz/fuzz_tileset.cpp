// Fuzzes the tileset list reader. Besides not crashing: never more than 64
// records, the table empty past the records read, a warning that names the
// file, and every entry found again by its own numbers.
#include "check.h"
#include "tileset.h"

#include <QBuffer>

using namespace mobrex;
using fuzz::check;

namespace {

const QString Name = QStringLiteral("tilelist.txt");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::rawBytes(data, size);
    const TilesetReadResult read = ReadTilesets(bytes, Name);
    const TilesetCatalogue &catalogue = read.catalogue;

    check(catalogue.names.size() <= TilesetCatalogue::MaxRecords, "at most 64 records");
    for (qsizetype e = catalogue.names.size(); e < TilesetCatalogue::MaxRecords; ++e)
        check(catalogue.table[e] == TilesetRecord{}, "the table stays 0 past the records read");
    check(read.warning.isEmpty() || read.warning.startsWith(Name + QStringLiteral(", line ")),
          "a warning names the file and the line");
    if (size == 0)
        check(!read.warning.isEmpty() && catalogue.count() == 0, "an empty list is a warning");

    // Selecting an entry shows its numbers; matching those finds it or a
    // later entry with the same numbers.
    for (int e = 0; e < catalogue.count(); ++e) {
        const TilesetSelection selection = SelectTileset(catalogue, e);
        check(selection.boxesVisible == (e == catalogue.count() - 1), "only the last entry shows the boxes");
        const std::optional<int> match = MatchTileset(catalogue, selection.texts);
        check(match && *match >= e && catalogue.table[*match] == catalogue.table[e], "an entry is found by its numbers");
    }

    QByteArray copy(bytes.constData(), bytes.size());
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const TilesetReadResult fromDevice = ReadTilesets(buffer, Name);
    check(fromDevice.catalogue.names == catalogue.names && fromDevice.catalogue.table == catalogue.table &&
              fromDevice.warning == read.warning,
          "the device form reads the same");
    return 0;
}

// Fuzzes the way from a race map to its JSON and back, as to-json and
// from-json take it: whenever to-json gives no warning, from-json gives back
// the file byte for byte; with a warning, it gives the map the editor reads
// (or refuses a map of one flag, as the warning says).
#include "check.h"
#include "mapfile.h"
#include "mapjson.h"

using namespace mobrex;
using fuzz::check;

namespace {

const QString Name = QStringLiteral("Race1.Map");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::rawBytes(data, size);
    const MapFileResult read = ReadMapFile(bytes, Name);
    if (!read)
        return 0;
    const QStringList notes = MapJson::readingNotes(bytes, *read.map, Name);
    for (const QString &note : notes)
        check(note.startsWith(Name + QStringLiteral(": ")), "a warning names the file");
    const MapJson::ReadResult back = MapJson::read(MapJson::write(*read.map), QStringLiteral("Race1.json"));
    if (notes.isEmpty()) {
        check(back.map.has_value(), "from-json takes what to-json wrote without a warning");
        check(EncodeMapFile(*back.map) == bytes, "with no warning, the round trip gives back the same bytes");
        return 0;
    }
    check(back.map == read.map || (!back && read.map->flagCount < 2), "with a warning, the map the editor reads");
    return 0;
}

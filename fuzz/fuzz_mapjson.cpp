// Fuzzes the JSON reader of from-json. Besides not crashing: a map or
// faults, never both; each fault names the file; a map read holds 2 to 64
// flags and reads back to itself through the writer; and the scan of the
// keys that finds a key given twice meets exactly the keys that Qt's reader
// keeps when it finds none twice.
#include "check.h"
#include "jsonkeys.h"
#include "mapjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace mobrex;
using fuzz::check;

namespace {

const QString Name = QStringLiteral("Race1.json");

qsizetype keysIn(const QJsonValue &v)
{
    qsizetype n = 0;
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        n += o.size();
        for (auto it = o.begin(); it != o.end(); ++it)
            n += keysIn(it.value());
    } else if (v.isArray()) {
        for (const QJsonValue &e : v.toArray())
            n += keysIn(e);
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::rawBytes(data, size);
    const MapJson::ReadResult read = MapJson::read(bytes, Name);
    check(read.map.has_value() == read.errors.isEmpty(), "a map or faults, never both");
    for (const QString &error : read.errors)
        check(error.startsWith(Name + QStringLiteral(": ")), "each fault names the file");
    if (read) {
        const MapFile &map = *read.map;
        check(map.flagCount >= 2 && map.flagCount <= MapLayout::MaxFlags, "2 to 64 flags");
        const MapJson::ReadResult again = MapJson::read(MapJson::write(map), Name);
        check(again.map == read.map, "the JSON written of a map read reads back to it");
        const MapFileResult file = ReadMapFile(EncodeMapFile(map), QStringLiteral("Race1.Map"));
        check(file.map == read.map, "the map written reads back as itself");
    }

    // The scan walks any text without harm, and agrees with Qt on text
    // that Qt reads.
    const JsonKeys::Scan keys = JsonKeys::scan(bytes);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError) {
        const qsizetype kept = keysIn(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
        if (keys.duplicates.isEmpty())
            check(keys.keys == kept, "with no key twice, the scan meets every key Qt keeps");
        else
            check(keys.keys > kept && read.errors.size() >= keys.duplicates.size(), "a key twice is more than Qt keeps, and refused");
    }
    return 0;
}

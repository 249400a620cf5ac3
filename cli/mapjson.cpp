/*
 * Converts between a MapFile and its JSON text, and lists what a binary map holds that its JSON
 * cannot. BeforeTiles and AfterTiles, built from the settings X-macros, drive both write() and
 * read(), so the written field order and grouping and the exact field set the reader demands come
 * from one place. read() parses with Qt, refuses duplicate keys found by JsonKeys::scan, then
 * walks every field through JsonMapReader, which records each fault with its JSON path and carries
 * on. A map is returned only when nothing was recorded. readingNotes() re-encodes a read map and
 * compares it byte for byte with the file.
 */
#include "mapjson.h"

#include "jsonkeys.h"
#include "mapcheck.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace mobrex::MapJson {

using namespace MapLayout;

namespace {

constexpr int GridSize = MapLimits::GridSize;

QByteArray number(int v)
{
    return QByteArray::number(v);
}

// The settings by their keys, as the list gives them; a key "group.key"
// stands in the object group, with the settings next to it in the list.
struct SettingKey
{
    Setting id;
    QByteArray group; // empty for a setting of the top-level object
    QByteArray key;
};
using SettingKeys = QList<SettingKey>;

// Splits each key text at its first dot. "g.x" gives group "g" and key "x". With no dot, indexOf
// gives -1, so mid(0) keeps the whole text as the key and the group stays empty.
SettingKeys settingKeys(std::initializer_list<std::pair<Setting, const char *>> list)
{
    SettingKeys keys;
    for (const auto &[id, text] : list) {
        const QByteArray key(text);
        const qsizetype dot = key.indexOf('.');
        keys.append({id, dot < 0 ? QByteArray() : key.left(dot), key.mid(dot + 1)});
    }
    return keys;
}

// Each entry of the settings X-macro contributes only its id and its key text; the other
// parameters are dropped here.
#define MOBREX_SETTING_KEY(Id, member, name, key, ...) {Setting::Id, key},
const SettingKeys BeforeTiles = settingKeys({MOBREX_SETTINGS_BEFORE_TILES(MOBREX_SETTING_KEY)});
const SettingKeys AfterTiles = settingKeys({MOBREX_SETTINGS_AFTER_TILES(MOBREX_SETTING_KEY)});
#undef MOBREX_SETTING_KEY

// The name of each run of settings in the top-level object: its own key,
// or its group's once.
QList<QByteArray> topKeys(const SettingKeys &keys)
{
    QList<QByteArray> top;
    // A group is named only where a run of its settings starts. Keys "a", "g.x", "g.y", "b"
    // therefore give "a", "g", "b", matching one nested object per run in the written text.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i].group.isEmpty())
            top << keys[i].key;
        else if (i == 0 || keys[i - 1].group != keys[i].group)
            top << keys[i].group;
    }
    return top;
}

// Every key of one group, gathered across the whole list; object() demands exactly these inside
// that group's object.
QList<QByteArray> groupKeys(const SettingKeys &keys, const QByteArray &group)
{
    QList<QByteArray> in;
    for (const SettingKey &k : keys) {
        if (k.group == group)
            in << k.key;
    }
    return in;
}

// The fields of the top-level object, in the order they are written.
const QList<QByteArray> TopFields = QList<QByteArray>{"format"} + topKeys(BeforeTiles) + QList<QByteArray>{"tiles"} +
                                    topKeys(AfterTiles) + QList<QByteArray>{"cells", "flags"};

void writeSettings(QByteArray &out, const MapFile &m, const SettingKeys &keys)
{
    // A grouped run goes on one line. The opening brace comes with its first member, ", "
    // separates later members, and the closing brace with its trailing comma follows the last
    // member. For example: "g": { "x": 1, "y": 2 },
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const SettingKey &k = keys[i];
        if (k.group.isEmpty()) {
            // Every settings line may end in a comma because "tiles" or "cells" is always written
            // after each settings run.
            out += "  \"" + k.key + "\": " + number(m[k.id]) + ",\n";
            continue;
        }
        const bool first = i == 0 || keys[i - 1].group != k.group;
        const bool last = i + 1 == keys.size() || keys[i + 1].group != k.group;
        if (first)
            out += "  \"" + k.group + "\": {";
        out += (first ? " \"" : ", \"") + k.key + "\": " + number(m[k.id]);
        if (last)
            out += " },\n";
    }
}

} // namespace

QByteArray write(const MapFile &m)
{
    QByteArray out;
    out.reserve(4096);
    auto field = [&](const char *name, int v) { out += QByteArray("  \"") + name + "\": " + number(v) + ",\n"; };

    out += "{\n";
    field("format", Format);
    writeSettings(out, m, BeforeTiles);
    out += "  \"tiles\": [";
    // Exactly four tile numbers, comma-separated on one line; read() demands an array of exactly
    // four.
    for (int k = 0; k < 4; ++k)
        out += (k ? ", " : "") + number(m.tiles[k]);
    out += "],\n";
    writeSettings(out, m, AfterTiles);

    // Row y holds the cells (0, y) to (15, y), so the rows stand as the grid
    // does on screen; every number is padded to the widest, so the columns
    // line up too.
    qsizetype width = 1;
    // The pad width is the longest decimal text over every cell. Cells running from -12 to 7 pad
    // each number to 3 characters, so " 7" and "-12" line up.
    for (const auto &column : m.cells)
        for (const int16_t v : column)
            width = qMax(width, number(v).size());
    out += "  \"cells\": [\n";
    for (int y = 0; y < GridSize; ++y) {
        out += "    [";
        for (int x = 0; x < GridSize; ++x)
            out += (x ? ", " : "") + number(m.cells[x][y]).rightJustified(width, ' ');
        // The last row gets no comma, since JSON allows no trailing comma before "]".
        out += y < GridSize - 1 ? "],\n" : "]\n";
    }
    out += "  ],\n";

    out += "  \"flags\": [\n";
    // The count is clamped to 0..MaxFlags before indexing flags, so a negative or oversized
    // flagCount writes an empty or a full list. Each pair but the last ends with a comma.
    const int count = qBound(0, int(m.flagCount), MaxFlags);
    for (int j = 0; j < count; ++j)
        out += "    [" + number(m.flags[j].x) + ", " + number(m.flags[j].y) + (j + 1 < count ? "],\n" : "]\n");
    out += "  ]\n}\n";
    return out;
}

namespace {

QString numberText(double v)
{
    // The shortest text that reads back as the same double, so a fault message quotes 2.5 as "2.5"
    // rather than with trailing digits.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Booleans and numbers are shown by value, so a message reads "not true" or "not 2.5"; strings and
// containers are shown by kind only.
QString kindText(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return numberText(v.toDouble());
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        // Undefined, and any type not listed, falls through to "nothing".
        break;
    }
    return QStringLiteral("nothing");
}

// Reads the values of the JSON form, noting every fault with its path and
// going on, so that one run names them all.
class JsonMapReader
{
public:
    explicit JsonMapReader(const QString &fileName) : m_name(QDir::toNativeSeparators(fileName)) {}

    QStringList errors;

    // Each fault becomes one line, "file: path: what", with the file name in native separators as
    // given to the constructor.
    void fault(const QString &path, const QString &what) { errors << m_name + QStringLiteral(": ") + path + QStringLiteral(": ") + what; }

    // The value as a 16-bit whole number; 0 after a fault.
    int16_t int16(const QJsonValue &v, const QString &path)
    {
        if (v.isUndefined())
            return 0; // a missing field, named already
        if (!v.isDouble()) {
            fault(path, QStringLiteral("a whole number is expected, not %1").arg(kindText(v)));
            return 0;
        }
        const double d = v.toDouble();
        // JSON numbers reach here as doubles. 2.5 fails the floor test; a whole 40000 passes it
        // and is caught by the range check below, which quotes the allowed range.
        if (!std::isfinite(d) || d != std::floor(d)) {
            fault(path, QStringLiteral("%1 is not a whole number").arg(numberText(d)));
            return 0;
        }
        if (d < INT16_MIN || d > INT16_MAX) {
            fault(path, QStringLiteral("%1 lies outside -32768 to 32767, the range of its 16-bit field").arg(numberText(d)));
            return 0;
        }
        // After both checks the double is integral and inside the int16_t range, so the cast keeps
        // it exactly.
        return static_cast<int16_t>(d);
    }

    // The object at path, which should have exactly the given fields: each
    // missing and each unknown one is a fault, and the fields that are there
    // are read on.
    std::optional<QJsonObject> object(const QJsonValue &v, const QString &path, const QList<QByteArray> &fields)
    {
        if (v.isUndefined())
            return std::nullopt;
        if (!v.isObject()) {
            fault(path, QStringLiteral("an object is expected, not %1").arg(kindText(v)));
            return std::nullopt;
        }
        const QJsonObject o = v.toObject();
        // Each absent field is reported under its own path, built by JsonKeys::member, e.g.
        // "$.flags: missing".
        for (const QByteArray &f : fields) {
            if (!o.contains(QLatin1String(f)))
                fault(JsonKeys::member(path, QString::fromLatin1(f)), QStringLiteral("missing"));
        }
        // Keys are compared after Qt has decoded their escapes, against the Latin-1 field names;
        // anything not in fields is reported.
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (std::none_of(fields.begin(), fields.end(), [&](const QByteArray &f) { return it.key() == QLatin1String(f); }))
                fault(JsonKeys::member(path, it.key()), QStringLiteral("unknown field"));
        }
        // The object is returned even when fields were missing or unknown, so the fields that are
        // there are still checked and every fault shows in one run.
        return o;
    }

    // The array at path, of minimum to maximum entries.
    std::optional<QJsonArray> array(const QJsonValue &v, const QString &path, qsizetype minimum, qsizetype maximum,
                                    const QString &what)
    {
        if (v.isUndefined())
            return std::nullopt;
        if (!v.isArray()) {
            fault(path, QStringLiteral("an array of %1 is expected, not %2").arg(what, kindText(v)));
            return std::nullopt;
        }
        const QJsonArray a = v.toArray();
        // A fixed size reads like "4 numbers expected, there are 3". A range reads like "2 to 64
        // flags expected, there are 1".
        if (a.size() < minimum || a.size() > maximum) {
            fault(path, QStringLiteral("%1 %2 expected, there are %3")
                            .arg(minimum == maximum ? QString::number(minimum) : QStringLiteral("%1 to %2").arg(minimum).arg(maximum),
                                 what)
                            .arg(a.size()));
            // A wrongly sized array yields nullopt, so callers never index past its end and report
            // its entries only once it has the right size.
            return std::nullopt;
        }
        return a;
    }

private:
    QString m_name;
};

// at("$.tiles", 2) gives "$.tiles[2]".
QString at(const QString &path, qsizetype i)
{
    return path + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
}

} // namespace

ReadResult read(const QByteArray &json, const QString &fileName)
{
    JsonMapReader in(fileName);
    ReadResult result;

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const qsizetype offset = qBound(qsizetype(0), qsizetype(parseError.offset), json.size());
        const qsizetype line = json.left(offset).count('\n') + 1;
        const qsizetype column = offset - json.lastIndexOf('\n', offset - 1);
        result.errors << QDir::toNativeSeparators(fileName) +
                             QStringLiteral(": not valid JSON: %1 at line %2, column %3").arg(parseError.errorString()).arg(line).arg(column);
        return result;
    }

    // Qt keeps the last of two equal keys; a file that gives one twice is
    // refused, whichever its reader would take.
    if (const JsonKeys::Scan keys = JsonKeys::scan(json); !keys.duplicates.isEmpty()) {
        for (const QString &path : keys.duplicates)
            in.fault(path, QStringLiteral("given again; a key may appear once in its object"));
        result.errors = in.errors;
        return result;
    }

    const QString root = QStringLiteral("$");
    // A valid document that is a top-level array is passed on as an array value, so object()
    // reports "an object is expected, not an array".
    const auto top = in.object(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()), root, TopFields);
    // Only a non-object top level gives nullopt here; missing or unknown top fields still return
    // the object.
    if (!top) {
        result.errors = in.errors;
        return result;
    }
    auto path = [&](const QByteArray &f) { return root + QLatin1Char('.') + QLatin1String(f); };
    const QJsonObject &o = *top;

    // Comparing fault counts tells whether int16() rejected the value. The contains() check keeps
    // a missing format, which int16() turns into 0 without a fault of its own, from also being
    // called a wrong format.
    const qsizetype faultsBefore = in.errors.size();
    if (const int16_t format = in.int16(o.value(QLatin1String("format")), path("format"));
        in.errors.size() == faultsBefore && o.contains(QLatin1String("format")) && format != Format)
        in.fault(path("format"), QStringLiteral("format %1 is not one this program reads (it reads %2)").arg(format).arg(Format));

    MapFile m;
    // The group object is fetched once at the start of each run. If it is missing or not an
    // object, every key of that run is skipped, so one fault stands for the whole group rather
    // than one per member.
    auto readSettings = [&](const SettingKeys &keys) {
        std::optional<QJsonObject> group;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const SettingKey &k = keys[i];
            if (k.group.isEmpty()) {
                m[k.id] = in.int16(o.value(QLatin1String(k.key)), path(k.key));
                continue;
            }
            if (i == 0 || keys[i - 1].group != k.group)
                group = in.object(o.value(QLatin1String(k.group)), path(k.group), groupKeys(keys, k.group));
            if (group)
                m[k.id] = in.int16(group->value(QLatin1String(k.key)), path(k.group) + QLatin1Char('.') + QLatin1String(k.key));
        }
    };
    readSettings(BeforeTiles);
    if (const auto tiles = in.array(o.value(QLatin1String("tiles")), path("tiles"), 4, 4, QStringLiteral("numbers"))) {
        for (int k = 0; k < 4; ++k)
            m.tiles[k] = in.int16(tiles->at(k), at(path("tiles"), k));
    }
    readSettings(AfterTiles);

    // Sixteen rows of sixteen; row y, entry x goes to cells[x][y], mirroring write().
    if (const auto rows = in.array(o.value(QLatin1String("cells")), path("cells"), GridSize, GridSize, QStringLiteral("rows"))) {
        for (int y = 0; y < GridSize; ++y) {
            const QString rowPath = at(path("cells"), y);
            if (const auto row = in.array(rows->at(y), rowPath, GridSize, GridSize, QStringLiteral("cells"))) {
                for (int x = 0; x < GridSize; ++x)
                    m.cells[x][y] = in.int16(row->at(x), at(rowPath, x));
            }
        }
    }

    // The editor saves no map of fewer than two flags.
    if (const auto flags = in.array(o.value(QLatin1String("flags")), path("flags"), MapLimits::MinimumFlagsToSave, MaxFlags,
                                    QStringLiteral("flags"))) {
        // The array size is already bounded by MinimumFlagsToSave..MaxFlags, so it fits both
        // flagCount and the flags storage.
        m.flagCount = static_cast<int16_t>(flags->size());
        for (int j = 0; j < m.flagCount; ++j) {
            const QString flagPath = at(path("flags"), j);
            // Each flag must be a two-number array, x first and then y.
            if (const auto pair = in.array(flags->at(j), flagPath, 2, 2, QStringLiteral("numbers (x, y)"))) {
                m.flags[j].x = in.int16(pair->at(0), at(flagPath, 0));
                m.flags[j].y = in.int16(pair->at(1), at(flagPath, 1));
            }
        }
    }

    result.errors = in.errors;
    // Values read before a fault are discarded: a map is handed back only when not a single fault
    // was recorded.
    if (result.errors.isEmpty())
        result.map = m;
    return result;
}

namespace {

// Reads four little-endian bytes at offset and copies their bits into a float, so the result does
// not depend on the host's byte order.
float floatAt(const QByteArray &bytes, int offset)
{
    const quint32 bits = qFromLittleEndian<quint32>(bytes.constData() + offset);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The shortest text that reads back as the same float: 2.5, -0, 37.3.
QString floatText(float v)
{
    char text[32];
    // std::to_chars with no format picks the shortest text that reads back to the same float.
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return QString::fromLatin1(text, end - text);
}

// A throwaway MapValueChange is built so its name() gives a field the same wording the check
// report uses.
QString fieldName(MapValueChange::Field field, int index = 0)
{
    MapValueChange change;
    change.field = field;
    change.index = index;
    return change.name();
}

} // namespace

QStringList readingNotes(const QByteArray &bytes, const MapFile &read, const QString &fileName)
{
    using Field = MapValueChange::Field;
    const QString name = QDir::toNativeSeparators(fileName);
    QStringList notes;
    // What the editor would write for the map it read; where a float field
    // differs from the file, the reader rounded it.
    const QByteArray written = EncodeMapFile(read);
    // A file shorter than its re-encoding cannot be compared at every offset, so no notes are
    // given at all.
    if (bytes.size() < written.size())
        return notes; // not a map the reader gave back
    // Compares the FloatSize bytes at one offset of the file and of the re-encoding. They differ
    // only where the file's float is not what the reader kept, e.g. 2.5 in the file against the
    // whole number held. The note quotes both.
    auto compare = [&](int offset, const QString &field, int held) {
        if (std::memcmp(bytes.constData() + offset, written.constData() + offset, FloatSize) == 0)
            return;
        notes << QStringLiteral("%1: %2: the file holds %3, which the editor reads as %4; the JSON holds %4")
                     .arg(name, field, floatText(floatAt(bytes, offset)))
                     .arg(held);
    };
// Expanded once per setting. Only settings stored as floats are compared, since an integer-stored
// field holds what the reader kept.
#define MOBREX_SETTING_NOTE(Id, member, name, key, offset, storage, held)                                                \
    if (Storage::storage == Storage::Float)                                                                             \
        compare(offset, fieldName(Field::Id), read.member);
    MOBREX_SETTINGS(MOBREX_SETTING_NOTE)
#undef MOBREX_SETTING_NOTE
    for (int j = 0; j < read.flagCount; ++j) {
        // Flag 0 sits at Flag0X and later flags at flagOffset(j); each y follows its x by
        // FloatSize bytes.
        const int offset = j == 0 ? Flag0X : flagOffset(j);
        compare(offset, fieldName(Field::FlagX, j), read.flags[j].x);
        compare(offset + FloatSize, fieldName(Field::FlagY, j), read.flags[j].y);
    }

    // The count field is read as a little-endian int16 and compared with flagCount - 1, so a map
    // of 5 flags matches when the field holds 4.
    const int16_t countField = qFromLittleEndian<qint16>(bytes.constData() + FurtherFlags);
    if (countField != read.flagCount - 1)
        notes << QStringLiteral("%1: the flag count field holds %2, which the editor reads as 1 flag; the JSON holds 1 flag")
                     .arg(name)
                     .arg(countField);
    // Whatever the file holds past the length of its re-encoding is counted as trailing bytes.
    if (const qsizetype extra = bytes.size() - written.size(); extra > 0)
        notes << QStringLiteral("%1: the %2 bytes after the last flag are left out, as the editor leaves them out").arg(name).arg(extra);
    // read() refuses such a map too, so this note also warns that the JSON form cannot be turned
    // back.
    if (read.flagCount < MapLimits::MinimumFlagsToSave)
        notes << QStringLiteral("%1: the map holds %2 flag; the editor saves no map of fewer than %3, and neither does from-json")
                     .arg(name)
                     .arg(read.flagCount)
                     .arg(MapLimits::MinimumFlagsToSave);
    return notes;
}

} // namespace mobrex::MapJson

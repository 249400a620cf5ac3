// Writes the seed corpus of the fuzz targets: valid race maps made by the
// writer, tileset lists in the forms the reader knows, the JSON of maps
// with a few faults, and cells as text in the forms a paste takes. The
// corpus kept in fuzz/corpus/ was written by it:
//   fuzz_seeds DIR   -> DIR/mapfile/*, DIR/tileset/*, DIR/mapjson/*, DIR/roundtrip/*, DIR/cells/*
#include "mapfile.h"
#include "mapgrid.h"
#include "mapjson.h"
#include "samplemap.h"

#include <QDir>
#include <QFile>

#include <cstdio>

using namespace mobrex;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("mapfile")) || !out.mkpath(QStringLiteral("tileset")) || !out.mkpath(QStringLiteral("mapjson")) ||
        !out.mkpath(QStringLiteral("roundtrip")) || !out.mkpath(QStringLiteral("cells"))) {
        std::fprintf(stderr, "cannot make the folders in %s\n", argv[1]);
        return 1;
    }

    bool ok = true;
    for (int n : {1, 2, 64}) {
        for (const char *target : {"mapfile", "roundtrip"})
            ok &= writeFile(out.filePath(QStringLiteral("%1/flags%2.Map").arg(QLatin1String(target)).arg(n)), EncodeMapFile(SampleMap(n)));
    }
    // The extremes of every 16-bit field, and bytes after the last flag.
    MapFile extreme = SampleMap(3);
    extreme.raceHeight = -32768;
    extreme.carDistance = 32767;
    extreme.tiles = {-32768, 32767, -1, 0};
    extreme.flags[2] = {-32768, 32767};
    extreme.angle = -32768;
    ok &= writeFile(out.filePath(QStringLiteral("mapfile/extremes.Map")), EncodeMapFile(extreme));
    for (const char *target : {"mapfile", "roundtrip"})
        ok &= writeFile(out.filePath(QStringLiteral("%1/trailing.Map").arg(QLatin1String(target))),
                        EncodeMapFile(SampleMap(2)) + QByteArray(40, '\x55'));
    // A race height of 2.5, which the editor rounds, and the JSON warns of.
    QByteArray rounded = EncodeMapFile(SampleMap(4));
    rounded.replace(0, 4, QByteArray("\x00\x00\x20\x40", 4));
    ok &= writeFile(out.filePath(QStringLiteral("roundtrip/rounded.Map")), rounded);

    const QByteArray json = MapJson::write(SampleMap(3));
    auto withText = [&](const char *after, const char *inserted) {
        QByteArray text = json;
        return text.insert(text.indexOf(after) + qsizetype(qstrlen(after)), inserted);
    };
    const struct
    {
        const char *name;
        QByteArray text;
    } jsons[] = {
        {"three.json", json},
        {"full.json", MapJson::write(SampleMap(64))},
        {"twice.json", withText("{\n", "\"angle\": 0, \"\\u0061ngle\": 90, ")},
        {"nested.json", withText("\"flags\": [\n", "{\"x\": [1, {\"y\": 2, \"y\": 3}], \"x\": null},\n")},
        {"oddkeys.json", withText("{\n", "\"a\\nb\": 1, \"\\u001b[2J\": true, \"\\ud83c\\udfc1\": 2.5, \"\": \"x\", ")},
        {"faults.json", "{\"format\": 2, \"angle\": 1e6, \"tiles\": [1, 2, 3], \"flags\": [[1]], \"cells\": \"no\"}"},
    };
    for (const auto &j : jsons)
        ok &= writeFile(out.filePath(QStringLiteral("mapjson/") + QLatin1String(j.name)), j.text);

    const struct
    {
        const char *name;
        QByteArray text;
    } lists[] = {
        {"plain.txt", "Grass,1,2,10,11\r\nDesert,3,4,12,13\r\nSnow,5,6,14,15\r\nCustom,0,0,0,0\r\n"},
        {"quoted.txt", "\"Grass, Stone\",1,2,10,11\r\n\"Desert\" after,3,4,12,13\r\n\"Custom (type the numbers)\",0,0,0,0"},
        {"multiline.txt", "Grass\r\n1\r\n2\r\n10\r\n11\r\nSnow,\r\n5,6\r\n14,15\n\nIce\r-7\r8\r\r9\r-32768\r\n"},
        {"blanks.txt", "\xEF\xBB\xBF  Grass ,\t1 , 2,, 11\r\n\r\n\r\nLast,32767,-32768,0,-1\r\n\r\n"},
        {"encodings.txt", "Gr\xC3\xBCn,1,2,3,4\r\nSchn\xE9\x80,5,6,7,8\r\n"}, // UTF-8, then Windows-1252 bytes
        {"faulty.txt", "Grass,1,2,3,4\r\n\"Open,1,2,3,4\r\nSand,1,x,3,4\r\nRest,1,2,3,"},
    };
    for (const auto &list : lists)
        ok &= writeFile(out.filePath(QStringLiteral("tileset/") + QLatin1String(list.name)), list.text);
    QByteArray full;
    for (int e = 0; e < 65; ++e)
        full += QByteArray("Set ") + QByteArray::number(e) + ',' + QByteArray::number(e) + ",2,3," + QByteArray::number(-e) + "\r\n";
    ok &= writeFile(out.filePath(QStringLiteral("tileset/sixty-five.txt")), full);

    // Cells as the editor copies them (the whole grid of a sample map), as a
    // text editor gives them back, and one row too short.
    MapGrid grid = MapGrid::fromMap(SampleMap(64));
    grid.PaintCell(3, 4, -32768);
    grid.PaintCell(4, 4, 32767);
    const QString whole = grid.lift(MapGrid::wholeGrid()).toText();
    ok &= writeFile(out.filePath(QStringLiteral("cells/whole.txt")), whole.toUtf8());
    QString edited = whole;
    edited.replace(QStringLiteral("\n"), QStringLiteral("\r\n")).chop(2);
    ok &= writeFile(out.filePath(QStringLiteral("cells/crlf.txt")), edited.toUtf8());
    ok &= writeFile(out.filePath(QStringLiteral("cells/blanks.txt")), "1\t -1  4 \n0 2\t3\n");
    ok &= writeFile(out.filePath(QStringLiteral("cells/ragged.txt")), "1 0 -1\n4 2\n");
    return ok ? 0 : 1;
}

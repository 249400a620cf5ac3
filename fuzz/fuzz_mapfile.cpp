// Fuzzes the race map reader. Besides not crashing, every map that reads
// without error must survive the writer: its bytes read back to the same
// map, the 16-bit fields come out byte for byte as they went in, and
// writing again gives the same bytes.
#include "check.h"
#include "mapfile.h"

#include <QBuffer>

using namespace mobrex;
using fuzz::check;

namespace {

const QString Name = QStringLiteral("Race1.Map");

// The ranges of the map that hold 16-bit integers, copied unchanged by a
// read and a write: from the matrix height to the view distance, the tiles
// and the cells, the screen size.
struct Int16Range
{
    int from, to;
};
constexpr Int16Range Int16Ranges[] = {
    {MapLayout::MatrixHeightExtra, MapLayout::CarDistance},
    {MapLayout::Tiles, MapLayout::Flag0X},
    {MapLayout::ScreenSize, MapLayout::Angle},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::rawBytes(data, size);
    const MapFileResult read = ReadMapFile(bytes, Name);

    // The device form reads the same bytes to the same result.
    QByteArray copy(bytes.constData(), bytes.size());
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const MapFileResult fromDevice = ReadMapFile(buffer, Name);
    check(fromDevice.map == read.map && fromDevice.errorString == read.errorString, "the device form reads the same");

    if (!read) {
        check(read.errorString.startsWith(Name + QStringLiteral(": ")), "an error names the file");
        return 0;
    }
    const MapFile &map = *read.map;
    check(read.errorString.isEmpty(), "a map comes without an error");
    check(map.flagCount >= 1 && map.flagCount <= MapLayout::MaxFlags, "1 to 64 flags");
    check(bytes.size() >= MapLayout::fileSize(map.flagCount), "the flags read lie inside the file");
    for (int j = map.flagCount; j < MapLayout::MaxFlags; ++j)
        check(map.flags[j] == MapFile::FlagCell{}, "flags past the count stay empty");

    const QByteArray written = EncodeMapFile(map);
    check(written.size() == MapLayout::fileSize(map.flagCount), "the writer writes the flags read");
    for (const Int16Range &r : Int16Ranges)
        check(written.mid(r.from, r.to - r.from) == bytes.mid(r.from, r.to - r.from), "16-bit fields come out byte for byte");

    const MapFileResult again = ReadMapFile(written, Name);
    check(again.map.has_value(), "what the writer wrote reads");
    check(*again.map == map, "what the writer wrote reads back to the same map");
    check(EncodeMapFile(*again.map) == written, "writing again gives the same bytes");
    return 0;
}

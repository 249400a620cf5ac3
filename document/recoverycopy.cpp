/*
 * Turns the map being edited, with its file name, into the bytes of a recovery copy, and reads
 * such bytes back. Encoding writes the file name, the settings and tile texts through the shared
 * fields template, every cell, every flag entry and the current flag into a QDataStream payload.
 * It then puts a header of magic, version, payload size and checksum before it. Reading checks
 * those in that order, then decodes the payload. It refuses a payload that is not used up exactly
 * or that holds a value the editor's own map check would change.
 */
#include "recoverycopy.h"

#include "mapcheck.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QtEndian>

namespace mobrex {

namespace L = RecoveryCopyLayout;

namespace {

// A fixed stream version keeps the byte form of strings and numbers the same whichever Qt runs, so
// each build reads the others' copies.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;

quint32 checksum(QByteArrayView payload)
{
    const QByteArray hash = QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
    // Only the first four bytes of the SHA-256 are kept, enough to tell a copy cut short or
    // changed on the disk.
    return qFromLittleEndian<quint32>(hash.constData());
}

void setUp(QDataStream &stream)
{
    stream.setVersion(StreamVersion);
    stream.setByteOrder(QDataStream::LittleEndian);
    // Writer and reader must agree on every one of these settings, which is why both go through
    // setUp.
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
}

// The values in their order in the copy; reading and writing go through
// here, so the two cannot differ.
template<typename Stream, typename State>
void fields(Stream &stream, State &s)
{
// The member order here is the copy's format; moving a member makes old copies read wrongly.
#define MOBREX_SETTING_STREAM(Id, member, ...) stream & s.member;
    MOBREX_SETTINGS_BEFORE_TILES(MOBREX_SETTING_STREAM)
    for (auto &text : s.tileTexts)
        stream & text;
    stream & s.tilesetEntry;
    MOBREX_SETTINGS_AFTER_TILES(MOBREX_SETTING_STREAM)
#undef MOBREX_SETTING_STREAM
}

// Writer and Reader give QDataStream one operator & for both directions, so fields serves encoding
// and decoding with the same code.
struct Writer
{
    QDataStream &out;
    template<typename T>
    Writer &operator&(const T &v)
    {
        out << v;
        return *this;
    }
};

struct Reader
{
    QDataStream &in;
    template<typename T>
    Reader &operator&(T &v)
    {
        in >> v;
        return *this;
    }
};

// The result keeps no copy, so its bool is false.
RecoveryCopyResult fault(RecoveryCopyFault kind, const QString &fileName, const QString &why)
{
    RecoveryCopyResult result;
    result.fault = kind;
    result.errorString = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), why);
    return result;
}

// A copy holds only what the editor can hold: its values go through the
// same check as a map read from a file, and one that the editor would
// change is no copy the editor wrote. The flag count is no value of the copy
// (an editor may hold no flags yet). Empty when every value is in range.
QString outOfRange(const MapState &state)
{
    // record(1) lets the check see at least one flag entry even when the editor holds none.
    for (const MapValueChange &change : CheckReadMap(state.record(1)).changes) {
        // Changes of another kind do not refuse the copy.
        if (change.kind == MapValueChange::Kind::Changed && change.field != MapValueChange::Field::FlagCount)
            return QStringLiteral("a value out of range (%1)").arg(change.text());
    }
    return QString();
}

} // namespace

QString RecoveryCopyFaultName(RecoveryCopyFault fault)
{
    switch (fault) {
    case RecoveryCopyFault::None:
        return QString();
    case RecoveryCopyFault::NotACopy:
        return QStringLiteral("not-a-copy");
    case RecoveryCopyFault::Newer:
        return QStringLiteral("newer-version");
    case RecoveryCopyFault::Damaged:
        // Damaged falls out of the switch, so any other value is named "damaged" too.
        break;
    }
    return QStringLiteral("damaged");
}

QByteArray EncodeRecoveryCopy(const RecoveryCopy &copy)
{
    // The stream lives only in this block, so the payload is whole before its size and checksum
    // are taken.
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        setUp(out);
        Writer writer{out};
        out << copy.fileName;
        fields(writer, copy.state);
        const MapGrid &grid = copy.state.grid;
        // Columns by x, then cells by y: the reader's loops take the same order.
        for (const auto &column : grid.cells()) {
            for (int32_t cell : column)
                out << static_cast<qint16>(cell);
        }
        // The whole table is written, gaps included, and no flag count, so a restored map has the
        // table as it was.
        for (const Flag &flag : grid.flags())
            out << static_cast<qint16>(flag.x) << static_cast<qint16>(flag.y);
        out << grid.GetFlagNr();
    }
    // The header is zero-filled, then each field is put at its offset from RecoveryCopyLayout.
    QByteArray bytes(L::HeaderSize, '\0');
    uchar *header = reinterpret_cast<uchar *>(bytes.data());
    std::copy_n(L::Magic, L::MagicSize, bytes.data());
    qToLittleEndian<quint16>(L::CurrentVersion, header + L::Version);
    qToLittleEndian<quint32>(quint32(payload.size()), header + L::PayloadSize);
    qToLittleEndian<quint32>(checksum(payload), header + L::Checksum);
    return bytes + payload;
}

RecoveryCopyResult ReadRecoveryCopy(const QByteArray &bytes, const QString &fileName)
{
    // Only a missing magic makes NotACopy; bytes with the magic but a short header count as
    // Damaged.
    if (bytes.size() < L::MagicSize || !bytes.startsWith(QByteArrayView(L::Magic, L::MagicSize)))
        return fault(RecoveryCopyFault::NotACopy, fileName, QStringLiteral("not a copy of an unsaved map"));
    if (bytes.size() < L::HeaderSize)
        return fault(RecoveryCopyFault::Damaged, fileName, QStringLiteral("the copy ends within its header"));
    const uchar *header = reinterpret_cast<const uchar *>(bytes.constData());
    const quint16 version = qFromLittleEndian<quint16>(header + L::Version);
    if (version > L::CurrentVersion)
        return fault(RecoveryCopyFault::Newer, fileName,
                     QStringLiteral("written by a newer version of the editor (copy version %1, this one reads %2)")
                         .arg(version)
                         .arg(L::CurrentVersion));
    // With CurrentVersion 1, only version 0 lands here.
    if (version < L::CurrentVersion)
        return fault(RecoveryCopyFault::NotACopy, fileName, QStringLiteral("unknown copy version %1").arg(version));
    const qint64 size = qFromLittleEndian<quint32>(header + L::PayloadSize);
    // The size must match exactly: a file of 1000 bytes must say 982.
    if (bytes.size() - L::HeaderSize != size)
        return fault(RecoveryCopyFault::Damaged, fileName,
                     QStringLiteral("the copy holds %1 bytes of values, its header says %2").arg(bytes.size() - L::HeaderSize).arg(size));
    const QByteArray payload = bytes.mid(L::Payload);
    if (checksum(payload) != qFromLittleEndian<quint32>(header + L::Checksum))
        return fault(RecoveryCopyFault::Damaged, fileName, QStringLiteral("the values do not match their checksum"));

    RecoveryCopy copy;
    QDataStream in(payload);
    setUp(in);
    Reader reader{in};
    in >> copy.fileName;
    fields(reader, copy.state);
    MapGrid &grid = copy.state.grid;
    // Same order as EncodeRecoveryCopy writes the cells.
    for (int x = 0; x < MapGrid::Size; ++x) {
        for (int y = 0; y < MapGrid::Size; ++y) {
            qint16 cell = 0;
            in >> cell;
            grid.SetTile(x, y, cell);
        }
    }
    // Every entry is read, as many as the writer wrote.
    MapGrid::Flags flags{};
    for (Flag &flag : flags) {
        qint16 fx = 0;
        qint16 fy = 0;
        in >> fx >> fy;
        flag = Flag{float(fx), float(fy)};
    }
    grid.setFlags(flags);
    qint16 flagNr = 0;
    in >> flagNr;
    grid.setflagnr(flagNr);
    // A short stream fails the status, and extra bytes fail atEnd; either is Damaged even though
    // the checksum matched.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return fault(RecoveryCopyFault::Damaged, fileName, QStringLiteral("the values are not those of a map"));
    // The tileset entry is checked only for being non-negative here.
    if (flagNr < 0 || flagNr > MapGrid::MaxFlagNr || copy.state.tilesetEntry < 0)
        return fault(RecoveryCopyFault::Damaged, fileName, QStringLiteral("the current flag or the tileset entry is out of range"));
    if (const QString why = outOfRange(copy.state); !why.isEmpty())
        return fault(RecoveryCopyFault::Damaged, fileName, why);
    RecoveryCopyResult result;
    // fault stays None, so the result's bool is true.
    result.copy = std::move(copy);
    return result;
}

} // namespace mobrex

#include "mapfile.h"

#include "hostsystem.h"
#include "numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace mobrex {

using namespace MapLayout;

namespace {

QString displayName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// Field-by-field access to the little-endian bytes of a map. The caller has
// checked the length before reading.
class MapBytes
{
public:
    explicit MapBytes(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData()))
    {
    }

    int16_t int16At(int offset) const { return qFromLittleEndian<qint16>(m_data + offset); }

    float floatAt(int offset) const
    {
        const quint32 bits = qFromLittleEndian<quint32>(m_data + offset);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    const uchar *m_data;
};

void putInt16(QByteArray &out, int offset, int16_t v)
{
    qToLittleEndian<qint16>(v, reinterpret_cast<uchar *>(out.data()) + offset);
}

void putFloat(QByteArray &out, int offset, float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    qToLittleEndian<quint32>(bits, reinterpret_cast<uchar *>(out.data()) + offset);
}

QString cannotWrite(const QString &name, const QString &reason)
{
    return name + QStringLiteral(": the file cannot be written: ") + reason;
}

// Writes all of bytes to a file opened unbuffered and gets them onto the
// disk. Unbuffered, because that is where a full disk shows (measured with
// a file size limit under strace, Qt 6.4): buffered, write() takes the map
// into Qt's buffer and reports success, the flush inside commit() fails,
// and commit() still puts the short file over the old one. flush() before
// commit() would catch it, but reports only "Unknown error" until flushed a
// second time. Unbuffered, each write() is one system call; a short write
// gives no reason, so the rest is written again and that write returns the
// system's reason (no space, file too large). Empty on success.
QString writeAll(QFileDevice &file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return file.errorString();
        done += n;
    }
    if (!file.flush())
        return file.errorString();
    // commit() ignores what the sync of a temporary file reports and does
    // not sync a file written in place at all; a file system that allocates
    // late may only now find the disk full.
    return HostSystem::syncToDisk(file.handle());
}

// Puts old back into the file written in place: over what was written, so
// that the space already taken is used again before more is needed, then
// cut to its length. A QSaveFile takes no more writes after a failed one,
// so the bytes go through a second device on the same descriptor. Empty on
// success, else the reason.
QString writeBack(QFileDevice &written, const QByteArray &old)
{
    QFile file;
    if (!file.open(written.handle(), QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return file.errorString();
    if (!file.seek(0))
        return file.errorString();
    if (const QString error = writeAll(file, old); !error.isEmpty())
        return error;
    if (!file.resize(old.size()))
        return file.errorString();
    return HostSystem::syncToDisk(file.handle());
}

// Saves over a file that the user may write in a folder where no new file
// may be made, so QSaveFile has nowhere to put its temporary file. The map
// is then written into the file itself. Such a save cannot be atomic:
// opening the file for writing empties it, and the new bytes follow, so
// between the two (a failed write, a crash, a power cut) the file holds
// neither the old map nor the new one, and there is no second file to fall
// back on. The old bytes are read first and written back when the new ones
// cannot all be written; when even that fails, the text says the file is
// damaged. Only a file of at most MaxInPlaceSize bytes is kept so: a larger
// one is no file of these programs, and is left as it is. openError is why
// the temporary file could not be made.
QString saveInPlace(const QString &fileName, const QByteArray &bytes, const QString &openError)
{
    const QString name = displayName(fileName);
    const HostSystem::OutsideFile old =
        HostSystem::readOutsideFile(HostSystem::systemPath(fileName), MaxInPlaceSize, MaxInPlaceSize);
    const QString reason = old.failureText(QStringLiteral("a race map file"), QStringLiteral("to be kept for writing back"), MaxInPlaceSize);
    if (!reason.isEmpty())
        return cannotWrite(name, openError)
            + QStringLiteral(". It was not written in place either, as its old contents could not be kept: ") + reason;

    // Qt falls back to writing in place only when the temporary file was
    // refused for want of permission, which is the case here.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return cannotWrite(name, file.errorString());
    const QString error = writeAll(file, bytes);
    QString restoreError;
    if (!error.isEmpty())
        restoreError = writeBack(file, old.bytes);
    // Always commit, even after a failure: it only closes a file written in
    // place, while a QSaveFile destroyed open deletes the file it wrote.
    const bool committed = file.commit();
    if (!error.isEmpty() && restoreError.isEmpty())
        return cannotWrite(name, error) + QStringLiteral(". The old contents were written back.");
    if (!error.isEmpty())
        return cannotWrite(name, error)
            + QStringLiteral(". Writing the old contents back failed too (%1): the file is damaged.").arg(restoreError);
    if (!committed)
        return cannotWrite(name, file.errorString());
    return QString();
}

} // namespace

float EncodeFlagCoordinate(int16_t c)
{
    return static_cast<float>(((double(c) * 6.25) * 2) + 6.25);
}

std::optional<int16_t> DecodeFlagCoordinate(float v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const float cell = static_cast<float>(((double(v) - 6.25) / 6.25) / 2);
    return toInt16(cell);
}

MapFileResult ReadMapFile(const QByteArray &bytes, const QString &fileName)
{
    const QString name = displayName(fileName);
    auto fail = [&](const QString &what) { return MapFileResult{std::nullopt, name + QStringLiteral(": ") + what}; };

    const int size = int(qMin<qsizetype>(bytes.size(), INT_MAX));
    if (size < MinimumSize)
        return fail(QStringLiteral("the file ends at byte %1, but a race map takes at least %2 bytes").arg(size).arg(MinimumSize));

    const MapBytes in(bytes);
    MapFile map;

    // Floats that stand for whole numbers must be finite and fit 16 bits.
    // The fault named is the first in the file's order.
    QString floatError;
    int floatErrorOffset = INT_MAX;
    auto noteFloatError = [&](int offset, const QString &text) {
        if (offset < floatErrorOffset) {
            floatErrorOffset = offset;
            floatError = text;
        }
    };
    auto wholeNumber = [&](int offset, const char *field) -> int16_t {
        const float v = in.floatAt(offset);
        if (const auto n = toInt16(v))
            return *n;
        noteFloatError(offset, QStringLiteral("the %1 at byte %2 is %3, not a whole number from -32768 to 32767")
                                   .arg(QLatin1String(field)).arg(offset).arg(double(v)));
        return 0;
    };
    auto flagCoordinate = [&](int offset, int flag, const char *axis) -> int16_t {
        const float v = in.floatAt(offset);
        if (const auto n = DecodeFlagCoordinate(v))
            return *n;
        noteFloatError(offset, QStringLiteral("the %1 of flag %2 at byte %3 is %4, which is no cell coordinate")
                                   .arg(QLatin1String(axis)).arg(flag).arg(offset).arg(double(v)));
        return 0;
    };
    auto readInt16 = [&](int offset, const char *) { return in.int16At(offset); };
    auto readFloat = wholeNumber;

#define MOBREX_SETTING_READ(Id, member, name, key, offset, storage, held) map.member = read##storage(offset, name);
    MOBREX_SETTINGS(MOBREX_SETTING_READ)
#undef MOBREX_SETTING_READ
    for (int k = 0; k < 4; ++k)
        map.tiles[k] = in.int16At(Tiles + Int16Size * k);
    forEachCell([&](int x, int y) { map.cells[x][y] = in.int16At(cellOffset(x, y)); });
    map.flags[0].x = flagCoordinate(Flag0X, 0, "x");
    map.flags[0].y = flagCoordinate(Flag0Y, 0, "y");

    const int16_t further = in.int16At(FurtherFlags);
    if (further > MaxFurtherFlags)
        return fail(QStringLiteral("the file says it holds %1 flags, but a map holds at most 64").arg(int(further) + 1));
    map.flagCount = static_cast<int16_t>(further > 0 ? further + 1 : 1);
    if (size < fileSize(map.flagCount))
        return fail(QStringLiteral("the file ends at byte %1 but its %2 flags need %3 bytes")
                        .arg(size).arg(map.flagCount).arg(fileSize(map.flagCount)));
    for (int j = 1; j < map.flagCount; ++j) {
        map.flags[j].x = flagCoordinate(flagOffset(j), j, "x");
        map.flags[j].y = flagCoordinate(flagOffset(j) + FloatSize, j, "y");
    }

    if (!floatError.isEmpty())
        return fail(floatError);
    return MapFileResult{map, QString()};
}

MapFileResult LoadMapFile(const QString &fileName)
{
    const QString name = displayName(fileName);
    auto fail = [&](const QString &what) { return MapFileResult{std::nullopt, name + QStringLiteral(": ") + what}; };
    // Bytes after the last flag are ignored, so nothing past the largest
    // map is read.
    const HostSystem::OutsideFile file =
        HostSystem::readOutsideFile(HostSystem::systemPath(fileName), MaxFileSize, fileSize(MaxFlags));
    if (!file)
        return fail(file.failureText(QStringLiteral("a race map file"), QStringLiteral("for a race map"), MaxFileSize));
    return ReadMapFile(file.bytes, fileName);
}

QString TooLargeText(qint64 size)
{
    return HostSystem::tooLargeText(size, QStringLiteral("for a race map"), MaxFileSize);
}

MapFileResult ReadMapFile(QIODevice &device, const QString &fileName)
{
    const QString name = displayName(fileName);
    if (!device.isReadable())
        return {std::nullopt, name + QStringLiteral(": the file cannot be read: it is not open for reading")};
    // Bytes after the last flag are ignored, so nothing past the largest map
    // is needed. A pipe or socket may hand its bytes over in pieces.
    QByteArray bytes(fileSize(MaxFlags), '\0');
    qint64 got = 0;
    while (got < bytes.size()) {
        const qint64 n = device.read(bytes.data() + got, bytes.size() - got);
        if (n < 0)
            return {std::nullopt, name + QStringLiteral(": the file cannot be read: ") + device.errorString()};
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return ReadMapFile(bytes, fileName);
}

QByteArray EncodeMapFile(const MapFile &map)
{
    const int count = qBound(1, int(map.flagCount), MaxFlags);
    QByteArray out(fileSize(count), '\0');
#define MOBREX_SETTING_WRITE(Id, member, name, key, offset, storage, held) put##storage(out, offset, map.member);
    MOBREX_SETTINGS(MOBREX_SETTING_WRITE)
#undef MOBREX_SETTING_WRITE
    for (int k = 0; k < 4; ++k)
        putInt16(out, Tiles + Int16Size * k, map.tiles[k]);
    forEachCell([&](int x, int y) { putInt16(out, cellOffset(x, y), map.cells[x][y]); });
    putFloat(out, Flag0X, EncodeFlagCoordinate(map.flags[0].x));
    putFloat(out, Flag0Y, EncodeFlagCoordinate(map.flags[0].y));
    putInt16(out, FurtherFlags, static_cast<int16_t>(count - 1));
    for (int j = 1; j < count; ++j) {
        putFloat(out, flagOffset(j), EncodeFlagCoordinate(map.flags[j].x));
        putFloat(out, flagOffset(j) + FloatSize, EncodeFlagCoordinate(map.flags[j].y));
    }
    return out;
}

QString SaveMapFile(const QString &fileName, const MapFile &map)
{
    const QString name = displayName(fileName);
    if (fileName.isEmpty())
        return QStringLiteral("No file name was given.");
    if (map.flagCount < 2 || map.flagCount > MaxFlags)
        return name + QStringLiteral(": a race map needs 2 to 64 flags, this one has %1").arg(map.flagCount);
    if (QFileInfo(fileName).isDir())
        return name + QStringLiteral(": this is a folder; the map was not saved");

    return SaveFileBytes(fileName, EncodeMapFile(map));
}

QString SaveFileBytes(const QString &fileName, const QByteArray &bytes)
{
    const QString name = displayName(fileName);
    // QSaveFile writes a new file beside the old one and puts it in place
    // only when everything was written: a failed save leaves the old file
    // whole, and a file saved over a longer one ends where the new one ends.
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (const QString error = writeAll(file, bytes); !error.isEmpty()) {
            file.cancelWriting(); // the temporary file goes, the old file stays
            return cannotWrite(name, error);
        }
        if (!file.commit())
            return cannotWrite(name, file.errorString());
        return QString();
    }
    if (file.error() == QFileDevice::OpenError && QFileInfo(fileName).isFile())
        return saveInPlace(fileName, bytes, file.errorString());
    return cannotWrite(name, file.errorString());
}

std::optional<qint64> LevelFromFileName(const QString &fileName)
{
    const qsizetype at = fileName.lastIndexOf(QLatin1String("Race"), -1, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    const QString rest = fileName.mid(at);
    if (rest.size() <= 8)
        return std::nullopt;
    const QString text = rest.mid(4, rest.size() - 8);

    // The leading decimal number, blanks anywhere skipped: sign, digits,
    // point, digits. Reading stops at the first character that does not fit;
    // no number at all reads as 0.
    QString number;
    bool seenDigit = false, seenPoint = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t'))
            continue;
        if (number.isEmpty() && !seenDigit && (ch == QLatin1Char('-') || ch == QLatin1Char('+'))) {
            number += ch;
            continue;
        }
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            number += ch;
            seenDigit = true;
            continue;
        }
        if (ch == QLatin1Char('.') && !seenPoint) {
            number += ch;
            seenPoint = true;
            continue;
        }
        break;
    }
    if (!seenDigit)
        return 0;
    bool ok = false;
    const double value = std::floor(number.toDouble(&ok));
    // Beyond 2^53 a double no longer holds every whole number: no level.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<qint64>(value);
}

} // namespace mobrex

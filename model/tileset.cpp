#include "tileset.h"

#include "hostsystem.h"
#include "numbers.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace mobrex {

namespace {

// Windows-1252 from 0x80 to 0x9F; above that the code page is Latin-1. The
// five bytes it leaves undefined keep their C1 code points, as Windows does.
constexpr char16_t Cp1252From80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? Cp1252From80[b - 0x80] : char16_t(b));
    }
    return text;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// A whole number from -32768 to 32767: an optional minus sign and digits.
std::optional<int16_t> parseInt16(QByteArrayView text)
{
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    if (digits.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 32768) // stops long digit runs from overflowing
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT16_MAX)
        return std::nullopt;
    return static_cast<int16_t>(value);
}

// Walks the items of a tileset list. Commas and line ends separate items; a
// line end is CR LF, a lone LF or a lone CR. Tabs count as spaces. A fault
// stops the reading and is kept with the line it was found on.
class ItemReader
{
public:
    ItemReader(QByteArrayView bytes, bool utf8) : m_bytes(bytes), m_utf8(utf8) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    int line() const { return m_line; }
    const QString &fault() const { return m_fault; }
    int faultLine() const { return m_faultLine; }

    QString decode(QByteArrayView bytes) const
    {
        return m_utf8 ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
    }

    // What stands between records, and after the last one: spaces and blank
    // lines.
    void skipBlank()
    {
        do
            skipSpaces();
        while (takeLineEnd());
    }

    // A quoted name ends at the next quote on its line; whatever stands
    // between that quote and the comma or line end after it is passed over.
    // An unquoted name runs to the comma or line end, less trailing spaces.
    bool readName(QString &name)
    {
        skipSpaces();
        const qsizetype start = m_pos;
        const bool quoted = !atEnd() && m_bytes[m_pos] == '"';
        if (quoted)
            ++m_pos;
        skipToLineEndOr(quoted ? '"' : ',');
        if (quoted) {
            if (atEnd() || m_bytes[m_pos] != '"')
                return fail(m_line, QStringLiteral("the name %1 has no closing quote").arg(decode(m_bytes.sliced(start, m_pos - start))));
            name = decode(m_bytes.sliced(start + 1, m_pos - start - 1));
            skipToLineEndOr(',');
        } else {
            qsizetype nameEnd = m_pos;
            while (nameEnd > start && isSpace(m_bytes[nameEnd - 1]))
                --nameEnd;
            name = decode(m_bytes.sliced(start, nameEnd - start));
        }
        takeSeparator();
        return true;
    }

    // A number ends at a comma, space or line end; the spaces after it and
    // one comma or line end go with it. An empty item reads as 0. Only a
    // minus sign is taken before the digits: "+5" is no number.
    bool readNumber(int16_t &number, int recordLine, const QString &recordName)
    {
        skipSpaces();
        if (atEnd())
            return fail(recordLine, QStringLiteral("the file ends before the four numbers of \"%1\" are complete").arg(recordName));
        const int line = m_line;
        const qsizetype start = m_pos;
        while (!atEnd() && m_bytes[m_pos] != ',' && !isSpace(m_bytes[m_pos]) && !isLineEnd(m_bytes[m_pos]))
            ++m_pos;
        const QByteArrayView text = m_bytes.sliced(start, m_pos - start);
        skipSpaces();
        takeSeparator();
        if (text.isEmpty()) {
            number = 0;
            return true;
        }
        const auto value = parseInt16(text);
        if (!value)
            return fail(line, QStringLiteral("\"%1\" is not a whole number from -32768 to 32767").arg(decode(text)));
        number = *value;
        return true;
    }

    // A name and four numbers. Nothing of a record is kept by the caller
    // when this fails.
    bool readRecord(QString &name, TilesetRecord &record)
    {
        const int recordLine = m_line;
        if (!readName(name))
            return false;
        for (int16_t &number : record) {
            if (!readNumber(number, recordLine, name))
                return false;
        }
        return true;
    }

    bool fail(int line, const QString &what)
    {
        m_faultLine = line;
        m_fault = what;
        return false;
    }

private:
    void skipSpaces()
    {
        while (!atEnd() && isSpace(m_bytes[m_pos]))
            ++m_pos;
    }

    void skipToLineEndOr(char stop)
    {
        while (!atEnd() && m_bytes[m_pos] != stop && !isLineEnd(m_bytes[m_pos]))
            ++m_pos;
    }

    bool takeLineEnd()
    {
        if (atEnd() || !isLineEnd(m_bytes[m_pos]))
            return false;
        if (m_bytes[m_pos] == '\r' && m_pos + 1 < m_bytes.size() && m_bytes[m_pos + 1] == '\n')
            ++m_pos;
        ++m_pos;
        ++m_line;
        return true;
    }

    void takeSeparator()
    {
        if (!atEnd() && m_bytes[m_pos] == ',')
            ++m_pos;
        else
            takeLineEnd();
    }

    QByteArrayView m_bytes;
    bool m_utf8;
    qsizetype m_pos = 0;
    int m_line = 1;
    QString m_fault;
    int m_faultLine = 0;
};

} // namespace

TilesetReadResult ReadTilesets(const QByteArray &bytes, const QString &fileName)
{
    QByteArrayView data(bytes);
    // An editor may have put a byte order mark in front of the first name.
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    // Names are UTF-8 when the whole file is, else Windows-1252.
    ItemReader reader(data, data.isValidUtf8());

    TilesetReadResult result;
    TilesetCatalogue &catalogue = result.catalogue;
    reader.skipBlank();
    if (reader.atEnd())
        reader.fail(1, QStringLiteral("the file is empty"));
    QString name;
    TilesetRecord record{};
    while (!reader.atEnd() && reader.readRecord(name, record)) {
        catalogue.table[catalogue.count()] = record;
        catalogue.names.append(name);
        // Whatever follows the last record allowed is never read.
        if (catalogue.count() == TilesetCatalogue::MaxRecords)
            break;
        reader.skipBlank();
    }
    if (!reader.fault().isEmpty())
        result.warning = QStringLiteral("%1, line %2: %3").arg(fileName, QString::number(reader.faultLine()), reader.fault());
    return result;
}

TilesetReadResult LoadTilesets(const QString &path)
{
    // The full path, since the list is usually named relative to a working
    // directory that the user did not choose (a menu starts the editor in
    // the home folder).
    const QString name = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    auto fail = [&](const QString &what) { return TilesetReadResult{{}, name + QStringLiteral(": ") + what}; };
    // A game folder may come from a level pack, which can hold a named pipe
    // or a link to a device under this name: such a thing is refused rather
    // than waited on or read without end.
    const HostSystem::OutsideFile file =
        HostSystem::readOutsideFile(HostSystem::systemPath(path), TilesetCatalogue::MaxFileSize, TilesetCatalogue::MaxFileSize);
    if (!file) {
        QString why = file.failureText(QStringLiteral("a tileset list"), QStringLiteral("for a tileset list"),
                                       TilesetCatalogue::MaxFileSize);
        if (file.failure == HostSystem::OutsideFile::Failure::Missing)
            why += QStringLiteral(". Open a race map of the game folder: the folder of the map becomes the game folder.");
        return fail(why);
    }
    return ReadTilesets(file.bytes, name);
}

TilesetReadResult ReadTilesets(QIODevice &device, const QString &fileName)
{
    if (!device.isReadable())
        return {{}, QStringLiteral("%1: the file cannot be read: it is not open for reading").arg(fileName)};
    const QByteArray bytes = device.readAll();
    // readAll gives no sign of a failure but the device's error text.
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    if (file && file->error() != QFileDevice::NoError)
        return {{}, QStringLiteral("%1: the file cannot be read: %2").arg(fileName, file->errorString())};
    return ReadTilesets(bytes, fileName);
}

TilesetSelection SelectTileset(const TilesetCatalogue &catalogue, int e)
{
    TilesetSelection selection;
    const int count = std::min(catalogue.count(), TilesetCatalogue::MaxRecords);
    if (e < 0 || e >= count) {
        selection.texts.fill(QStringLiteral("0"));
        return selection;
    }
    for (int i = 0; i < 4; ++i)
        selection.texts[i] = QString::number(catalogue.table[e][i]);
    selection.boxesVisible = e == catalogue.count() - 1;
    return selection;
}

std::optional<int16_t> TileNumberFromText(const QString &text)
{
    // Plain decimal only: no exponent, no hex, no group separators, and
    // the point whatever the user's locale.
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= u'0' && t[i] <= u'9')
            ++digits;
        else if (t[i] == u'.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return toInt16(value);
}

std::optional<int> MatchTileset(const TilesetCatalogue &catalogue, const std::array<QString, 4> &boxTexts)
{
    std::array<std::optional<int16_t>, 4> numbers;
    for (int i = 0; i < 4; ++i)
        numbers[i] = TileNumberFromText(boxTexts[i]);

    std::optional<int> match;
    const int count = std::min(catalogue.count(), TilesetCatalogue::MaxRecords);
    for (int j = 0; j < count; ++j) {
        bool same = true;
        for (int i = 0; i < 4; ++i)
            same = same && numbers[i] == catalogue.table[j][i];
        if (same)
            match = j;
    }
    return match;
}

} // namespace mobrex

/*
 * Turns a name into text in which each character that displays as itself stays and every other one
 * is escaped. The byte form decodes UTF-8 sequence by sequence with validSequence and escapes each
 * byte that starts no valid sequence as \xHH. The QString form joins surrogate pairs. Both forms
 * pass every code point through appendCodePoint. That function writes a short escape for a
 * backslash and three controls, the character itself when showsAsItself accepts it, and otherwise
 * a hex escape whose width follows the code point's range.
 */
#include "printablename.h"

#include <algorithm>

namespace mobrex {

namespace {

// Printable ASCII is accepted and C0 controls, DEL and C1 controls are refused by range; above
// 0x9f, Qt's general category decides.
bool showsAsItself(char32_t c)
{
    if (c < 0x20 || c == 0x7f)
        return false;
    if (c < 0x7f)
        return true;
    if (c < 0xa0)
        return false; // C1 controls: 0x9b starts an escape sequence on some terminals
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

void appendHex(QString &out, const char *prefix, char32_t value, int digits)
{
    out += QLatin1String(prefix);
    out += QString::number(uint(value), 16).rightJustified(digits, QLatin1Char('0'));
}

void appendCodePoint(QString &out, char32_t c)
{
    switch (c) {
    // Doubling the backslash keeps any escape in the output from being read as characters of the
    // name, which is what makes the escaping one to one.
    case '\\':
        out += QLatin1String("\\\\");
        return;
    case '\t':
        out += QLatin1String("\\t");
        return;
    case '\n':
        out += QLatin1String("\\n");
        return;
    case '\r':
        out += QLatin1String("\\r");
        return;
    default:
        break;
    }
    if (showsAsItself(c)) {
        // A code point above U+FFFF needs a surrogate pair in a QString.
        if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
    } else if (c < 0x80)
        appendHex(out, "\\x", c, 2);
    else if (c <= 0xffff)
        appendHex(out, "\\u", c, 4);
    else
        appendHex(out, "\\U", c, 8);
}

// The length of the valid UTF-8 sequence at bytes[i] and its code point, or
// 0 when the byte there starts none: overlong forms, surrogates and code
// points past U+10FFFF are not valid.
int validSequence(const QByteArray &bytes, qsizetype i, char32_t &c)
{
    const auto byte = [&](qsizetype k) { return uchar(bytes[k]); };
    const uchar b0 = byte(i);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    int length;
    char32_t minimum;
    // Lead bytes 0xc0 and 0xc1 can only start overlong two-byte forms, and 0xf5 and above would
    // pass U+10FFFF, so none of them starts a sequence.
    if (b0 >= 0xc2 && b0 <= 0xdf) {
        length = 2;
        minimum = 0x80;
        c = b0 & 0x1f;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        length = 3;
        minimum = 0x800;
        c = b0 & 0x0f;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        length = 4;
        minimum = 0x10000;
        c = b0 & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the bytes is invalid, and its lead byte is escaped alone.
    if (bytes.size() - i < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        const uchar b = byte(i + k);
        if ((b & 0xc0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3f);
    }
    // The minimum rejects overlong longer forms: E0 80 80 decodes to 0, below 0x800.
    if (c < minimum || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
        return 0;
    return length;
}

} // namespace

QString PrintableName(const QByteArray &utf8)
{
    // Most names are printable ASCII, which shows as itself.
    const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char b) { return b >= 0x20 && b < 0x7f && b != '\\'; });
    // For bytes that are all ASCII, Latin-1 and UTF-8 decode alike; backslash is kept off this
    // path because it must be doubled.
    if (plain)
        return QString::fromLatin1(utf8);
    QString out;
    out.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size();) {
        char32_t c = 0;
        if (const int length = validSequence(utf8, i, c)) {
            appendCodePoint(out, c);
            i += length;
        } else {
            // Only the bad byte is consumed, so the valid characters after it still decode.
            appendHex(out, "\\x", uchar(utf8[i]), 2);
            ++i;
        }
    }
    return out;
}

QString PrintableName(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // Only a high surrogate directly followed by a low one forms a pair.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendCodePoint(out, QChar::surrogateToUcs4(ch, text[i + 1]));
            ++i;
        } else {
            appendCodePoint(out, ch.unicode()); // a lone surrogate is escaped as \udxxx
        }
    }
    return out;
}

} // namespace mobrex

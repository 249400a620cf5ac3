#include "jsonkeys.h"

#include "printablename.h"

#include <QSet>

#include <vector>

namespace mobrex::JsonKeys {

namespace {

bool isPlainName(QStringView key)
{
    if (key.isEmpty())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Walks the text one token at a time; every read stops at the end.
class Reader
{
public:
    explicit Reader(const QByteArray &text) : m_text(text) {}

    void skipSpace()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }
    bool at(char c) const { return m_at < m_text.size() && m_text[m_at] == c; }
    bool take(char c)
    {
        if (!at(c))
            return false;
        ++m_at;
        return true;
    }

    // A string at the opening quote, its escapes read into out when given.
    bool string(QString *out)
    {
        if (!take('"'))
            return false;
        qsizetype runStart = m_at;
        auto flushRun = [&] {
            if (out)
                *out += QString::fromUtf8(m_text.constData() + runStart, m_at - runStart);
        };
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '"') {
                flushRun();
                ++m_at;
                return true;
            }
            if (c != '\\') {
                ++m_at;
                continue;
            }
            flushRun();
            if (m_at + 1 >= m_text.size())
                return false;
            const char e = m_text[m_at + 1];
            m_at += 2;
            char16_t unit;
            switch (e) {
            case '"': case '\\': case '/': unit = char16_t(e); break;
            case 'b': unit = '\b'; break;
            case 'f': unit = '\f'; break;
            case 'n': unit = '\n'; break;
            case 'r': unit = '\r'; break;
            case 't': unit = '\t'; break;
            case 'u': {
                if (m_text.size() - m_at < 4)
                    return false;
                unit = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = hexValue(m_text[m_at + k]);
                    if (h < 0)
                        return false;
                    unit = char16_t(unit << 4 | h);
                }
                m_at += 4;
                break;
            }
            default:
                // Qt takes any other escaped byte for the character of that
                // number, as Latin-1 would read it.
                unit = uchar(e);
                break;
            }
            // A pair of \u escapes makes one character, as Qt reads them.
            if (out)
                *out += QChar(unit);
            runStart = m_at;
        }
        return false;
    }

    // A number, true, false or null: whatever runs up to the next separator.
    bool scalar()
    {
        const qsizetype start = m_at;
        while (m_at < m_text.size() && !QByteArrayView(",]} \t\n\r").contains(m_text[m_at]) && m_text[m_at] != '"' &&
               m_text[m_at] != '{' && m_text[m_at] != '[' && m_text[m_at] != ':')
            ++m_at;
        return m_at > start;
    }

private:
    const QByteArray &m_text;
    qsizetype m_at = 0;
};

// An open object or array, and the step of the path that led to it.
struct Open
{
    bool object = false;
    QString step;       // ".flags", "[3]"; empty for the whole text
    QSet<QString> keys; // of an object
    qsizetype entries = 0;
};

// The path of a value is built only for a duplicate: a text nested deep
// would make a path at every level cost its depth again.
QString pathOf(const std::vector<Open> &open, const QString &last)
{
    QString path = QStringLiteral("$");
    for (const Open &o : open)
        path += o.step;
    return path + last;
}

} // namespace

QString member(const QString &path, QStringView key)
{
    if (isPlainName(key))
        return path + QLatin1Char('.') + key.toString();
    QString shown = PrintableName(key);
    shown.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return path + QLatin1String("[\"") + shown + QLatin1String("\"]");
}

Scan scan(const QByteArray &json)
{
    Scan result;
    Reader in(json);
    std::vector<Open> open;
    QString step; // the step of the value about to be read

    // Past the comma or the opening bracket: the next entry's key, or index.
    auto nextEntry = [&]() -> bool {
        Open &o = open.back();
        if (!o.object) {
            step = QLatin1Char('[') + QString::number(o.entries++) + QLatin1Char(']');
            return true;
        }
        QString key;
        in.skipSpace();
        if (!in.string(&key))
            return false;
        in.skipSpace();
        if (!in.take(':'))
            return false;
        ++o.entries;
        ++result.keys;
        step = member(QString(), key);
        if (o.keys.contains(key))
            result.duplicates << pathOf(open, step);
        else
            o.keys.insert(key);
        return true;
    };

    for (;;) {
        in.skipSpace();
        if (in.at('{') || in.at('[')) {
            const bool object = in.at('{');
            in.take(object ? '{' : '[');
            open.push_back({object, step, {}, 0});
            in.skipSpace();
            if (!in.take(object ? '}' : ']')) {
                if (!nextEntry())
                    return result;
                continue;
            }
            open.pop_back(); // empty
        } else if (in.at('"')) {
            if (!in.string(nullptr))
                return result;
        } else if (!in.scalar()) {
            return result;
        }
        // After a value: close what ends here, then on to the next entry.
        for (;;) {
            if (open.empty())
                return result;
            in.skipSpace();
            if (in.take(',')) {
                if (!nextEntry())
                    return result;
                break;
            }
            if (!in.take(open.back().object ? '}' : ']'))
                return result;
            open.pop_back();
        }
    }
}

} // namespace mobrex::JsonKeys

#include "printablename.h"

#include <QSet>

#include <gtest/gtest.h>

namespace mobrex {
namespace {

TEST(PrintableName, EscapesWhatCouldPassForSomethingElse)
{
    const struct
    {
        QByteArray name;
        // The expected text goes through QString::fromUtf8, so each backslash in it is a literal
        // character of the printed form and everything else is UTF-8.
        const char *printed; // UTF-8
    } cases[] = {
        {"Race1.Map", "Race1.Map"},
        {"pack/Race 2.Map", "pack/Race 2.Map"},
        {"Gr\xc3\xbcn/Schn\xc3\xa9\xe2\x82\xac.Map", "Gr\xc3\xbcn/Schn\xc3\xa9\xe2\x82\xac.Map"}, // ü, é, euro sign
        {"\xf0\x9f\x8f\x81.Map", "\xf0\x9f\x8f\x81.Map"},                                         // a flag emoji, 4 bytes
        {"Race1.Map: ok\nRace2.Map", "Race1.Map: ok\\nRace2.Map"},
        {"a\tb\rc", "a\\tb\\rc"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {QByteArray("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"Race\\xff1.Map", "Race\\\\xff1.Map"}, // a backslash and "xff", not the byte
        {"Race\xff" "1.Map", "Race\\xff1.Map"},
        {"Latin1 \xe9t\xe9", "Latin1 \\xe9t\\xe9"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},         // a sequence cut short
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"}, // "/" in two bytes
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"past \xf4\x90\x80\x80", "past \\xf4\\x90\\x80\\x80"},
        {"stray \x80 continuation", "stray \\x80 continuation"},
        {"C1 \xc2\x9b" "31m", "C1 \\u009b31m"},
        {"zero\xe2\x80\x8bwidth", "zero\\u200bwidth"},
        {"bidi \xe2\x80\xae" "paM.1", "bidi \\u202epaM.1"},
        {"no\xc2\xa0" "break", "no\\u00a0break"},
        {"line\xe2\x80\xa8sep", "line\\u2028sep"},
        {"bom \xef\xbb\xbf", "bom \\ufeff"},
        {"noncharacter \xef\xbf\xbf", "noncharacter \\uffff"},
        {"tag \xf3\xa0\x80\x81", "tag \\U000e0001"},
        {"", ""},
    };
    // The printed form is streamed into the failure message so the failing case can be told apart
    // from the others.
    for (const auto &c : cases)
        EXPECT_EQ(PrintableName(c.name), QString::fromUtf8(c.printed)) << c.printed;
}

TEST(PrintableName, OfAQStringEscapesTheSameAndLoneSurrogates)
{
    for (const char *name : {"Race1.Map", "Gr\xc3\xbcn\n\x1b", "back\\slash", "\xe2\x80\xae\xf0\x9f\x8f\x81"})
        EXPECT_EQ(PrintableName(QString::fromUtf8(name)), PrintableName(QByteArray(name))) << name;
    const QChar lone[] = {QLatin1Char('a'), QChar(0xd800), QLatin1Char('b'), QChar(0xdc00)};
    EXPECT_EQ(PrintableName(QStringView(lone, 4)), QStringLiteral("a\\ud800b\\udc00"));
}

TEST(PrintableName, NeverPrintsTwoNamesAlike)
{
    // Every string of up to four bytes over an alphabet that mixes escapes,
    // their look-alikes and pieces of UTF-8.
    const char alphabet[] = {'\\', 'x', 'f', '\xff', '\xc3', '\xa9', '\n', 'n'};
    // If two different names printed alike, the set would end up smaller than the count of names
    // made.
    QSet<QString> seen;
    qsizetype names = 0;
    // Breadth first: level holds every name of one length, starting with the empty name, and next
    // holds those one byte longer. With 8 letters, 1 + 8 + 64 + 512 + 4096 = 4681 names are
    // printed; the last next list is built but never printed.
    QList<QByteArray> level{QByteArray()};
    for (int length = 0; length <= 4; ++length) {
        QList<QByteArray> next;
        for (const QByteArray &name : level) {
            seen.insert(PrintableName(name));
            ++names;
            for (const char c : alphabet)
                next << name + c;
        }
        level = next;
    }
    EXPECT_EQ(seen.size(), names);
}

} // namespace
} // namespace mobrex

/*
 * Checks JsonKeys::scan, which walks JSON text for keys repeated within one object. It reports
 * each repeat by a $-rooted path, together with the total count of keys. Cases cover nested
 * objects and arrays, keys that match only once their escapes are read, and braces inside strings.
 * They also cover malformed text, where the scan keeps what it found before it stopped. The second
 * test nests 1000 levels to check that a deep path is named in full.
 */
#include "jsonkeys.h"

#include <gtest/gtest.h>

namespace mobrex {
namespace {

TEST(JsonKeys, FindsEachKeyGivenAgainInItsOwnObject)
{
    const struct
    {
        QByteArray json;
        QStringList duplicates;
        qsizetype keys;
    } cases[] = {
        {R"({"a": 1, "b": {"a": 2}, "c": [{"a": 3}, {"a": 4}]})", {}, 6},
        {R"({"a": 1, "a": 2})", {"$.a"}, 2},
        {R"({"a": {"x": 1, "y": [], "x": {}}, "b": [[{"k": "}", "k": "]"}]]})", {"$.a.x", "$.b[0][0].k"}, 7},
        // Keys are compared once their escapes are read, as Qt compares them.
        {R"({"\u00e9": 1, "é": 2, "\/": 3, "/": 4, "\q": 5, "q": 6})", {"$[\"é\"]", "$[\"/\"]", "$.q"}, 6},
        {R"({"\ud83c\udfc1": 1, "🏁": 2, "\"": 3, "\\": 4})", {"$[\"🏁\"]"}, 4},
        {R"([{"a": 1}, {"a": 2}, "a", "a"])", {}, 2},
        {R"({"": 1, "": 2, " ": 3})", {"$[\"\"]"}, 3},
        // Text that is no JSON: the scan stops where it is, with what it found.
        {R"({"a": 1, "a": 2, "b" 3, "b": 4})", {"$.a"}, 2},
        {R"({"a": 1, "a)", {}, 1},
        {"", {}, 0},
        {"}}}]]", {}, 0},
    };
    for (const auto &c : cases) {
        const JsonKeys::Scan scan = JsonKeys::scan(c.json);
        EXPECT_EQ(scan.duplicates, c.duplicates) << c.json.constData();
        EXPECT_EQ(scan.keys, c.keys) << c.json.constData();
    }
}

TEST(JsonKeys, NamesAKeyDeepDownByItsWholePath)
{
    QByteArray json;
    QString path = QStringLiteral("$");
    for (int i = 0; i < 1000; ++i) {
        json += "[{\"k\": 0, \"v\": ";
        path += QStringLiteral("[0].v");
    }
    json += "{\"x\": 1, \"x\": 2}";
    for (int i = 0; i < 1000; ++i)
        json += "}]";
    const JsonKeys::Scan scan = JsonKeys::scan(json);
    EXPECT_EQ(scan.duplicates, QStringList{path + QStringLiteral(".x")});
    // Each of the 1000 levels holds the keys k and v, so 2000 keys, plus the two x keys, make
    // 2002.
    EXPECT_EQ(scan.keys, 2002);
}

} // namespace
} // namespace mobrex

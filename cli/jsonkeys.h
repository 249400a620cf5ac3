#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace mobrex {

// The keys of every object in a JSON text, read from the text itself.
// Qt's reader keeps the last of two equal keys and drops the first without
// a word, so a file holding "angle" twice would be read as if the first
// were not there; this scan finds each key given again in its object.
//
// It is meant for text that Qt's reader has accepted, and only walks it:
// on anything that is not JSON it stops where it is, with what it found so
// far. Keys are compared as Qt compares them, after their escapes are read
// ("a" and "\u0061" are the same key).
namespace JsonKeys {

struct Scan
{
    QStringList duplicates; // the JSON path of each key given again, in text order
    qsizetype keys = 0;     // every key met, duplicates included
};

Scan scan(const QByteArray &json);

// The JSON path of a member: "$.angle" for a key that is a plain name,
// "$[\"two words\"]" for any other, the key escaped by PrintableName and
// its quotes by a backslash, so that every key shows as itself.
QString member(const QString &path, QStringView key);

} // namespace JsonKeys

} // namespace mobrex

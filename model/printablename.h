#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace mobrex {

// A file name or a JSON key as the programs print it: every character that
// prints as itself stays, and everything that could pass for something else
// or act on a terminal is escaped, so that two different names never print
// alike and no name moves the cursor or changes colours:
//
//   \\                  a backslash itself
//   \t \n \r            those control characters
//   \xHH                any other control character (\x1b, \x7f), and each
//                       byte that is not part of valid UTF-8 (\xff)
//   \uHHHH, \UHHHHHHHH  a character that shows nothing or something else:
//                       C1 controls, format characters (zero width, bidi
//                       overrides), spaces other than the plain space, line
//                       and paragraph separators, unassigned code points,
//                       and a lone surrogate in a QString
//
// The bytes form reads UTF-8, the form of file names on Linux and of JSON
// text; the escaping is one to one, so the original bytes can be told back
// from the text.
QString PrintableName(const QByteArray &utf8);
QString PrintableName(QStringView text);

} // namespace mobrex

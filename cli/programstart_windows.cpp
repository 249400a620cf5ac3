#include "programstart.h"

#include "hostsystem.h"

#include <QStringList>

#include <windows.h>

#include <algorithm>

namespace mobrex::ProgramStart {

namespace {

bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// Whether each word of the command line held a quote, the line split as
// CommandLineToArgvW splits it: the program's name ends at the first blank
// outside quotes and takes no escapes; in the other words 2n backslashes
// before a quote stand for n and the quote opens or closes, 2n + 1 for n and
// a quote as it is, and two quotes inside quotes for one.
QList<bool> quotedWords(const wchar_t *line)
{
    QList<bool> quoted;
    const wchar_t *p = line;
    bool inQuotes = false;
    bool hadQuote = false;
    while (*p && (inQuotes || !isBlank(*p))) {
        if (*p == L'"') {
            inQuotes = !inQuotes;
            hadQuote = true;
        }
        ++p;
    }
    quoted << hadQuote;
    for (;;) {
        while (isBlank(*p))
            ++p;
        if (!*p)
            return quoted;
        inQuotes = false;
        hadQuote = false;
        while (*p && (inQuotes || !isBlank(*p))) {
            if (*p == L'\\') {
                int backslashes = 0;
                for (; *p == L'\\'; ++p)
                    ++backslashes;
                if (*p == L'"' && backslashes % 2 == 1)
                    ++p; // a quote as it is
                continue;
            }
            if (*p == L'"') {
                hadQuote = true;
                if (inQuotes && p[1] == L'"') {
                    p += 2;
                    continue;
                }
                inQuotes = !inQuotes;
            }
            ++p;
        }
        quoted << hadQuote;
    }
}

// The names that word matches, or word itself when it holds no wildcard in
// its last part or matches nothing.
QList<QByteArray> expanded(const QByteArray &word)
{
    const QString path = HostSystem::fileName(word);
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QString pattern = path.mid(slash + 1);
    if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?')))
        return {word};
    // A name typed as "c:*.Map" keeps its drive.
    const qsizetype cut = slash >= 0 ? slash + 1 : (path.size() >= 2 && path.at(1) == QLatin1Char(':') ? 2 : 0);
    const QString folder = path.left(cut);
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileExW(reinterpret_cast<const wchar_t *>(path.utf16()), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return {word};
    QStringList names;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << folder + name;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    if (names.isEmpty())
        return {word};
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    QList<QByteArray> words;
    for (const QString &name : names)
        words << HostSystem::systemPath(name);
    return words;
}

} // namespace

QList<QByteArray> arguments(int argc, char **argv)
{
    const QList<QByteArray> words = HostSystem::commandLine(argc, argv);
    const QList<bool> quoted = quotedWords(::GetCommandLineW());
    // Where the two splits disagree (a line no shell writes), nothing is
    // expanded rather than the wrong word.
    const bool expand = quoted.size() == words.size();
    QList<QByteArray> result;
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (expand && !quoted[i])
            result << expanded(words[i]);
        else
            result << words[i];
    }
    return result;
}

QString fontsFolder()
{
    wchar_t windows[MAX_PATH];
    const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return QString();
    return QString::fromWCharArray(windows, int(length)) + QStringLiteral("\\Fonts");
}

} // namespace mobrex::ProgramStart

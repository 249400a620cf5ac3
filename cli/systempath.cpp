#include "systempath.h"

#include "printablename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace mobrex::SystemPath {

QList<QByteArray> arguments(int argc, char **argv)
{
    QList<QByteArray> words;
#ifdef Q_OS_WIN
    // argv holds the words in the ANSI code page, which loses characters;
    // Qt keeps the wide command line.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    const QStringList wide = QCoreApplication::arguments();
    for (qsizetype i = 1; i < wide.size(); ++i)
        words << wide[i].toUtf8();
#else
    for (int i = 1; i < argc; ++i)
        words << QByteArray(argv[i]);
#endif
    return words;
}

QString display(const QByteArray &path)
{
#ifdef Q_OS_WIN
    // Either slash separates there, and no name holds a backslash: shown as
    // the system's separator, not escaped as a character of a name.
    QByteArray slashes = path;
    slashes.replace('\\', '/');
    return QDir::toNativeSeparators(PrintableName(slashes));
#else
    return PrintableName(path);
#endif
}

std::optional<QString> fileName(const QByteArray &path)
{
#ifdef Q_OS_WIN
    const QString name = QString::fromUtf8(path);
    if (name.toUtf8() != path)
        return std::nullopt;
#else
    // Qt 6 takes file names as UTF-8 on Linux: a byte that is not valid
    // UTF-8 becomes U+FFFD and does not come back.
    const QString name = QFile::decodeName(path);
    if (QFile::encodeName(name) != path)
        return std::nullopt;
#endif
    return name;
}

QByteArray fromFileName(const QString &fileName)
{
#ifdef Q_OS_WIN
    return fileName.toUtf8();
#else
    return QFile::encodeName(fileName);
#endif
}

} // namespace mobrex::SystemPath

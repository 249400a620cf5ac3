/*
 * Escapes names for the window's text: fileName and path run PrintableName, the others escape only
 * what a menu, a title or a tooltip would read as markup, and each returns a new string.
 */
#include "shownname.h"

#include "printablename.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTextDocument>

namespace mobrex::ShownName {

QString fileName(const QString &path)
{
    return PrintableName(QFileInfo(path).fileName());
}

QString path(const QString &path)
{
    // Escaped part by part: the escape doubles a backslash, which on Windows
    // is the separator shown.
    QStringList parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'));
    for (QString &part : parts)
        part = PrintableName(part);
    return QDir::toNativeSeparators(parts.join(QLatin1Char('/')));
}

QString folder(const QString &path)
{
    // absolutePath resolves a relative path against the working directory first.
    return ShownName::path(QFileInfo(path).absolutePath());
}

QString inMenu(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString inTitle(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

QString toolTip(const QString &text)
{
    // Only text that Qt would guess as rich is converted; other tips come back as given.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}

} // namespace mobrex::ShownName

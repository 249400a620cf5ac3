#include "outputfile.h"

#include "inputfile.h"

#include <QDir>

namespace mobrex {

QString CheckOutputPath(const QString &path, const QStringList &inputs)
{
    const QString name = QDir::toNativeSeparators(path);
    if (path.isEmpty())
        return QStringLiteral("No output file name was given.");
    const QByteArray out = HostSystem::systemPath(path);
    // A file that is not there yet is nobody's input.
    const HostSystem::FileKind kind = HostSystem::kindOf(out);
    if (kind == HostSystem::FileKind::Missing)
        return QString();
    if (const QString text = FileKindText(kind); !text.isEmpty())
        return name + QStringLiteral(": ") + text + QStringLiteral("; the output goes only to a file");
    for (const QString &input : inputs) {
        if (HostSystem::sameFile(HostSystem::systemPath(input), out).value_or(false))
            return name + QStringLiteral(": this is the input file; the output goes to another file");
    }
    return QString();
}

} // namespace mobrex

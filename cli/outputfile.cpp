#include "outputfile.h"

#include "inputfile.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace mobrex {

QString CheckOutputPath(const QString &path, const QStringList &inputs)
{
    const QString name = QDir::toNativeSeparators(path);
    if (path.isEmpty())
        return QStringLiteral("No output file name was given.");
    struct stat out;
    if (::stat(QFile::encodeName(path).constData(), &out) != 0) {
        // A file that is not there yet is nobody's input.
        if (errno == ENOENT)
            return QString();
        return name + QStringLiteral(": the output cannot be written: ") + SystemErrorText(errno);
    }
    if (const QString kind = FileKindText(out.st_mode); !kind.isEmpty())
        return name + QStringLiteral(": ") + kind + QStringLiteral("; the output goes only to a file");
    for (const QString &input : inputs) {
        struct stat in;
        if (::stat(QFile::encodeName(input).constData(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            return name + QStringLiteral(": this is the input file; the output goes to another file");
    }
    return QString();
}

} // namespace mobrex

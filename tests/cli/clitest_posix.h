#pragma once

// The cli tests' folder with what POSIX systems alone have: names that are
// no QString, and bytes in names that Windows refuses.

#include "clitest.h"

#include <QMap>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace mobrex::clitest {

// A Folder whose files are also written and listed by plain system calls,
// under names of any bytes.
class SystemFolder : public Folder
{
public:
    // The folder as the system takes it, for names that are no QString.
    QByteArray systemPath() const { return QFile::encodeName(path(QString())); }

    // A file of any name, written with plain system calls.
    QByteArray writeBytes(const QByteArray &name, const QByteArray &bytes) const
    {
        const QByteArray file = systemPath() + '/' + name;
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
            ::close(fd);
        }
        return file;
    }

    // Every file of the folder by name with its bytes, to show that nothing
    // changed.
    QMap<QByteArray, QByteArray> listing() const
    {
        QMap<QByteArray, QByteArray> files;
        DIR *dir = ::opendir(systemPath().constData());
        while (const dirent *entry = dir ? ::readdir(dir) : nullptr) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            QByteArray bytes;
            const int fd = ::open((systemPath() + '/' + name).constData(), O_RDONLY);
            char buffer[4096];
            for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                bytes.append(buffer, n);
            if (fd >= 0)
                ::close(fd);
            files.insert(name, bytes);
        }
        if (dir)
            ::closedir(dir);
        return files;
    }
};

} // namespace mobrex::clitest

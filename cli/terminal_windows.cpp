#include "terminal.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace mobrex::Terminal {

namespace {

// Text written to a console: the UTF-8 that the program writes is decoded
// (a character split between two writes is kept until it is whole) and
// handed to the console as UTF-16, which it shows whatever its code page.
class ConsoleOutput : public QIODevice
{
public:
    explicit ConsoleOutput(HANDLE console) : m_console(console) {}

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 size) override
    {
        const QString text = m_decoder.decode(QByteArrayView(data, size));
        const auto *chars = reinterpret_cast<const wchar_t *>(text.utf16());
        qsizetype left = text.size();
        while (left > 0) {
            DWORD written = 0;
            // Large writes to a console fail on some systems: in pieces.
            const DWORD piece = static_cast<DWORD>(std::min<qsizetype>(left, 8192));
            if (!::WriteConsoleW(m_console, chars, piece, &written, nullptr) || written == 0)
                return -1;
            chars += written;
            left -= written;
        }
        return size;
    }

private:
    HANDLE m_console;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
};

HANDLE consoleOf(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}

} // namespace

bool isTerminal(int fd)
{
    return consoleOf(fd) != nullptr;
}

std::unique_ptr<QIODevice> openOutput(int fd, QIODevice::OpenMode mode)
{
    if (const HANDLE console = consoleOf(fd)) {
        auto device = std::make_unique<ConsoleOutput>(console);
        device->open(QIODevice::WriteOnly | mode);
        return device;
    }
    ::_setmode(fd, _O_BINARY);
    auto file = std::make_unique<QFile>();
    file->open(fd, QIODevice::WriteOnly | mode);
    return file;
}

std::unique_ptr<QIODevice> openInput(int fd)
{
    ::_setmode(fd, _O_BINARY);
    auto file = std::make_unique<QFile>();
    file->open(fd, QIODevice::ReadOnly);
    return file;
}

} // namespace mobrex::Terminal

/*
 * Sends start-up text through the first way that works. That is a standard handle that is a file
 * or pipe, then the parent process's console, then a message box. show and showError differ only
 * in the handle and the icon.
 */
#include "startuptext.h"

#include <windows.h>

namespace mobrex::StartUpText {

namespace {

bool writeRedirected(DWORD which, const QString &text)
{
    const HANDLE handle = ::GetStdHandle(which);
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = ::GetFileType(handle);
    // Anything else, such as a console, which is a character device, is left to the next way.
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE)
        return false;
    // UTF-8 bytes for a file or pipe; the console below gets UTF-16 instead.
    const QByteArray bytes = text.toUtf8();
    DWORD written = 0;
    return ::WriteFile(handle, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0;
}

bool writeToParentConsole(const QString &text)
{
    // This fails when the parent has no console or this process already has one.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    // CONOUT$ opens the attached console's output directly, whatever the standard handles hold.
    const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
    bool done = false;
    if (console != INVALID_HANDLE_VALUE) {
        // The prompt came back when the program started: the text begins
        // on a line of its own. In the console's own characters.
        const std::wstring wide = (QLatin1Char('\n') + text).toStdWString();
        DWORD written = 0;
        done = ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
        ::CloseHandle(console);
    }
    ::FreeConsole();
    // The console is detached whether or not the write worked. A false result sends say on to the
    // message box.
    return done;
}

void say(DWORD which, const QString &text, UINT icon)
{
    // The parent's console is tried only when the handle is not a file or pipe. The box shows the
    // text trimmed of its edge newlines.
    if (writeRedirected(which, text) || writeToParentConsole(text))
        return;
    ::MessageBoxW(nullptr, text.trimmed().toStdWString().c_str(), L"Mobrex", MB_OK | icon);
}

} // namespace

void show(const QString &text)
{
    say(STD_OUTPUT_HANDLE, text, MB_ICONINFORMATION);
}

void showError(const QString &text)
{
    say(STD_ERROR_HANDLE, text, MB_ICONERROR);
}

} // namespace mobrex::StartUpText

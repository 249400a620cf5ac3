// A stand-in for the game in the Windows tests: writes how it was started
// into the file that MOBREX_FAKE_GAME_RECORD names, one item a line in
// UTF-8, and ends: its command line, its working folder, whether the
// starter asked for a window state (STARTF_USESHOWWINDOW), and that state.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t *text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace

int main()
{
    wchar_t recordPath[MAX_PATH * 4];
    if (!::GetEnvironmentVariableW(L"MOBREX_FAKE_GAME_RECORD", recordPath, DWORD(std::size(recordPath))))
        return 2;
    wchar_t folder[MAX_PATH * 4];
    ::GetCurrentDirectoryW(DWORD(std::size(folder)), folder);
    STARTUPINFOW info;
    ::GetStartupInfoW(&info);

    const std::string text = utf8(::GetCommandLineW()) + "\n" + utf8(folder) + "\n"
        + ((info.dwFlags & STARTF_USESHOWWINDOW) ? "show window\n" : "default window\n")
        + std::to_string(info.wShowWindow) + "\nend\n";
    // Written whole under another name and then renamed, so that the test
    // never reads half a record.
    const std::wstring partial = std::wstring(recordPath) + L".part";
    FILE *file = ::_wfopen(partial.c_str(), L"wb");
    if (!file)
        return 3;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return ::MoveFileExW(partial.c_str(), recordPath, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}

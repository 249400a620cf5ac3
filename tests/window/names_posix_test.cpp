// File names that only POSIX file systems allow (a line break, a "[*]"), in
// the window's title as the window system gets it.

#include "mainformtest.h"

#include <QWindow>

namespace mobrex::test {
namespace {

using Names = MainFormTest;

// The title is the file's name escaped, then the marker of unsaved changes:
// a "[*]" of the name shows as itself and moves no marker.
TEST_F(Names, TheTitleShowsTheFileNameEscapedAndTheMarkerInItsPlace)
{
    const struct
    {
        const char *file;
        const char *shown;
    } cases[] = {
        {"Race&1.Map", "Race&1.Map"},
        {"Race\u202E1.Map", "Race\\u202e1.Map"},
        {"Race\n1.Map", "Race\\n1.Map"},
        {"x[*].Map", "x[*].Map"},
        {"x[*]", "x[*]"},
        {"[*][*]", "[*][*]"},
    };
    MainForm &f = makeForm();
    f.winId(); // a window of the window system, with the title it shows
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.file);
        const QString shown = QString::fromUtf8(c.shown);
        SCOPED_TRACE(c.shown);
        writeFile(name, RaceMap(2).bytes);
        openMap(name);
        ASSERT_EQ(document(f).fileName(), path(name));
        EXPECT_EQ(f.windowHandle()->title(), shown + QStringLiteral(" \u2014 Mobrex"));
        ui(f).AngleSB->setValue(90);
        EXPECT_EQ(f.windowHandle()->title(), shown + QStringLiteral("* \u2014 Mobrex"));
    }
}

} // namespace
} // namespace mobrex::test

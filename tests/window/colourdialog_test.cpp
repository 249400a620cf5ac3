// One colour picked in the colour dialog is one undo step, also while the
// dialog runs its own event loop, as a real one does.

#include "mainformtest.h"

#include "clicklabel.h"
#include "qtservices.h"

#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

namespace mobrex::test {
namespace {

using ColourDialog = MainFormTest;

TEST_F(ColourDialog, APickIsOneStepWhenTheDialogRunsItsOwnEventLoop)
{
    services.nestedLoops = true;
    makeForm();
    const int steps = document(*form).stepCount();
    services.colourReplies.push_back(QColor(0x12, 0x34, 0x56));
    QTest::mouseClick(ui(*form).ColorSelect1->ColorPct, Qt::LeftButton);
    EXPECT_EQ(document(*form).state().backgroundColor, (std::array<int16_t, 3>{0x12, 0x34, 0x56}));
    EXPECT_EQ(document(*form).stepCount(), steps + 1);
    click(*form, "undo");
    EXPECT_EQ(document(*form).state().backgroundColor, (std::array<int16_t, 3>{0, 0, 0}));
}

TEST_F(ColourDialog, APickInTheRealDialogIsOneStep)
{
    writeFile(QStringLiteral("tilelist.txt"), ThreeTilesets);
    QtServices real;
    MainForm window(real, path(QStringLiteral("tilelist.txt")));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int steps = document(window).stepCount();

    // Accepts the dialog with a colour once it is open.
    bool accepted = false;
    QTimer accept;
    accept.setInterval(50);
    QObject::connect(&accept, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
        accepted = true;
        accept.stop();
    });
    accept.start();
    QTest::mouseClick(ui(window).ColorSelect1->ColorPct, Qt::LeftButton);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(document(window).state().backgroundColor, (std::array<int16_t, 3>{0x12, 0x34, 0x56}));
    EXPECT_EQ(document(window).stepCount(), steps + 1);
}

} // namespace
} // namespace mobrex::test

// The keys that reach the map from wherever the focus is: Ctrl+Z in a tile
// box undoes the box's own typing only while it has some, Ctrl+Y redoes on
// every platform, and a click on the grid takes the focus.

#include "mainformtest.h"

#include <QApplication>
#include <QTest>
#include <QUndoStack>

namespace mobrex::test {
namespace {

class FocusKeys : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        ASSERT_TRUE(makeActiveForm());
        ui(*form).TilesetList->setCurrentIndex(2); // the entry whose numbers are typed: boxes shown
        ui(*form).AngleSB->setValue(30);
        box = tileBoxes(*form)[0];
        ASSERT_TRUE(box->isVisible());
        box->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
    }


    QLineEdit *box = nullptr;
};

TEST_F(FocusKeys, CtrlZInATileBoxWithNothingTypedUndoesTheMap)
{
    QTest::keySequence(box, QKeySequence::Undo);
    EXPECT_EQ(ui(*form).AngleSB->value(), 0);
    EXPECT_EQ(box->text(), QStringLiteral("5")) << "the box as the tileset entry filled it";
    QTest::keySequence(box, QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(ui(*form).AngleSB->value(), 30);
    QTest::keySequence(box, QKeySequence::Undo);
    QTest::keySequence(box, QKeySequence::Redo);
    EXPECT_EQ(ui(*form).AngleSB->value(), 30);
}

TEST_F(FocusKeys, CtrlZInATileBoxUndoesItsOwnTypingFirstThenTheMap)
{
    QTest::keyClicks(box, QStringLiteral("7"));
    ASSERT_EQ(box->text(), QStringLiteral("57"));
    QTest::keySequence(box, QKeySequence::Undo);
    EXPECT_EQ(box->text(), QStringLiteral("5"));
    EXPECT_EQ(ui(*form).AngleSB->value(), 30);
    EXPECT_EQ(document(*form).state().tileTexts[0], QStringLiteral("5"));

    QTest::keySequence(box, QKeySequence::Undo);
    EXPECT_EQ(ui(*form).AngleSB->value(), 0) << "nothing of its own left to undo";
    // Its own typing undone is its own to redo first.
    QTest::keySequence(box, QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(box->text(), QStringLiteral("57"));
}

TEST_F(FocusKeys, CtrlYRedoesBesideThePlatformsRedo)
{
    QTest::keySequence(form.get(), QKeySequence::Undo);
    ASSERT_EQ(ui(*form).AngleSB->value(), 0);
    QTest::keySequence(form.get(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(ui(*form).AngleSB->value(), 30);
    QTest::keySequence(form.get(), QKeySequence::Undo);
    QTest::keySequence(form.get(), QKeySequence::Redo);
    EXPECT_EQ(ui(*form).AngleSB->value(), 30);
}

TEST_F(FocusKeys, AClickOnTheGridTakesTheFocusSoCtrlZUndoesTheStroke)
{
    QTest::mouseClick(ui(*form).MapEdit1, Qt::LeftButton, {}, QPoint(70, 70));
    ASSERT_EQ(ui(*form).MapEdit1->GetTile(3, 3), 1);
    EXPECT_TRUE(ui(*form).MapEdit1->hasFocus());
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Undo);
    EXPECT_EQ(ui(*form).MapEdit1->GetTile(3, 3), 0);
    EXPECT_EQ(ui(*form).AngleSB->value(), 30);
}

} // namespace
} // namespace mobrex::test

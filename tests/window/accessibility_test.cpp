// The window as a screen reader reads it, through Qt's accessibility
// interfaces: the grid as a table of named cells that never hands out a
// null or out-of-range cell, the cursor's cell focused and announced with
// its changes, every control by a name of its own in the order of the
// layout with its focus shown, and the status line's texts.

#include "toolstest.h"

#include "accessibilitywatch.h"
#include "clicklabel.h"
#include "statusline.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
// What a screen reader's bridge does when it connects: Qt's own tests turn
// accessibility on the same way, on platforms without a bridge too.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mobrex::test {
namespace {

// Every accessibility event, as the type and the name of its object.
std::vector<std::pair<QAccessible::Event, QString>> *g_events = nullptr;

void recordEvent(QAccessibleEvent *event)
{
    if (!g_events)
        return;
    const QAccessibleInterface *iface = event->accessibleInterface();
    g_events->emplace_back(event->type(), iface ? iface->text(QAccessible::Name) : QString());
}

class Accessibility : public Tools
{
protected:
    void SetUp() override
    {
        Tools::SetUp();
        platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        if (!platform)
            GTEST_SKIP() << "the platform has no accessibility";
        g_events = &events;
        QAccessible::installUpdateHandler(recordEvent);
        platform->setActive(true);
    }
    void TearDown() override
    {
        if (platform)
            platform->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        g_events = nullptr;
        Tools::TearDown();
    }

public:
    QAccessibleInterface *table() { return QAccessible::queryAccessibleInterface(grid); }
    QString cellName(int x, int y) { return table()->tableInterface()->cellAt(y, x)->text(QAccessible::Name); }
    // The events of one kind, by name; of the grid's cells alone (whose
    // names begin with their place) when cells is true.
    std::vector<QString> named(QAccessible::Event type, bool cells = false)
    {
        std::vector<QString> out;
        for (const auto &[t, name] : events)
            if (t == type && (!cells || (!name.isEmpty() && name.at(0).isDigit())))
                out.push_back(name);
        return out;
    }

    std::vector<std::pair<QAccessible::Event, QString>> events;
    QPlatformAccessibility *platform = nullptr;
};

TEST_F(Accessibility, TheGridIsATableOfSixteenBySixteenNamedCells)
{
    QAccessibleInterface *grid = table();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->role(), QAccessible::Table);
    EXPECT_EQ(grid->text(QAccessible::Name), QStringLiteral("Map grid"));
    QAccessibleTableInterface *t = grid->tableInterface();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rowCount(), 16);
    EXPECT_EQ(t->columnCount(), 16);
    EXPECT_EQ(grid->childCount(), 256);

    clickCell({1, 0});
    clickCell({2, 0});
    press({3, 0}, Qt::LeftButton, Qt::ShiftModifier);
    release({3, 0}, Qt::LeftButton, Qt::ShiftModifier);
    stack().setTile(4, 0, 3);
    placeFlag(1, 1);
    placeFlag(2, 2);
    placeFlag(1, 1);
    stack().setCurrentFlag(1);
    const std::pair<QPoint, QString> cells[] = {
        {{0, 0}, QStringLiteral("0, 0, empty, the cross")},
        {{1, 0}, QStringLiteral("1, 0, white")},
        {{3, 0}, QStringLiteral("3, 0, grey")},
        {{4, 0}, QStringLiteral("4, 0, value 3")},
        {{1, 1}, QStringLiteral("1, 1, empty, flag 0, flag 2")},
        {{2, 2}, QStringLiteral("2, 2, empty, flag 1 current")},
        {{15, 15}, QStringLiteral("15, 15, empty")},
    };
    for (const auto &[cell, name] : cells) {
        QAccessibleInterface *c = t->cellAt(cell.y(), cell.x());
        ASSERT_TRUE(c);
        EXPECT_EQ(c->text(QAccessible::Name), name);
        EXPECT_EQ(c->role(), QAccessible::Cell);
        EXPECT_EQ(c->tableCellInterface()->columnIndex(), cell.x());
        EXPECT_EQ(c->tableCellInterface()->rowIndex(), cell.y());
        EXPECT_EQ(c->parent(), grid);
        EXPECT_EQ(grid->child(grid->indexOfChild(c)), c);
        EXPECT_EQ(grid->childAt(c->rect().center().x(), c->rect().center().y()), c);
    }
}

TEST_F(Accessibility, CellsAreStableAndNoIndexGivesNullOrAnotherTablesCell)
{
    QAccessibleTableInterface *t = table()->tableInterface();
    QAccessibleInterface *first = t->cellAt(5, 7);
    EXPECT_EQ(t->cellAt(5, 7), first) << "the same object every time";
    EXPECT_EQ(QAccessible::accessibleInterface(QAccessible::uniqueId(first)), first);
    const std::pair<int, int> wild[] = {{-1, 0}, {0, -1}, {16, 3}, {3, 16}, {INT_MIN, INT_MAX}, {1000, -1000}};
    for (auto [row, column] : wild) {
        QAccessibleInterface *c = t->cellAt(row, column);
        ASSERT_TRUE(c) << row << "," << column;
        EXPECT_GE(c->tableCellInterface()->rowIndex(), 0);
        EXPECT_LT(c->tableCellInterface()->rowIndex(), 16);
        EXPECT_GE(c->tableCellInterface()->columnIndex(), 0);
        EXPECT_LT(c->tableCellInterface()->columnIndex(), 16);
    }
    for (int index : {-1, 256, INT_MAX})
        EXPECT_TRUE(table()->child(index)) << index;
    EXPECT_EQ(table()->indexOfChild(nullptr), -1);
    EXPECT_EQ(table()->indexOfChild(table()), -1);
}

TEST_F(Accessibility, TheCursorsCellIsFocusedAnnouncedAsItMovesAndWhenItChanges)
{
    EXPECT_TRUE(AccessibilityWatch::active());
    EXPECT_TRUE(grid->hasFocus());
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    EXPECT_EQ(table()->focusChild(), table()->tableInterface()->cellAt(1, 1));
    EXPECT_TRUE(table()->focusChild()->state().focused);
    events.clear();
    key(Qt::Key_Right);          // a move: focus
    key(Qt::Key_Space);          // paints the focused cell: a value change
    key(Qt::Key_Space);          // changes nothing: nothing said
    key(Qt::Key_Space, Qt::ControlModifier); // a flag on it
    stack().undo();
    EXPECT_EQ(named(QAccessible::Focus, true), (std::vector<QString>{QStringLiteral("2, 1, empty")}));
    EXPECT_EQ(named(QAccessible::ValueChanged, true),
              (std::vector<QString>{QStringLiteral("2, 1, white"), QStringLiteral("2, 1, white, flag 0"),
                                    QStringLiteral("2, 1, white")}));

    // Elsewhere on the grid a change says nothing of the focused cell; a
    // change of the current flag to the focused cell's flag does.
    events.clear();
    placeFlag(9, 9);
    EXPECT_TRUE(named(QAccessible::ValueChanged, true).empty());
    key(Qt::Key_Space, Qt::ControlModifier);
    stack().setCurrentFlag(1);
    EXPECT_EQ(named(QAccessible::ValueChanged, true),
              (std::vector<QString>{QStringLiteral("2, 1, white, flag 1"), QStringLiteral("2, 1, white, flag 1 current")}));

    // Without a listener, a click and a key build no event of the grid's.
    platform->setActive(false);
    events.clear();
    clickCell({5, 5});
    key(Qt::Key_Left);
    for (const auto &[type, name] : events)
        EXPECT_FALSE(name.contains(QStringLiteral(", "))) << name.toStdString();
}

// The widgets that take the focus by Tab, in the order Tab visits them from
// the grid, by their accessible names. (On Linux Qt names a list by its
// current entry and labels it by its group box; elsewhere by this name.)
std::vector<QString> tabOrder(QWidget *start)
{
    std::vector<QString> names;
    start->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 40; ++i) {
        QWidget *w = QApplication::focusWidget();
        names.push_back(w->accessibleName());
        QTest::keyClick(w, Qt::Key_Tab);
        if (QApplication::focusWidget() == start)
            break;
    }
    return names;
}

TEST_F(Accessibility, EveryControlHasANameOfItsOwnAndTabVisitsThemInTheLayoutsOrder)
{
    const std::vector<QString> plain = {
        "Map grid", "Background colour", "Blue", "Green", "Red", "Tileset", "Race height", "Max matrix height",
        "Ground type", "View distance", "Car distance", "Current flag", "Screen size", "Angle",
    };
    EXPECT_EQ(tabOrder(grid), plain);

    ui(*form).TilesetList->setCurrentIndex(2); // the tile boxes shown
    std::vector<QString> withTiles = plain;
    withTiles.insert(withTiles.begin() + 6, {"Tile 1", "Tile 2", "Tile 3", "Tile 4"});
    const std::vector<QString> order = tabOrder(grid);
    EXPECT_EQ(order, withTiles);
    EXPECT_EQ(std::set<QString>(order.begin(), order.end()).size(), order.size()) << "no two alike";
}

TEST_F(Accessibility, EveryBarAndBoxShowsItsFocusWhenTheKeyboardPutItThere)
{
    const MainFormLayout &u = ui(*form);
    // (The lists show their focus as the style draws it, after a real Tab.)
    QWidget *const controls[] = {u.ColorSelect1->ColorPct, u.ColorSelect1->Color[0], u.MatrixHeightSB[0],
                                 u.DistViewSB[1], u.CurFlagSB, u.ScreensizeSB, u.AngleSB};
    for (QWidget *w : controls) {
        grid->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        const QImage unfocused = w->grab().toImage();
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_NE(w->grab().toImage(), unfocused) << w->accessibleName().toStdString();
    }
    // A click on a colour bar takes the focus as it always did, and shows
    // none until a key is pressed there.
    QScrollBar *red = u.ColorSelect1->Color[0];
    grid->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    const QImage unfocused = red->grab().toImage();
    red->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    const QImage clicked = red->grab().toImage();
    QTest::keyClick(red, Qt::Key_Right);
    red->setValue(0);
    EXPECT_NE(red->grab().toImage(), clicked);
    grid->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(red->grab().toImage(), unfocused);
}

TEST_F(Accessibility, TheStatusLinesPartsAreNamedByTheirTextsAndANewMessageIsAnAlert)
{
    events.clear();
    form->statusLine().showMessage(QStringLiteral("No flag can stand here"));
    const QAccessibleInterface *notice =
        QAccessible::queryAccessibleInterface(form->statusLine().findChild<QWidget *>(QStringLiteral("StatusNotice")));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(QAccessible::Name), QStringLiteral("No flag can stand here"));
    EXPECT_EQ(named(QAccessible::Alert), (std::vector<QString>{QStringLiteral("No flag can stand here")}));

    moveTo({3, 4}, Qt::NoButton);
    QTest::qWait(StatusLine::PositionDelayMs + 20);
    const QAccessibleInterface *position =
        QAccessible::queryAccessibleInterface(form->statusLine().findChild<QWidget *>(QStringLiteral("StatusPosition")));
    EXPECT_EQ(position->text(QAccessible::Name), form->statusLine().positionText());
    EXPECT_TRUE(position->text(QAccessible::Name).startsWith(QStringLiteral("3, 4")));
}

} // namespace
} // namespace mobrex::test

/*
 * Builds an active main form, gives its map grid the keyboard focus and drives the grid with mouse
 * events sent straight to that widget, as a user's presses, moves and releases would arrive. Cells
 * are named by column and row and turned into the centre pixel of a 20-pixel cell. A drag is a
 * press, a move to the midpoint, a move to the end and a release, so tools see a path and not a
 * jump. The readers cellsWith, route and map all go through the document's grid, so they show what
 * the tools committed.
 */
#pragma once

// The window's grid tools driven by real mouse and key events, as the user
// drives them: a window shown and active, cells named by their column and
// row.

#include "mainformtest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace mobrex::test {

class Tools : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // A failed assert ends SetUp here, so grid is set only when the form could be made active.
        ASSERT_TRUE(makeActiveForm());
        grid = ui(*form).MapEdit1;
        // key() sends to QApplication::focusWidget(), so keys land on the grid only while it holds
        // the focus.
        grid->setFocus();
    }

public:
    using MainFormTest::openMap;

    // A mouse event at a pixel of the grid.
    void sendAt(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
                Qt::KeyboardModifiers mods = {})
    {
        // The global position comes from mapToGlobal, so a handler reading either position sees
        // the same point.
        QMouseEvent event(type, at, grid->mapToGlobal(at), button, held, mods);
        QApplication::sendEvent(grid, &event);
    }
    // The same at the centre of a cell.
    void send(QEvent::Type type, QPoint cell, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers mods = {})
    {
        // Example: cell (3, 2) becomes pixel (70, 50), the middle of its square and away from the
        // lines between cells.
        sendAt(type, QPointF(20 * cell.x() + 10, 20 * cell.y() + 10), button, held, mods);
    }
    void press(QPoint cell, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        send(QEvent::MouseButtonPress, cell, b, b, mods);
    }
    void moveTo(QPoint cell, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        // A move changes no button but reports b as held, as during a drag.
        send(QEvent::MouseMove, cell, Qt::NoButton, b, mods);
    }
    void release(QPoint cell, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        // Button b changes and nothing is held afterwards.
        send(QEvent::MouseButtonRelease, cell, b, Qt::NoButton, mods);
    }
    void drag(QPoint from, QPoint to, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        press(from, b, mods);
        // The midpoint is rounded by QPoint's division; a drag from (0, 0) to (4, 2) passes (2,
        // 1).
        moveTo((from + to) / 2, b, mods);
        moveTo(to, b, mods);
        release(to, b, mods);
    }
    // Press and release on one cell, with both moves staying on it.
    void clickCell(QPoint cell, Qt::MouseButton b = Qt::LeftButton) { drag(cell, cell, b); }
    void key(int k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods); }

    MapDocument &stack() { return document(*form); }
    const MapGrid &model() { return document(*form).grid(); }
    int cellsWith(int32_t value)
    {
        int n = 0;
        for (const auto &column : model().cells())
            n += int(std::count(column.begin(), column.end(), value));
        return n;
    }
    // Flags that are empty are skipped, so only the set flags are listed, in the model's order.
    std::vector<std::pair<int, int>> route()
    {
        std::vector<std::pair<int, int>> out;
        for (const Flag &f : model().flags())
            if (!f.isEmpty())
                out.emplace_back(int(f.x), int(f.y));
        return out;
    }
    QString statusText() { return form->statusLine().text(); }
    // The cells other than 0, then the flags in their order.
    std::string map()
    {
        std::string out;
        // Rows in the outer loop; cells() is indexed [x][y]. Output looks like "3,3=1 4,3=1 | 1,1
        // 2,1".
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (const int32_t v = model().cells()[x][y])
                    out += std::to_string(x) + "," + std::to_string(y) + "=" + std::to_string(v) + " ";
        out += "|";
        for (auto [x, y] : route())
            out += " " + std::to_string(x) + "," + std::to_string(y);
        return out;
    }
    void leaveGrid()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(grid, &leave);
    }
    // A hover, with no button held.
    void moveAt(QPointF at) { sendAt(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    // The press may land on any pixel, such as a line between cells or a point off the grid, while
    // the move and the release land on a cell.
    void dragFrom(QPointF at, QPoint to)
    {
        sendAt(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        moveTo(to);
        release(to);
    }

    MapEdit *grid = nullptr;
};

} // namespace mobrex::test

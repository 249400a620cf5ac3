#pragma once

// The window's grid tools driven by real mouse and key events, as the user
// drives them: a window shown and active, cells named by their column and
// row.

#include "mainformtest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <utility>
#include <vector>

namespace mobrex::test {

class Tools : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        ASSERT_TRUE(makeActiveForm());
        grid = ui(*form).MapEdit1;
        grid->setFocus();
    }

public:
    using MainFormTest::openMap;

    void send(QEvent::Type type, QPoint cell, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers mods = {})
    {
        const QPointF at(20 * cell.x() + 10, 20 * cell.y() + 10);
        QMouseEvent event(type, at, grid->mapToGlobal(at), button, held, mods);
        QApplication::sendEvent(grid, &event);
    }
    void press(QPoint cell, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        send(QEvent::MouseButtonPress, cell, b, b, mods);
    }
    void moveTo(QPoint cell, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        send(QEvent::MouseMove, cell, Qt::NoButton, b, mods);
    }
    void release(QPoint cell, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        send(QEvent::MouseButtonRelease, cell, b, Qt::NoButton, mods);
    }
    void drag(QPoint from, QPoint to, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        press(from, b, mods);
        moveTo((from + to) / 2, b, mods);
        moveTo(to, b, mods);
        release(to, b, mods);
    }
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
    std::vector<std::pair<int, int>> route()
    {
        std::vector<std::pair<int, int>> out;
        for (const Flag &f : model().flags())
            if (!f.isEmpty())
                out.emplace_back(int(f.x), int(f.y));
        return out;
    }
    QString statusText() { return form->statusLine().text(); }

    MapEdit *grid = nullptr;
};

} // namespace mobrex::test

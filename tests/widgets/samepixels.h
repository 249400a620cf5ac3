#pragma once

// The check of the widgets that keep their pixels: a window of them shows
// what a window of plain Qt widgets shows, on screen and rendered.

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace mobrex {

// What the window system has: the window's backing store, where a partial
// repaint lands.
inline QImage onScreen(QWidget &window)
{
    // Twice: a paint may ask for another.
    QApplication::processEvents();
    QApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

inline void expectSamePixels(QWidget &plain, QWidget &kept)
{
    const QImage expected = onScreen(plain);
    ASSERT_FALSE(expected.isNull());
    EXPECT_TRUE(onScreen(kept) == expected);
    EXPECT_TRUE(kept.grab().toImage() == plain.grab().toImage());
}

} // namespace mobrex

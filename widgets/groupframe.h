#pragma once

#include <QGroupBox>
#include <QImage>
#include <QRegion>
#include <QStyle>

#include <vector>

namespace mobrex {

// A group box that keeps the picture of its frame and title. A group box
// repaints under every child that repaints, and each time the style draws
// the whole frame again and lays out and shapes the title's text: about
// half of what a placed flag costs, a third of an open.
//
// The picture is what the window's own painting put on screen: the group
// box paints itself as any does, and the frame copies the pixels it painted
// (its background and frame, before its children paint over them) out of
// the window's backing store, part by part as repaints come: a child that
// repaints asks for its own part of the frame only. From then on each part
// it holds is put back instead, byte for byte what the style would draw, as
// long as nothing it was drawn from has changed: its state, size, place,
// title, palette, font and style, and the pictures of the frames it lies
// on. A change of any of them drops the picture, and the frame starts
// again from what it paints next. It assumes that no sibling lies under
// it, as none does in the editor's window. Renders into anything other
// than the window's backing store, and scaled screens, are painted by the
// style every time.
class GroupFrame : public QGroupBox
{
    Q_OBJECT

public:
    explicit GroupFrame(const QString &title, QWidget *parent = nullptr);

    // How often the picture was started afresh (for tests).
    int pictureGeneration() const { return m_generation; }
    // The pictureGeneration() of each frame widget lies on, nearest first:
    // what a picture of widget copied off the screen holds of them.
    static std::vector<int> generationsUnder(const QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What the frame's pixels depend on.
    struct Look
    {
        QStyle::State state;
        QRect rect;
        QPoint place; // in the window
        QString text;
        int textAlignment = 0;
        QStyle::SubControls subControls;
        QStyle::SubControls activeSubControls;
        int features = 0;
        qint64 palette = 0;
        qint64 windowPalette = 0;
        QFont font;
        const QStyle *style = nullptr;
        std::vector<int> under; // pictureGeneration() of the frames it lies on

        bool operator==(const Look &) const = default;
    };
    Look look() const;

    QImage m_picture;
    QRegion m_held; // the parts of m_picture taken from the screen
    Look m_drawn;
    int m_generation = 0;
};

} // namespace mobrex

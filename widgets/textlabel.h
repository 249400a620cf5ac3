#pragma once

#include "keptpictures.h"

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QColor>

#include <vector>

namespace mobrex {

// A label of the window's fixed layout, cheap to repaint. Two things make a
// label's repaint costly for nothing:
//
// - A repaint that cannot reach its text: the window's labels touch their
//   neighbours by a pixel row, so a label whose text changes repaints a
//   row of the next one too, and a label lays out and draws its whole text
//   for any part of it. A label draws nothing but its text (no frame, no
//   background of its own), so such a paint is skipped: the pixels there
//   are the ones it would leave.
// - A text it showed a moment ago: a value set back by an undo, two maps
//   opened in turn. The label keeps the last few pictures it painted on
//   screen (KeptPictures). Its pixels there are those of the frames it lies
//   on (GroupFrame, which says when its picture changes), of the labels
//   before it that it overlaps, and its own text; the picture is kept by
//   all of them, and not at all where another kind of widget lies under
//   it.
class TextLabel : public QLabel
{
    Q_OBJECT

public:
    TextLabel(const QString &text, QWidget *parent);

    // How many paints a kept picture served (for tests).
    int picturesReused() const { return m_kept.reused(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the text's lines lie, with a pixel around them for the
    // antialiased edges of the glyphs; laid out again only when the text,
    // the contents' rectangle, the font or the alignment changed.
    QRect textArea();

    // What the text's place follows from.
    struct Layout
    {
        QString text;
        QRect contents;
        QFont font;
        int flags = 0;
        bool operator==(const Layout &) const = default;
    };
    Layout layout() const;
    Layout m_laidOut; // what m_area was worked out for
    QRect m_area;

    // What a label draws: its text in its colours (the palette's, for the
    // state it is in).
    struct Drawn
    {
        QString text;
        QRgb foreground = 0;
        QRgb background = 0; // of a label that fills its background
        bool operator==(const Drawn &) const = default;
    };
    // False for colours that are no plain colour (a gradient, a picture).
    bool drawn(Drawn *drawn) const;

    // What the label's pixels on screen follow from.
    struct Look
    {
        Layout layout;
        Drawn own;
        QPoint place; // in the window
        qint64 windowPalette = 0;
        const QStyle *style = nullptr;
        std::vector<int> under;       // GroupFrame::generationsUnder
        std::vector<Drawn> overlapped; // the labels before it that it overlaps
        bool operator==(const Look &) const = default;
    };
    // False when a widget that is no label lies under it, or for colours
    // that are no plain colour.
    bool look(Look *look) const;
    KeptPictures<Look> m_kept;
};

} // namespace mobrex

/*
 * Paints a plain-text label cheaply. A paint whose region misses the text's area is skipped. On
 * screen, a picture kept for an equal look is put back instead of painting. layout feeds
 * textArea's cache. drawn feeds look, which gathers what the label's pixels follow from and serves
 * as the key for m_kept. Framed, rich-text, pixmap or off-screen labels paint as any QLabel does.
 */
#include "textlabel.h"

#include "groupframe.h"

#include <QFontMetrics>
#include <QPaintEvent>

namespace mobrex {

TextLabel::TextLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
}

TextLabel::Layout TextLabel::layout() const
{
    // The alignment and the word-wrap flag are combined into the flags that boundingRect takes, so
    // a change to either counts as a new layout.
    return {text(), contentsRect(), font(), int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0)};
}

QRect TextLabel::textArea()
{
    const Layout now = layout();
    // Measured again only when some part of the layout differs. The one-pixel margin on each side
    // covers antialiased glyph edges.
    if (!(now == m_laidOut)) {
        m_laidOut = now;
        m_area = fontMetrics().boundingRect(now.contents, now.flags, now.text).adjusted(-1, -1, 1, 1);
    }
    return m_area;
}

bool TextLabel::drawn(Drawn *d) const
{
    const QBrush &text = palette().brush(foregroundRole());
    const QBrush &back = palette().brush(backgroundRole());
    // A gradient or texture brush gives false. The background brush matters only when the label
    // fills its background, and otherwise its colour is stored as 0.
    if (text.style() != Qt::SolidPattern || (autoFillBackground() && back.style() != Qt::SolidPattern))
        return false;
    *d = {this->text(), text.color().rgba(), autoFillBackground() ? back.color().rgba() : 0};
    return true;
}

bool TextLabel::look(Look *l) const
{
    l->layout = layout();
    if (!drawn(&l->own))
        return false;
    l->place = mapTo(window(), QPoint());
    l->windowPalette = window()->palette().cacheKey();
    l->style = style();
    l->under = GroupFrame::generationsUnder(this);
    // Only siblings earlier in the child list paint beneath this label, so the walk stops at it.
    // Any visible overlapping sibling that is not a TextLabel with plain colours makes the look
    // unusable.
    for (const QObject *o : parentWidget()->children()) {
        if (o == this)
            break;
        const auto *sibling = qobject_cast<const QWidget *>(o);
        if (!sibling || !sibling->isVisible() || !sibling->geometry().intersects(geometry()))
            continue;
        const auto *label = qobject_cast<const TextLabel *>(sibling);
        Drawn d;
        if (!label || !label->drawn(&d))
            return false;
        l->overlapped.push_back(d);
    }
    return true;
}

void TextLabel::paintEvent(QPaintEvent *event)
{
    // Anything but plain text without a frame or a margin is painted as
    // any label is.
    const bool plain = frameShape() == QFrame::NoFrame && margin() == 0 && indent() < 0 && pixmap().isNull()
        && (textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text())));
    if (!plain) {
        QLabel::paintEvent(event);
        return;
    }
    // A region covering the whole rectangle always paints. Otherwise a region missing the text's
    // area leaves the pixels as they are.
    if (event->region() != QRegion(rect()) && !event->region().intersects(textArea()))
        return;
    QPoint offset;
    const QPaintDevice *device = redirected(&offset);
    const ScreenPicture screen(this, device, offset);
    Look now;
    if (!screen.onScreen() || !look(&now)) {
        QLabel::paintEvent(event);
        return;
    }
    // When a kept picture serves this paint, nothing more is drawn. Otherwise the label paints as
    // usual and what it left is kept under its look.
    if (m_kept.paint(screen, now, event->region()))
        return;
    QLabel::paintEvent(event);
    m_kept.keep(this, now, screen, event->region());
}

} // namespace mobrex

/*
 * Paints a group box through the style once per look, then serves later repaints from an image it
 * fills part by part. look() gathers everything the pixels are drawn from. paintEvent compares it
 * with the look last drawn; on a change it starts a blank picture and raises the generation.
 * Frames inside this one include that generation in their own look, so they start again too.
 */
#include "groupframe.h"

#include "screenpicture.h"

#include <QPaintEvent>
#include <QStyleOptionGroupBox>

namespace mobrex {

GroupFrame::GroupFrame(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
{
}

GroupFrame::Look GroupFrame::look() const
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    Look l;
    l.state = option.state;
    l.rect = option.rect;
    // The place in the window counts because the copied pixels include the background under the
    // frame, which changes when the frame moves.
    l.place = mapTo(window(), QPoint());
    l.text = option.text;
    l.textAlignment = int(option.textAlignment);
    l.subControls = option.subControls;
    l.activeSubControls = option.activeSubControls;
    l.features = int(option.features);
    l.palette = option.palette.cacheKey();
    l.windowPalette = window()->palette().cacheKey();
    l.font = font();
    l.style = style();
    l.under = generationsUnder(this);
    return l;
}

std::vector<int> GroupFrame::generationsUnder(const QWidget *widget)
{
    std::vector<int> under;
    // Every enclosing GroupFrame counts, not just the direct parent, since each one's pixels lie
    // under this one.
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        if (const auto *frame = qobject_cast<const GroupFrame *>(w))
            under.push_back(frame->m_generation);
    return under;
}

void GroupFrame::paintEvent(QPaintEvent *event)
{
    QPoint offset;
    const QPaintDevice *device = redirected(&offset);
    const ScreenPicture screen(this, device, offset);
    // A grab, a redirected render or a scaled screen gets the style's paint, and the held picture
    // is left untouched.
    if (!screen.onScreen()) {
        QGroupBox::paintEvent(event);
        return;
    }
    const Look now = look();
    // The null test starts a picture on the first paint even if the new look equals the default
    // m_drawn.
    if (!(now == m_drawn) || m_picture.isNull()) {
        m_picture = screen.blankPicture();
        m_held = QRegion();
        m_drawn = now;
        ++m_generation;
    }
    const QRegion missing = event->region() - m_held;
    if (missing.isEmpty()) {
        // Each requested part is already held, so the style is skipped entirely.
        screen.putBack(m_picture, event->region());
        return;
    }
    // The style draws the whole frame within the paint's region, the parts
    // already held too; only the missing ones are new.
    QGroupBox::paintEvent(event);
    screen.copyTo(m_picture, missing);
    m_held += missing;
}

} // namespace mobrex

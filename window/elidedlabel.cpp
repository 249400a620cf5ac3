#include "elidedlabel.h"

#include "accessibilitywatch.h"
#include "shownname.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QToolTip>

namespace mobrex {

namespace {

// Whether line surely fits in width, without laying it out: the sum of its
// characters' own advances, with a pixel to spare for each character that
// kerning might widen. Only for printable Latin text without combining
// marks or tabs, which shaping draws one glyph to a character. Laying out the whole line to
// elide it cost as much as painting it, for texts that nearly always fit.
bool surelyFits(const QFontMetrics &metrics, const QString &line, int width)
{
    int sum = 0;
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u >= 0x300)
            return false;
        sum += metrics.horizontalAdvance(c) + 1;
        if (sum > width)
            return false;
    }
    return true;
}

} // namespace

ElidedLabel::ElidedLabel(QWidget *parent) : TextLabel(QString(), parent)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setFullText(const QString &text)
{
    if (text == m_full)
        return;
    m_full = text;
    // A screen reader reads the whole text, not the part that fits. Named
    // only once one listens (before, the label's own text names it): a
    // name set asks Qt for the label's interface, a cost on every change
    // of the pointer's cell for nobody.
    if (AccessibilityWatch::active() || !accessibleName().isEmpty())
        setAccessibleName(m_full);
    fit();
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    TextLabel::resizeEvent(event);
    fit();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    TextLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

void ElidedLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // On the release: a tooltip goes away at any press or release, so one
    // shown at the press would not outlast the click.
    if (m_elided && event->button() == Qt::LeftButton) {
        QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
        event->accept();
        return;
    }
    TextLabel::mouseReleaseEvent(event);
}

void ElidedLabel::fit()
{
    QString line = m_full;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QFontMetrics metrics = fontMetrics();
    const int width = contentsRect().width();
    const QString shown = surelyFits(metrics, line, width) ? line : metrics.elidedText(line, Qt::ElideRight, width);
    m_elided = shown != m_full;
    if (text() != shown)
        setText(shown);
    const QString tip = m_elided ? ShownName::toolTip(m_full) : QString();
    if (tip != toolTip())
        setToolTip(tip);
}

} // namespace mobrex

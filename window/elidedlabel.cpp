#include "elidedlabel.h"

#include "shownname.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QToolTip>

namespace mobrex {

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setFullText(const QString &text)
{
    if (text == m_full)
        return;
    m_full = text;
    fit();
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fit();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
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
    QLabel::mouseReleaseEvent(event);
}

void ElidedLabel::fit()
{
    QString line = m_full;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString shown = fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width());
    m_elided = shown != m_full;
    if (text() != shown)
        setText(shown);
    setToolTip(m_elided ? ShownName::toolTip(m_full) : QString());
}

} // namespace mobrex

#include "statusline.h"

#include <QLabel>
#include <QTimer>

namespace mobrex {

StatusLine::StatusLine(QWidget *window, int top, int width)
    : QWidget(window)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("StatusLine"));
    setGeometry(0, top, width, Height);
    setFocusPolicy(Qt::NoFocus);
    m_label->setGeometry(4, 0, width - 8, Height);
    m_label->setTextFormat(Qt::PlainText);
}

void StatusLine::showNotice(const QString &text)
{
    m_notice = text;
    showCurrent();
}

void StatusLine::clearNotice()
{
    m_notice.clear();
    showCurrent();
}

void StatusLine::showMessage(const QString &text, int timeoutMs)
{
    m_message = text;
    const int serial = ++m_messageSerial;
    QTimer::singleShot(timeoutMs, this, [this, serial] {
        if (serial != m_messageSerial)
            return;
        m_message.clear();
        showCurrent();
    });
    showCurrent();
}

QString StatusLine::text() const
{
    return m_label->text();
}

void StatusLine::showCurrent()
{
    m_label->setText(m_message.isEmpty() ? m_notice : m_message);
}

} // namespace mobrex

#include "statusline.h"

#include "mapgrid.h"

#include <QLabel>
#include <QTimer>

namespace mobrex {

namespace {

QLabel *makePart(QWidget *parent, int left, int width, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(parent);
    label->setGeometry(left, 0, width, StatusLine::Height);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    return label;
}

} // namespace

StatusLine::StatusLine(QWidget *window, int top, int width)
    : QWidget(window)
    , m_position(makePart(this, 4, PositionWidth - 4))
    , m_label(makePart(this, PositionWidth, width - PositionWidth - 4))
    , m_tool(makePart(this, width - ToolWidth, ToolWidth - 4, Qt::AlignRight | Qt::AlignVCenter))
{
    setObjectName(QStringLiteral("StatusLine"));
    setGeometry(0, top, width, Height);
    setFocusPolicy(Qt::NoFocus);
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

void StatusLine::showPosition(const QString &text)
{
    if (m_position->text() != text)
        m_position->setText(text);
}

void StatusLine::showTool(const QString &text)
{
    m_tool->setText(text);
    m_tool->setToolTip(text);
    // Without a tool the notices have the line's rest to themselves.
    m_label->resize(width() - PositionWidth - (text.isEmpty() ? 4 : ToolWidth + 4), Height);
}

QString StatusLine::text() const
{
    return m_label->text();
}

QString StatusLine::positionText() const
{
    return m_position->text();
}

QString StatusLine::toolText() const
{
    return m_tool->text();
}

QString StatusLine::cellText(const MapGrid &grid, int x, int y)
{
    QString text = QStringLiteral("%1, %2  value %3").arg(x).arg(y).arg(grid.GetTile(x, y));
    QStringList flags;
    for (int j = 0; j < MapGrid::FlagCount; ++j) {
        const Flag &f = grid.flags()[j];
        if (f.showsRing() && f.x == float(x) && f.y == float(y))
            flags << QString::number(j);
    }
    if (!flags.isEmpty())
        text += (flags.size() == 1 ? QStringLiteral("  flag ") : QStringLiteral("  flags ")) + flags.join(QStringLiteral(", "));
    // A flag put on (0, 0) is deleted there; none ever stands on it.
    if (x == 0 && y == 0)
        text += QStringLiteral("  (the cross: deletes a flag)");
    return text;
}

QString StatusLine::distancesText(int viewDistance, int carDistance)
{
    return QStringLiteral("view distance %1, car distance %2").arg(viewDistance).arg(carDistance);
}

void StatusLine::showCurrent()
{
    const QString text = m_message.isEmpty() ? m_notice : m_message;
    m_label->setText(text);
    // A long text is cut at the line's end; the whole of it is a hover away.
    m_label->setToolTip(text);
}

} // namespace mobrex

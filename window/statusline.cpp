/*
 * Lays out three elided labels side by side and picks what each shows: the middle one a timed
 * message over the standing notice, the right one a hint over the tool's name, and the left one a
 * position text or a cell. showCell keeps only the latest cell as pending. It shows that cell at
 * once, or arms a one-shot timer that shows it once PositionDelayMs has passed since the last cell
 * shown.
 */
#include "statusline.h"

#include "accessibilitywatch.h"
#include "cellflags.h"
#include "elidedlabel.h"
#include "mapgrid.h"

#include <QAccessible>
#include <QTimer>

#include <algorithm>
#include <bit>
#include <utility>

namespace mobrex {

namespace {

ElidedLabel *makePart(QWidget *parent, const char *name, int left, int width,
                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new ElidedLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(left, 0, width, StatusLine::Height);
    label->setAlignment(alignment);
    return label;
}

} // namespace

StatusLine::StatusLine(QWidget *window, int top, int width)
    : QWidget(window)
    , m_position(makePart(this, "StatusPosition", 4, PositionWidth - 4))
    , m_label(makePart(this, "StatusNotice", PositionWidth, width - PositionWidth - 4))
    , m_tool(makePart(this, "StatusTool", width - ToolWidth, ToolWidth - 4, Qt::AlignRight | Qt::AlignVCenter))
{
    setObjectName(QStringLiteral("StatusLine"));
    setGeometry(0, top, width, Height);
    setFocusPolicy(Qt::NoFocus);
    connect(&m_cellLater, &OneShotTimer::timeout, this, &StatusLine::showPendingCell);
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
    // Each message takes a new serial, so an earlier message's timer finds it changed and leaves
    // the later one alone: messages at 0 s and 3 s keep the second until 8 s, not 5 s.
    const int serial = ++m_messageSerial;
    QTimer::singleShot(timeoutMs, this, [this, serial] {
        if (serial != m_messageSerial)
            return;
        m_message.clear();
        showCurrent();
    });
    showCurrent();
}

void StatusLine::showHint(const QString &text)
{
    if (text == m_hint)
        return;
    m_hint = text;
    showToolPart();
}

void StatusLine::showPosition(const QString &text)
{
    // Dropping the shown and pending cells keeps a later showCell from passing as a repeat, and
    // stops the timer from covering this text with an older cell.
    m_cell.reset();
    m_pending.reset();
    m_cellLater.Disarm();
    m_position->setFullText(text);
}

void StatusLine::showCell(const MapGrid &grid, int x, int y)
{
    const ShownCell cell = cellOf(grid, x, y);
    if (m_cell == cell) {
        m_pending.reset();
        return;
    }
    m_pending = cell;
    // While the timer runs, a new cell only replaces the pending one, so a fast drag ends on its
    // latest cell.
    if (m_cellLater.isArmed())
        return;
    // A cell shown 20 ms ago arms the timer; one shown 80 ms ago, or none shown yet, goes up at
    // once.
    if (m_cellShown.isValid() && m_cellShown.elapsed() < PositionDelayMs)
        m_cellLater.Arm();
    else
        showPendingCell();
}

void StatusLine::showPendingCell()
{
    m_cellLater.Disarm();
    if (!m_pending)
        return;
    m_position->setFullText(cellText(*m_pending));
    m_cell = std::exchange(m_pending, std::nullopt);
    m_cellShown.start();
}

void StatusLine::showTool(const QString &text)
{
    m_toolName = text;
    showToolPart();
}

void StatusLine::showToolPart()
{
    const QString text = m_hint.isEmpty() ? m_toolName : m_hint;
    m_tool->setFullText(text);
    // The width is 0 with no text and ToolWidth for a tool's name. For a hint it is the hint's
    // width plus 8, kept between ToolWidth and half of what the position part leaves: on a
    // 790-pixel line a 400-pixel hint gets 300.
    int part = text.isEmpty() ? 0 : ToolWidth;
    if (!m_hint.isEmpty())
        part = std::clamp(m_tool->fontMetrics().horizontalAdvance(m_hint) + 8, ToolWidth, (width() - PositionWidth) / 2);
    m_tool->setGeometry(width() - part, 0, std::max(part - 4, 0), Height);
    // Without a tool the notices have the line's rest to themselves.
    m_label->resize(width() - PositionWidth - (part == 0 ? 4 : part + 4), Height);
}

QString StatusLine::text() const
{
    return m_label->fullText();
}

QString StatusLine::positionText() const
{
    // What the part says once the latest cell is shown.
    return m_pending ? cellText(*m_pending) : m_position->fullText();
}

QString StatusLine::toolText() const
{
    return m_tool->fullText();
}

StatusLine::ShownCell StatusLine::cellOf(const MapGrid &grid, int x, int y)
{
    return {x, y, grid.GetTile(x, y), flagsOnCell(grid, x, y)};
}

QString StatusLine::cellText(const MapGrid &grid, int x, int y)
{
    return cellText(cellOf(grid, x, y));
}

QString StatusLine::cellText(const ShownCell &cell)
{
    QString text = QStringLiteral("%1, %2  value %3").arg(cell.x).arg(cell.y).arg(cell.value);
    QStringList flags;
    // Clearing the lowest set bit each round lists the flags in rising order: bits 2 and 4 give
    // "flags 2, 4".
    for (uint64_t rest = cell.flags; rest != 0; rest &= rest - 1)
        flags << QString::number(std::countr_zero(rest));
    if (!flags.isEmpty())
        text += (flags.size() == 1 ? QStringLiteral("  flag ") : QStringLiteral("  flags ")) + flags.join(QStringLiteral(", "));
    // A flag put on (0, 0) is deleted there; none ever stands on it.
    if (cell.x == 0 && cell.y == 0)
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
    // The same text again returns early, so a screen reader is not alerted twice.
    if (text == m_label->fullText())
        return;
    m_label->setFullText(text);
    // A new message or notice is said at once, wherever the focus is.
    if (!text.isEmpty() && AccessibilityWatch::active()) {
        QAccessibleEvent alert(m_label, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

} // namespace mobrex

#pragma once

#include "oneshottimer.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace mobrex {

class ElidedLabel;
class MapGrid;

// The line under the window's controls, in three parts from left to right:
// where the pointer is (a cell with its value and flags, or the two
// distances over the gauge); the notices the editor gives without a dialog
// (a folder that takes no recovery copy, a copy waiting, a file changed on
// disk) and the reasons an action was refused; and the active tool with its
// hint. Each part has a label of its own, so the pointer's place never
// hides a notice. A text too long for its part ends in "…" and is whole in
// the part's tooltip. Nothing in it is modal, and it never takes the focus.
// Each part's accessible name is its whole text; a new notice or message is
// an alert to a screen reader.
class StatusLine : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Height = 20;
    static constexpr int PositionWidth = 190;
    static constexpr int ToolWidth = 150;

    // Placed under the window's fixed layout, across its whole width.
    StatusLine(QWidget *window, int top, int width);

    // A notice that stays until another one replaces it or it is cleared.
    void showNotice(const QString &text);
    void clearNotice();
    QString notice() const { return m_notice; }
    // A text that goes after timeoutMs and then shows the notice again (a
    // refused action's reason, a short confirmation).
    void showMessage(const QString &text, int timeoutMs = MessageMs);
    static constexpr int MessageMs = 5000;
    // What a click would do where the pointer is, in the tool's part in
    // place of the tool's name, which it widens as far as it needs, up to
    // half of the line past the position; empty: the tool's name again.
    // Apart from the notices, so that neither hides the other.
    void showHint(const QString &text);

    // Where the pointer is; an empty text when it is over nothing that has
    // a position.
    void showPosition(const QString &text);
    // Cell (x, y) of grid as the position, as cellText says it. Shown again
    // after every change of the map, it makes its text only when the cell,
    // its value or the flags on it differ from those shown. Laying out and
    // painting the text costs more than the edit that changed it, so while
    // such changes come faster than one per PositionDelayMs (a stroke, a
    // drag over the cells) the part shows the latest of them
    // PositionDelayMs after the one before.
    void showCell(const MapGrid &grid, int x, int y);
    static constexpr int PositionDelayMs = 50;
    // The active tool and its key, at the right end; empty for none.
    void showTool(const QString &text);

    // What the middle part (notices and messages) says now, whole however
    // much of it fits.
    QString text() const;
    QString positionText() const;
    QString toolText() const;

    // The position texts: cell (x, y) of grid as "x, y" with its value and
    // the numbers of the flags on it; the gauge's two distances.
    static QString cellText(const MapGrid &grid, int x, int y);
    static QString distancesText(int viewDistance, int carDistance);

private:
    void showCurrent();
    // The tool's part: the hint, else the tool's name; the notices take
    // the rest of the line.
    void showToolPart();
    void showPendingCell();

    // What the position part's cell text is made of.
    struct ShownCell
    {
        int x, y;
        int32_t value;
        uint64_t flags; // bit j: flag j stands on the cell
        bool operator==(const ShownCell &) const = default;
    };
    static ShownCell cellOf(const MapGrid &grid, int x, int y);
    static QString cellText(const ShownCell &cell);

    ElidedLabel *m_position;
    ElidedLabel *m_label;
    ElidedLabel *m_tool;
    std::optional<ShownCell> m_cell;    // the cell the position part shows
    std::optional<ShownCell> m_pending; // the cell it shows next
    QElapsedTimer m_cellShown;
    OneShotTimer m_cellLater{PositionDelayMs};
    QString m_notice;
    QString m_message;
    QString m_toolName;
    QString m_hint; // shown in the tool's part while there is one
    int m_messageSerial = 0;
};

} // namespace mobrex

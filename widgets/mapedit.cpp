#include "mapedit.h"

#include "gridaccessible.h"
#include "pentool.h"
#include "routepicture.h"
#include "screenpicture.h"
#include "selecttool.h"
#include "toolregistry.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace mobrex {

namespace {

int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code += 1;
    if (buttons & Qt::RightButton)
        code += 2;
    if (buttons & Qt::MiddleButton)
        code += 4;
    // Any further button only has to make the code differ from 1 and 2.
    if (buttons & ~(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))
        code += 8;
    return code;
}

int shiftMask(Qt::KeyboardModifiers modifiers)
{
    int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask += 1;
    if (modifiers & Qt::ControlModifier)
        mask += 2;
    if (modifiers & Qt::AltModifier)
        mask += 4;
    return mask;
}

} // namespace

MapEdit::MapEdit(MapDocument &document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_picture(GridPicture::makeImage())
{
    setFixedSize(Side, Side);
    setMouseTracking(true); // moves with no button held are handled too
    // A click takes the keyboard focus from a tile box, so that the keys
    // that follow (Ctrl+Z) speak to the map, not to the box's own typing;
    // Tab reaches it too, for the cell cursor.
    setFocusPolicy(Qt::StrongFocus);
    // The factory first: naming the widget asks Qt for its interface.
    GridAccessible::install();
    setAccessibleName(QStringLiteral("Map grid"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (const ToolRegistry::Entry &entry : ToolRegistry::tools())
        m_tools.push_back(entry.make(*this));
    m_pen = dynamic_cast<PenTool *>(m_tools.at(0).get());
    Q_ASSERT(m_pen);
    for (const auto &tool : m_tools)
        if (auto *select = dynamic_cast<SelectTool *>(tool.get()))
            m_select = select;
    Q_ASSERT(m_select);
    m_active = m_pen;
    m_toolKey = ToolRegistry::startTool();
    connect(&m_document, &MapDocument::gridEdited, this, &MapEdit::refreshChanged);
    // Every change of the grid, undo and redo included, ends with the flags
    // counted: what a click would do may have changed.
    connect(&m_document, &MapDocument::flagsCounted, this, &MapEdit::updateHint);
    connect(&m_document, &MapDocument::currentFlagChanged, this, &MapEdit::updateHint);
    // A screen reader hears the focused cell again when its words change.
    connect(&m_document, &MapDocument::flagsCounted, this, [this] { GridAccessible::gridChanged(this); });
    connect(&m_document, &MapDocument::currentFlagChanged, this, [this] { GridAccessible::gridChanged(this); });
    Refresh();
}

void MapEdit::setTool(const QString &key)
{
    const auto &tools = ToolRegistry::tools();
    for (size_t i = 0; i < tools.size(); ++i) {
        if (tools[i].key != key)
            continue;
        if (m_active != m_tools[i].get()) {
            m_active->cancel();
            m_keyGesture.reset();
            m_active->leave();
            m_active = m_tools[i].get();
            m_toolKey = key;
            update();
            updateHint();
        }
        return;
    }
}

void MapEdit::selectAll()
{
    setTool(QLatin1String(SelectTool::Key));
    setFocus();
    m_select->selectAll();
    updateHint();
}

void MapEdit::paste()
{
    setTool(QLatin1String(SelectTool::Key));
    setFocus();
    m_select->paste();
    updateHint();
}

void MapEdit::setRouteShown(bool shown)
{
    if (shown == m_routeShown)
        return;
    m_routeShown = shown;
    update();
}

void MapEdit::Refresh()
{
    // Drawn at the screen's resolution: a window moved to a screen of
    // another scale gets a picture of that scale at the next redraw.
    const qreal ratio = devicePixelRatioF();
    if (m_picture.devicePixelRatio() != ratio) {
        m_picture = GridPicture::makeImage(ratio);
        m_drawnValid = false;
    }
    if (!m_drawnValid || !m_partialRedraw) {
        GridPicture::drawAll(m_picture, grid());
        m_drawn = grid();
        m_drawnValid = true;
        update();
        return;
    }
    refreshChanged();
}

void MapEdit::RefreshFlags()
{
    GridPicture::drawFlags(m_picture, grid());
    // Rings drawn again where they were, in other colours, give the picture
    // of the grid with the new current flag; rings of moved flags leave
    // their old rings behind.
    m_drawnValid = m_drawnValid && grid().flags() == m_drawn.flags();
    if (m_drawnValid)
        m_drawn.setflagnr(grid().GetFlagNr());
    update();
}

namespace {

// The cells whose square looks different in a full picture of now than in
// one of drawn: changed values, and the cells of rings that came, went or
// changed colour. Several differences may name one cell.
template <class Mark>
void markChangedCells(const MapGrid &drawn, const MapGrid &now, Mark mark)
{
    for (int x = 0; x < MapGrid::Size; ++x) {
        // Most columns are as drawn: each compared whole first.
        if (drawn.cells()[x] == now.cells()[x])
            continue;
        for (int y = 0; y < MapGrid::Size; ++y) {
            if (drawn.cells()[x][y] != now.cells()[x][y])
                mark(x, y);
        }
    }
    auto ringCell = [&](const MapGrid &grid, int j) {
        const Flag &f = grid.flags()[j];
        // Only rings on the grid show; one off it lies outside the picture.
        if (f.showsRing() && f.x >= 0 && f.x < MapGrid::Size && f.y >= 0 && f.y < MapGrid::Size)
            mark(int(f.x), int(f.y));
    };
    for (int j = 0; j < MapGrid::FlagCount; ++j) {
        const bool wasCurrent = j == drawn.GetFlagNr();
        const bool isCurrent = j == now.GetFlagNr();
        if (drawn.flags()[j] == now.flags()[j] && wasCurrent == isCurrent)
            continue;
        ringCell(drawn, j);
        ringCell(now, j);
    }
}

} // namespace

void MapEdit::refreshChanged()
{
    if (!m_drawnValid || !m_partialRedraw) {
        Refresh();
        return;
    }
    // Only what differs from the picture is drawn and handed on to the
    // screen: a handful of cells under the mouse, a few dozen when another
    // map opens; a picture that already shows this very grid (the start
    // asks three times for one) is left alone. When most cells differ the
    // whole picture is drawn and sent, which is then the cheaper.
    constexpr int MostCells = MapGrid::Size * MapGrid::Size / 2;
    std::array<bool, MapGrid::Size * MapGrid::Size> dirty{};
    int count = 0;
    markChangedCells(m_drawn, grid(), [&](int x, int y) {
        bool &d = dirty[x * MapGrid::Size + y];
        count += d ? 0 : 1;
        d = true;
    });
    if (count > MostCells) {
        m_drawnValid = false;
        Refresh();
        return;
    }
    if (count == 0)
        return;
    // Handed on row by row, from the first changed square of a row to its
    // last: at most 16 rectangles. A region of a rectangle per square made
    // every region Qt adds to it afterwards, for the repaint and for the
    // screen, cost more than the squares it spared.
    std::array<QRect, MapGrid::Size> rows;
    int rowCount = 0;
    for (int y = 0; y < MapGrid::Size; ++y) {
        QRect row;
        for (int x = 0; x < MapGrid::Size; ++x) {
            if (!dirty[x * MapGrid::Size + y])
                continue;
            GridPicture::drawCell(m_picture, grid(), x, y);
            row |= GridPicture::cellSquare(x, y);
        }
        if (!row.isEmpty())
            rows[rowCount++] = row;
    }
    m_drawn = grid();
    if (rowCount == 1) {
        update(rows[0]);
        return;
    }
    // One rectangle a row, rows apart: the form QRegion::setRects takes.
    QRegion region;
    region.setRects(rows.data(), rowCount);
    update(region);
}

void MapEdit::Clear()
{
    m_document.clearGrid();
    Refresh();
    emit Edited();
}

void MapEdit::MouseAction(int button, int shift, float px, float py, bool press)
{
    m_pen->action(button, shift, px, py, press);
}

void MapEdit::paintEvent(QPaintEvent *event)
{
    // Moved to a screen of another scale: the same picture, drawn anew for it.
    if (m_picture.devicePixelRatio() != devicePixelRatioF())
        Refresh();
    // The picture alone (the Pen draws nothing over it, the route is hidden)
    // goes into the window's backing store as it is, without a painter.
    QPoint offset;
    const ScreenPicture screen(this, redirected(&offset), offset);
    if (m_active == m_pen && !m_routeShown && !cellCursorShown() && screen.putsBack(m_picture)) {
        screen.putBack(m_picture, event->region());
        return;
    }
    QPainter painter(this);
    const QRect area = event->rect();
    const qreal ratio = m_picture.devicePixelRatio();
    if (ratio == 1) {
        painter.drawImage(area, m_picture, area);
    } else {
        // The picture's device pixels onto the screen's, one to one.
        painter.drawImage(QRectF(area), m_picture,
                          QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
    }
    if (m_routeShown || m_active->showsRoute())
        painter.drawImage(area, routeImage(), QRectF(area.topLeft() * routeImage().devicePixelRatio(),
                                                     area.size() * routeImage().devicePixelRatio()));
    m_active->paintPreview(painter);
    if (cellCursorShown()) {
        // Over everything else, on the square's edge and the lines around
        // the box: black outside, white inside, one of the two standing out
        // on every colour, and apart from the tools' frames, which lie on
        // the box.
        const QRect square = GridPicture::cellSquare(m_cursor.x(), m_cursor.y());
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(square.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(square.adjusted(1, 1, -2, -2));
    }
}

const QImage &MapEdit::routeImage()
{
    const qreal ratio = devicePixelRatioF();
    if (m_routeValid && m_routeFlags == grid().flags() && m_route.devicePixelRatio() == ratio)
        return m_route;
    m_route = QImage(QSize(Side, Side) * ratio, QImage::Format_ARGB32_Premultiplied);
    m_route.setDevicePixelRatio(ratio);
    m_route.fill(Qt::transparent);
    QPainter painter(&m_route);
    RoutePicture::draw(painter, grid());
    m_routeFlags = grid().flags();
    m_routeValid = true;
    return m_route;
}

QImage MapEdit::shownPicture()
{
    return grab().toImage().convertToFormat(m_picture.format());
}

void MapEdit::resizeEvent(QResizeEvent *)
{
    if (height() != Side)
        resize(width(), Side);
    if (width() != Side)
        resize(Side, height());
    Refresh();
}

namespace {

MapTool::Mouse toolMouse(QMouseEvent *event, Qt::MouseButtons buttons, bool gestureEdge)
{
    return {buttonCode(buttons), shiftMask(event->modifiers()), event->position(), gestureEdge};
}

} // namespace

void MapEdit::mousePressEvent(QMouseEvent *event)
{
    // The mouse takes over from a key's drag; the cursor follows the press
    // but shows only at the next key.
    if (m_keyGesture)
        dropKeyGesture();
    updateCursorFrame(m_cursorMark.clicked());
    if (const std::optional<QPoint> cell = MapTool::cellUnder(event->position()))
        moveCellCursor(*cell);
    m_active->press(toolMouse(event, event->button(), event->buttons() == event->button()));
    hoverAt(event->position());
}

void MapEdit::mouseMoveEvent(QMouseEvent *event)
{
    m_active->move(toolMouse(event, event->buttons(), false));
    hoverAt(event->position());
}

void MapEdit::mouseReleaseEvent(QMouseEvent *event)
{
    m_active->release(toolMouse(event, event->button(), event->buttons() == Qt::NoButton));
    updateHint();
}

void MapEdit::leaveEvent(QEvent *event)
{
    m_active->leave();
    QWidget::leaveEvent(event);
    m_pointer.reset();
    hover(-1, -1);
    updateHint();
}

void MapEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_active->cancel()) {
        m_keyGesture.reset();
        updateHint();
        return;
    }
    // A tool's own keys (the Select tool's), except while a key's drag is
    // open: then the arrows carry it.
    if (!m_keyGesture && m_active->key(*event)) {
        updateHint();
        return;
    }
    // Only the cursor's own keys show its frame: Escape or a modifier held
    // during a mouse stroke leaves the picture as the mouse left it.
    if (const std::optional<QPoint> to = cursorTarget(*event)) {
        updateCursorFrame(m_cursorMark.keyPressed());
        moveCellCursor(*to);
        const KeyGesture held = m_keyGesture.value_or(KeyGesture{0, 0});
        m_active->move(cursorMouse(held.button, held.shift, false));
        m_pointer = cursorMouse(0, 0, false).pos;
        hover(m_cursor.x(), m_cursor.y());
        updateHint();
        return;
    }
    if (toolKey(*event)) {
        updateCursorFrame(m_cursorMark.keyPressed());
        m_pointer = cursorMouse(0, 0, false).pos;
        hover(m_cursor.x(), m_cursor.y());
        updateHint();
        return;
    }
    QWidget::keyPressEvent(event);
}

std::optional<QPoint> MapEdit::cursorTarget(const QKeyEvent &event) const
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    constexpr int Last = MapGrid::Size - 1;
    if (mods == Qt::ControlModifier) {
        if (event.key() == Qt::Key_Home)
            return QPoint(0, 0);
        if (event.key() == Qt::Key_End)
            return QPoint(Last, Last);
        return std::nullopt;
    }
    if (mods != Qt::NoModifier)
        return std::nullopt;
    const int x = m_cursor.x();
    const int y = m_cursor.y();
    switch (event.key()) {
    case Qt::Key_Left: return QPoint(std::max(x - 1, 0), y);
    case Qt::Key_Right: return QPoint(std::min(x + 1, Last), y);
    case Qt::Key_Up: return QPoint(x, std::max(y - 1, 0));
    case Qt::Key_Down: return QPoint(x, std::min(y + 1, Last));
    case Qt::Key_Home: return QPoint(0, y);
    case Qt::Key_End: return QPoint(Last, y);
    default: return std::nullopt;
    }
}

bool MapEdit::toolKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    const bool space = event.key() == Qt::Key_Space;
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (m_keyGesture) {
        // Space with any of its modifiers, or Return, puts the drag down;
        // nothing else starts a second press meanwhile.
        if (!space && !enter && event.key() != Qt::Key_Delete)
            return false;
        if (!event.isAutoRepeat() && (space || enter)) {
            const KeyGesture held = *std::exchange(m_keyGesture, std::nullopt);
            m_active->release(cursorMouse(held.button, held.shift, true));
        }
        return true;
    }
    // The buttons and modifiers that the keys stand for.
    std::optional<KeyGesture> gesture;
    if (space && mods == Qt::NoModifier)
        gesture = KeyGesture{1, 0};
    else if (space && mods == Qt::ShiftModifier)
        gesture = KeyGesture{1, 1};
    else if (space && mods == Qt::ControlModifier)
        gesture = KeyGesture{1, 2};
    else if (event.key() == Qt::Key_Delete && mods == Qt::NoModifier)
        gesture = KeyGesture{2, 0};
    if (!gesture)
        return false;
    // A held key is one click, not a click per repeat.
    if (event.isAutoRepeat())
        return true;
    m_active->press(cursorMouse(gesture->button, gesture->shift, true));
    if (m_active->carries())
        m_keyGesture = gesture;
    else
        m_active->release(cursorMouse(gesture->button, gesture->shift, true));
    return true;
}

MapTool::Mouse MapEdit::cursorMouse(int button, int shift, bool gestureEdge) const
{
    return {button, shift, QRectF(GridPicture::cellSquare(m_cursor.x(), m_cursor.y())).center(), gestureEdge};
}

void MapEdit::dropKeyGesture()
{
    m_keyGesture.reset();
    m_active->cancel();
}

void MapEdit::moveCellCursor(QPoint cell)
{
    if (cell == m_cursor)
        return;
    if (cellCursorShown()) {
        update(GridPicture::cellSquare(m_cursor.x(), m_cursor.y()));
        update(GridPicture::cellSquare(cell.x(), cell.y()));
    }
    m_cursor = cell;
    GridAccessible::cursorMoved(this);
}

void MapEdit::updateCursorFrame(bool changed)
{
    if (changed && hasFocus())
        update(GridPicture::cellSquare(m_cursor.x(), m_cursor.y()));
}

void MapEdit::focusInEvent(QFocusEvent *event)
{
    m_cursorMark.focusIn(event->reason());
    if (cellCursorShown())
        update(GridPicture::cellSquare(m_cursor.x(), m_cursor.y()));
    QWidget::focusInEvent(event);
    // After the widget's own focus: then the cell in it.
    GridAccessible::cursorMoved(this);
}

void MapEdit::focusOutEvent(QFocusEvent *event)
{
    // A key's drag ends where the keys went elsewhere; a dialog or a menu
    // over the window keeps it.
    if (m_keyGesture && event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        dropKeyGesture();
    if (m_cursorMark.byKeyboard())
        update(GridPicture::cellSquare(m_cursor.x(), m_cursor.y()));
    QWidget::focusOutEvent(event);
}

void MapEdit::hoverAt(const QPointF &pos)
{
    // Only reported: where the pointer is changes nothing of the grid and
    // draws nothing.
    m_pointer = pos;
    const std::optional<QPoint> cell = MapTool::cellUnder(pos);
    hover(cell ? cell->x() : -1, cell ? cell->y() : -1);
    updateHint();
}

void MapEdit::updateHint()
{
    const QString hint = m_active->hint(m_pointer);
    if (hint == m_hint)
        return;
    m_hint = hint;
    emit hintChanged(m_hint);
}

void MapEdit::hover(int x, int y)
{
    if (m_hovered == QPoint(x, y))
        return;
    m_hovered = QPoint(x, y);
    emit cellHovered(x, y);
}

} // namespace mobrex

/*
 * Builds the toolbar and the window-wide key actions, and turns their triggering into the class's
 * signals. The four command buttons emit buttonClicked with their key; the document's history
 * actions emit undoClicked and redoClicked; the tool, route, select-all and paste actions each
 * emit their own signal. The undo and redo actions come from the document, so their enabled state
 * follows its history. Typing boxes handed to watchTypingBox pass their key events through
 * eventFilter, which decides per key whether the box or the toolbar handles undo or redo.
 */
#include "maintoolbar.h"

#include "mainformlayout.h"
#include "mapdocument.h"
#include "selecttool.h"
#include "toolbaricons.h"
#include "toolregistry.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace mobrex {

namespace {

// The platform's keys for the command, and Ctrl+Y for redo where the
// platform has another.
QList<QKeySequence> redoKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    // Ctrl+Y is added only when it is missing, so on a platform that already binds it the list
    // comes back unchanged, with no duplicate.
    if (!keys.contains(ctrlY))
        keys << ctrlY;
    return keys;
}

bool matchesAny(const QKeyEvent *event, const QList<QKeySequence> &keys)
{
    const QKeySequence typed(event->keyCombination());
    for (const QKeySequence &k : keys) {
        // Only an exact match counts, so a single typed key never matches a longer chord that
        // merely begins with it.
        if (k.matches(typed) == QKeySequence::ExactMatch)
            return true;
    }
    return false;
}

} // namespace

MainToolbar::MainToolbar(QWidget *window, const MapDocument &document)
{
    TB = new QToolBar(window);
    TB->setGeometry(MainFormLayout::ToolbarGeometry);
    TB->setMovable(false);
    TB->setIconSize(QSize(24, 24));
    // The four commands keep their places and are told apart by their keys;
    // undo and redo follow them.
    const struct
    {
        const char *key;
        const char *tip;
        QList<QKeySequence> shortcuts;
    } buttons[] = {
        {"new", "New map", QKeySequence::keyBindings(QKeySequence::New)},
        {"open", "Open a race map", QKeySequence::keyBindings(QKeySequence::Open)},
        {"save", "Save the race map", QKeySequence::keyBindings(QKeySequence::Save)},
        {"Test", "Start the game on this level", {QKeySequence(Qt::Key_F5)}},
    };
    // A press on "open" still opens the dialog; its arrow shows the list.
    m_recent = new QMenu(TB);
    m_recent->setObjectName(QStringLiteral("RecentMaps"));
    m_recent->setToolTipsVisible(true);
    for (const auto &b : buttons) {
        const QString key = QLatin1String(b.key);
        // The key serves three purposes: it is the action's text, its data, and, through
        // addButton, the name of its icon.
        QAction *action = new QAction(key, TB);
        action->setData(key);
        addButton(action, key, b.shortcuts, QLatin1String(b.tip));
        if (key == QLatin1String("Test"))
            action->setToolTip(action->toolTip() + QStringLiteral("\nGame folder: ") + QDir::toNativeSeparators(QDir::currentPath()));
        connect(action, &QAction::triggered, this, [this, key] { emit buttonClicked(key); });
        if (key == QLatin1String("open")) {
            // The button exists by now because addButton has already put the action on TB.
            auto *button = qobject_cast<QToolButton *>(TB->widgetForAction(action));
            button->setMenu(m_recent);
            // In this mode the main part of the button triggers the action, and only the arrow
            // opens the recent-maps menu.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    // The document's history actions, enabled and named as its history
    // allows; their triggering is left to the window.
    m_undo = document.createUndoAction(TB);
    m_undo->setData(QStringLiteral("undo"));
    addButton(m_undo, QStringLiteral("undo"), QKeySequence::keyBindings(QKeySequence::Undo), QStringLiteral("Undo"));
    connect(m_undo, &QAction::triggered, this, &MainToolbar::undoClicked);
    m_redo = document.createRedoAction(TB);
    m_redo->setData(QStringLiteral("redo"));
    addButton(m_redo, QStringLiteral("redo"), redoKeys(), QStringLiteral("Redo"));
    connect(m_redo, &QAction::triggered, this, &MainToolbar::redoClicked);

    addTools(window);
    addSelectKeys(window);

    // The quit action belongs to the window, not the toolbar, so it has a key but no button.
    auto *quit = new QAction(window);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, window, &QWidget::close);
    window->addAction(quit);
}

void MainToolbar::addButton(QAction *action, const QString &icon, const QList<QKeySequence> &shortcuts, const QString &tip)
{
    action->setIcon(ToolbarIcon(icon));
    TB->addAction(action);
    action->setShortcuts(shortcuts);
    // With a window context, the keys work while any widget in the window has focus, not only the
    // toolbar.
    action->setShortcutContext(Qt::WindowShortcut);
    // The first key is named in the tooltip.
    action->setToolTip(QStringLiteral("%1 (%2)").arg(tip, shortcuts.value(0).toString(QKeySequence::NativeText)));
}

void MainToolbar::addTools(QWidget *window)
{
    TB->addSeparator();
    // In an exclusive group, checking one tool unchecks the one before it. At first only the start
    // tool is checked.
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (const ToolRegistry::Entry &tool : ToolRegistry::tools()) {
        QAction *action = TB->addAction(tool.icon(), tool.name);
        action->setCheckable(true);
        action->setChecked(tool.key == ToolRegistry::startTool());
        // A plain letter: a focused typing box takes it as typing first.
        action->setShortcut(QKeySequence(tool.letter.unicode()));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setToolTip(QStringLiteral("%1 (%2)\nOn the grid's cursor: %3").arg(tool.name, tool.letter, tool.keys));
        group->addAction(action);
        m_tools.insert(tool.key, action);
        const QString key = tool.key;
        const QString hint = tool.hint;
        // Calling setChecked above does not emit triggered, so the start tool announces nothing;
        // only a real choice emits toolChosen.
        connect(action, &QAction::triggered, this, [this, key, hint] { emit toolChosen(key, hint); });
    }
    TB->addSeparator();
    m_reverseRoute = TB->addAction(ToolbarIcon(QStringLiteral("reverse")), QStringLiteral("Reverse route"));
    m_reverseRoute->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    m_reverseRoute->setToolTip(QStringLiteral("Reverse route (%1)").arg(m_reverseRoute->shortcut().toString(QKeySequence::NativeText)));
    connect(m_reverseRoute, &QAction::triggered, this, &MainToolbar::reverseRouteClicked);
    m_showRoute = TB->addAction(ToolbarIcon(QStringLiteral("route")), QStringLiteral("Show route"));
    m_showRoute->setCheckable(true);
    // Ctrl+R shows the route while Ctrl+Shift+R reverses it, so the two keys differ only by Shift.
    m_showRoute->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_showRoute->setToolTip(QStringLiteral("Show route (%1)").arg(m_showRoute->shortcut().toString(QKeySequence::NativeText)));
    // This is connected to toggled rather than triggered, so routeShownChanged also fires when the
    // checked state is set from code.
    connect(m_showRoute, &QAction::toggled, this, &MainToolbar::routeShownChanged);
    for (QAction *a : {m_reverseRoute, m_showRoute})
        a->setShortcutContext(Qt::WindowShortcut);
    Q_UNUSED(window);
}

// A typing box claims these keys for its own text first.
void MainToolbar::addSelectKeys(QWidget *window)
{
    const struct
    {
        QKeySequence::StandardKey keys;
        void (MainToolbar::*chosen)();
    } selectKeys[] = {{QKeySequence::SelectAll, &MainToolbar::selectAllChosen}, {QKeySequence::Paste, &MainToolbar::pasteChosen}};
    for (const auto &k : selectKeys) {
        auto *action = new QAction(window);
        action->setShortcuts(k.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        const auto chosen = k.chosen;
        connect(action, &QAction::triggered, this, [this, chosen] {
            // Triggering the select tool's action checks it in the group and emits toolChosen
            // first, so that tool is already in use when the select-all or paste signal arrives.
            m_tools.value(QLatin1String(SelectTool::Key))->trigger();
            emit(this->*chosen)();
        });
    }
}

void MainToolbar::watchTypingBox(QLineEdit *box)
{
    // Installed this way, the filter sees each of the box's events before the box does.
    box->installEventFilter(this);
}

// A line edit claims the undo and redo keys for itself, also with nothing
// of its own to undo; here it claims them only when it has.
bool MainToolbar::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // Only shortcut overrides and key presses are examined; every other event passes on untouched.
    if (!box || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool undo = matchesAny(key, m_undo->shortcuts());
    // A key bound to both commands counts as undo.
    const bool redo = !undo && matchesAny(key, m_redo->shortcuts());
    if (!undo && !redo)
        return QObject::eventFilter(watched, event);
    const bool boxOwns = undo ? box->isUndoAvailable() : box->isRedoAvailable();
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepted, the key goes to the box; left alone, to the toolbar's
        // command.
        if (boxOwns)
            event->accept();
        else
            event->ignore();
        // The filter consumes the override either way; accepting or ignoring it is what decides
        // whether the key goes to the box or to the shortcut.
        return true;
    }
    if (!boxOwns)
        return QObject::eventFilter(watched, event);
    // The box's own undo or redo is run here and the press is consumed, so QLineEdit's own key
    // handling never performs it a second time.
    if (undo)
        box->undo();
    else
        box->redo();
    return true;
}

} // namespace mobrex

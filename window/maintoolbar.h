#pragma once

#include <QHash>
#include <QObject>

class QAction;
class QActionGroup;
class QKeySequence;
class QLineEdit;
class QMenu;
class QToolBar;
class QWidget;

namespace mobrex {

class MapDocument;

// The toolbar TB with its buttons and their keys: new, open, save, Test,
// undo and redo, each with the platform's keys (Ctrl+Y redoes too, on every
// platform), Ctrl+Q to close the window, and the platform's select-all and
// paste keys (Ctrl+A, Ctrl+V), which pick the Select tool. Undo and redo are the
// document's history actions, enabled and named as its history allows. In a typing box the undo and redo keys undo the
// box's own typing while it has some to undo, and the map's steps
// otherwise.
class MainToolbar : public QObject
{
    Q_OBJECT

public:
    MainToolbar(QWidget *window, const MapDocument &document);

    // A box whose own typing the undo and redo keys reach first.
    void watchTypingBox(QLineEdit *box);

    bool eventFilter(QObject *watched, QEvent *event) override;

    QToolBar *TB;
    // The menu behind the "open" button's arrow: the recent maps, filled by
    // the window as it opens.
    QMenu *recentMenu() const { return m_recent; }

    // The button of a tool, by its key in ToolRegistry.
    QAction *toolAction(const QString &key) const { return m_tools.value(key); }
    QAction *reverseRouteAction() const { return m_reverseRoute; }
    QAction *showRouteAction() const { return m_showRoute; }

signals:
    // One of the four commands' buttons pressed or its key typed: the
    // button's key ("new", "open", "save" or "Test").
    void buttonClicked(const QString &key);
    void undoClicked();
    void redoClicked();
    // A tool picked, by its key; its hint.
    void toolChosen(const QString &key, const QString &hint);
    void reverseRouteClicked();
    // Ctrl+A and Ctrl+V, after the Select tool was picked.
    void selectAllChosen();
    void pasteChosen();
    void routeShownChanged(bool shown);

private:
    // A button of the bar with its keys, the first named in its tooltip.
    void addButton(QAction *action, const QString &icon, const QList<QKeySequence> &shortcuts, const QString &tip);
    void addTools(QWidget *window);
    void addSelectKeys(QWidget *window);

    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QMenu *m_recent = nullptr;
    QHash<QString, QAction *> m_tools;
    QAction *m_reverseRoute = nullptr;
    QAction *m_showRoute = nullptr;
};

} // namespace mobrex

#pragma once

#include "commondialog.h"
#include "mapdocument.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace mobrex {

class Services;

// The toolbar's file commands and "Test", with everything they say: the
// open and save dialogs (CDlg), the messages of an open that failed or had
// to change values, of a refused or failed save and of a game that would
// not start. What there is to say before the window is on screen waits for
// windowShown. The commands change the map only through the document.
// Every open of a named file goes through openFile.
class MapCommands : public QObject
{
    Q_OBJECT

public:
    MapCommands(QWidget *window, Services &services, MapDocument &document);

    // The open dialog, then openFile on the name chosen.
    void openMap();
    // Opens fileName as "open" does (one undo step, the same checks and
    // messages); whether it opened.
    bool openFile(const QString &fileName);
    // Opens fileName again after another program changed it: one undo step
    // as an open, but the game folder stays, and nothing is said in a box.
    // What the user should know (a file that cannot be read, values the
    // editor had to change) comes back in said.
    bool reopenFile(const QString &fileName, QString *said);
    // Told the name of a map about to be opened, before it is read (its
    // tileset entry is found in the catalogue in use); returns what puts
    // back what it changed should the open fail, or nothing.
    using BeforeOpen = std::function<std::function<void()>(const QString &fileName)>;
    void setBeforeOpen(BeforeOpen beforeOpen) { m_beforeOpen = std::move(beforeOpen); }
    // Opens fileName as the start of the undo history.
    void openAtStartup(const QString &fileName);
    void saveMap();
    void testMap();
    // Asked just before a save writes fileName: whether another program
    // changed that file since the editor last read or wrote it. Then the
    // user chooses between replacing it and cancelling the save.
    using ChangedOnDisk = std::function<bool(const QString &fileName)>;
    void setChangedOnDisk(ChangedOnDisk changedOnDisk) { m_changedOnDisk = std::move(changedOnDisk); }
    // The game folder in use, where "Test" expects the game to find the
    // level's file.
    void setGameFolder(std::function<QString()> gameFolder) { m_gameFolder = std::move(gameFolder); }

    // A message to show once the window is on screen.
    void sayOnceShown(const QString &text, const QString &title);
    // A message shown now, or once the window is on screen.
    void say(const QString &text, const QString &title);
    // The window is on screen: says what waited.
    void windowShown();

    CommonDialog CDlg;

signals:
    // A map was opened from fileName (by openFile or at start-up), or saved
    // to it.
    void fileOpened(const QString &fileName);
    void fileSaved(const QString &fileName);
    // A text for the status line, which needs no dialog.
    void said(const QString &text);

private:
    struct Message
    {
        QString text;
        QString title;
        QString details;
    };
    // Says what an open had to say: now, or once the window is on screen.
    void tellOpened(const MapDocument::OpenResult &result, const QString &fileName, bool later);

    QWidget *m_window;
    Services &m_services;
    MapDocument &m_document;
    BeforeOpen m_beforeOpen;
    ChangedOnDisk m_changedOnDisk;
    std::function<QString()> m_gameFolder;
    // A name the user chose for a save that was refused: the next save
    // dialog proposes it while the same map is shown, though the document
    // keeps the name of its file.
    void refuse(const QString &fileName);
    QString m_refusedName;
    int m_refusedSerial = 0;
    bool m_shown = false;
    QList<Message> m_waiting; // said once the window is on screen
};

} // namespace mobrex

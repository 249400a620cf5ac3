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
    // Told the name of a map about to be opened, before it is read (its
    // tileset entry is found in the catalogue in use); returns what puts
    // back what it changed should the open fail, or nothing.
    using BeforeOpen = std::function<std::function<void()>(const QString &fileName)>;
    void setBeforeOpen(BeforeOpen beforeOpen) { m_beforeOpen = std::move(beforeOpen); }
    // Opens fileName as the start of the undo history.
    void openAtStartup(const QString &fileName);
    void saveMap();
    void testMap();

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
    bool m_shown = false;
    QList<Message> m_waiting; // said once the window is on screen
};

} // namespace mobrex

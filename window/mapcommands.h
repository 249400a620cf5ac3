#pragma once

#include "commondialog.h"
#include "mapdocument.h"

#include <QList>
#include <QString>

class QWidget;

namespace mobrex {

class Services;

// The toolbar's file commands and "Test", with everything they say: the
// open and save dialogs (CDlg), the messages of an open that failed or had
// to change values, of a refused or failed save and of a game that would
// not start. What there is to say before the window is on screen waits for
// windowShown. The commands change the map only through the document.
class MapCommands
{
public:
    MapCommands(QWidget *window, Services &services, MapDocument &document);

    void openMap();
    // Opens fileName as the start of the undo history.
    void openAtStartup(const QString &fileName);
    void saveMap();
    void testMap();

    // A message to show once the window is on screen.
    void sayOnceShown(const QString &text, const QString &title);
    // The window is on screen: says what waited.
    void windowShown();

    CommonDialog CDlg;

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
    bool m_shown = false;
    QList<Message> m_waiting; // said once the window is on screen
};

} // namespace mobrex

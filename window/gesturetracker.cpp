/*
 * Turns events on the watched controls into begin and end calls on the document's gestures: for a
 * typing box the focus bounds a gesture, and for other controls a press and release of a mouse
 * button or key does.
 */
#include "gesturetracker.h"

#include "mapdocument.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace mobrex {

GestureTracker::GestureTracker(MapDocument &document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
}

void GestureTracker::watch(QWidget *control)
{
    control->installEventFilter(this);
}

void GestureTracker::watchTypingBox(QLineEdit *box)
{
    box->installEventFilter(this);
}

bool GestureTracker::eventFilter(QObject *watched, QEvent *event)
{
    // One filter serves both kinds, told apart by type, so any QLineEdit passed to watch() also
    // gets only focus gestures.
    const bool isBox = qobject_cast<QLineEdit *>(watched) != nullptr;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (isBox)
            m_document.beginGesture();
        break;
    case QEvent::FocusOut:
        if (isBox)
            m_document.endGesture();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!isBox)
            m_document.beginGesture();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        if (!isBox)
            m_document.endGesture();
        break;
    case QEvent::KeyPress:
        if (!isBox && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_document.beginGesture();
        break;
    case QEvent::KeyRelease:
        if (!isBox && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_document.endGesture();
        break;
    default:
        break;
    }
    // Events pass on unfiltered, so each control still handles them.
    return QObject::eventFilter(watched, event);
}

} // namespace mobrex

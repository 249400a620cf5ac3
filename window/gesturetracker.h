#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

namespace mobrex {

class MapDocument;

// Tells the document where a gesture of the user on a control begins and
// ends, so that the changes of one gesture make one undo step: a press of
// the mouse until its release, a key's autorepeat run until its release,
// one stay of the focus in a typing box. Each end is told when the event
// that ends the gesture arrives; a change made by that event itself (a
// label inverting a colour component on its release) is a step of its own.
// A wheel turn is a step of its own too.
class GestureTracker : public QObject
{
    Q_OBJECT

public:
    explicit GestureTracker(MapDocument &document, QObject *parent = nullptr);

    // A control whose presses and keys make gestures.
    void watch(QWidget *control);
    // A box whose every stay of the focus is one gesture.
    void watchTypingBox(QLineEdit *box);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MapDocument &m_document;
};

} // namespace mobrex

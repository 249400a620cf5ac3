#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace mobrex {

// The line under the window's controls: the notices the editor gives
// without a dialog (a folder that takes no recovery copy, a copy waiting, a
// file changed on disk) and the reasons an action was refused. Nothing in
// it is modal, and it never takes the focus.
class StatusLine : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Height = 20;

    // Placed under the window's fixed layout, across its whole width.
    StatusLine(QWidget *window, int top, int width);

    // A notice that stays until another one replaces it or it is cleared.
    void showNotice(const QString &text);
    void clearNotice();
    // A text that goes after timeoutMs and then shows the notice again (a
    // refused action's reason, a short confirmation).
    void showMessage(const QString &text, int timeoutMs = MessageMs);
    static constexpr int MessageMs = 5000;

    // What the line shows now.
    QString text() const;

private:
    void showCurrent();

    QLabel *m_label;
    QString m_notice;
    QString m_message;
    int m_messageSerial = 0;
};

} // namespace mobrex

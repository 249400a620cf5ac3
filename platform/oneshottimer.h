#pragma once

#include <QObject>
#include <QTimer>

namespace mobrex {

// A one-shot timer that can be armed any number of times before it runs out
// and still runs once, at the time of the first arming: arming it while it is
// armed neither adds a run nor delays the armed one.
class OneShotTimer : public QObject
{
    Q_OBJECT

public:
    explicit OneShotTimer(int intervalMs, QObject *parent = nullptr);

    void Arm();
    void Disarm();
    bool isArmed() const { return m_timer.isActive(); }

signals:
    void timeout();

private:
    QTimer m_timer;
};

} // namespace mobrex

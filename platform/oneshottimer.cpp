#include "oneshottimer.h"

namespace mobrex {

OneShotTimer::OneShotTimer(int intervalMs, QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &OneShotTimer::timeout);
}

void OneShotTimer::Arm()
{
    // QTimer::start() on an active timer would restart it.
    if (!m_timer.isActive())
        m_timer.start();
}

void OneShotTimer::Disarm()
{
    m_timer.stop();
}

} // namespace mobrex

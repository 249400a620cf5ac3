#include "serversync.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#ifdef MOBREX_BENCH_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace mobrex {

ServerSync::ServerSync(QWidget *window)
{
    window->installEventFilter(this);
#ifdef MOBREX_BENCH_XCB
    if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        m_connection = x11->connection();
#endif
}

bool ServerSync::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::UpdateRequest)
        ++m_updates;
    return false;
}

void ServerSync::afterEvent()
{
    if (m_updates == m_synced)
        return;
    m_synced = m_updates;
    roundTrip();
}

void ServerSync::roundTrip()
{
#ifdef MOBREX_BENCH_XCB
    if (m_connection) {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        ++m_roundTrips;
    }
#endif
}

void ServerSync::report(benchmark::State &state) const
{
    if (onX())
        state.counters["x_round_trips"] = benchmark::Counter(double(m_roundTrips), benchmark::Counter::kAvgIterations);
}

} // namespace mobrex

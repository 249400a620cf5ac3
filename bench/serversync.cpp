/*
 * Counts a window's UpdateRequest events through an event filter and, when built with
 * MOBREX_BENCH_XCB and running on X, borrows Qt's own xcb connection for a blocking round trip.
 * afterRounds() times that round trip as the backlog. report() averages the repaint count over the
 * iterations and adds the backlog only when a connection was found.
 */
#include "serversync.h"

#include <QElapsedTimer>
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
    // A top-level widget's UpdateRequest is what repaints it and hands the
    // picture to the window system.
    if (event->type() == QEvent::UpdateRequest)
        ++m_updates;
    // Returning false lets every event reach the window, so counting changes nothing it does.
    return false;
}

void ServerSync::afterRounds()
{
    QElapsedTimer clock;
    clock.start();
    roundTrip();
    m_backlogUs = double(clock.nsecsElapsed()) / 1000.0;
}

void ServerSync::roundTrip()
{
#ifdef MOBREX_BENCH_XCB
    if (m_connection)
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
#endif
}

void ServerSync::report(benchmark::State &state) const
{
    state.counters["window_repaints"] = benchmark::Counter(double(m_updates), benchmark::Counter::kAvgIterations);
    if (onX())
        state.counters["x_backlog_us"] = m_backlogUs;
}

} // namespace mobrex

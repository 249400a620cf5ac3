#pragma once

#include <QObject>

#include <benchmark/benchmark.h>

class QWidget;
struct xcb_connection_t;

namespace mobrex {

// The window's traffic with the X server around a benchmark's timed rounds.
//
// A figure on X ends where the event's handling ends: the repaint the event
// asked for has flushed the connection, with the new pixels in the requests
// (the editor sends them so, see XImageTransfer), so nothing of the picture
// is left in the program. The figure does not wait for the server to have
// drawn them: what the server does with them is its own time, and on this
// path the program never waits for it. Should the server fall behind, the
// connection's buffer fills and the writes block, inside the figures.
//
// After the rounds, one round trip on Qt's own connection (GetInputFocus and
// its reply, what xcb_aux_sync does) makes sure that the server has handled
// every request and takes its time to do so, the backlog the rounds left,
// which the benchmark reports. Offscreen there is no server.
class ServerSync : public QObject
{
public:
    explicit ServerSync(QWidget *window);

    bool onX() const { return m_connection != nullptr; }
    // After the timed rounds: waits until the server has caught up.
    void afterRounds();
    // One round trip, at once; nothing offscreen.
    void roundTrip();
    // Reports the window's repaints per round and, on X, the wait after the
    // rounds.
    void report(benchmark::State &state) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    xcb_connection_t *m_connection = nullptr;
    int64_t m_updates = 0;
    double m_backlogUs = 0;
};

} // namespace mobrex

#pragma once

#include <QObject>

#include <benchmark/benchmark.h>

class QWidget;
struct xcb_connection_t;

namespace mobrex {

// Waits, after an event, until the window system has the window's new
// picture. Where Qt runs on X, the repaint an event asks for ends with the
// backing store putting the changed part of the window's picture into the
// server (a shared-memory or plain PutImage request) and flushing the
// connection; the server copies the pixels when it handles that request.
// A GetInputFocus round trip on Qt's own connection (what xcb_aux_sync
// does) returns once the server has handled every request before it, so
// the figure ends with the pixels in the server.
//
// The round trip is made only when the window was repainted: a top-level
// widget's UpdateRequest is what syncs its backing store. An event that
// repaints nothing sends the server nothing, and the server's reply time
// would be all there is to measure. Offscreen there is no server and no
// round trip.
class ServerSync : public QObject
{
public:
    explicit ServerSync(QWidget *window);

    bool onX() const { return m_connection != nullptr; }
    // The round trip, when the window was repainted since the last call.
    void afterEvent();
    // One round trip, at once; nothing offscreen.
    void roundTrip();
    // Reports round trips per event, and where the figures were taken.
    void report(benchmark::State &state) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    xcb_connection_t *m_connection = nullptr;
    int64_t m_updates = 0;
    int64_t m_synced = 0;
    int64_t m_roundTrips = 0;
};

} // namespace mobrex

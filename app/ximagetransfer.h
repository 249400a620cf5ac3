#pragma once

namespace mobrex {

// How the window's pictures travel to an X server. By default Qt hands each
// repaint over in a shared memory segment, and before it paints again over
// any part that it handed over last, it waits a round trip for the server to
// have read it. The editor's repaints are small and often land where the
// last one did (presses on one cell, a label that counts, the same controls
// after each open), so that wait was most of what a press cost on X. The
// editor therefore has Qt send the pixels in the requests themselves, which
// never wait: made before the application object, as Qt reads the setting
// when it connects. A setting of the user's own is left alone. Elsewhere
// than on X it changes nothing.
class XImageTransfer
{
public:
    XImageTransfer();
    XImageTransfer(const XImageTransfer &) = delete;
    XImageTransfer &operator=(const XImageTransfer &) = delete;

    // Call once the QApplication exists: takes the setting out of the
    // environment again, so that the game and the programs it starts do not
    // inherit it.
    void applicationReady();

private:
    bool m_set = false;
};

} // namespace mobrex

#pragma once

namespace mobrex {

// How the window's pictures travel to an X server. By default Qt hands each
// repaint over in a shared memory segment, and before it paints again over
// any part that it handed over last, it waits a round trip for the server to
// have read it. The editor's repaints are small and often land where the
// last one did (presses on one cell, a label that counts, the same controls
// after each open), so that wait was most of what a press cost on X. The
// editor therefore has Qt send the pixels in the requests themselves, which
// never wait, by setting QT_XCB_NO_MITSHM, which Qt reads when it connects.
// A setting of the user's own is left alone. Elsewhere than on X it changes
// nothing.
//
// Call at the very start of main, before any thread is started: changing
// the environment while another thread reads it is not safe. The setting
// stays for the life of the process, so the game started from the editor
// inherits it; for a program that is not a Qt program on X it means
// nothing, and for one that is, only how its pictures travel.
void SendXImagesInRequests();

} // namespace mobrex

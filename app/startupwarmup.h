#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace mobrex {

// Loads the fonts' configuration on a second thread while the main thread
// starts the application and builds the window. The window's first caption
// needs Qt's font database, and an empty window never does: filling it
// begins with fontconfig reading its configuration files, about a third of
// the editor's start-up by instruction count, then Qt lists the fonts. The
// thread does the first from the start of the program, and the second once
// the application exists, while the main thread builds the toolbar. Both
// end in process-wide state (fontconfig's one configuration, Qt's font
// database behind its lock), so the main thread finds them ready or waits
// for them; nothing differs afterwards.
class StartUpWarmUp
{
public:
    StartUpWarmUp();
    // Joins the thread; what it has not begun it skips.
    ~StartUpWarmUp();
    StartUpWarmUp(const StartUpWarmUp &) = delete;
    StartUpWarmUp &operator=(const StartUpWarmUp &) = delete;

    // Call once the QApplication exists and before the window is made.
    // Waits until fontconfig's configuration is loaded: were Qt to ask for
    // it while the load is under way, it would load a second copy itself.
    // The thread is joined when the application is about to quit.
    void applicationReady();

private:
    void join();
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_configLoaded = false;
    bool m_applicationReady = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace mobrex

#pragma once

#include <string>
#include <vector>

struct xcb_connection_t;

namespace mobrex {

// What one launch of a program showed: times from just before the fork, in
// ms, and its memory once it had settled.
struct LaunchFigures
{
    double mapMs = -1;   // to the map of its first top-level window
    double paintMs = -1; // to the first drawing into that window after the map; -1 when none came
    long rssKb = -1;     // VmRSS, settleMs after the map
    long pssKb = -1;     // Pss at the same moment
    double cpuMs = -1;   // CPU time of all its threads when the map was seen
};

struct LaunchResult
{
    LaunchFigures figures;
    std::string error; // empty when the launch was timed
};

// Starts programs on the X display in $DISPLAY and times their first window
// by watching the server's events, not by polling and not from inside the
// program: the root window's CreateNotify and MapNotify, and the DAMAGE
// extension's notice of the first drawing into the mapped window. So the
// program under test needs no hook, and "drawn" means that the server has
// the pixels.
class StartupWatch
{
public:
    StartupWatch();
    ~StartupWatch();
    StartupWatch(const StartupWatch &) = delete;
    StartupWatch &operator=(const StartupWatch &) = delete;

    // Empty when the display is open and has DAMAGE; else what is missing.
    const std::string &error() const { return m_error; }

    // Runs argv in the folder dir (its output goes to /dev/null), waits for
    // its window, then settleMs for its first drawing and its memory, and
    // ends it. Fails when no window of it is mapped within timeoutMs.
    LaunchResult launch(const std::vector<std::string> &argv, const std::string &dir, double settleMs,
                        double timeoutMs = 30000);

private:
    void createDamage(unsigned window);
    long windowPid(unsigned window);

    xcb_connection_t *m_connection = nullptr;
    unsigned m_root = 0;
    unsigned m_pidAtom = 0;
    int m_damageEvent = -1; // the extension's first event code
    std::string m_error;
};

} // namespace mobrex

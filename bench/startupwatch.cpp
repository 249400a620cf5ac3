/*
 * Starts a program and watches the X server for its first top-level window being mapped and then
 * drawn into, timing both from just before the fork. The constructor connects to the display and
 * sets up two DAMAGE requests by hand, with the constructor's version query sent before any other.
 * It also subscribes to creation and mapping of the root's children. launch() then puts a damage
 * watch on each new top-level window, picks the map whose _NET_WM_PID is the child, and notes the
 * first damage on it. It reads CPU time at the map and memory from /proc at the end of the settle
 * time, then ends the child.
 */
#include "startupwatch.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace mobrex {

namespace {

// A monotonic clock in milliseconds, so that wall-clock changes cannot bend a figure.
double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// libxcb allocates replies with malloc, so they are released with free.
template <typename T>
struct FreeDeleter
{
    void operator()(T *p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter<T>>;

// The DAMAGE extension by hand: its two requests are all the watcher needs,
// and libxcb-damage's headers are not among the build's packages.
xcb_extension_t damageExtension = {"DAMAGE", 0};
// Minor opcodes of the extension; 0 in the level field asks for a report of every drawn rectangle.
constexpr uint8_t DamageQueryVersion = 0;
constexpr uint8_t DamageCreate = 1;
constexpr uint8_t DamageReportRawRectangles = 0;

struct DamageQueryVersionRequest
{
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint32_t clientMajor;
    uint32_t clientMinor;
};

// 16 bytes: the level byte is padded to a multiple of four as the protocol requires.
struct DamageCreateRequest
{
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint32_t damage;
    uint32_t drawable;
    uint8_t level;
    uint8_t pad[3];
};

// Sends one request of the extension; libxcb fills in the opcodes and the
// length. The two iovecs before the body are libxcb's own.
template <typename Request>
unsigned sendDamageRequest(xcb_connection_t *c, uint8_t minor, Request body, bool hasReply)
{
    // Only parts[2] and parts[3] are passed; xcb_send_request needs the two slots before the
    // vector for the header it builds.
    iovec parts[4];
    parts[2].iov_base = &body;
    parts[2].iov_len = sizeof body;
    parts[3].iov_base = nullptr;
    // Pads to a multiple of four: a 12-byte body gives 0, and a 13-byte one would give 3.
    parts[3].iov_len = -sizeof body & 3;
    const xcb_protocol_request_t request = {2, &damageExtension, minor, uint8_t(hasReply ? 0 : 1)};
    // Requests with a reply are checked, so an error comes back through xcb_wait_for_reply instead
    // of the event queue.
    return xcb_send_request(c, hasReply ? XCB_REQUEST_CHECKED : 0, parts + 2, &request);
}

// Returns the number after "key:" in a /proc file, for example 12345 from "VmRSS:   12345 kB",
// since strtol skips the blanks and stops at " kB". It returns -1 when the file cannot be opened
// or has no such line.
long procFieldKb(const std::string &path, const char *key)
{
    FILE *f = std::fopen(path.c_str(), "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const size_t k = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, k) == 0 && line[k] == ':') {
            value = std::strtol(line + k + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return value;
}

// CPU time so far of every thread of the process, from schedstat (ns).
double cpuMs(pid_t pid)
{
    // The first field of schedstat is time spent on a CPU in nanoseconds. A thread that ends
    // between readdir and fopen is skipped, and a process that is gone gives -1.
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(tasks.c_str());
    if (!d)
        return -1;
    double total = 0;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        FILE *f = std::fopen((tasks + "/" + e->d_name + "/schedstat").c_str(), "r");
        unsigned long long ns = 0;
        if (f) {
            if (std::fscanf(f, "%llu", &ns) == 1)
                total += double(ns) / 1e6;
            std::fclose(f);
        }
    }
    closedir(d);
    return total;
}

// SIGTERM first, then up to 200 checks 10 ms apart, so about two seconds, before SIGKILL and a
// blocking wait.
void endChild(pid_t child)
{
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        const pid_t ended = waitpid(child, nullptr, WNOHANG);
        if (ended == child || ended < 0) // ended, or reaped already
            return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

StartupWatch::StartupWatch()
{
    // A null name means the display in $DISPLAY; any m_error set here makes every launch() fail
    // with it.
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) {
        m_error = "cannot open the display in DISPLAY";
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;

    const char pidName[] = "_NET_WM_PID";
    XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof pidName - 1, pidName), nullptr));
    if (atom)
        m_pidAtom = atom->atom;

    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &damageExtension);
    if (!damage || !damage->present) {
        m_error = "the X server has no DAMAGE extension, so the first drawing cannot be seen";
        return;
    }
    // DamageNotify is the extension's first event, so its code is the base the server assigned.
    m_damageEvent = damage->first_event;
    // The server takes no other request of the extension before this one.
    const unsigned seq = sendDamageRequest(m_connection, DamageQueryVersion, DamageQueryVersionRequest{0, 0, 0, 1, 1}, true);
    xcb_generic_error_t *err = nullptr;
    std::free(xcb_wait_for_reply(m_connection, seq, &err));
    if (err) {
        std::free(err);
        m_error = "the X server refused DAMAGE's version query";
        m_damageEvent = -1;
        return;
    }

    // Substructure notification on the root reports CreateNotify and MapNotify for every top-level
    // window.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    // A round trip makes sure the event mask is in force before the first launch forks.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

StartupWatch::~StartupWatch()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

// Not checked: if the window is already gone, the error arrives as an event and the loop drops it.
void StartupWatch::createDamage(unsigned window)
{
    DamageCreateRequest body{};
    body.damage = xcb_generate_id(m_connection);
    body.drawable = window;
    body.level = DamageReportRawRectangles;
    sendDamageRequest(m_connection, DamageCreate, body, false);
    xcb_flush(m_connection);
}

// Returns -1 when the window has no _NET_WM_PID, or when it is not one 32-bit CARDINAL, so such
// windows never match a child.
long StartupWatch::windowPid(unsigned window)
{
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
        return -1;
    return long(*static_cast<const uint32_t *>(xcb_get_property_value(reply.get())));
}

LaunchResult StartupWatch::launch(const std::vector<std::string> &argv, const std::string &dir, double settleMs,
                                  double timeoutMs)
{
    LaunchResult result;
    if (!m_error.empty()) {
        result.error = m_error;
        return result;
    }
    // Events left from an earlier launch belong to it.
    while (xcb_generic_event_t *stale = xcb_poll_for_event(m_connection))
        std::free(stale);

    // The pointers point into argv's strings, which outlive the exec.
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    // Taken before fork, so the time of fork and exec counts toward both figures.
    const double t0 = nowMs();
    const pid_t child = fork();
    if (child < 0) {
        result.error = std::string("fork: ") + std::strerror(errno);
        return result;
    }
    if (child == 0) {
        // Ended with the watcher, should the watcher itself be killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The child's output goes to /dev/null so it cannot mix into the table the benchmark
        // prints.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        // The child's copy of the watcher's X socket is closed, so the started program does not
        // inherit it.
        close(xcb_get_file_descriptor(m_connection));
        // Exit statuses 126 and 127 show up in the "ended without a window" error.
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        execvp(args[0], args.data());
        _exit(127);
    }

    // MOBREX_STARTUP_VERBOSE=1 logs each event the watch sees, with its time.
    const bool verbose = std::getenv("MOBREX_STARTUP_VERBOSE") != nullptr;
    unsigned mapped = 0;
    double tMap = -1, tPaint = -1;
    LaunchFigures &f = result.figures;
    const int fd = xcb_get_file_descriptor(m_connection);
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const double t = nowMs();
            // The top bit marks events sent with SendEvent; it is masked off so those match too.
            const uint8_t type = event->response_type & 0x7f;
            if (verbose)
                std::fprintf(stderr, "%8.2f event %d\n", t - t0, int(type));
            if (type == XCB_CREATE_NOTIFY) {
                const auto *e = reinterpret_cast<xcb_create_notify_event_t *>(event);
                // Watched from its creation, so that no drawing after the
                // map can come before the watch.
                if (e->parent == m_root)
                    createDamage(e->window);
                if (verbose)
                    std::fprintf(stderr, "%8.2f create 0x%x %dx%d\n", t - t0, e->window, e->width, e->height);
            } else if (type == XCB_MAP_NOTIFY) {
                const auto *e = reinterpret_cast<xcb_map_notify_event_t *>(event);
                // Only the first map of a top-level, non-override-redirect window owned by the
                // child counts; menus, tooltips and other programs' windows are passed over.
                if (!mapped && e->event == m_root && !e->override_redirect && windowPid(e->window) == child) {
                    mapped = e->window;
                    tMap = t;
                    f.cpuMs = cpuMs(child);
                }
            } else if (m_damageEvent >= 0 && type == m_damageEvent) {
                // DamageNotify: level, sequence, then the drawable.
                uint32_t drawable = 0;
                // Byte 0 is the type, byte 1 the level and bytes 2 to 3 the sequence, so the
                // drawable starts at offset 4.
                std::memcpy(&drawable, reinterpret_cast<const char *>(event) + 4, sizeof drawable);
                // Damage before the map, or on other windows, is ignored; only the first drawing
                // counts.
                if (mapped && drawable == mapped && tPaint < 0)
                    tPaint = t;
            }
            // Errors (a window gone before its watch was set) are dropped.
            std::free(event);
        }
        if (xcb_connection_has_error(m_connection)) {
            result.error = "the connection to the X server broke";
            break;
        }
        const double t = nowMs();
        // Before the map the wait ends timeoutMs after t0; after it, settleMs after the map. For
        // example, a map at 180 ms with a settle of 300 ends the watch at 480 ms, drawn or not.
        const double until = mapped ? tMap + settleMs : t0 + timeoutMs;
        if (t >= until)
            break;
        pollfd p = {fd, POLLIN, 0};
        // The extra millisecond keeps the truncated timeout from reaching zero while time is left,
        // which would spin the loop.
        poll(&p, 1, int(until - t) + 1);
    }

    // Read while the child is still running, at the end of the settle time, before endChild.
    if (mapped) {
        const std::string proc = "/proc/" + std::to_string(child);
        f.mapMs = tMap - t0;
        f.paintMs = tPaint < 0 ? -1 : tPaint - t0;
        f.rssKb = procFieldKb(proc + "/status", "VmRSS");
        f.pssKb = procFieldKb(proc + "/smaps_rollup", "Pss");
    } else if (result.error.empty()) {
        int status = 0;
        // WNOHANG tells a program that exited apart from one still running without a window.
        if (waitpid(child, &status, WNOHANG) == child)
            result.error = argv[0] + " ended without a window (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
        else
            result.error = argv[0] + " showed no window within " + std::to_string(int(timeoutMs)) + " ms";
    }
    // Every launch ends its child, on success and on error alike.
    endChild(child);
    return result;
}

} // namespace mobrex

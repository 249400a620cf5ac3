// A soak of the editor itself: a seeded run of random user actions given as
// real input on an X server of the test's own (strokes of every tool, undo
// and redo, saves made, cancelled and refused, opens, "Test"), the map's
// file rewritten, replaced and deleted behind the editor's back, and the
// editor ended at random points (killed, terminated, its display lost, or
// quit, also while a mouse button is held down), then started again.
// Between the actions the soak reads what the window shows from the X
// server, and after each ending what the recovery folder and the next start
// hold; nothing shown may be lost and the title must say what is saved.
//
//   MOBREX_PROCESS_SOAK_SECONDS=N   how long to act (default 60; the run
//                                   goes on until each way of ending has
//                                   come at least once)
//   MOBREX_PROCESS_SOAK_SEED=N      the seed (default 1)
//   MOBREX_PROCESS_SOAK_FAILURES=N  failures to collect before stopping
//                                   (default 1); after each the editor
//                                   starts afresh, with no copies waiting
//
// A failure prints the seed, what broke and the actions that led to it.
// The editor runs on its own, so a seed gives the same actions, not always
// the same timing.

#include "editordisplay.h"

#include "colour.h"
#include "gridpicture.h"
#include "mainformlayout.h"
#include "mapfile.h"
#include "mapstate.h"
#include "recoverycopy.h"
#include "statusline.h"
#include "tileset.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#ifdef MOBREX_TEST_XCB
#include "xscreen.h"
#endif

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

namespace mobrex {
namespace {

#ifdef MOBREX_TEST_XCB

// --- What the window shows ----------------------------------------------------

// Places in the editor's window, in its own pixels (without a window
// manager it has no frame).
constexpr QPoint GridCorner{8, 48};
// Beside the grid, before the tileset frame: nothing there has a position,
// so the status line's position part is blank.
constexpr QPoint Background{332, 100};
// The distance gauge: the position part shows the two distances.
constexpr QPoint Gauge{496, 136};
const QRect GridArea{GridCorner, QSize(GridPicture::Side, GridPicture::Side)};
const QRect PositionPart{4, MainFormLayout::ClientHeight, StatusLine::PositionWidth - 4, StatusLine::Height};
const QRect NoticePart{StatusLine::PositionWidth, MainFormLayout::ClientHeight,
                       MainFormLayout::ClientWidth - StatusLine::PositionWidth - StatusLine::ToolWidth - 4, StatusLine::Height};

QRgb paletteRgb(int index)
{
    return ColorFromRgb(GridPicture::paletteColour(index)).rgb();
}

// A grid as the window draws it, read back cell by cell: the value each box
// shows and whether a flag's ring is drawn around it (the current flag's in
// its own colour). The order of the flags does not show.
struct SeenGrid
{
    static constexpr int NoValue = 9;
    std::array<std::array<int8_t, 16>, 16> value{}; // [y][x]: -1, 0, 1, or NoValue
    std::array<std::array<int8_t, 16>, 16> ring{};  // 0 none, 1 a flag, 2 the current flag

    bool operator==(const SeenGrid &) const = default;
    bool ringAt(int x, int y) const { return ring[y][x] != 0; }
    // The same cells and flags, whichever flag is the current one.
    bool sameMap(const SeenGrid &o) const
    {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (value[y][x] != o.value[y][x] || ringAt(x, y) != o.ringAt(x, y))
                    return false;
        return true;
    }
    bool isMap() const
    {
        for (const auto &row : value)
            for (int8_t v : row)
                if (v == NoValue)
                    return false;
        return true;
    }
    // Whether every cell is as in a, as in b or painted with paint, and
    // every ring as in a or b unless ringsToo is false: a map that a stroke
    // from a to b may have passed through.
    bool between(const SeenGrid &a, const SeenGrid &b, std::optional<int> paint, bool ringsToo) const
    {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                if (value[y][x] != a.value[y][x] && value[y][x] != b.value[y][x] && value[y][x] != paint)
                    return false;
                if (ringsToo && ringAt(x, y) != a.ringAt(x, y) && ringAt(x, y) != b.ringAt(x, y))
                    return false;
            }
        return true;
    }
};

SeenGrid readGrid(const QImage &picture)
{
    SeenGrid seen;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int left = GridPicture::CellSize * x, top = GridPicture::CellSize * y;
            // A corner of the box, which no ring reaches.
            const QRgb box = picture.pixel(left + 3, top + 3);
            seen.value[y][x] = box == paletteRgb(-1) ? -1 : box == paletteRgb(0) ? 0 : box == paletteRgb(1) ? 1 : SeenGrid::NoValue;
            // The outer ring, 7 pixels from the centre, at its four ends.
            for (const QPoint &d : {QPoint(7, 0), QPoint(-7, 0), QPoint(0, 7), QPoint(0, -7)}) {
                const QRgb p = picture.pixel(left + 10 + d.x(), top + 10 + d.y());
                if (p == paletteRgb(4))
                    seen.ring[y][x] = 2;
                else if (p == paletteRgb(3) && seen.ring[y][x] == 0)
                    seen.ring[y][x] = 1;
            }
        }
    }
    return seen;
}

QImage picture(const MapGrid &grid)
{
    return GridPicture::render(grid);
}

// Two grids side by side (the second left out when it has no name), a cell
// as its value (. 0, # 1, + -1, ? none) and its ring (o a flag, @ the
// current flag).
std::string sideBySide(const SeenGrid &a, const char *aName, const SeenGrid &b = {}, const char *bName = "")
{
    std::ostringstream out;
    char header[100];
    std::snprintf(header, sizeof header, "    %-34s%s\n", aName, bName);
    out << header;
    auto row = [](const SeenGrid &g, int y) {
        std::string s;
        for (int x = 0; x < 16; ++x) {
            const int v = g.value[y][x];
            s += v == 0 ? '.' : v == 1 ? '#' : v == -1 ? '+' : '?';
            s += g.ring[y][x] == 2 ? '@' : g.ring[y][x] == 1 ? 'o' : ' ';
        }
        return s;
    };
    for (int y = 0; y < 16; ++y)
        out << (y < 10 ? "   " : "  ") << y << ' ' << row(a, y) << (*bName ? "  " + row(b, y) : std::string()) << '\n';
    return out.str();
}

// The window title: "Race2.Map* — Mobrex", "Mobrex" before any file.
struct Title
{
    bool valid = false;
    QString name; // the file's name, empty for a map without one
    bool star = false;
};

Title readTitle(const QString &text)
{
    Title t;
    const QString suffix = QStringLiteral(" \u2014 Mobrex");
    QString name;
    if (text == QLatin1String("Mobrex") || text == QLatin1String("Mobrex*")) {
        t.valid = true;
        t.star = text.endsWith(QLatin1Char('*'));
        return t;
    }
    if (!text.endsWith(suffix))
        return t;
    name = text.chopped(suffix.size());
    t.star = name.endsWith(QLatin1Char('*'));
    if (t.star)
        name.chop(1);
    t.valid = !name.isEmpty();
    t.name = name;
    return t;
}

// One state of the window as the soak saw it, once the editor had taken
// every input before.
struct Shown
{
    QImage grid;
    SeenGrid seen;
    QString title;
    bool unsaved = false; // a star, or other cells or flags than its file's
    qint64 leftMs = -1; // when the next input went out; -1 while it is the last
    // How the action that led here passed through other maps: a pen stroke
    // paints its cells one by one (with paint, a dropped one takes them
    // back), a trail of flags moves rings through cells that look the same
    // before and after.
    std::optional<int> paint;
    bool trail = false;
};

enum class Ending { Kill, Terminate, DisplayLost, Quit };
const char *endingName(Ending e)
{
    switch (e) {
    case Ending::Kill:
        return "SIGKILL";
    case Ending::Terminate:
        return "SIGTERM";
    case Ending::DisplayLost:
        return "the display lost";
    case Ending::Quit:
        return "Ctrl+Q";
    }
    return "?";
}

struct Failure
{
    std::string what;
};

quint64 fromEnvironment(const char *name, quint64 fallback)
{
    bool ok = false;
    const quint64 v = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? v : fallback;
}

// The mouse buttons and keys of a stroke, and the value it paints.
struct Buttons
{
    int button;
    const char *modifier;
    const char *name;
    std::optional<int> paint;
};
const Buttons Strokes[] = {{1, "", "left", 1}, {1, "shift", "shift+left", -1}, {3, "", "right", 0}, {1, "ctrl", "ctrl+left", std::nullopt}};

// What the next start must show: the map of the last window, or anything
// when that one left nothing unsaved.
struct Expected
{
    QImage grid;
    QString name;
    std::string why;
};

class ProcessSoak
{
public:
    ProcessSoak(quint64 seed, qint64 seconds, size_t failuresToCollect)
        : m_seed(seed)
        , m_seconds(seconds)
        , m_failuresToCollect(failuresToCollect)
        , m_rng(seed)
        , m_desktop(m_dir.path())
    {
        m_folder = m_dir.filePath(QStringLiteral("game"));
        m_desktop.editorLog = m_dir.filePath(QStringLiteral("editor.log"));
    }

    void run();
    std::string summary() const;
    // What broke, each with the seed and the actions before.
    std::vector<std::string> failures;

private:
    // The run
    void setUpFolder();
    void startAfresh();
    void startEditor();
    void act();
    void end(Ending ending, bool held);
    void checkEnding(Ending ending, qint64 endedMs);
    void checkStart();

    // Actions
    void pick(QChar key);
    void penStroke(bool hold);
    void shapeGesture();
    void fillClick();
    void routeGesture();
    void undoRedo();
    void newMap();
    void save();
    void open();
    void testLevel();
    void outsideChange();
    void cancelledStroke();

    // Input and what came of it
    void send(const QStringList &arguments, const std::string &what);
    void typeName(uint32_t dialog, const QString &path, const std::string &what);
    QStringList moveTo(QPoint windowPoint) const;
    QPoint cellPoint(QPoint cell);
    QPoint randomCell();
    QStringList press(int button, const QString &modifier);
    const Shown &settle();
    void settleHeld(QPoint lastCell);
    Shown &record();
    bool waitFor(const std::function<bool(const QImage &)> &done, const QRect &part, const char *what);
    void waitGone(const std::vector<XScreen::Window> &windows);
    XScreen::Window dialog(const QString &title);
    void endDialogs(uint32_t dialog, const std::function<void(const XScreen::Window &)> &answer);
    std::function<void(const XScreen::Window &)> m_answer; // the messages the action in hand may lead to
    std::vector<XScreen::Window> otherWindows();
    std::string windowList();
    bool isBlank(const QImage &part) const;
    void learnGauge();

    // Disk
    QString mapPath(int level) const { return QDir(m_folder).filePath(QStringLiteral("Race%1.Map").arg(level)); }
    QString pathOf(const Title &t) const { return t.name.isEmpty() ? QString() : QDir(m_folder).filePath(t.name); }
    QByteArray randomMap();
    bool differsFromFile(const SeenGrid &seen, const Title &title) const;
    bool copyDiffersFromFile(const RecoveryCopy &copy) const;
    struct CopyFile
    {
        QString path;
        QByteArray bytes;
        QDateTime modified;
        std::optional<RecoveryCopy> copy;
    };
    std::vector<CopyFile> copies() const;
    void checkLaunches();

    [[noreturn]] void fail(const std::string &what);
    qint64 now() const { return m_clock.elapsed(); }

    const quint64 m_seed;
    const qint64 m_seconds;
    const size_t m_failuresToCollect;
    std::mt19937_64 m_rng;
    QTemporaryDir m_dir;
    QString m_folder;
    EditorDisplay m_desktop;
    XScreen m_screen;
    TilesetCatalogue m_catalogue;
    QElapsedTimer m_clock;

    uint32_t m_window = 0;
    QPoint m_origin;
    QRgb m_background = 0;
    QImage m_gaugeText; // the position part over the gauge
    std::vector<Shown> m_shown; // this window's states, oldest first
    std::map<QString, QByteArray> m_copiesAtStart; // the recovery folder when this window started
    std::optional<Expected> m_expected;
    const Buttons *m_held = nullptr; // the button and key of a stroke under way
    QStringList m_endingCopies; // the copy each window that ended with unsaved work left
    qint64 m_launchesRead = 0;
    QChar m_tool = QLatin1Char('b');

    std::deque<std::string> m_actions;
    int m_actionCount = 0;
    int m_windowCount = 0;
    std::map<std::string, int> m_counts;
};

// --- The run ------------------------------------------------------------------

void ProcessSoak::run()
{
    m_clock.start();
    setUpFolder();
    if (!m_desktop.startServer() || !m_screen.open(m_desktop.display))
        fail("Xvfb did not start");
    // Every way of ending comes once in the first rounds, in an order of the
    // seed's; later rounds draw them at random.
    std::vector<std::pair<Ending, bool>> endings = {{Ending::Kill, false},        {Ending::Kill, true},        {Ending::Terminate, false},
                                                    {Ending::Terminate, true},    {Ending::DisplayLost, false}, {Ending::DisplayLost, true},
                                                    {Ending::Quit, false}};
    std::shuffle(endings.begin(), endings.end(), m_rng);
    size_t round = 0;
    for (;;) {
        const std::pair<Ending, bool> ending = round < endings.size() ? endings[round] : endings[m_rng() % endings.size()];
        ++round;
        try {
            startEditor();
            checkStart();
            const int actions = std::uniform_int_distribution<int>(2, 9)(m_rng);
            for (int i = 0; i < actions; ++i)
                act();
            end(ending.first, ending.second);
        } catch (const Failure &f) {
            failures.push_back(f.what);
            if (failures.size() >= m_failuresToCollect)
                return;
            startAfresh();
        }
        if (round >= endings.size() && now() >= m_seconds * 1000)
            break;
    }
}

// After a failure, when more are asked for: the editor ended, the recovery
// folder emptied, and the next start counts from there.
void ProcessSoak::startAfresh()
{
    m_answer = nullptr;
    m_desktop.endEditor();
    if (m_desktop.xvfb.state() == QProcess::NotRunning && (!m_desktop.startServer() || !m_screen.open(m_desktop.display)))
        fail("Xvfb did not start again");
    m_desktop.xdotool({QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("mouseup"), QStringLiteral("3"), QStringLiteral("keyup"),
                       QStringLiteral("ctrl"), QStringLiteral("keyup"), QStringLiteral("shift")});
    QDir(m_desktop.recoveryFolder()).removeRecursively();
    m_endingCopies.clear();
    m_expected.reset();
    m_actions.push_back("-- after that failure: the editor killed, the recovery folder emptied");
}

std::string ProcessSoak::summary() const
{
    std::ostringstream out;
    out << "seed " << m_seed << ", " << now() / 1000 << " s: " << m_windowCount << " starts of the editor, " << m_actionCount << " actions (";
    bool first = true;
    for (const auto &[name, count] : m_counts) {
        out << (first ? "" : ", ") << name << ' ' << count;
        first = false;
    }
    out << ')';
    return out.str();
}

void ProcessSoak::fail(const std::string &what)
{
    std::ostringstream out;
    out << "process soak, seed " << m_seed << " (MOBREX_PROCESS_SOAK_SEED=" << m_seed << "), at " << now() / 1000.0
        << " s, start " << m_windowCount << " of the editor:\n"
        << what << "\nthe last actions (" << m_actionCount << " in all), oldest first:\n";
    for (const std::string &a : m_actions)
        out << "  " << a << '\n';
    QFile log(m_desktop.editorLog);
    if (log.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = log.readAll().split('\n');
        out << "the editor's last messages:\n";
        for (qsizetype i = std::max<qsizetype>(0, lines.size() - 12); i < lines.size(); ++i)
            out << "  " << lines[i].toStdString() << '\n';
    }
    throw Failure{out.str()};
}

void ProcessSoak::setUpFolder()
{
    QDir().mkpath(m_folder);
    QFile list(QDir(m_folder).filePath(QStringLiteral("tilelist.txt")));
    list.open(QIODevice::WriteOnly);
    list.write("A,1,2,3,4\r\nB,5,6,7,8\r\n");
    list.close();
    m_catalogue = LoadTilesets(list.fileName()).catalogue;
    // "Test" starts this in place of the game: it notes the level it was
    // asked for and whether that level's file was there.
    QFile game(QDir(m_folder).filePath(QStringLiteral("vezzo.exe")));
    game.open(QIODevice::WriteOnly);
    game.write(QStringLiteral("#!/bin/sh\nif [ -f \"Race$(($1 + 1)).Map\" ]; then s=there; else s=missing; fi\necho \"$1 $s\" >> '%1'\n")
                   .arg(m_dir.filePath(QStringLiteral("launches.txt")))
                   .toUtf8());
    game.close();
    game.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (int level : {1, 2}) {
        QFile map(mapPath(level));
        map.open(QIODevice::WriteOnly);
        map.write(randomMap());
    }
}

void ProcessSoak::startEditor()
{
    ++m_windowCount;
    m_actions.push_back("-- start " + std::to_string(m_windowCount) + " of the editor");
    m_shown.clear();
    m_copiesAtStart.clear();
    m_tool = QLatin1Char('b'); // the pen, at every start
    for (const CopyFile &c : copies())
        m_copiesAtStart[c.path] = c.bytes;
    // Where the pointer is when the window comes decides what it first
    // hovers; the background has no position to tell.
    m_desktop.xdotool({QStringLiteral("mousemove"), QString::number(Background.x()), QString::number(Background.y())});
    if (!m_desktop.startEditor(m_folder))
        fail("the editor did not start");
    const qint64 pid = m_desktop.editor.processId();
    m_window = 0;
    QElapsedTimer waited;
    waited.start();
    while (!m_window) {
        for (const XScreen::Window &w : m_screen.shown())
            if (w.pid == pid && w.geometry.size() == QSize(MainFormLayout::ClientWidth, MainFormLayout::ClientHeight + StatusLine::Height)) {
                m_window = w.id;
                m_origin = w.geometry.topLeft();
            }
        if (m_desktop.editor.state() == QProcess::NotRunning)
            fail("the editor ended before its window came");
        if (waited.elapsed() > 60000)
            fail("the editor's window did not come within 60 s");
        if (!m_window)
            QThread::msleep(20);
    }
    if (m_gaugeText.isNull())
        learnGauge();
    settle();
}

void ProcessSoak::checkStart()
{
    const Shown &first = m_shown.back();
    if (!m_expected)
        return;
    const Title title = readTitle(first.title);
    if (first.grid != m_expected->grid || title.name != m_expected->name) {
        const SeenGrid expected = readGrid(m_expected->grid);
        fail("the editor started again with another map than " + m_expected->why + " (\"" + m_expected->name.toStdString() +
             "\"); it shows \"" + first.title.toStdString() + "\":\n" + sideBySide(expected, "expected", first.seen, "shown"));
    }
    m_expected.reset();
}

void ProcessSoak::act()
{
    // Each action with how often it comes, in hundredths.
    const std::pair<int, std::function<void()>> actions[] = {
        {40, [this] { penStroke(false); }}, {8, [this] { shapeGesture(); }},   {4, [this] { fillClick(); }}, {7, [this] { routeGesture(); }},
        {11, [this] { undoRedo(); }},       {2, [this] { newMap(); }},         {8, [this] { save(); }},      {4, [this] { open(); }},
        {5, [this] { testLevel(); }},       {8, [this] { outsideChange(); }}, {3, [this] { cancelledStroke(); }}};
    std::vector<int> weights;
    for (const auto &a : actions)
        weights.push_back(a.first);
    actions[std::discrete_distribution<int>(weights.begin(), weights.end())(m_rng)].second();
}

// --- Input ----------------------------------------------------------------------

QStringList ProcessSoak::moveTo(QPoint p) const
{
    return {QStringLiteral("mousemove"), QString::number(m_origin.x() + p.x()), QString::number(m_origin.y() + p.y())};
}

QPoint ProcessSoak::randomCell()
{
    return QPoint(int(m_rng() % 16), int(m_rng() % 16));
}

// A point well inside the cell's box, where every tool acts.
QPoint ProcessSoak::cellPoint(QPoint cell)
{
    std::uniform_int_distribution<int> off(4, 16);
    return GridCorner + QPoint(GridPicture::CellSize * cell.x() + off(m_rng), GridPicture::CellSize * cell.y() + off(m_rng));
}

void ProcessSoak::send(const QStringList &arguments, const std::string &what)
{
    if (!m_shown.empty() && m_shown.back().leftMs < 0)
        m_shown.back().leftMs = now();
    if (!what.empty()) {
        m_actions.push_back(what);
        if (m_actions.size() > 60)
            m_actions.pop_front();
        ++m_actionCount;
    }
    m_desktop.xdotool(arguments);
}

// Keys go to the window that has the focus; without a window manager
// nobody gives it back after a dialog.
QStringList keys(uint32_t window, const QStringList &names)
{
    QStringList arguments = {QStringLiteral("windowfocus"), QString::number(window)};
    for (const QString &k : names)
        arguments << QStringLiteral("key") << k;
    return arguments;
}

// A file's name typed into a file dialog's name box, then Tab and Return.
// Tab leaves the box, closing the completer's list, which would take the
// Return and only close; Return then presses the dialog's button. (type
// takes every word after it: the keys go in a call of their own.)
void ProcessSoak::typeName(uint32_t dialog, const QString &path, const std::string &what)
{
    send(keys(dialog, {QStringLiteral("ctrl+a")}) << QStringLiteral("type") << QStringLiteral("--delay") << QStringLiteral("2") << path, what);
    send({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Return")}, std::string());
}

std::string text(QPoint cell)
{
    return "(" + std::to_string(cell.x()) + "," + std::to_string(cell.y()) + ")";
}

// --- Waiting for the editor ------------------------------------------------------
//
// The editor takes input in the order it was sent. Each wait moves the
// pointer to a place whose position text nothing else in the soak gives,
// and waits for the position part of the status line to show it: then the
// editor has taken everything sent before and drawn what came of it. The
// background blanks the part (a drag off the grid does too, which the
// actions never make); the gauge shows the distances, which the soak never
// changes. Going to the gauge after the background makes sure that the
// pixels of the first flush have all reached the server, grid included.

bool ProcessSoak::isBlank(const QImage &part) const
{
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            if (part.pixel(x, y) != m_background)
                return false;
    return true;
}

std::string ProcessSoak::windowList()
{
    std::string list;
    for (const XScreen::Window &w : m_screen.shown()) {
        const QRect &g = w.geometry;
        list += (list.empty() ? "\"" : ", \"") + w.title.toStdString() + "\" " + std::to_string(g.width()) + "x" + std::to_string(g.height()) + "+" +
                std::to_string(g.x()) + "+" + std::to_string(g.y()) + (w.id == m_window ? " (the editor's)" : "");
    }
    return list.empty() ? "no window" : list;
}

std::vector<XScreen::Window> ProcessSoak::otherWindows()
{
    std::vector<XScreen::Window> others;
    for (const XScreen::Window &w : m_screen.shown())
        if (w.id != m_window)
            others.push_back(w);
    return others;
}

bool ProcessSoak::waitFor(const std::function<bool(const QImage &)> &done, const QRect &part, const char *what)
{
    QElapsedTimer waited;
    waited.start();
    for (int round = 0;; ++round) {
        const QImage pixels = m_screen.grab(m_window, part);
        if (!pixels.isNull() && done(pixels))
            return true;
        if (m_desktop.editor.state() == QProcess::NotRunning)
            fail(std::string("the editor ended by itself while the soak waited for ") + what);
        if (round % 8 == 7) {
            const std::vector<XScreen::Window> others = otherWindows();
            if (!others.empty() && !m_answer)
                fail(std::string("a window \"") + others.front().title.toStdString() + "\" came up while the soak waited for " + what);
            if (!others.empty()) {
                // A message the action may lead to: answered, and the wait
                // starts over.
                for (const XScreen::Window &w : others)
                    m_answer(w);
                waitGone(others);
                return false;
            }
        }
        if (waited.elapsed() > 30000)
            fail(std::string("the editor did not come to ") + what + " within 30 s; on the screen: " + windowList());
        QThread::msleep(3);
    }
}

// The window's background and the gauge's position text, once, from the
// first window drawn.
void ProcessSoak::learnGauge()
{
    const QPoint besideStatus(1, MainFormLayout::ClientHeight + StatusLine::Height / 2);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QImage a = m_screen.grab(m_window, QRect(Background, QSize(1, 1)));
        const QImage b = m_screen.grab(m_window, QRect(besideStatus, QSize(1, 1)));
        // Black until the window is first drawn.
        if (!a.isNull() && a == b && a.pixel(0, 0) != qRgb(0, 0, 0)) {
            m_background = a.pixel(0, 0);
            break;
        }
        if (waited.elapsed() > 30000)
            fail("the editor's window was not drawn within 30 s");
        QThread::msleep(20);
    }
    m_desktop.xdotool(moveTo(Gauge));
    QImage last;
    waitFor([&](const QImage &part) {
        const bool steady = !isBlank(part) && part == last;
        last = part;
        if (!steady)
            QThread::msleep(50);
        return steady;
    }, PositionPart, "the distances over the gauge");
    m_gaugeText = last;
    m_desktop.xdotool(moveTo(Background));
    waitFor([this](const QImage &part) { return isBlank(part); }, PositionPart, "the blank position over the background");
}

const Shown &ProcessSoak::settle()
{
    for (;;) {
        send(moveTo(Background), std::string());
        if (!waitFor([this](const QImage &part) { return isBlank(part); }, PositionPart, "the blank position over the background"))
            continue;
        send(moveTo(Gauge), std::string());
        if (waitFor([this](const QImage &part) { return part == m_gaugeText; }, PositionPart, "the distances over the gauge"))
            break;
    }
    return record();
}

void ProcessSoak::waitGone(const std::vector<XScreen::Window> &windows)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        bool gone = true;
        for (const XScreen::Window &w : otherWindows())
            for (const XScreen::Window &old : windows)
                gone = gone && w.id != old.id;
        if (gone)
            return;
        if (waited.elapsed() > 30000)
            fail("a dialog did not close within 30 s of its answer; on the screen: " + windowList());
        QThread::msleep(5);
    }
}

// While a button is held the pointer belongs to the grid, which blanks the
// position off the grid: off, onto the stroke's last cell, off again.
void ProcessSoak::settleHeld(QPoint lastCell)
{
    send(moveTo(Background), std::string());
    waitFor([this](const QImage &part) { return isBlank(part); }, PositionPart, "the blank position off the grid, a button held");
    send(moveTo(cellPoint(lastCell)), std::string());
    waitFor([this](const QImage &part) { return !isBlank(part); }, PositionPart, "the position of the held stroke's cell");
    send(moveTo(Background), std::string());
    waitFor([this](const QImage &part) { return isBlank(part); }, PositionPart, "the blank position off the grid, a button held");
    record();
}

// What the window shows now, with the checks that hold at every moment.
Shown &ProcessSoak::record()
{
    Shown s;
    s.grid = m_screen.grab(m_window, GridArea);
    s.title = m_screen.title(m_window);
    if (s.grid.isNull())
        fail("the grid could not be read from the screen");
    s.seen = readGrid(s.grid);
    if (!s.seen.isMap())
        fail("the grid shows a box in no colour of a cell:\n" + sideBySide(s.seen, "shown"));
    const Title title = readTitle(s.title);
    if (!title.valid)
        fail("the title \"" + s.title.toStdString() + "\" names no map");
    const bool differs = differsFromFile(s.seen, title);
    s.unsaved = title.star || differs;
    if (differs && !title.star) {
        const QString path = pathOf(title);
        std::string file = path.isEmpty() ? "a new map" : QFileInfo::exists(path) ? title.name.toStdString() : title.name.toStdString() + ", which does not exist";
        const MapFileResult read = LoadMapFile(path);
        const bool known = read || path.isEmpty();
        const SeenGrid onDisk = readGrid(picture(read ? MapGrid::fromMap(*read.map) : MapGrid()));
        fail("the title \"" + s.title.toStdString() + "\" has no * while the map differs from " + file + ":\n" +
             sideBySide(s.seen, "shown", onDisk, known ? (path.isEmpty() ? "a new map" : "on disk") : ""));
    }
    checkLaunches();
    m_shown.push_back(s);
    return m_shown.back();
}

XScreen::Window ProcessSoak::dialog(const QString &title)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        for (const XScreen::Window &w : otherWindows())
            if (w.title == title)
                return w;
        if (m_desktop.editor.state() == QProcess::NotRunning)
            fail("the editor ended by itself while the soak waited for the dialog \"" + title.toStdString() + "\"");
        if (waited.elapsed() > 30000)
            fail("no dialog \"" + title.toStdString() + "\" came within 30 s");
        QThread::msleep(5);
    }
}

// Until the dialog and every window it led to are gone, each new window
// handed to answer, which stays in charge of the messages that come while
// the soak waits for the editor after that.
void ProcessSoak::endDialogs(uint32_t dialog, const std::function<void(const XScreen::Window &)> &answer)
{
    m_answer = answer;
    QElapsedTimer waited;
    waited.start();
    std::vector<uint32_t> answered;
    for (;;) {
        const std::vector<XScreen::Window> others = otherWindows();
        if (others.empty()) {
            // A message may come once the dialog has gone: the editor then
            // takes no pointer, and the settle notices it.
            return;
        }
        for (const XScreen::Window &w : others)
            if (w.id != dialog && std::find(answered.begin(), answered.end(), w.id) == answered.end()) {
                answered.push_back(w.id);
                answer(w);
            }
        if (waited.elapsed() > 30000)
            fail("the dialogs did not close within 30 s; on the screen: " + windowList());
        QThread::msleep(5);
    }
}

// --- Actions ----------------------------------------------------------------------

QStringList ProcessSoak::press(int button, const QString &modifier)
{
    QStringList arguments;
    if (!modifier.isEmpty())
        arguments << QStringLiteral("keydown") << modifier;
    arguments << QStringLiteral("mousedown") << QString::number(button);
    return arguments;
}

QStringList release(const Buttons &b)
{
    QStringList arguments = {QStringLiteral("mouseup"), QString::number(b.button)};
    if (*b.modifier)
        arguments << QStringLiteral("keyup") << QLatin1String(b.modifier);
    return arguments;
}

// A tool picked by its key, unless it is picked already.
void ProcessSoak::pick(QChar key)
{
    if (m_tool == key)
        return;
    static const std::map<QChar, const char *> names = {
        {QLatin1Char('b'), "pen"}, {QLatin1Char('r'), "rectangle"}, {QLatin1Char('l'), "line"}, {QLatin1Char('f'), "fill"}, {QLatin1Char('t'), "route"}};
    send(keys(m_window, {QString(key)}), std::string("pick the ") + names.at(key) + " (" + QString(key).toStdString() + ")");
    m_tool = key;
}

// A stroke of the pen, released, or held for an ending.
void ProcessSoak::penStroke(bool hold)
{
    pick(QLatin1Char('b'));
    const Buttons &b = Strokes[std::discrete_distribution<int>({45, 20, 20, 15})(m_rng)];
    QPoint cell = randomCell();
    QStringList arguments = moveTo(cellPoint(cell)) + press(b.button, QLatin1String(b.modifier));
    std::string what = std::string(hold ? "pen stroke held, " : "pen stroke ") + b.name + " " + text(cell);
    const int steps = std::uniform_int_distribution<int>(0, 5)(m_rng);
    for (int i = 0; i < steps; ++i) {
        if (m_rng() % 4 == 0)
            cell = randomCell();
        else
            cell = QPoint(std::clamp(cell.x() + int(m_rng() % 3) - 1, 0, 15), std::clamp(cell.y() + int(m_rng() % 3) - 1, 0, 15));
        arguments << moveTo(cellPoint(cell));
        what += " " + text(cell);
    }
    if (!hold)
        arguments << release(b);
    send(arguments, what);
    ++m_counts[hold ? "pen strokes held" : "pen strokes"];
    if (hold) {
        m_held = &b;
        settleHeld(cell);
    } else {
        settle();
    }
    m_shown.back().paint = b.paint;
    m_shown.back().trail = !b.paint;
}

// Rectangle or line: a drag from one cell to another, with any of the
// three values.
void ProcessSoak::shapeGesture()
{
    const bool rectangle = m_rng() % 2;
    pick(QLatin1Char(rectangle ? 'r' : 'l'));
    const Buttons &b = Strokes[m_rng() % 3];
    const QPoint from = randomCell(), via = randomCell(), to = randomCell();
    QStringList arguments = moveTo(cellPoint(from)) + press(b.button, QLatin1String(b.modifier));
    arguments << moveTo(cellPoint(via)) << moveTo(cellPoint(to)) << release(b);
    send(arguments, std::string(rectangle ? "rectangle " : "line ") + b.name + " " + text(from) + " via " + text(via) + " to " + text(to));
    ++m_counts["shapes"];
    settle();
}

void ProcessSoak::fillClick()
{
    pick(QLatin1Char('f'));
    const Buttons &b = Strokes[m_rng() % 3];
    const QPoint cell = randomCell();
    const QStringList arguments = moveTo(cellPoint(cell)) + press(b.button, QLatin1String(b.modifier)) + release(b);
    send(arguments, std::string("fill ") + b.name + " " + text(cell));
    ++m_counts["fills"];
    settle();
}

// The route tool draws the route over the grid while it is picked, so the
// gesture ends with another tool picked, and the grid shows the map alone.
void ProcessSoak::routeGesture()
{
    pick(QLatin1Char('t'));
    std::vector<QPoint> flags;
    const SeenGrid &seen = m_shown.back().seen;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (seen.ringAt(x, y))
                flags.push_back(QPoint(x, y));
    const int kind = int(m_rng() % 4);
    const QPoint flag = flags.empty() ? randomCell() : flags[m_rng() % flags.size()];
    const QPoint cell = randomCell();
    QStringList arguments;
    std::string what;
    if (kind == 0) {
        arguments = moveTo(cellPoint(cell)) << QStringLiteral("click") << QStringLiteral("1");
        what = "route click " + text(cell);
    } else if (kind == 1) {
        arguments = moveTo(cellPoint(flag)) << QStringLiteral("mousedown") << QStringLiteral("1") << moveTo(cellPoint(cell)) << QStringLiteral("mouseup")
                                            << QStringLiteral("1");
        what = "route drag " + text(flag) + " to " + text(cell);
    } else if (kind == 2) {
        arguments = moveTo(cellPoint(flag)) << QStringLiteral("click") << QStringLiteral("3");
        what = "route right click " + text(flag);
    } else {
        arguments = moveTo(cellPoint(flag)) << QStringLiteral("click") << QStringLiteral("1");
        what = "route click on a flag " + text(flag);
    }
    send(arguments, what);
    pick(QStringLiteral("brlf")[int(m_rng() % 4)]);
    ++m_counts["route gestures"];
    settle();
}

// A stroke of the pen or a shape dropped by Escape during the drag.
void ProcessSoak::cancelledStroke()
{
    const QChar key = QStringLiteral("brl")[int(m_rng() % 3)];
    pick(key);
    const QPoint from = randomCell(), to = randomCell();
    // Escape goes to the grid, which took the focus at the press.
    QStringList arguments = keys(m_window, {}) + moveTo(cellPoint(from));
    arguments << QStringLiteral("mousedown") << QStringLiteral("1") << moveTo(cellPoint(to)) << QStringLiteral("key") << QStringLiteral("Escape")
              << QStringLiteral("mouseup") << QStringLiteral("1");
    send(arguments, "drag with " + QString(key).toStdString() + " " + text(from) + " to " + text(to) + ", Escape, release");
    ++m_counts["cancelled drags"];
    settle();
    if (key == QLatin1Char('b'))
        m_shown.back().paint = 1;
}

void ProcessSoak::undoRedo()
{
    const int k = int(m_rng() % 5);
    const QString key = k < 3 ? QStringLiteral("ctrl+z") : k == 3 ? QStringLiteral("ctrl+y") : QStringLiteral("ctrl+shift+z");
    send(keys(m_window, {key}), key.toStdString());
    ++m_counts[k < 3 ? "undo" : "redo"];
    settle();
}

void ProcessSoak::newMap()
{
    send(keys(m_window, {QStringLiteral("ctrl+n")}), "new (ctrl+n)");
    ++m_counts["new"];
    settle();
}

// The save dialog answered by typing: a save under the proposed name or
// another, over a file that is there (confirmed, or refused and then
// cancelled), a cancel; with fewer than two flags the editor refuses.
void ProcessSoak::save()
{
    const Title before = readTitle(m_shown.back().title);
    const int kind = int(m_rng() % 6);
    const int level = std::uniform_int_distribution<int>(1, 4)(m_rng);
    const bool replace = QFileInfo::exists(mapPath(level));
    // The dialogs come up over the gauge; the pointer waits elsewhere.
    send(moveTo(Background) + keys(m_window, {QStringLiteral("ctrl+s")}), std::string());
    const XScreen::Window d = dialog(QStringLiteral("Save As"));
    bool confirm = true;
    bool refused = false;
    QString chosen = mapPath(level);
    if (kind == 0) {
        send(keys(d.id, {QStringLiteral("Escape")}), "save, cancelled");
        ++m_counts["saves cancelled"];
    } else if (kind == 1 && !before.name.isEmpty()) {
        send(keys(d.id, {QStringLiteral("Return")}), "save as " + before.name.toStdString() + " (proposed)");
        chosen = pathOf(before);
        ++m_counts["saves"];
    } else {
        confirm = kind != 2;
        typeName(d.id, mapPath(level), "save as Race" + std::to_string(level) + ".Map" + (replace ? confirm ? ", replacing it" : ", not replacing it" : ""));
        ++m_counts["saves"];
    }
    endDialogs(d.id, [&](const XScreen::Window &w) {
        if (w.title == QLatin1String("Save As")) {
            // Replace the file that is there?
            if (confirm) {
                send(keys(w.id, {QStringLiteral("y")}), "  yes, replace");
            } else {
                send(keys(w.id, {QStringLiteral("n")}), "  no");
                waitGone({w});
                send(keys(d.id, {QStringLiteral("Escape")}), "  cancel the dialog");
            }
        } else if (w.title == QLatin1String("Not Saved")) {
            send(keys(w.id, {QStringLiteral("Return")}), "  not saved: OK");
            refused = true;
            ++m_counts["saves refused"];
        } else {
            fail("the save led to a window \"" + w.title.toStdString() + "\"");
        }
    });
    const Shown &after = settle();
    m_answer = nullptr;
    // A save that did not happen leaves the title as it was; one that did
    // names the file, which holds the map shown.
    if (kind == 0 || (!confirm && replace) || refused) {
        if (after.title != m_shown[m_shown.size() - 2].title)
            fail("a save that " + std::string(refused ? "the editor refused" : "was cancelled") + " changed the title from \"" +
                 m_shown[m_shown.size() - 2].title.toStdString() + "\" to \"" + after.title.toStdString() + "\"");
        return;
    }
    const Title title = readTitle(after.title);
    const MapFileResult file = LoadMapFile(chosen);
    if (title.star || pathOf(title) != chosen || !file || !after.seen.sameMap(readGrid(picture(MapGrid::fromMap(*file.map)))))
        fail("after a save as " + QFileInfo(chosen).fileName().toStdString() + " without a message the title says \"" + after.title.toStdString() +
             "\" and the file holds " + (file ? "another map:\n" + sideBySide(after.seen, "shown", readGrid(picture(MapGrid::fromMap(*file.map))), "in the file")
                                               : std::string("nothing readable")));
}

void ProcessSoak::open()
{
    std::vector<int> there;
    for (int level = 1; level <= 4; ++level)
        if (QFileInfo::exists(mapPath(level)))
            there.push_back(level);
    send(moveTo(Background) + keys(m_window, {QStringLiteral("ctrl+o")}), std::string());
    const XScreen::Window d = dialog(QStringLiteral("Open"));
    if (there.empty() || m_rng() % 5 == 0) {
        send(keys(d.id, {QStringLiteral("Escape")}), "open, cancelled");
    } else {
        const int level = there[m_rng() % there.size()];
        typeName(d.id, mapPath(level), "open Race" + std::to_string(level) + ".Map");
    }
    ++m_counts["opens"];
    endDialogs(d.id, [&](const XScreen::Window &w) { fail("the open led to a window \"" + w.title.toStdString() + "\""); });
    settle();
    m_answer = nullptr;
}

void ProcessSoak::testLevel()
{
    const Title title = readTitle(m_shown.back().title);
    const bool there = !title.name.isEmpty() && QFileInfo::exists(pathOf(title));
    QFile launches(m_dir.filePath(QStringLiteral("launches.txt")));
    const qint64 before = launches.size();
    send(moveTo(Background) + keys(m_window, {QStringLiteral("F5")}),
         "Test (F5) on " + (title.name.isEmpty() ? std::string("a map without a file") : title.name.toStdString() + (there ? "" : ", which does not exist")));
    ++m_counts["Test"];
    settle();
    // The game starts on its own: wait for it when it should come, so that
    // no change of the files meets it half-way.
    const std::optional<qint64> level = LevelFromFileName(title.name);
    QElapsedTimer waited;
    waited.start();
    while (there && level && *level > 0 && QFileInfo(launches.fileName()).size() == before && waited.elapsed() < 30000)
        QThread::msleep(10);
    checkLaunches();
}

// The fake game's notes: a level started whose file was not there.
void ProcessSoak::checkLaunches()
{
    QFile launches(m_dir.filePath(QStringLiteral("launches.txt")));
    if (!launches.open(QIODevice::ReadOnly))
        return;
    launches.seek(m_launchesRead);
    while (!launches.atEnd()) {
        const QByteArray line = launches.readLine().trimmed();
        m_launchesRead = launches.pos();
        const QList<QByteArray> parts = line.split(' ');
        if (parts.value(1) == "missing")
            fail("\"Test\" started the game on level " + std::to_string(parts.value(0).toInt() + 1) + ", whose file Race" +
                 std::to_string(parts.value(0).toInt() + 1) + ".Map does not exist");
    }
}

// Another program changes a map on disk: in place, by a rename over it,
// or deletes it. When it is the open map's file, the soak waits for the
// editor to take it in.
void ProcessSoak::outsideChange()
{
    const Title title = readTitle(m_shown.back().title);
    const bool own = !title.name.isEmpty() && m_rng() % 10 < 7;
    const QString path = own ? pathOf(title) : mapPath(std::uniform_int_distribution<int>(1, 4)(m_rng));
    const bool exists = QFileInfo::exists(path);
    const int kind = exists ? int(m_rng() % 3) : 1;
    const QImage notice = m_screen.grab(m_window, NoticePart);
    const std::string name = QFileInfo(path).fileName().toStdString();
    if (kind == 0) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(randomMap());
        m_actions.push_back("outside: " + name + " rewritten in place");
    } else if (kind == 1) {
        const QString temporary = QDir(m_folder).filePath(QStringLiteral("new.tmp"));
        QFile file(temporary);
        file.open(QIODevice::WriteOnly);
        file.write(randomMap());
        file.close();
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
        m_actions.push_back("outside: " + name + " replaced by a rename");
    } else {
        QFile::remove(path);
        m_actions.push_back("outside: " + name + " deleted");
    }
    ++m_actionCount;
    ++m_counts["changes on disk"];
    if (!m_shown.empty())
        m_shown.back().leftMs = now();
    if (path == pathOf(title)) {
        // The editor says something, or shows the file's map.
        const QImage grid = m_shown.back().grid;
        const QString shownTitle = m_shown.back().title;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000 && m_screen.grab(m_window, NoticePart) == notice && m_screen.grab(m_window, GridArea) == grid &&
               m_screen.title(m_window) == shownTitle)
            QThread::msleep(10);
    }
    settle();
}

// --- Endings ------------------------------------------------------------------------

void ProcessSoak::end(Ending ending, bool held)
{
    m_held = nullptr;
    if (held)
        penStroke(true);
    m_actions.push_back(std::string("-- end: ") + endingName(ending) + (held ? ", the button held" : ""));
    ++m_counts[std::string("endings by ") + endingName(ending) + (held ? " (held)" : "")];
    const qint64 endedMs = now();
    const qint64 pid = m_desktop.editor.processId();
    switch (ending) {
    case Ending::Kill:
        ::kill(pid_t(pid), SIGKILL);
        break;
    case Ending::Terminate:
        ::kill(pid_t(pid), SIGTERM);
        break;
    case Ending::DisplayLost:
        m_screen.close();
        m_desktop.killServer();
        break;
    case Ending::Quit:
        m_desktop.xdotool(moveTo(Background) + keys(m_window, {QStringLiteral("ctrl+q")}));
        break;
    }
    if (!m_desktop.editor.waitForFinished(30000))
        fail(std::string("the editor did not end within 30 s of ") + endingName(ending));
    const int code = m_desktop.editor.exitCode();
    const bool crashed = m_desktop.editor.exitStatus() == QProcess::CrashExit;
    if ((ending == Ending::Terminate && (crashed || code != 128 + SIGTERM)) || (ending == Ending::Quit && crashed))
        fail(std::string("the editor ended by ") + endingName(ending) + " with status " + std::to_string(code) + (crashed ? " (crashed)" : ""));
    if (ending == Ending::DisplayLost) {
        if (!m_desktop.startServer() || !m_screen.open(m_desktop.display))
            fail("Xvfb did not start again");
    } else if (m_held) {
        m_desktop.xdotool(release(*m_held));
    }
    checkEnding(ending, endedMs);
}

// What the ending left on disk, and what the next start must show.
void ProcessSoak::checkEnding(Ending ending, qint64 endedMs)
{
    const std::string how = endingName(ending);
    const QStringList setAside = QDir(m_desktop.recoveryFolder())
                                     .entryList({QStringLiteral("*.damaged"), QStringLiteral("*.too-large"), QStringLiteral("*.not-a-file"),
                                                 QStringLiteral("*.newer-version"), QStringLiteral("*.not-a-copy")},
                                                QDir::Files);
    if (!setAside.isEmpty())
        fail("a recovery copy was set aside after " + how + ": " + setAside.join(QStringLiteral(", ")).toStdString());
    std::vector<CopyFile> all = copies();
    for (const CopyFile &c : all)
        if (!c.copy)
            fail("the recovery copy " + QFileInfo(c.path).fileName().toStdString() + " cannot be read after " + how);
    // Newest first, as the next start looks for them.
    std::sort(all.begin(), all.end(), [](const CopyFile &a, const CopyFile &b) { return a.modified > b.modified; });
    auto describe = [](const CopyFile &c) {
        return QFileInfo(c.path).fileName().toStdString() + " (of \"" + QFileInfo(c.copy->fileName).fileName().toStdString() + "\")";
    };
    auto newestOwn = [&]() -> const CopyFile * {
        for (const CopyFile &c : all) {
            const auto before = m_copiesAtStart.find(c.path);
            if (before == m_copiesAtStart.end() || before->second != c.bytes)
                return &c;
        }
        return all.empty() ? nullptr : &all.front();
    };

    const Shown &last = m_shown.back();
    const Title lastTitle = readTitle(last.title);
    const CopyFile *kept = nullptr;
    if (ending != Ending::Kill) {
        // Written at the ending: exactly the last map shown.
        if (last.unsaved) {
            for (const CopyFile &c : all)
                if (!kept && picture(c.copy->state.grid) == last.grid && QFileInfo(c.copy->fileName).fileName() == lastTitle.name)
                    kept = &c;
            if (!kept) {
                const CopyFile *other = newestOwn();
                fail("after " + how + " no recovery copy holds the unsaved map last shown, titled \"" + last.title.toStdString() + "\"" +
                     (other ? "; the newest is " + describe(*other) : std::string("; there is none")) + ":\n" +
                     sideBySide(last.seen, "last shown", other ? readGrid(picture(other->copy->state.grid)) : SeenGrid(), other ? "in that copy" : ""));
            }
            // A map without a file has no bytes to be: a * there may stand
            // for work on it since the start, undone or not.
            const bool differs = copyDiffersFromFile(*kept->copy);
            if (differs != lastTitle.star && (differs || !lastTitle.name.isEmpty()))
                fail("the title \"" + last.title.toStdString() + "\" " + (lastTitle.star ? "had a * though the map was" : "had no * though the map was not") +
                     (lastTitle.name.isEmpty() ? " a new map's" : " its file's") + ", byte for byte (by the copy written at " + how + ")");
            m_expected = Expected{last.grid, lastTitle.name, "the last one shown before " + how};
        }
    } else {
        // Killed: the copy may be up to 2 s behind (and the machine's delays
        // on top); it holds a map that was shown no longer ago, or one that
        // a stroke passed through on its way.
        constexpr qint64 Behind = 2000 + 1500;
        auto recent = [&](const Shown &s) { return s.leftMs < 0 || s.leftMs >= endedMs - Behind; };
        bool cleanMeanwhile = false;
        for (const Shown &s : m_shown)
            if (recent(s) && !s.unsaved)
                cleanMeanwhile = true;
        for (const CopyFile &c : all) {
            const QImage grid = picture(c.copy->state.grid);
            const SeenGrid seen = readGrid(grid);
            for (size_t i = 0; i < m_shown.size() && !kept; ++i) {
                const Shown &s = m_shown[i];
                if (recent(s) && (s.grid == grid || (i + 1 < m_shown.size() && seen.between(s.seen, m_shown[i + 1].seen, m_shown[i + 1].paint,
                                                                                             !m_shown[i + 1].trail))))
                    kept = &c;
            }
            if (kept)
                break;
        }
        if (!kept && !cleanMeanwhile) {
            const CopyFile *other = newestOwn();
            fail("after SIGKILL no recovery copy holds the map shown in the last 2 s, unsaved all that time, last titled \"" +
                 last.title.toStdString() + "\"" + (other ? "; the newest is " + describe(*other) : std::string("; there is none")) + ":\n" +
                 sideBySide(last.seen, "last shown", other ? readGrid(picture(other->copy->state.grid)) : SeenGrid(), other ? "in that copy" : ""));
        }
        if (kept)
            m_expected = Expected{picture(kept->copy->state.grid), QFileInfo(kept->copy->fileName).fileName(), "the one in the copy " + describe(*kept)};
    }

    // Each window that ended with unsaved work may leave one copy, no more;
    // a copy of work that a window let go (undone, or replaced by "new" or
    // "open") and did not end with is one too many.
    if (last.unsaved && kept && !m_endingCopies.contains(kept->path))
        m_endingCopies << kept->path;
    QStringList extra;
    for (const CopyFile &c : all)
        if (!m_endingCopies.contains(c.path))
            extra << QString::fromStdString(describe(c));
    if (!extra.isEmpty()) {
        QStringList left;
        for (const QString &p : m_endingCopies)
            if (QFileInfo::exists(p))
                left << QFileInfo(p).fileName();
        fail(std::to_string(extra.size()) + " of the " + std::to_string(all.size()) + " recovery copies waiting after " + how +
             " belong to no window that ended with unsaved work (each such window may leave one): " + extra.join(QStringLiteral(", ")).toStdString() +
             "; the copies of those windows: " + (left.isEmpty() ? std::string("none") : left.join(QStringLiteral(", ")).toStdString()));
    }
}

// --- Disk ---------------------------------------------------------------------------

// A map as another program might write it: the editor's values, some cells
// and two to five flags.
QByteArray ProcessSoak::randomMap()
{
    MapFile map = *MapState::defaults(m_catalogue).toMapFile(nullptr);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            map.cells[x][y] = int16_t(m_rng() % 4 == 0 ? int(m_rng() % 3) - 1 : 0);
    map.flagCount = int16_t(std::uniform_int_distribution<int>(2, 5)(m_rng));
    for (int j = 0; j < map.flagCount; ++j)
        map.flags[j] = {int16_t(1 + m_rng() % 15), int16_t(m_rng() % 16)};
    return EncodeMapFile(map);
}

// Whether the cells or flags shown are other than those of the title's
// file (of a new map, without a file; a file that is not there differs
// from any map).
bool ProcessSoak::differsFromFile(const SeenGrid &seen, const Title &title) const
{
    if (title.name.isEmpty())
        return !seen.sameMap(readGrid(picture(MapGrid())));
    const MapFileResult file = LoadMapFile(pathOf(title));
    return !file || !seen.sameMap(readGrid(picture(MapGrid::fromMap(*file.map))));
}

bool ProcessSoak::copyDiffersFromFile(const RecoveryCopy &copy) const
{
    MapState state = copy.state;
    if (copy.fileName.isEmpty())
        return !state.savesSameAs(MapState::defaults(m_catalogue));
    const std::optional<MapFile> map = state.toMapFile(nullptr);
    QFile file(copy.fileName);
    return !map || !file.open(QIODevice::ReadOnly) || file.readAll() != EncodeMapFile(*map);
}

std::vector<ProcessSoak::CopyFile> ProcessSoak::copies() const
{
    std::vector<CopyFile> found;
    const QDir folder(m_desktop.recoveryFolder());
    for (const QString &name : folder.entryList({QStringLiteral("*.mapcopy")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        CopyFile c{file.fileName(), file.readAll(), QFileInfo(file).lastModified(), std::nullopt};
        if (const RecoveryCopyResult read = ReadRecoveryCopy(c.bytes, name))
            c.copy = *read.copy;
        found.push_back(std::move(c));
    }
    return found;
}

#endif // MOBREX_TEST_XCB

TEST(ProcessSoakTest, NothingShownIsLostAndTheTitleSaysWhatIsSaved)
{
#ifndef MOBREX_TEST_XCB
    GTEST_SKIP() << "needs libxcb's headers to read the editor's window from the X server";
#else
    if (const QString missing = EditorDisplay::missingTools(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const quint64 seed = fromEnvironment("MOBREX_PROCESS_SOAK_SEED", 1);
    const qint64 seconds = qint64(fromEnvironment("MOBREX_PROCESS_SOAK_SECONDS", 60));
    ProcessSoak soak(seed, seconds, std::max<quint64>(1, fromEnvironment("MOBREX_PROCESS_SOAK_FAILURES", 1)));
    try {
        soak.run();
    } catch (const Failure &f) {
        soak.failures.push_back(f.what);
    }
    for (const std::string &f : soak.failures)
        ADD_FAILURE() << f;
    std::printf("process soak: %s\n", soak.summary().c_str());
#endif
}

} // namespace
} // namespace mobrex

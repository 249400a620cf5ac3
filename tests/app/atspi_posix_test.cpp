// The editor itself read through the desktop's accessibility bus (AT-SPI),
// as a screen reader on Linux reads it: on an X server and a D-Bus session
// of the test's own, with the accessibility bus that at-spi2-core starts,
// walked by a pyatspi script. So Qt's bridge is covered, not only the
// interfaces the window tests ask directly.

#include "editordisplay.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace mobrex {
namespace {

// Walks the accessible tree of the application named Mobrex and prints what
// a screen reader would say of it as JSON: the grid table's size and some
// cells' names, and every control that takes a value or a choice.
const char *const Walker = R"PY(
import json, sys, time
import pyatspi

def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "Mobrex":
            return app
    return None

def walk(node, depth, out):
    if node is None or depth > 12:
        return
    role = node.getRoleName()
    if role == "table":
        table = node.queryTable()
        cells = {}
        for (r, c) in ((0, 0), (0, 1), (3, 2), (15, 15)):
            cell = table.getAccessibleAt(r, c)
            cells["%d,%d" % (c, r)] = cell.name
            if cell.getState().contains(pyatspi.STATE_FOCUSED):
                out["focused"].append(cell.name)
        out["tables"].append({"name": node.name, "rows": table.nRows, "columns": table.nColumns,
                              "children": node.childCount, "cells": cells})
        return
    if role in ("scroll bar", "combo box", "text", "entry"):
        labels = []
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                labels += [relation.getTarget(i).name for i in range(relation.getNTargets())]
        out["controls"].append({"role": role, "name": node.name, "labels": labels})
    if node.getState().contains(pyatspi.STATE_FOCUSED):
        out["focused"].append(node.name)
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1, out)

app = None
for attempt in range(100):
    app = find_app()
    if app is not None and app.childCount > 0:
        break
    time.sleep(0.2)
if app is None:
    print(json.dumps({"error": "no application named Mobrex on the bus"}))
    sys.exit(0)
out = {"tables": [], "controls": [], "focused": []}
walk(app, 0, out)
print(json.dumps(out))
)PY";

// The python3 that has pyatspi (the system's, where another comes first on
// the PATH), or nothing.
QString pythonWithPyatspi()
{
    for (const QString &python : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        if (python.isEmpty())
            continue;
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return {};
}

QString busLauncher()
{
    for (const char *path : {"/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"})
        if (QFileInfo(QLatin1String(path)).isExecutable())
            return QLatin1String(path);
    return {};
}

class AtSpiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString missing = EditorDisplay::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        python = pythonWithPyatspi();
        if (python.isEmpty() || busLauncher().isEmpty() || QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "needs at-spi2-core, python3-pyatspi and dbus (build.sh installs them) to read the editor as a screen reader does";
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(desktop.startServer()) << "Xvfb did not start";

        // A session bus of the test's own, and the accessibility bus on it.
        bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QByteArray address;
        while (!address.contains('\n') && bus.waitForReadyRead(10000))
            address += bus.readAllStandardOutput();
        ASSERT_TRUE(address.contains('\n')) << "dbus-daemon did not start";
        env = desktop.environment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address.trimmed()));
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("0"));
        launcher.setProcessEnvironment(env);
        launcher.start(busLauncher(), {QStringLiteral("--launch-immediately")});
        ASSERT_TRUE(launcher.waitForStarted());
    }

    void TearDown() override
    {
        desktop.endEditor();
        for (QProcess *p : {&launcher, &bus}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000)) {
                    p->kill();
                    p->waitForFinished();
                }
            }
        }
    }

    // What the walker reads from the editor on the bus.
    QJsonObject read()
    {
        QProcess walker;
        walker.setProcessEnvironment(env);
        walker.start(python, {QStringLiteral("-c"), QString::fromUtf8(Walker)});
        EXPECT_TRUE(walker.waitForFinished(60000));
        const QByteArray out = walker.readAllStandardOutput();
        const QJsonDocument json = QJsonDocument::fromJson(out);
        EXPECT_TRUE(json.isObject()) << out.toStdString() << walker.readAllStandardError().toStdString();
        return json.object();
    }

    QTemporaryDir home;
    EditorDisplay desktop{home.path()};
    QProcess bus;
    QProcess launcher;
    QProcessEnvironment env;
    QString python;
};

TEST_F(AtSpiTest, AScreenReaderHearsEveryCellAndEveryControlByANameOfItsOwn)
{
    // A game folder with a tileset list: the window opens without a word.
    QFile list(QDir(home.path()).filePath(QStringLiteral("tilelist.txt")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("A,1,2,3,4\r\nB,5,6,7,8\r\n");
    list.close();
    desktop.editor.setProcessEnvironment(env);
    desktop.editor.setWorkingDirectory(home.path());
    desktop.editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    desktop.editor.start(QStringLiteral(MOBREX_EDITOR), {});
    ASSERT_TRUE(desktop.editor.waitForStarted());
    const QString window = desktop.xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), QStringLiteral("Mobrex")})
                               .split('\n')
                               .value(0);
    ASSERT_FALSE(window.isEmpty());
    QTest::qWait(500);
    // With the keyboard alone: the grid has the focus at the start; the
    // cursor to (1, 0) and Space paints it, Ctrl+Space lays flag 0 there.
    desktop.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"), QStringLiteral("Right"),
                     QStringLiteral("space"), QStringLiteral("ctrl+space")});
    QTest::qWait(300);

    const QJsonObject tree = read();
    ASSERT_FALSE(tree.contains(QStringLiteral("error"))) << tree.value(QStringLiteral("error")).toString().toStdString();
    const QJsonArray tables = tree.value(QStringLiteral("tables")).toArray();
    ASSERT_EQ(tables.size(), 1);
    const QJsonObject grid = tables.at(0).toObject();
    EXPECT_EQ(grid.value(QStringLiteral("name")).toString(), QStringLiteral("Map grid"));
    EXPECT_EQ(grid.value(QStringLiteral("rows")).toInt(), 16);
    EXPECT_EQ(grid.value(QStringLiteral("columns")).toInt(), 16);
    EXPECT_EQ(grid.value(QStringLiteral("children")).toInt(), 256);
    const QJsonObject cells = grid.value(QStringLiteral("cells")).toObject();
    EXPECT_EQ(cells.value(QStringLiteral("0,0")).toString(), QStringLiteral("0, 0, empty, the cross"));
    EXPECT_EQ(cells.value(QStringLiteral("1,0")).toString(), QStringLiteral("1, 0, white, flag 0"));
    EXPECT_EQ(cells.value(QStringLiteral("2,3")).toString(), QStringLiteral("2, 3, empty"));
    EXPECT_EQ(cells.value(QStringLiteral("15,15")).toString(), QStringLiteral("15, 15, empty"));

    // Qt names a list on Linux by its entry and labels it by its group box;
    // every other control by its own name.
    std::set<QString> names;
    std::set<QString> listLabels;
    int controls = 0;
    for (const QJsonValue &c : tree.value(QStringLiteral("controls")).toArray()) {
        const QJsonObject control = c.toObject();
        const QString name = control.value(QStringLiteral("name")).toString();
        EXPECT_FALSE(name.isEmpty()) << control.value(QStringLiteral("role")).toString().toStdString();
        names.insert(name);
        ++controls;
        if (control.value(QStringLiteral("role")).toString() == QLatin1String("combo box"))
            for (const QJsonValue &label : control.value(QStringLiteral("labels")).toArray())
                listLabels.insert(label.toString());
    }
    EXPECT_EQ(int(names.size()), controls) << "no two controls alike";
    for (const char *expected : {"Race height", "Max matrix height", "View distance", "Car distance", "Current flag", "Screen size",
                                 "Angle", "Red", "Green", "Blue"})
        EXPECT_TRUE(names.count(QLatin1String(expected))) << expected;
    EXPECT_EQ(listLabels, (std::set<QString>{QStringLiteral("Tileset"), QStringLiteral("Ground Type")}));
    // The cursor's cell is what has the focus.
    EXPECT_EQ(tree.value(QStringLiteral("focused")).toArray(), QJsonArray{QStringLiteral("1, 0, white, flag 0")});
}

} // namespace
} // namespace mobrex

#pragma once

// The recovery tests' editor and game folder: the window and the session
// over a recovery folder, started as main starts them.

#include "fakeservices.h"
#include "mainform.h"
#include "mainformprobe.h"
#include "mapedit.h"
#include "mapfile.h"
#include "recoverysession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace mobrex {

// One run of the editor: the window and the session over a recovery folder,
// started as main starts them.
struct Editor
{
    Editor(const QString &gameFolder, const QString &recoveryFolder, const QString &map = QString(),
           GameFolderSwitch::StartFolder start = GameFolderSwitch::StartFolder::Working)
        : form(services, QDir(gameFolder).filePath(QStringLiteral("tilelist.txt")), nullptr, QString(), start)
        , session(form, recoveryFolder)
    {
        session.start(map);
    }

    // A left-button press and release on cell (x, y): one painted cell.
    void paint(int x, int y)
    {
        const QPointF pos(20 * x + 10, 20 * y + 10);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, pos, ui(form).MapEdit1->mapToGlobal(pos), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(ui(form).MapEdit1, &event);
        }
    }

    FakeServices services;
    MainForm form;
    RecoverySession session;
};

class RecoverySessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile list(dir.filePath(QStringLiteral("tilelist.txt")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("A,1,2,3,4\r\nB,5,6,7,8\r\n");
        list.close();
        // A map to open, so that the copy has a file name to bring back.
        MapFile map;
        map.flagCount = 2;
        map.flags[0] = {1, 2};
        map.flags[1] = {2, 2};
        map.cells[1][1] = map.cells[2][1] = 1;
        ASSERT_EQ(SaveMapFile(mapPath(), map), QString());
    }

    QString folder() const { return dir.filePath(QStringLiteral("recovery")); }
    QString mapPath() const { return dir.filePath(QStringLiteral("Race3.Map")); }
    QStringList copies() const { return QDir(folder()).entryList({QStringLiteral("*.mapcopy")}, QDir::Files); }
    std::unique_ptr<Editor> start(const QString &map = QString()) { return std::make_unique<Editor>(dir.path(), folder(), map); }

    QTemporaryDir dir;
};

} // namespace mobrex

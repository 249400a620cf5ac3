#pragma once

#include "services.h"

#include <QEventLoop>
#include <QList>
#include <QTimer>

#include <deque>

namespace mobrex {

// Services that answer from canned replies and record every call, so that
// tests never block on a modal window. An empty queue of replies answers
// "cancelled". With nestedLoops, each dialog runs an event loop of its own
// for a moment before it answers, as a real modal dialog does: timers and
// queued calls due then run inside the dialog.
class FakeServices : public Services
{
public:
    bool nestedLoops = false;

    struct Message
    {
        QString text;
        QString title;
        QString details;
    };
    struct Start
    {
        QString program;
        QStringList arguments;
    };

    std::deque<std::optional<QString>> fileReplies;
    std::deque<std::optional<QColor>> colourReplies;
    QString startError; // what startProgram reports

    QStringList fileDialogs; // "open" or "save", in order
    QList<Message> messages;
    QList<Start> starts;
    int colourDialogs = 0;

    std::optional<QString> getOpenFileName(QWidget *, const QString &, const QString &) override
    {
        fileDialogs << QStringLiteral("open");
        runDialogLoop();
        return nextFile();
    }
    std::optional<QString> getSaveFileName(QWidget *, const QString &, const QString &) override
    {
        fileDialogs << QStringLiteral("save");
        runDialogLoop();
        return nextFile();
    }
    std::optional<QColor> getColor(QWidget *) override
    {
        ++colourDialogs;
        runDialogLoop();
        if (colourReplies.empty())
            return std::nullopt;
        auto reply = colourReplies.front();
        colourReplies.pop_front();
        return reply;
    }
    void message(QWidget *, const QString &text, const QString &title, const QString &details = QString()) override
    {
        messages.append({text, title, details});
        runDialogLoop();
    }
    QString startProgram(const QString &program, const QStringList &arguments) override
    {
        starts.append({program, arguments});
        return startError;
    }

private:
    void runDialogLoop()
    {
        if (!nestedLoops)
            return;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }

    std::optional<QString> nextFile()
    {
        std::optional<QString> reply;
        if (!fileReplies.empty()) {
            reply.swap(fileReplies.front());
            fileReplies.pop_front();
        }
        return reply;
    }
};

} // namespace mobrex

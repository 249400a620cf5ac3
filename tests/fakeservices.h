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
    std::deque<bool> askReplies; // an empty queue answers Cancel
    QString startError; // what startProgram reports

    QStringList fileDialogs; // "open" or "save", in order
    QStringList proposed;    // the name each file dialog proposed
    QList<Message> messages;
    QList<Message> questions; // asked, with the accepting button's text as details
    QList<Start> starts;
    int colourDialogs = 0;

    std::optional<QString> getOpenFileName(QWidget *, const QString &, const QString &current) override
    {
        fileDialogs << QStringLiteral("open");
        proposed << current;
        runDialogLoop();
        return nextFile();
    }
    std::optional<QString> getSaveFileName(QWidget *, const QString &, const QString &current) override
    {
        fileDialogs << QStringLiteral("save");
        proposed << current;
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
    bool ask(QWidget *, const QString &text, const QString &title, const QString &accept) override
    {
        questions.append({text, title, accept});
        runDialogLoop();
        if (askReplies.empty())
            return false;
        const bool reply = askReplies.front();
        askReplies.pop_front();
        return reply;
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

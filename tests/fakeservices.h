#pragma once

#include "services.h"

#include <QList>

#include <deque>

namespace mobrex {

// Services that answer from canned replies and record every call, so that
// tests never block on a modal window. An empty queue of replies answers
// "cancelled".
class FakeServices : public Services
{
public:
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
        return nextFile();
    }
    std::optional<QString> getSaveFileName(QWidget *, const QString &, const QString &) override
    {
        fileDialogs << QStringLiteral("save");
        return nextFile();
    }
    std::optional<QColor> getColor(QWidget *) override
    {
        ++colourDialogs;
        if (colourReplies.empty())
            return std::nullopt;
        auto reply = colourReplies.front();
        colourReplies.pop_front();
        return reply;
    }
    void message(QWidget *, const QString &text, const QString &title, const QString &details = QString()) override
    {
        messages.append({text, title, details});
    }
    QString startProgram(const QString &program, const QStringList &arguments) override
    {
        starts.append({program, arguments});
        return startError;
    }

private:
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

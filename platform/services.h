#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace mobrex {

// The modal and outside-world operations of the editor: dialogs, message
// boxes and starting another program. The editor calls them only through
// this interface, so that tests can answer them without a modal window.
class Services
{
public:
    virtual ~Services() = default;

    // A file to open or to save, or nothing when the user cancels. filter is
    // in Qt's form ("Race Map (Race*.Map)"); current is the name proposed.
    virtual std::optional<QString> getOpenFileName(QWidget *parent, const QString &filter, const QString &current) = 0;
    virtual std::optional<QString> getSaveFileName(QWidget *parent, const QString &filter, const QString &current) = 0;
    // A colour picked by the user, or nothing when the dialog is cancelled.
    virtual std::optional<QColor> getColor(QWidget *parent) = 0;
    // A modal message with one OK button; details, when given, is a longer
    // text the user can unfold in a scrollable box.
    virtual void message(QWidget *parent, const QString &text, const QString &title, const QString &details = QString()) = 0;
    // A modal question with the button accept and Cancel, Cancel the
    // default: true when the user takes accept.
    virtual bool ask(QWidget *parent, const QString &text, const QString &title, const QString &accept) = 0;
    // Starts program (a bare name) with arguments, without waiting for it.
    // Returns an empty text on success, else why it could not be started.
    virtual QString startProgram(const QString &program, const QStringList &arguments) = 0;
};

} // namespace mobrex

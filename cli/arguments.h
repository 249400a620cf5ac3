#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace mobrex {

// The words after a sub-command's name: options and, in order, the rest.
// An option is "--name", "--name VALUE", "--name=VALUE" or its one-letter
// form "-n VALUE"; "--" ends the options, and a lone "-" is no option.
class Arguments
{
public:
    struct Option
    {
        QString name;       // without the dashes
        QChar letter;       // the one-letter form, or none
        bool takesValue = false;
    };

    // False when a word is no known option, a value is missing, or an
    // option is given twice; errorString() then says which.
    bool parse(const QStringList &words, const QList<Option> &options);

    bool isSet(const QString &name) const { return m_values.contains(name); }
    QString value(const QString &name) const { return m_values.value(name); }
    const QStringList &positional() const { return m_positional; }
    const QString &errorString() const { return m_error; }

private:
    QHash<QString, QString> m_values;
    QStringList m_positional;
    QString m_error;
};

} // namespace mobrex

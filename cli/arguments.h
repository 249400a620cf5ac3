#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace mobrex {

// The words after a sub-command's name: options and, in order, the rest.
// An option is "--name", "--name VALUE", "--name=VALUE" or its one-letter
// form "-n VALUE"; "--" ends the options, and a lone "-" is no option.
// Words are kept as the bytes the system gave (see SystemPath), so that a
// file operand names its file whatever its name.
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
    bool parse(const QList<QByteArray> &words, const QList<Option> &options);

    bool isSet(const QString &name) const { return m_values.contains(name); }
    // An option's value as text, for values that are no file.
    QString value(const QString &name) const { return QString::fromUtf8(m_values.value(name)); }
    // An option's value as a system path.
    QByteArray path(const QString &name) const { return m_values.value(name); }
    const QList<QByteArray> &positional() const { return m_positional; }
    const QString &errorString() const { return m_error; }

private:
    QHash<QString, QByteArray> m_values;
    QList<QByteArray> m_positional;
    QString m_error;
};

} // namespace mobrex

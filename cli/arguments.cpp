/*
 * Splits a sub-command's words into option values, keyed by option name, and positional words,
 * matching each option word against the caller's list. parse walks the words once, from left to
 * right, and stops at the first error, leaving its text for errorString().
 */
#include "arguments.h"

#include "printablename.h"

namespace mobrex {

bool Arguments::parse(const QList<QByteArray> &words, const QList<Option> &options)
{
    // Each call starts afresh, so a second parse keeps nothing from the first.
    m_values.clear();
    m_positional.clear();
    m_error.clear();

    auto find = [&](const QByteArray &word) -> const Option * {
        for (const Option &o : options) {
            // The key is matched against "--name" or, when the option has a letter, "-n".
            if (word == "--" + o.name.toLatin1() || (!o.letter.isNull() && word == '-' + QByteArray(1, o.letter.toLatin1())))
                return &o;
        }
        return nullptr;
    };

    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QByteArray &word = words[i];
        // A word after "--", a lone "-" or any word without a leading dash is positional.
        if (optionsEnded || word == "-" || !word.startsWith('-')) {
            m_positional << word;
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        QByteArray key = word;
        QByteArray value;
        bool inlineValue = false;
        // Only the long form splits at '=': "-n=3" stays whole and is then an unknown option.
        if (const qsizetype equals = word.indexOf('='); word.startsWith("--") && equals >= 0) {
            key = word.left(equals);
            value = word.mid(equals + 1);
            inlineValue = true;
        }
        const Option *option = find(key);
        if (!option) {
            m_error = QStringLiteral("unknown option %1").arg(PrintableName(key));
            return false;
        }
        // Keyed by the option's name, so "--output a -o b" counts as the same option given twice.
        if (m_values.contains(option->name)) {
            m_error = QStringLiteral("the option --%1 is given twice").arg(option->name);
            return false;
        }
        if (option->takesValue && !inlineValue) {
            if (i + 1 >= words.size()) {
                m_error = QStringLiteral("the option %1 needs a value").arg(PrintableName(key));
                return false;
            }
            // The next word is taken whatever it is, so "--output --json" sets output to "--json".
            value = words[++i];
        } else if (!option->takesValue && inlineValue) {
            m_error = QStringLiteral("the option --%1 takes no value").arg(option->name);
            return false;
        }
        m_values.insert(option->name, value);
    }
    return true;
}

} // namespace mobrex

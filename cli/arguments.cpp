#include "arguments.h"

namespace mobrex {

bool Arguments::parse(const QStringList &words, const QList<Option> &options)
{
    m_values.clear();
    m_positional.clear();
    m_error.clear();

    auto find = [&](const QString &word) -> const Option * {
        for (const Option &o : options) {
            if (word == QLatin1String("--") + o.name || (!o.letter.isNull() && word == QLatin1Char('-') + o.letter))
                return &o;
        }
        return nullptr;
    };

    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (optionsEnded || word == QLatin1String("-") || !word.startsWith(QLatin1Char('-'))) {
            m_positional << word;
            continue;
        }
        if (word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString key = word;
        QString value;
        bool inlineValue = false;
        if (word.startsWith(QLatin1String("--")) && word.contains(QLatin1Char('='))) {
            key = word.section(QLatin1Char('='), 0, 0);
            value = word.section(QLatin1Char('='), 1);
            inlineValue = true;
        }
        const Option *option = find(key);
        if (!option) {
            m_error = QStringLiteral("unknown option %1").arg(key);
            return false;
        }
        if (m_values.contains(option->name)) {
            m_error = QStringLiteral("the option --%1 is given twice").arg(option->name);
            return false;
        }
        if (option->takesValue && !inlineValue) {
            if (i + 1 >= words.size()) {
                m_error = QStringLiteral("the option %1 needs a value").arg(key);
                return false;
            }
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

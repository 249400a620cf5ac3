/*
 * Converts a "description|pattern" filter into Qt's form and passes it, with the proposed name, to
 * the Services file dialogs. qtFilter pairs the split parts, turns semicolons between patterns
 * into spaces and joins the pairs with ";;". A trailing part with no partner is dropped.
 */
#include "commondialog.h"

#include "services.h"

#include <QStringList>

namespace mobrex {

CommonDialog::CommonDialog(Services &services)
    : m_services(services)
{
}

QString CommonDialog::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return filters.join(QStringLiteral(";;"));
}

std::optional<QString> CommonDialog::ShowOpen(QWidget *parent, const QString &fileName)
{
    return m_services.getOpenFileName(parent, qtFilter(Filter), fileName);
}

std::optional<QString> CommonDialog::ShowSave(QWidget *parent, const QString &fileName)
{
    return m_services.getSaveFileName(parent, qtFilter(Filter), fileName);
}

} // namespace mobrex

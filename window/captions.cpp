#include "captions.h"

#include <QLocale>

namespace mobrex::Captions {

namespace {

// A flag coordinate holds a whole number; it is shown without a fraction.
QString wholeNumber(float v)
{
    return QString::number(qint64(v));
}

} // namespace

QString screenSize(int value)
{
    return QStringLiteral("Screen Size: ") + QString::number(value);
}

QString angle(int value)
{
    return QString::number(value);
}

QString carDistance(int value)
{
    return QString::number(value);
}

QString raceHeight(int barValue)
{
    // Half of the bar's value (0 or more), with the locale's decimal separator.
    QString text = QString::number(barValue / 2);
    if (barValue % 2 != 0)
        text += QLocale().decimalPoint() + QLatin1Char('5');
    return QStringLiteral("Race Height: ") + text;
}

QString maxMatrixHeight(int sum)
{
    return QStringLiteral("Max matrix height: ") + QString::number(sum);
}

QString currentFlag(int nr)
{
    return QStringLiteral("Current Flag Nr.: ") + QString::number(nr);
}

QString flagCell(float x, float y)
{
    return QStringLiteral("X: ") + wholeNumber(x) + QStringLiteral(" - Y: ") + wholeNumber(y);
}

QString totalFlags(int count)
{
    return QStringLiteral("Total Flags: ") + QString::number(count);
}

QString level(std::optional<qint64> level)
{
    return level ? QString::number(*level) : QString();
}

} // namespace mobrex::Captions

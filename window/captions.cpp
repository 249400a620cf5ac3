/*
 * Builds the label texts from numbers, both for a new map's defaults and for the values handlers
 * pass in, so start and later texts share one format.
 */
#include "captions.h"

#include "maplimits.h"

#include <QLocale>

namespace mobrex::Captions {

namespace {

// A flag coordinate holds a whole number; it is shown without a fraction.
QString wholeNumber(float v)
{
    // The cast truncates toward zero, so 3.9 gives "3" and -2.5 gives "-2".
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

namespace {

// Half of the bar's value (0 or more), with the decimal separator given.
QString raceHeightText(int barValue, const QString &decimalPoint)
{
    // An odd bar value adds half: 7 gives "3" plus separator and "5", so "Race Height: 3,5" with a
    // comma locale, while 8 gives "Race Height: 4".
    QString text = QString::number(barValue / 2);
    if (barValue % 2 != 0)
        text += decimalPoint + QLatin1Char('5');
    return QStringLiteral("Race Height: ") + text;
}

} // namespace

QString raceHeight(int barValue)
{
    return raceHeightText(barValue, QLocale().decimalPoint());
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

QString screenSizeAtStart()
{
    return QStringLiteral("Screen size: ") + QString::number(MapDefaults::ScreenSize);
}

QString raceHeightAtStart()
{
    return raceHeightText(MapDefaults::RaceHeight, QStringLiteral(","));
}

QString maxMatrixHeightAtStart()
{
    // The start's sum adds MapDefaults::MatrixHeightExtra to the race height's stored bar value.
    return maxMatrixHeight(MapDefaults::RaceHeight + MapDefaults::MatrixHeightExtra);
}

QString currentFlagAtStart()
{
    return currentFlag(0);
}

QString flagCellAtStart()
{
    return flagCell(0, 0);
}

QString totalFlagsAtStart()
{
    return totalFlags(0);
}

QString carDistanceAtStart()
{
    return carDistance(MapDefaults::CarDistance);
}

QString angleAtStart()
{
    return angle(MapDefaults::Angle);
}

QString level(std::optional<qint64> level)
{
    // No level gives the empty text, and a level of 0 gives "0".
    return level ? QString::number(*level) : QString();
}

} // namespace mobrex::Captions

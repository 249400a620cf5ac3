#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace mobrex {

// The texts of the window's labels and their number formats, in one place:
// what each label shows when the window opens, and what its handler writes.
// Whole numbers are written in decimal with a leading minus sign; a flag's
// cell without a fraction; the race height as half the bar's value with the
// locale's decimal separator.
namespace Captions {

// As the window opens, before any handler has run, for a new map's values
// (MapDefaults): the screen size with a small s and the race height with a
// comma, whatever the locale.
QString screenSizeAtStart();
QString raceHeightAtStart();
QString maxMatrixHeightAtStart();
QString currentFlagAtStart();
QString flagCellAtStart();
QString totalFlagsAtStart();
QString carDistanceAtStart();
QString angleAtStart();
inline const char *const LevelAtStart = "0";

QString screenSize(int value);
QString angle(int value);
QString carDistance(int value);
// barValue is the race height as stored, twice what the label shows.
QString raceHeight(int barValue);
QString maxMatrixHeight(int sum);
QString currentFlag(int nr);
QString flagCell(float x, float y);
QString totalFlags(int count);
// The level of the file name, or the empty text for none.
QString level(std::optional<qint64> level);

} // namespace Captions

} // namespace mobrex

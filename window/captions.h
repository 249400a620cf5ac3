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

// As the window opens, before any handler has run: the screen size with a
// small s and the race height with a comma, whatever the locale.
inline const char *const ScreenSizeAtStart = "Screen size: 200";
inline const char *const RaceHeightAtStart = "Race Height: 0,5";
inline const char *const MaxMatrixHeightAtStart = "Max matrix height: 1";
inline const char *const CurrentFlagAtStart = "Current Flag Nr.: 0";
inline const char *const FlagCellAtStart = "X: 0 - Y: 0";
inline const char *const TotalFlagsAtStart = "Total Flags: 0";
inline const char *const CarDistanceAtStart = "8";
inline const char *const AngleAtStart = "0";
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

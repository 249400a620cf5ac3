#pragma once

namespace mobrex {

// Loads the fonts' configuration where the system has one that Qt reads
// (fontconfig), so that a later first use finds it ready. Nothing elsewhere.
// One implementation per system (fontconfiguration_posix.cpp,
// fontconfiguration_windows.cpp).
void LoadFontConfiguration();

} // namespace mobrex

/*
 * Expands the single MOBREX_SETTINGS list three times: to find a setting's member in MapSettings,
 * to find its name for messages, and to apply each setting's holding rule in list order. The enum
 * comes from the same list, so each switch has a case for every Setting, and Q_UNREACHABLE is
 * reached only by a value outside the enum.
 */
#include "mapsettings.h"

#include <QtGlobal>

namespace mobrex {

int16_t &MapSettings::operator[](Setting setting)
{
    switch (setting) {
#define MOBREX_SETTING_CASE(Id, member, ...)                                                                             \
    case Setting::Id:                                                                                                   \
        return member;
        MOBREX_SETTINGS(MOBREX_SETTING_CASE)
#undef MOBREX_SETTING_CASE
    }
    Q_UNREACHABLE();
}

const char *SettingName(Setting setting)
{
    switch (setting) {
#define MOBREX_SETTING_CASE(Id, member, name, ...)                                                                       \
    case Setting::Id:                                                                                                   \
        return name;
        MOBREX_SETTINGS(MOBREX_SETTING_CASE)
#undef MOBREX_SETTING_CASE
    }
    Q_UNREACHABLE();
}

MapSettings HeldSettings(const MapSettings &s)
{
    // Each in the list's order, so that a rule may use the ones before it.
    MapSettings h = s;
// The list's held expression reads v, the raw value, and h, whose earlier members are already
// held. For example, with a held race height of 5, the extra height's range is -4..1000, so an
// extra height of -10 becomes -4.
#define MOBREX_SETTING_HOLD(Id, member, name, key, offset, storage, held)                                                \
    {                                                                                                                   \
        const int v = s.member;                                                                                         \
        h.member = static_cast<int16_t>(held);                                                                          \
    }
    MOBREX_SETTINGS(MOBREX_SETTING_HOLD)
#undef MOBREX_SETTING_HOLD
    return h;
}

} // namespace mobrex

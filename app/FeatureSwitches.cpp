/*
 * Forwards each static look-up to the installed object's virtual methods, or answers false and the
 * caller's default while none is installed.
 */
#include "app/FeatureSwitches.h"

namespace pelluvia
{

bool FeatureSwitches::HasFlag(std::string_view flag)
{
    return state.installed && state.installed->Flag(flag);
}

std::string FeatureSwitches::GetString(std::string_view key, std::string_view defaultValue)
{
    return state.installed ? state.installed->String(key, defaultValue) : std::string(defaultValue);
}

void FeatureSwitches::Install(const FeatureSwitches* switches)
{
    state = FeatureSwitchesState{switches};
}

} // namespace pelluvia

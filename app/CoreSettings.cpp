/*
 * Looks up stored flags, and resets the state in place so the reference members stay bound.
 */
#include "app/CoreSettings.h"

#include "engine/io/Preferences.h"

namespace pelluvia
{

bool CoreSettings::HasFlag(std::string_view flag)
{
    return store && store->GetInt(flag, 0) == 1;
}

void CoreSettings::ResetForTests()
{
    state = CoreSettingsState{};
}

} // namespace pelluvia

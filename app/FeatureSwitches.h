#pragma once

#include <string>
#include <string_view>

namespace pelluvia
{

class FeatureSwitches;

struct FeatureSwitchesState
{
    const FeatureSwitches* installed = nullptr;
};

// What the app core reads of the server's feature switches. The switches are settings'
// (settings/Features, with its qualified look-ups); Features installs itself here whenever its
// switches are set up, reset or applied, so the app core asks through this without seeing the
// layer above it. Until then every switch is off and every string its default. Static; main
// thread only.
class FeatureSwitches
{
public:
    virtual ~FeatureSwitches() = default;

    static bool HasFlag(std::string_view flag);
    static std::string GetString(std::string_view key, std::string_view defaultValue);

    // The answering switches; null puts back the all-off default. Not owned: the installer
    // lives for the whole process.
    static void Install(const FeatureSwitches* switches);

protected:
    virtual bool Flag(std::string_view flag) const = 0;
    virtual std::string String(std::string_view key, std::string_view defaultValue) const = 0;

private:
    static inline FeatureSwitchesState state;
};

} // namespace pelluvia

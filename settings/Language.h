#pragma once

#include <cstdint>
#include <string>

namespace pelluvia
{

// One locale of the languages document: its three codes' first two (the back-end name is
// derived), its display name and flag image. Plain data.
class Language final
{
public:
    // A set of flags.
    enum class Availability
    {
        Normal = 1, // released
        Dev = 2,    // dev-only
        Total = 3,
    };

    Language(std::string fullCode, std::string shortCode, std::string localizedName, std::string flagFileName,
             Availability availability);

    // True when every flag of `availability` is set in Visibility.
    bool IsAvailableFor(Availability availability) const;

    std::int32_t id = 0;
    std::string shortCode;
    std::string fullCode;
    // Already preprocessed for display in this language.
    std::string localizedName;
    // The flag image's file name, "?" and the flag's timestamp.
    std::string flagFileName;
    Availability Visibility = Availability::Normal;
};

} // namespace pelluvia

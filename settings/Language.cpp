/*
 * Builds a Language from its texts and flags and tests whether its flag set contains a wanted one.
 */
#include "settings/Language.h"

#include <utility>

namespace pelluvia
{

Language::Language(std::string full, std::string shortName, std::string name, std::string flag,
                   Availability availability)
    : shortCode(std::move(shortName)), fullCode(std::move(full)), localizedName(std::move(name)),
      flagFileName(std::move(flag)), Visibility(availability)
{
}

bool Language::IsAvailableFor(Availability availability) const
{
    // Dev asked for Total gives 2 & 3 = 2, which is not 3, so false.
    const int wanted = static_cast<int>(availability);
    return (static_cast<int>(Visibility) & wanted) == wanted;
}

} // namespace pelluvia

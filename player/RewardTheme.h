#pragma once

#include "app/ColorUtils.h"
#include "app/PelluviaColors.h"

#include "engine/core/Math.h"

namespace pelluvia
{

// The theme colour of a role for the reward screens (ColorUtils' table as the theme last
// rewrote it); white when the theme has no such role.
class RewardTheme final
{
public:
    RewardTheme() = delete;

    static engine::Color Of(PelluviaColors role)
    {
        const auto it = ColorUtils::pelluviaColors.find(role);
        return it != ColorUtils::pelluviaColors.end() ? it->second : engine::Color{};
    }
};

} // namespace pelluvia

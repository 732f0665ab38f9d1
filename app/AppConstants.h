#pragma once

#include "engine/core/Math.h"

#include <limits>
#include <string_view>

namespace pelluvia
{

// Small values the whole app shares.
struct AppConstants
{
    static constexpr int additionalScoreOnOpenLesson = 50;
    // Length of every pointer ray cast into the scene.
    static constexpr float RayDistance = 1010.0f;
    static constexpr engine::Color defaultBlackColor{0.1f, 0.1f, 0.1f, 0.95f};
    static constexpr engine::Vec3 zeroScale{std::numeric_limits<float>::denorm_min()};
    static constexpr engine::Vec3 nearZeroVector{0.000001f};
    static constexpr std::string_view ForceBgMusicFlag = "ForceMusic";
};

} // namespace pelluvia

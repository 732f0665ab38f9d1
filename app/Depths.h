#pragma once

namespace pelluvia
{

// The depths (z, scene units) of the overlay layers: a more negative z is nearer the camera and
// drawn over the rest.
struct Depths
{
    static constexpr float settingsScenePosZ = -200.0f;
    static constexpr float defTopMaskPosZ = -25.0f;
    static constexpr float transScreenPosZ = -530.0f;
    static constexpr float donePanelPosZ = -550.0f;
    static constexpr float scoreFlyPosZ = -560.0f;
    static constexpr float topBarPosZ = -600.0f;
    static constexpr float naviBarPosZ = -600.0f;
    static constexpr float biblePanelPosZ = -615.0f;
    static constexpr float SharingDialogPosZ = -625.0f;
    static constexpr float handPosZ = -870.0f;
    static constexpr float inputDialogPosZ = -880.0f;
    static constexpr float dialogPosZ = -900.0f;
    static constexpr float messagePosZ = -905.0f;
    static constexpr float loadingProgressPosZ = -915.0f;
    static constexpr float unSafePosZ = -980.0f;
};

} // namespace pelluvia

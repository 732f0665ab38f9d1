#pragma once

#include "app/ComponentS.h"

#include "engine/core/Handle.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine
{
class Texture;
} // namespace engine

namespace pelluvia
{

class PelSprite;

// The progress bar laid over a video: a rounded track across the screen's width near its
// bottom edge with a fill that shows the playback position. A press or drag on it reports the
// position under the pointer through OnProgress (percent 0..100, crystal index -1, dragging
// flag) and the start and end of dragging through OnSeekModeSet. It shows in three places:
// def (resting above the bottom edge), up (raised over the navigation bar) and hidden (below
// the screen), moving there in 0.2 s. Scene units; owned by its parent object.
class VideoProgressBar final : public ComponentS
{
public:
    enum class ShowMode
    {
        def = 0,
        up = 1,
        hidden = 2,
    };

    // A bar of width screenWidth under parent, laid out for a screen of screenHeight.
    static VideoProgressBar* CreateInstance(engine::Object& parent, float screenWidth, float screenHeight);

    bool isDimondsShow = false;
    bool isStarShow = false;
    ShowMode state = ShowMode::def;
    std::function<void(float percent, int crystal, bool isDrag)> OnProgress;
    std::function<void(bool)> OnSeekModeSet;

    // The fill: min(percent, 100) percent of the track (negative counts as 0).
    void SetProgress(float percent);
    float Progress() const { return progress; }
    void Show(ShowMode mode);
    // One crystal mark per start time (seconds) on a bar of timeLength seconds, showing its
    // picture (a plain mark for a null one): crystal 0 at 0 %, crystal i at start[i]; none
    // for an empty list or a length that is not positive.
    void SetCrystals(const std::vector<float>& startTimes, float timeLength,
                     const std::vector<std::shared_ptr<engine::Texture>>& pictures);
    // Moves the bar to crystal `index` and reports its percent and index (not dragging);
    // nothing for a crystal that does not exist.
    void SetProgressByCrystal(int index);
    const std::vector<float>& CrystalPercents() const { return crystalPercents; }
    // Taps on the track do nothing; crystals still answer.
    void DisableClickOnIndicator() { clickDisabled = true; }
    // Local y of the bar in a mode.
    float RestingY(ShowMode mode) const;
    bool IsDragging() const { return dragging; }

    void OnMouseDownS() override;
    void Update() override;

private:
    float PercentUnderPointer() const;
    // The crystal within reach of the pointer, -1 when none.
    int CrystalUnderPointer() const;

    float width = 0.0f;
    float height = 0.0f;
    float screenHeight = 0.0f;
    float progress = 0.0f;
    bool dragging = false;
    engine::Handle<PelSprite> fill;
    std::vector<float> crystalPercents;
    std::vector<engine::Handle<PelSprite>> crystals;
    bool clickDisabled = false;
    engine::TweenHandle move;
};

} // namespace pelluvia

/*
 * Builds a seek bar from a track, a fill and optional crystal marks, and turns pointer input on it
 * into percent reports. A press first looks for a crystal in reach and jumps to it; otherwise it
 * starts a drag that Update follows frame by frame until the button is released. Positions pass
 * through SetProgress, which only redraws, so code that feeds in the playback position gets no
 * OnProgress call back. Showing and hiding slide the whole object vertically.
 */
#include "tasks/media/VideoProgressBar.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pelluvia
{

namespace
{

// Track height and the taller band that takes presses, as shares of the screen height.
constexpr float TrackShare = 0.012f;
constexpr float TouchShare = 0.08f;
constexpr float MoveSeconds = 0.2f;

} // namespace

// The parent's world owns the new object; the returned pointer is a plain reference to its
// component. The bar takes 90 % of screenWidth, and its track is at least 4 units high however
// small the screen is.
VideoProgressBar* VideoProgressBar::CreateInstance(engine::Object& parent, float screenWidth,
                                                   float screenHeight)
{
    engine::Object& object = parent.GetWorld().CreateObject("AnimStoryProgress", &parent);
    auto& bar = object.AddComponent<VideoProgressBar>();
    bar.width = screenWidth * 0.9f;
    bar.height = std::max(4.0f, screenHeight * TrackShare);
    bar.screenHeight = screenHeight;
    object.SetLocalPosition({0.0f, bar.RestingY(ShowMode::def), -0.3f * PelluviaController::padding});
    // The collider is far taller than the thin track so that a finger can hit it: on a screen 1000
    // high the track is 12 units and the collider 160.
    auto& collider = object.AddComponent<engine::BoxCollider>();
    collider.size = {bar.width, 2.0f * screenHeight * TouchShare, 0.0f};

    PelSprite* track = PelSprite::CreateSpriteFromTexture("progressTrack", &object, {bar.width, bar.height},
                                                          nullptr, false, false, 0.5f);
    if (track) track->SetColor({0.0f, 0.0f, 0.0f, 0.35f});
    PelSprite* fill = PelSprite::CreateSpriteFromTexture("progressFill", &object, {bar.height, bar.height},
                                                         nullptr, false, false, 0.5f);
    if (fill)
    {
        fill->SetColor(ColorUtils::pelluviaColors[PelluviaColors::Yellow]);
        fill->GetObject().SetLocalPosition({-bar.width / 2.0f, 0.0f, -0.1f});
        bar.fill = fill;
    }
    // Runs after bar.fill is set, because SetProgress lays out the fill only through that handle.
    bar.SetProgress(0.0f);
    return &bar;
}

float VideoProgressBar::RestingY(ShowMode mode) const
{
    switch (mode)
    {
    case ShowMode::def:
        return -screenHeight / 2.0f + screenHeight * 0.06f;
    case ShowMode::up:
        return -screenHeight / 2.0f + screenHeight * 0.18f;
    case ShowMode::hidden:
        return -screenHeight / 2.0f - screenHeight * 0.1f;
    }
    return 0.0f;
}

void VideoProgressBar::SetProgress(float percent)
{
    progress = std::clamp(percent, 0.0f, 100.0f);
    PelSprite* shown = fill.Get();
    if (!shown) return;
    // The fill is never narrower than it is high, so a dot remains at 0 %. Its centre moves with
    // its width to keep the left edge on the track's: with width 900 and 50 %, it is 450 wide and
    // centred at -225.
    const float filled = std::max(height, width * progress / 100.0f);
    shown->SetSize({filled, height});
    shown->GetObject().SetLocalPosition({-width / 2.0f + filled / 2.0f, 0.0f, -0.1f});
}

void VideoProgressBar::SetCrystals(const std::vector<float>& startTimes, float timeLength,
                                   const std::vector<std::shared_ptr<engine::Texture>>& pictures)
{
    // Marks of an earlier call go first, so calling again replaces them, and an empty list just
    // clears the bar.
    for (engine::Handle<PelSprite>& crystal : crystals)
        if (PelSprite* shown = crystal.Get()) GetWorld().Destroy(shown->GetObject());
    crystals.clear();
    crystalPercents.clear();
    if (startTimes.empty() || timeLength <= 0.0f) return;
    const float side = screenHeight * 0.06f;
    for (std::size_t i = 0; i < startTimes.size(); ++i)
    {
        const float start = i == 0 ? 0.0f : startTimes[i - 1];
        // A start of 30 s in a video of 120 s gives 30 / 1.2 = 25 %; times beyond the end are held
        // at 100 %.
        const float percent = std::clamp(start / (timeLength / 100.0f), 0.0f, 100.0f);
        // Stored before the sprite is made, so a crystal's index stays valid here even if its mark
        // could not be created; crystals may then be shorter and serves only for clean-up.
        crystalPercents.push_back(percent);
        std::shared_ptr<engine::Texture> picture = i < pictures.size() ? pictures[i] : nullptr;
        PelSprite* mark = PelSprite::CreateSpriteFromTexture("crystal" + std::to_string(i), &GetObject(),
                                                             {side, side}, picture, false, false, 0.5f);
        if (!mark) continue;
        if (!picture) mark->SetColor(ColorUtils::pelluviaColors[PelluviaColors::Yellow]);
        mark->GetObject().SetLocalPosition({-width / 2.0f + width * percent / 100.0f, side * 0.8f, -0.2f});
        crystals.emplace_back(mark);
    }
}

void VideoProgressBar::SetProgressByCrystal(int index)
{
    if (index < 0 || index >= static_cast<int>(crystalPercents.size())) return;
    const float percent = crystalPercents[static_cast<std::size_t>(index)];
    SetProgress(percent);
    if (OnProgress) OnProgress(percent, index, false);
}

int VideoProgressBar::CrystalUnderPointer() const
{
    if (crystalPercents.empty()) return -1;
    const float percent = PercentUnderPointer();
    // The reach is one full mark side to either side of the crystal, in percent of the track: a
    // side of 36 on a width of 900 gives 4. Among several in reach the nearest wins, and the lower
    // index on a tie.
    const float reach = (screenHeight * 0.06f) / width * 100.0f;
    int best = -1;
    for (std::size_t i = 0; i < crystalPercents.size(); ++i)
        if (std::abs(crystalPercents[i] - percent) <= reach &&
            (best < 0 || std::abs(crystalPercents[i] - percent) <
                             std::abs(crystalPercents[static_cast<std::size_t>(best)] - percent)))
            best = static_cast<int>(i);
    return best;
}

void VideoProgressBar::Show(ShowMode mode)
{
    // The mode changes at once, before the slide ends, so a bar on its way out already refuses
    // presses.
    state = mode;
    // Ends a slide still running, which would otherwise compete with the new one for the same y.
    move.Kill();
    move = GetWorld().GetOrAddSystem<engine::TweenManager>().LocalMoveY(GetObject(), RestingY(mode),
                                                                        MoveSeconds);
}

float VideoProgressBar::PercentUnderPointer() const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    // Without a camera the current progress is returned, so a drag sees no movement.
    if (!camera || width <= 0.0f) return progress;
    const engine::Vec3 world = camera->ScreenToWorldPoint(InputS::mousePosition());
    const float x = world.x - GetObject().Position().x;
    return std::clamp((x + width / 2.0f) / width * 100.0f, 0.0f, 100.0f);
}

void VideoProgressBar::OnMouseDownS()
{
    if (state == ShowMode::hidden) return;
    // Crystals are tested before clickDisabled, which is why they still answer when the track does
    // not. A crystal jump starts no drag and does not call OnSeekModeSet.
    if (const int crystal = CrystalUnderPointer(); crystal >= 0) return SetProgressByCrystal(crystal);
    if (clickDisabled) return;
    dragging = true;
    // Seek mode is announced before the first position, and Update ends it after the last one.
    if (OnSeekModeSet) OnSeekModeSet(true);
    const float percent = PercentUnderPointer();
    SetProgress(percent);
    if (OnProgress) OnProgress(percent, -1, true);
}

void VideoProgressBar::Update()
{
    if (!dragging) return;
    const float percent = PercentUnderPointer();
    const bool held = InputS::GetMouseButton(0);
    // The release is reported even when the pointer has not moved, so each drag that ends here
    // finishes with one OnProgress call whose drag flag is false.
    if (percent != progress || !held)
    {
        SetProgress(percent);
        if (OnProgress) OnProgress(percent, -1, held);
    }
    if (held) return;
    // Cleared before the callback, so IsDragging already answers false inside it.
    dragging = false;
    if (OnSeekModeSet) OnSeekModeSet(false);
}

} // namespace pelluvia

/*
 * Runs the single on-screen diamond counter: Instance creates it on first use, and Init gives it a
 * clef picture, the counter and, with the store enabled, a button. Score changes go through the
 * ScorePanel base, with an achievement check added after each addition. The shared state holds the
 * current panel and whether that achievement was already earned.
 */
#include "scores/DiamondScorePanel.h"

#include "app/AppConfig.h"
#include "app/Dbg.h"
#include "scores/AchievementsHandler.h"
#include "scores/Scores.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace pelluvia
{

// Returns null when there is no current world. The panel is registered before Init runs.
DiamondScorePanel* DiamondScorePanel::Instance()
{
    if (DiamondScorePanel* existing = state.instance.Get()) return existing;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    auto& panel = world->CreateObject("score_frame").AddComponent<DiamondScorePanel>();
    state.instance = &panel;
    panel.Init();
    return &panel;
}

void DiamondScorePanel::Init()
{
    if (!isTopBar)
    {
        engine::Object& clef = GetWorld().CreateObject("TrebleClef");
        clef.SetParent(&GetObject(), false);
        auto& sprite = clef.AddComponent<engine::SpriteRenderer>();
        if (auto picture = WidgetParts::CollectionSprite(GetWorld(), "Icon1Collection", "treble_clef",
                                                         engine::Anchor::MiddleCenter))
            sprite.SetSprite(std::move(picture));
        // 2 padding units x 0.57 wide and 2.17 times as high.
        const engine::Vec2 size{1.14f * padding, 2.4738f * padding};
        // Width and height are scaled separately, so the picture fills the target box whatever its
        // proportions: for a box 20 wide, a picture 10 wide gets an x scale of 2. Without a
        // picture the scale stays unchanged.
        if (const auto& picture = sprite.GetSprite(); picture && picture->Size().x > 0.0f)
            clef.SetLocalScale({size.x / picture->Size().x, size.y / picture->Size().y, 1.0f});
        rightSprite = &sprite;
        rightObjWidth = size.x;
    }
    CreateCounter(false, "diamond_score", -1);
    if (AppConfig::EnableStore) button = &GetObject().AddComponent<ButtonS>();
}

void DiamondScorePanel::DestroyInstance()
{
    DiamondScorePanel* panel = state.instance.Get();
    if (!panel) return;
    panel->SetEnabled(false);
    panel->GetWorld().Destroy(panel->GetObject());
    // Lets the next Instance call build a new panel. The achievement flag is kept, so the new
    // panel doesn't earn it again.
    state.instance = nullptr;
}

// Unlike Instance, never creates the panel; null without a panel or with the store disabled.
ButtonS* DiamondScorePanel::ButtonScript()
{
    DiamondScorePanel* panel = state.instance.Get();
    return panel ? panel->button : nullptr;
}

// Without a button the handler is dropped, not kept for later, so the panel must exist before
// subscribing.
void DiamondScorePanel::SubscribeOnClick(std::function<void(int)> onClick)
{
    if (ButtonS* b = ButtonScript()) b->SubscribeOnButtonClick(ButtonS::IdHandler(std::move(onClick)));
}

void DiamondScorePanel::AddAdditionalScore(int scoreToAdd)
{
    const int target = static_cast<int>(ActualScore());
    Dbg::LogDebug("DIAMONDS: AddAdditionalScore actualScore = " + std::to_string(target) + " + " +
                      std::to_string(scoreToAdd) + " = " + std::to_string(target + scoreToAdd),
                  Dbg::Cyan);
    // Has to precede the check below, which reads the new target: going from 2990 to 3010 earns
    // the achievement on this call.
    ScorePanel::AddAdditionalScore(scoreToAdd);
    Dbg::LogDebug("---- diamond count: " + std::to_string(static_cast<int>(ActualScore())));
    // The counter's target, not the store, is what reached the threshold.
    if (PelluviaController::achievementHandler && !state.achievementUnlocked && ActualScore() >= 3000.0f)
    {
        AchievementsHandler::Earn(AchievementsIds::Diamonds3000);
        // Set only after earning; while the handler is missing it stays false, and the next
        // addition checks again.
        state.achievementUnlocked = true;
    }
}

// Replaces the counter's target with the stored total and makes no achievement check; that happens
// on the next addition.
void DiamondScorePanel::UpdateScore()
{
    SetTarget(static_cast<float>(Scores::TotalAdditionalScores()));
    ScorePanel::UpdateScore();
}

} // namespace pelluvia

#pragma once

#include "scores/ScorePanel.h"

#include "engine/core/Handle.h"

#include <functional>

namespace pelluvia
{

class ButtonS;
class DiamondScorePanel;

struct DiamondScorePanelState
{
    engine::Handle<DiamondScorePanel> instance;
    // The 3000-diamonds achievement was asked for in this run.
    bool achievementUnlocked = false;
};

// The diamonds counter: Scores::TotalAdditionalScores, at the right screen edge, object
// "diamond_score"; in the classic style with the treble clef of the music scene at its right
// end, a button only when the store is enabled. Single instance, created on first use; main
// thread only.
class DiamondScorePanel final : public ScorePanel
{
public:
    static inline DiamondScorePanelState state;

    static DiamondScorePanel* Instance();
    static bool IsInstance() { return static_cast<bool>(state.instance); }
    static void DestroyInstance();
    static ButtonS* ButtonScript();
    static void SubscribeOnClick(std::function<void(int)> onClick);

    void AddAdditionalScore(int scoreToAdd) override;
    void UpdateScore() override;

private:
    void Init();

    ButtonS* button = nullptr;
};

} // namespace pelluvia

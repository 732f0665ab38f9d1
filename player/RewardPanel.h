#pragma once

#include "tasks/toolkit/DraggablePanel.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <string>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ItemAnim;

// The reward character panel of the old navigation style: a dimmed (old style) or transparent
// (new style) panel that slides down from the top edge during the reward-and-done sequence
// carrying the girl or boy character, glad or sad, and speaks the next encouragement once when
// it starts showing. One panel at a time (Instance); it owns its character. Scene units (W, H
// the safe screen, p the padding unit), seconds. Main thread only.
class RewardPanel final : public DraggablePanel
{
public:
    // The panel, created on first use as "RewardPanel" (null without a world).
    static RewardPanel* Instance();
    static bool IsInstance();
    static void DestroyInstance();

    // Builds the panel under parentTrf: a zero size is (W + p, 0.45 H), a clear colour black at
    // 0.7 (dimming) or transparent (new style). Unless isOnlyScoreStars the character (glad
    // with isShowScore) and its encouragement are prepared; isGirl may be switched by the
    // encouragement choice. Parked just above the top edge.
    void CreatePanelObj(engine::Object* parentTrf, bool isGirl, engine::Vec2 size, bool isShowScore,
                        bool isOnlyScoreStars, engine::Color color);

    // Dim the screen behind the panel (false in the new navigation style).
    bool isOverlay = true;
    bool IsShowScore() const { return isShowScore; }
    bool IsGirlCharacter() const { return isGirlCharacter; }
    const std::vector<std::string>& Keys() const { return keys; }
    engine::Object* RewardObj() const { return rewardObj.Get(); }
    ItemAnim* RewardSpriteScript() const;
    bool IsEncouragementPlaying() const { return PlayNextEncouragementCo.IsRunning(); }
    // Times the encouragement was asked to play (tests).
    int PlayedCount() const { return playedCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnChangeStatePanel(StateOfShow state);
    engine::Routine PlayNextEncouragementIe();

    static inline engine::Handle<RewardPanel> instance;

    engine::Handle<ItemAnim> rewardSpriteScript;
    engine::Handle<engine::Object> rewardObj;
    engine::RoutineHandle PlayNextEncouragementCo;
    bool isShowScore = false;
    bool isGirlCharacter = false;
    std::vector<std::string> keys;
    int playedCount = 0;
};

} // namespace pelluvia

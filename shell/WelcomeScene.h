#pragma once

#include "content/tasks/storyFrame.h"
#include "tasks/stories/SystemScene.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/tween/TweenHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Object;
class ParticleEmitter;
class Templates;
class Texture;
} // namespace engine

namespace pelluvia
{

class ButtonS_UI;
class IPelText;
class SkeletonAnimation;

// The welcome-back system scene: a child and a gift box (animated characters), a title and a
// subtitle, a rotating glow behind the box. A tap anywhere opens the box, shows the reward
// (the server number "welcomeback_reward") with a burst of diamonds, adds the diamonds and
// closes the scene; without a tap a spoken and shown count-down invites the child and the scene
// closes when it runs out. Every reply goes through SystemScene::CloseScene with the lesson
// restart asked for.
//
// Layout in scene units (PelluviaController: W, H, padding P); times in seconds of the app in
// the foreground. Lives on the welcome lesson's task object. Main thread only.
class WelcomeScene final : public SystemScene
{
public:
    // The diamond burst's template.
    static constexpr std::string_view particlesTemplatePath = "Prefabs/Particles/Diamonds1";
    static void RegisterTemplates(engine::Templates& templates);

    void OnStart() override;
    void SetBubbles(Task::Area& areaData, int index) override;
    void SetText(const storyImage& image) override;
    void SetImage(std::shared_ptr<engine::Texture> texture, const storyImage& image, int index) override;
    void SetSpineGO(std::vector<engine::Object*> oSceletons) override;
    void InitScene() override;
    std::string sceneName() const override { return "welcome"; }

    void StopCoroutines();
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAppStateChange(bool isBackground);

    // ---- state (tests) ----
    engine::Handle<engine::Object> box;
    std::vector<storyFrame> movCamFrames;
    float frameLen = 0.0f;
    bool titlePlayed = false;
    bool subtitlePlayed = false;
    int rewardScore = 0;
    std::string titleTxt;
    std::string subTitleTxt;
    std::string helpTxt;
    engine::Handle<engine::Object> glowTrf;
    engine::Handle<engine::Object> dotsTrf;
    engine::Handle<ButtonS_UI> btn_back_script;
    float idle_time = 0.0f;
    engine::Handle<engine::ParticleEmitter> particles;
    engine::RoutineHandle CountDownCo;
    engine::RoutineHandle RotateGlowCo;
    engine::RoutineHandle ShowRewardCo;
    bool countDownStarted = false;
    bool isInBackground = false;
    bool isAdded = false;
    bool isClicked = false;

    IPelText* TitleText() const;
    IPelText* SubTitleText() const;
    IPelText* RewardText() const;
    IPelText* CountDownText() const;

private:
    engine::Routine RotateGlow();
    engine::Routine ShowReward();
    engine::Routine CountDown(int seconds);
    IPelText* MakeText(std::string name, float boxHeight, float y);
    SkeletonAnimation* BoxAnimation() const;
    void OnBoxTapped();
    void Reply(bool isHelping, std::string_view response);

    engine::Handle<engine::Object> titleObj;
    engine::Handle<engine::Object> subTitleObj;
    engine::Handle<engine::Object> rewardObj;
    engine::Handle<engine::Object> countDownTextObj;
    engine::TweenHandle glowPulse;
    int appStateSubscription = -1;
};

} // namespace pelluvia

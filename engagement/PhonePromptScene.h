#pragma once

#include "content/tasks/storyFrame.h"
#include "tasks/stories/SystemScene.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class Captcha;
class SkeletonAnimation;

// What the phone prompts (rate, share) share: the girl of the prompt's lesson, the hidden
// title bubble, the lesson pictures by index, the parental gate, the thanks routine and the
// app's going to the background and back (the store page or the share sheet opens in front of
// the app). Scene units, seconds. Lives on the prompt lesson's task object. Main thread only.
class PhonePromptScene : public SystemScene
{
public:
    // Hides the title bubble area and keeps it as the title bubble.
    void SetBubbles(Task::Area& areaData, int index) override;
    void OnEnable() override;
    void OnDisable() override;

    // The app went to the background (true) or came back to the front (false).
    virtual void OnApplicationStateChange(bool isBackground) = 0;

    std::string titleTxt, subtitleTxt, thanksTxt;

    // ---- state (tests) ----
    // The size factor of narrow screens, set with the characters.
    float aspectScale = 0.95f;
    std::vector<storyFrame> movCamFrames;
    engine::Handle<Captcha> cap;
    engine::Handle<SkeletonAnimation> girl;

protected:
    // Sets aspectScale; the first character joins the scene, its scale times `scale` times
    // aspectScale, playing `animation` in a loop at `timeScale`, and becomes the girl. Returns
    // it, or null (with a warning naming `sceneLabel`) when no character was loaded.
    engine::Object* AdoptGirl(const std::vector<engine::Object*>& oSceletons, float scale,
                              std::string_view animation, float timeScale, std::string_view sceneLabel);
    // Keeps the picture of lesson image `index` (0 or more).
    void KeepPicture(int index, engine::Object& picture);

    engine::RoutineHandle SayThanksCoroutine;
    // The lesson pictures by image index; empty handles for those not loaded.
    std::vector<engine::Handle<engine::Object>> pictures;

private:
    int appStateSubscription = -1;
};

} // namespace pelluvia

/*
 * Prepares what the phone prompts have in common before a derived scene builds its layout. The
 * bubble, the girl and the pictures are kept as handles, and the subscription to app state changes
 * lasts from OnEnable to OnDisable, passing each change to the derived class.
 */
#include "engagement/PhonePromptScene.h"

#include "app/AppStateController.h"
#include "app/Dbg.h"
#include "engagement/EngagementSceneKit.h"
#include "tasks/toolkit/SkeletonAnimation.h"

#include "engine/core/Object.h"

#include <string>

namespace pelluvia
{

using Kit = EngagementSceneKit;

void PhonePromptScene::SetBubbles(Task::Area& areaData, int)
{
    auto* area = static_cast<engine::Object*>(areaData.oArea);
    if (!area) return;
    titleBubbleObj = *area;
    area->SetActive(false);
}

void PhonePromptScene::OnEnable()
{
    SystemScene::OnEnable();
    // The callback holds a handle instead of `this`, so a change that arrives after the scene is
    // gone does nothing.
    engine::Handle<PhonePromptScene> self(*this);
    appStateSubscription = AppStateController::SubscribeOnAppStateChange(
        [self](bool isBackground)
        {
            if (PhonePromptScene* scene = self.Get()) scene->OnApplicationStateChange(isBackground);
        });
}

void PhonePromptScene::OnDisable()
{
    AppStateController::UnsubscribeOnAppStateChange(appStateSubscription);
    appStateSubscription = -1;
    SystemScene::OnDisable();
}

engine::Object* PhonePromptScene::AdoptGirl(const std::vector<engine::Object*>& oSceletons, float scale,
                                            std::string_view animation, float timeScale,
                                            std::string_view sceneLabel)
{
    // Set before the early return, because derived layouts multiply by it even without a
    // character.
    aspectScale = Kit::AspectScale(Kit::CameraAspect());
    if (oSceletons.empty() || !oSceletons.front())
    {
        Dbg::LogWarning(std::string(sceneLabel) + ": the skeleton is not loaded");
        return nullptr;
    }
    engine::Object& character = *oSceletons.front();
    character.SetParent(&GetObject(), true);
    // A scale of 0.278 on a factor of 0.95 multiplies the loaded size by 0.2641.
    character.SetLocalScale(character.LocalScale() * (scale * aspectScale));
    if (SkeletonAnimation* player = Kit::Player(&character))
    {
        player->SetAnimation(animation, true, timeScale);
        girl = *player;
    }
    skeletonObjs.emplace_back(character);
    return &character;
}

void PhonePromptScene::KeepPicture(int index, engine::Object& picture)
{
    const auto at = static_cast<std::size_t>(index);
    // Pictures may come in any order: if image 1 comes first, slot 0 stays an empty handle.
    if (at >= pictures.size()) pictures.resize(at + 1);
    pictures[at] = picture;
}

} // namespace pelluvia

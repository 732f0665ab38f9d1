/*
 * Hooks the media tasks into three places: the web view's events, the world's template table and
 * the task screens table. Connect builds no screen itself; it hands over functions and component
 * types that run later, when an event is raised or an entry is used. The two event subscriptions
 * are tied to owner, while the registrations take no owner.
 */
#include "tasks/media/MediaWiring.h"

#include "content/TaskScreens.h"
#include "content/TaskWebViewBehaviour.h"
#include "tasks/media/MediaBaseScene.h"
#include "tasks/media/MusicScene.h"
#include "tasks/media/PageNotOpenedCard.h"
#include "tasks/media/TaskBubbleScript.h"
#include "tasks/media/TaskSlideshowScript.h"
#include "tasks/media/TaskTextScript.h"
#include "tasks/media/TaskVideoScript.h"
#include "tasks/media/VideoScene.h"
#include "tasks/media/WebPageBarPlate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"

namespace pelluvia
{

void MediaWiring::Connect(const engine::Instance& owner)
{
    // A web page that could not be opened says so, with a way to try again.
    TaskWebViewBehaviour::pageNotOpened.Subscribe(owner, [](TaskWebViewBehaviour& page)
                                                  { PageNotOpenedCard::Show(page); });
    // The page ends above the bar; the band around the bar takes the page's colour.
    TaskWebViewBehaviour::hostMade.Subscribe(owner,
                                             [](engine::Object& host) { WebPageBarPlate::AddTo(host); });
    // Templates belong to a world, so without a current one this block is skipped, while the
    // subscriptions above and the components below are still registered.
    if (engine::World* world = engine::World::Current())
    {
        engine::Templates& templates = world->GetOrAddSystem<engine::Templates>();
        templates.Register("Prefabs/Tasks/Slideshow/TaskSlideshow", &TaskSlideshowScript::BuildTemplate);
        templates.Register("Prefabs/Common/MusicIconUI", &MediaBaseScene::BuildIconTemplate);
        templates.Register("Prefabs/Tasks/Bubble/TaskBubble",
                           [](engine::World& w, engine::Object* parent) -> engine::Object&
                           {
                               engine::Object& screen = w.CreateObject("TaskBubble", parent);
                               screen.AddComponent<TaskBubbleScript>();
                               return screen;
                           });
    }
    // The keys are plain strings, not derived from the class names, so renaming a class leaves its
    // key as it is.
    TaskScreens::RegisterComponent<TaskTextScript>("TaskTextScript");
    TaskScreens::RegisterComponent<MusicScene>("MusicScene");
    TaskScreens::RegisterComponent<VideoScene>("VideoScene");
    TaskScreens::RegisterComponent<TaskVideoScript>("TaskVideoScript");
}

} // namespace pelluvia

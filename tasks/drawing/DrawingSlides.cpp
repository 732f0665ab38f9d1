/*
 * Builds and moves the row of picture areas for a drawing screen and reports to the forward
 * button's timer. A screen first gets its task from BindPictures, lays out the areas with Build
 * and then slides the strip with MoveTo. Build and MoveTo share the same step of W + W / 100,
 * which must stay equal in both. The class keeps no state: strip, areas and the running countdown
 * belong to the caller.
 */
#include "tasks/drawing/DrawingSlides.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/tasks/TaskColorizeImage.h"
#include "audio/AudioSoundControl.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <string>

namespace pelluvia
{

// After a null the caller must stop. Quit has been called if the number of pictures was at fault,
// but not if the task was of another kind. Exactly 50 pictures still pass.
TaskColorizeImage* DrawingSlides::BindPictures(TaskScript& screen)
{
    auto* task = dynamic_cast<TaskColorizeImage*>(screen.InitCurrentTask());
    if (!task) return nullptr;
    if (task->images.empty())
    {
        Dbg::LogWarning("No images, exit!");
        screen.Quit();
        return nullptr;
    }
    if (task->images.size() > maxPictures)
    {
        Dbg::LogWarning("Too many images (" + std::to_string(task->images.size()) + "), exit!");
        screen.Quit();
        return nullptr;
    }
    return task;
}

engine::Vec2 DrawingSlides::BoxSize(const engine::Object& object)
{
    if (const auto* box = object.GetComponent<engine::BoxCollider>()) return {box->size.x, box->size.y};
    // The fallback is the full screen width by half its height.
    return {PelluviaController::ScreenWidth, PelluviaController::ScreenHeight / 2.0f};
}

std::vector<engine::Handle<engine::Object>> DrawingSlides::Build(engine::Object& owner, engine::Object& work,
                                                                 std::size_t count,
                                                                 engine::Handle<engine::Object>& strip)
{
    const float W = PelluviaController::ScreenWidth;
    engine::World& world = owner.GetWorld();
    engine::Object& row = world.CreateObject("dragArea", &owner);
    strip = engine::Handle(&row);
    const engine::Vec2 size = BoxSize(work);
    // The top edge, taken before the loop changes `work`: centred at y = 100 and 400 high, it
    // gives 300.
    const float y = work.LocalPosition().y + size.y / 2.0f;
    std::vector<engine::Handle<engine::Object>> areas;
    for (std::size_t i = 0; i < count; ++i)
    {
        // The original becomes slide 0 and is set up first, so later copies start from an area
        // that already hangs from its top. With a count of zero `work` stays where it was.
        engine::Object& area = i == 0 ? work : world.Instantiate(work, &row);
        if (i == 0) area.SetParent(&row, false);
        area.SetName("workArea_" + std::to_string(i));
        // With W = 1000 the slides stand at 0, 1010 and 2020, which leaves a gap of 10 between
        // neighbours.
        area.SetLocalPosition({static_cast<float>(i) * (W + W / 100.0f), y, -2.0f});
        // The area now hangs from its upper edge: its face and its box hang with it, so a tap, and
        // whatever measures the area, finds it where it shows.
        auto* box = area.GetComponent<engine::BoxCollider>();
        if (!box) box = &area.AddComponent<engine::BoxCollider>();
        box->size = {size.x, size.y, std::max(box->size.z, 1.0f)};
        // A height of 400 puts the centre at -200, so the box reaches from the area's position
        // down to -400. The depth above is at least 1, so the box is never flat.
        box->center = {0.0f, -size.y / 2.0f, box->center.z};
        if (auto* face = area.GetComponent<engine::SlicedSprite>())
            face->anchor = engine::Anchor::UpperCenter;
        areas.emplace_back(&area);
    }
    return areas;
}

engine::TweenHandle DrawingSlides::MoveTo(engine::Object* strip, int slide)
{
    if (!strip) return {};
    const float W = PelluviaController::ScreenWidth;
    const engine::Vec3 at = strip->LocalPosition();
    // The strip moves against the slide's own offset: for slide 2 with W = 1000 it goes to -2020,
    // which brings that slide to the middle. The number is not checked against the slides built,
    // so the caller keeps it in range.
    engine::TweenHandle move = strip->GetWorld().GetOrAddSystem<engine::TweenManager>().LocalMove(
        *strip, {-static_cast<float>(slide) * (W + W / 100.0f), at.y, at.z}, 0.4f);
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
        sound->PlayRandomAudio(sound->pageFlip, "pageFlip_");
    return move;
}

bool DrawingSlides::OnLastSlide(TaskResult::Status status)
{
    if (status == TaskResult::Status::Done)
        TaskScreenEvents::forwardTimerChanged.Raise(0.0f, true);
    else if (status == TaskResult::Status::FullyViewed)
        TaskScreenEvents::forwardTimerChanged.Raise(-1.0f, false);
    // An Opened task raises nothing here, because ViewedCountdown raises the timer itself when it
    // starts.
    return status == TaskResult::Status::Opened;
}

// The screen is passed as a handle and looked up again after the wait, as it may be gone by then.
// The routine does not notice a change of slide; stopping it is up to whoever started it.
engine::Routine DrawingSlides::ViewedCountdown(engine::Handle<TaskScript> screen)
{
    TaskScreenEvents::forwardTimerChanged.Raise(15.0f, false);
    co_await engine::WaitSeconds(15.0f);
    if (TaskScript* s = screen.Get()) s->SetViewed();
}

void DrawingSlides::OnPrevSlide(TaskResult::Status status)
{
    // A Done task keeps its finished timer on the way back; other states, Opened included, replace
    // a countdown's 15 with -1.
    const bool done = status == TaskResult::Status::Done;
    TaskScreenEvents::forwardTimerChanged.Raise(done ? 0.0f : -1.0f, done);
}

} // namespace pelluvia

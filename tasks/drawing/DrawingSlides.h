#pragma once

#include "content/TaskResult.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"

#include <cstddef>
#include <vector>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

class TaskColorizeImage;
class TaskScript;

// The slides of the drawing screens: one work area per picture side by side on an invisible strip
// "dragArea", which moves from slide to slide, and the forward button's timer as the child
// reaches the last slide or goes back. Sizes are world units (W the screen width).
class DrawingSlides final
{
public:
    DrawingSlides() = delete;

    // Most pictures of one task: bounds what a server may send.
    static constexpr std::size_t maxPictures = 50;

    // The screen's task (InitCurrentTask) as the colouring task it must be, or null: a task
    // without pictures, or with more than maxPictures, ends the screen (Quit, with a warning).
    static TaskColorizeImage* BindPictures(TaskScript& screen);

    // The size of the object's box collider (half the screen without one).
    static engine::Vec2 BoxSize(const engine::Object& object);
    // The strip under `owner` with `work` as slide 0 and count - 1 copies of it, named
    // "workArea_" + i, at x = i x (W + W / 100), their top edge where `work`'s was; each gets a
    // box collider of `work`'s size. The strip goes into `strip`; the areas are returned.
    static std::vector<engine::Handle<engine::Object>> Build(engine::Object& owner, engine::Object& work,
                                                             std::size_t count,
                                                             engine::Handle<engine::Object>& strip);
    // Moves the strip to slide `slide` in 0.4 s with a page-flip sound; the move's handle, inactive
    // without a strip.
    static engine::TweenHandle MoveTo(engine::Object* strip, int slide);
    // The forward button's timer on arriving at the last slide; true when the caller is to start
    // its 15-second viewed countdown (the task is still Opened).
    static bool OnLastSlide(TaskResult::Status status);
    // The 15-second countdown on the last slide, after which the screen counts as viewed.
    static engine::Routine ViewedCountdown(engine::Handle<TaskScript> screen);
    // The timer before going back a slide.
    static void OnPrevSlide(TaskResult::Status status);
};

} // namespace pelluvia

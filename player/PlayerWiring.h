#pragma once

#include "engine/core/Routine.h"

namespace engine
{
class Instance;
}

namespace pelluvia
{

class LessonNavigation;

// Connects the player to the events of the layers below: a lesson result made anew marks the
// lesson scene (its information screen clears the mark), and the encouragement voice plays
// what the encouragement chooses (EncouragementVoice); the transition screen, the stars, the done
// panel and the colouring task's done bar take the navigation style PelluviaController
// chooses. The layer that knows both (the
// start-up, or a test's fixture) calls Connect once; the subscriptions end when `owner` is
// destroyed.
class PlayerWiring final
{
public:
    PlayerWiring() = delete;

    static void Connect(const engine::Instance& owner);

private:
    // Moves on from the finished web page of task `taskId` to the lesson's next task, once the
    // task change running now has ended; nothing when the lesson no longer shows that task.
    // Runs on `navigation`, so it ends with it.
    static engine::Routine GoOnFromPage(LessonNavigation& navigation, int taskId);
};

} // namespace pelluvia

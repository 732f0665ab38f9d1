#pragma once

#include "app/PelluviaController.h"

#include <memory>

namespace pelluvia
{

class Lesson;
class TaskScript;

// The lesson scene. Only what the lesson results need is here so far: the lesson being
// played and the flag that its result was made anew; the scene comes with the lesson player.
class LessonScene final : public PelluviaController
{
public:
    std::shared_ptr<Lesson> lesson;
    // Set when the lesson's result was made anew; the lesson information screen clears it.
    bool isCreateNewResult = false;

    // The running task screen of the lesson, or null.
    TaskScript* GetCurrentTaskScript() const;
    // Done tasks among the lesson's counted tasks (those that show a star and keep a result);
    // allCount receives the number of counted tasks.
    int DoneTasksCount(int& allCount) const;
};

} // namespace pelluvia

#pragma once

#include "app/PelluviaBehaviour.h"

#include <memory>

namespace pelluvia
{

class Lesson;
class TaskScreen;

// Stand-in: holds the lesson scene's state (the lesson played, the new-result flag) for later work.
class LessonScene final : public PelluviaBehaviour
{
public:
    std::shared_ptr<Lesson> lesson;
    // Set when the lesson's result was made anew; the lesson information screen clears it.
    bool isCreateNewResult = false;

    // The running task screen of the lesson, or null.
    TaskScreen* GetCurrentTaskScript() const;
    // Done tasks among the lesson's counted tasks (those that show a star and keep a result);
    // allCount receives the number of counted tasks.
    int DoneTasksCount(int& allCount) const;
};

} // namespace pelluvia

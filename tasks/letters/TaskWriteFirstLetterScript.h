#pragma once

#include "tasks/letters/LetterTaskScreen.h"

namespace pelluvia
{

// The screen of write_first_letter tasks, whose model holds only the common keys: it shows the
// task's title and areas, and the task counts as done once it has been shown.
class TaskWriteFirstLetterScript final : public LetterTaskScreen
{
public:
    void Update() override;

protected:
    void CreateScreen() override;

private:
    bool shownReported = false;
};

} // namespace pelluvia

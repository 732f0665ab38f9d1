#include "tasks/letters/TaskWriteFirstLetterScript.h"

namespace pelluvia
{

void TaskWriteFirstLetterScript::CreateScreen()
{
    if (!InitCurrentTask()) return;
    LoadTaskAreas([this](std::vector<Task::Area>&, engine::BoxCollider*) { SetTask(); });
}

void TaskWriteFirstLetterScript::Update()
{
    if (!IsPlayable()) return;
    UpdateHelper(true);
    if (shownReported) return;
    shownReported = true;
    NotifyOnNewAnswerGiven(true, false);
}

} // namespace pelluvia

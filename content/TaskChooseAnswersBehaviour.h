#pragma once

#include "content/TaskBehaviour.h"

namespace pelluvia
{

class TaskChooseAnswers;

// Builds the choose-answers screen of the task's view; the chat view first turns the answers
// into the task's chat items.
class TaskChooseAnswersBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskChooseAnswers& t);
    // One chat item per answer: id, text, correct flag, the first colour of its background
    // text, its first picture and caption.
    static void FillChatItems(TaskChooseAnswers& t);
};

} // namespace pelluvia

#pragma once

#include "content/tasks/TaskBehaviour.h"

namespace pelluvia
{

class TaskKeyPhrase;

// Builds the key-phrase screen of its template.
class TaskKeyPhraseBehaviour final : public TaskBehaviour
{
public:
    void Init() override;
    static ScreenChoice ScreenFor(const TaskKeyPhrase& t);
};

} // namespace pelluvia

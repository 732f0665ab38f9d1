#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskKeyPhrase.h"

namespace pelluvia
{

// Builds the key-phrase screen of its template.
class TaskKeyPhraseBehaviour final : public ModelScreenBehaviour<TaskKeyPhrase, TaskKeyPhraseBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskKeyPhrase& t);
};

} // namespace pelluvia

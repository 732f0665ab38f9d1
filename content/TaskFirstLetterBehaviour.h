/*
 * Declares the first-letter screen choice; ScreenFor is static, so it can be called without a
 * behaviour object.
 */
#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskFirstLetter.h"

namespace pelluvia
{

// Builds the first-letter screen.
class TaskFirstLetterBehaviour final : public ModelScreenBehaviour<TaskFirstLetter, TaskFirstLetterBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskFirstLetter& t);
};

} // namespace pelluvia

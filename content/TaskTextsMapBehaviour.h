/*
 * Connects the texts-map model to the text screen through a static choice that needs no instance.
 */
#pragma once

#include "content/ModelScreenBehaviour.h"
#include "content/tasks/TaskTextsMap.h"

namespace pelluvia
{

// Builds the text screen.
class TaskTextsMapBehaviour final : public ModelScreenBehaviour<TaskTextsMap, TaskTextsMapBehaviour>
{
public:
    static ScreenChoice ScreenFor(const TaskTextsMap& t);
};

} // namespace pelluvia

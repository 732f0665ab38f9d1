#pragma once

#include "content/tasks/TaskWebViewBehaviour.h"

namespace pelluvia
{

// Shows the task as a page of the web client.
class TaskAnimationBehaviour final : public TaskWebViewBehaviour
{
};

} // namespace pelluvia

#pragma once

#include "content/tasks/TaskWebViewBehaviour.h"

namespace pelluvia
{

// Shows the task as a page of the web client.
class TaskColorizePhraseBehaviour final : public TaskWebViewBehaviour
{
};

} // namespace pelluvia

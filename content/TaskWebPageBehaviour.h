#pragma once

#include "content/TaskWebViewBehaviour.h"
#include "content/tasks/TaskAnimation.h"
#include "content/tasks/TaskAudio.h"
#include "content/tasks/TaskColorizePhrase.h"
#include "content/tasks/TaskDrawImage.h"

namespace pelluvia
{

// The behaviour of a task type whose model is shown as a page of the web client and that adds
// nothing to TaskWebViewBehaviour; Model only gives each type a class of its own.
template <class Model>
class TaskWebPageBehaviour final : public TaskWebViewBehaviour
{
};

using TaskAnimationBehaviour = TaskWebPageBehaviour<TaskAnimation>;
using TaskAudioBehaviour = TaskWebPageBehaviour<TaskAudio>;
using TaskColorizePhraseBehaviour = TaskWebPageBehaviour<TaskColorizePhrase>;
using TaskDrawImageBehaviour = TaskWebPageBehaviour<TaskDrawImage>;

} // namespace pelluvia

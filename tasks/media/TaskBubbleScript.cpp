#include "tasks/media/TaskBubbleScript.h"

#include "app/Dbg.h"
#include "content/TaskBubbleResult.h"
#include "content/tasks/TaskBubble.h"
#include "storage/Storage.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void TaskBubbleScript::Start()
{
    auto* model = dynamic_cast<TaskBubble*>(InitCurrentTask());
    if (!model) return;
    if (model->text.empty() || model->imagePath.empty())
    {
        Dbg::LogWarning(model->text.empty() ? "No text text!" : "No image for the bubble task!");
        Quit();
        return;
    }
    engine::Handle<engine::Component> self(this);
    Storage::GetTexture(model->imagePath,
                        [this, self](std::shared_ptr<engine::Texture>)
                        {
                            // Whatever the outcome: a picture that failed still lets the task be set.
                            if (!self.Get()) return;
                            LoadTaskAreas([this](std::vector<Task::Area>&, engine::BoxCollider*)
                                          { SetTask(); });
                        });
}

void TaskBubbleScript::SaveResult()
{
    if (PreviewMode() || !CurrentTask()) return;
    // A bubble has nothing to answer: once it was shown, leaving it finishes it.
    if (IsTaskSet()) currStatus = TaskResult::Status::Done;
    SaveCurrentResult(std::make_unique<TaskBubbleResult>(CurrentTask()->taskId));
}

} // namespace pelluvia

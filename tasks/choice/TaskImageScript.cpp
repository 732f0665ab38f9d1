#include "tasks/choice/TaskImageScript.h"

#include "tasks/choice/ChoiceSupport.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/CurrentTask.h"
#include "content/LessonResult.h"
#include "content/TaskImageResult.h"
#include "storage/Storage.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitTemplates.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

namespace pelluvia
{

void TaskImageScript::InitOnAwake()
{
    TaskScript::InitOnAwake();
    if (!DeferCreationUntilUnderTask()) CreateScreen();
}

void TaskImageScript::Start()
{
    if (TakePendingCreation()) CreateScreen();
}

void TaskImageScript::CreateScreen()
{
    task = dynamic_cast<TaskImage*>(InitCurrentTask());
    if (!task) return;
    const float SH = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const float percent =
        PelluviaController::safeAspect > 0.0f && 1.0f / PelluviaController::safeAspect > 1.5f ? 16.0f : 8.0f;
    engine::Object& source = ToolkitTemplates::AnswerCell(GetWorld());
    bgHeaderArea = TaskUtils::CreateArea(source, "headerArea ", &GetObject(), SH / 2.0f, percent, 100.0f,
                                         rectHeaderArea, {0.0f, SH / 2.0f, -100.0f},
                                         {0.0f, SH / 2.0f, -100.0f}, {0.2f, 0.2f, 0.2f, 0.3f});
    TaskUtils::DestroyTrf(&source);
    if (bgHeaderArea)
    {
        if (auto* sprite = bgHeaderArea->GetComponent<engine::SlicedSprite>())
            sprite->anchor = engine::Anchor::UpperCenter;
        TaskUtils::CreateBubble(engine::Utf::ToUtf8(sTitle), {rectHeaderArea.width, rectHeaderArea.height},
                                "titleObjUI", bgHeaderArea, -10.0f, false, 0.0f, 0.0f, {p, p, p, 0.0f}, "",
                                {1.0f, 1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
                                false, static_cast<int>(TaskUtils::Anchor::UpperCenter));
    }
    if (task->imagePath.empty())
    {
        TaskFonImageLoaded(nullptr);
        return;
    }
    const engine::Handle<TaskImageScript> self(this);
    Storage::GetTexture(task->imagePath,
                        [self](std::shared_ptr<engine::Texture> texture)
                        {
                            if (TaskImageScript* screen = self.Get())
                                screen->TaskFonImageLoaded(std::move(texture));
                        });
}

void TaskImageScript::TaskFonImageLoaded(std::shared_ptr<engine::Texture> texture)
{
    const float W = PelluviaController::ScreenWidth;
    if (texture && texture->Width() > 0)
    {
        const float w = static_cast<float>(texture->Width());
        const float h = static_cast<float>(texture->Height());
        bgImageArea = TaskUtils::CreateSpriteQuad(texture, {W, W / w * h});
        if (bgImageArea) bgImageArea->SetParent(&GetObject(), false);
        mScaleForAnimation = h / 2048.0f * W / w;
    }
    LoadSpineSkeletons();
    SetTask();
    if (PreviewMode()) return;
    if (const TaskResult* stored = LessonResult::GetTaskResult(task))
    {
        currStatus = stored->status();
        if (currStatus == TaskResult::Status::FullyViewed)
        {
            TaskScreenEvents::forwardTimerChanged.Raise(-1.0f, false);
            return;
        }
    }
    TaskScreenEvents::forwardTimerChanged.Raise(viewSeconds, false);
    countdown.Stop();
    countdown = StartRoutine(ViewCountdown());
}

engine::Routine TaskImageScript::ViewCountdown()
{
    float left = viewSeconds;
    while (left > 0.0f)
    {
        co_await engine::NextFrame();
        if (!IsPaused()) left -= GetWorld().GetTime().deltaTime;
    }
    SetViewed();
    // Looking at the picture is the whole task: it counts as finished.
    NotifyOnNewAnswerGiven(true, false);
}

void TaskImageScript::LoadSpineSkeletons()
{
    if (task && !task->Spines.empty())
        Dbg::LogWarning("TaskImage: " + std::to_string(task->Spines.size()) +
                        " skeletons not shown: no skeleton runtime in this build");
    HideLoadingIndicator(false);
}

void TaskImageScript::SaveResult()
{
    if (PreviewMode() || !IsLoaded()) return;
    if (!task)
    {
        Dbg::LogWarning("no current task init, can't save result!");
        return;
    }
    SaveCurrentResult(std::make_unique<TaskImageResult>(task->taskId));
}

void TaskImageScript::OnDestroy()
{
    OnDestroyTask();
}

} // namespace pelluvia

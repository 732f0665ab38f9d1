#include "tasks/media/TaskTextScript.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/tasks/TaskTextsMap.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void TaskTextScript::Start()
{
    auto* model = dynamic_cast<TaskTextsMap*>(InitCurrentTask());
    if (!model) return;
    const float p = PelluviaController::padding;
    float y = p;
    if (!model->title.empty())
    {
        title = AddText("Title", model->title, y, 48.0f);
        if (title) y += title->RenderedHeight() + p;
    }
    if (!model->text.empty()) body = AddText("Text", model->text, y, 36.0f);
    if (!PreviewMode()) HideLoadingIndicator(false);
    loaded = true;
    // The framework's set-up (stored status, answer stars, background music) runs as for any task.
    SetTask();
}

IPelText* TaskTextScript::AddText(std::string name, std::u16string_view text, float y, float fontSize)
{
    IPelText* shown = UTextCreate::CreateUiTextGO(&GetObject(), std::move(name), true);
    if (!shown) return nullptr;
    const float p = PelluviaController::padding;
    // Anchored at its upper left corner and wrapped to the screen, so a long text stays on it.
    shown->SetColor(ColorUtils::pelluviaColors[PelluviaColors::TextDefault]);
    shown->SetPivot({0.0f, 1.0f});
    shown->SetAlignment(0);
    shown->SetTextContainerSize({PelluviaController::ScreenWidth - 2.0f * p, fontSize * 1.5f});
    shown->SetVerticalOverflow(1);
    shown->FontSize(fontSize);
    shown->SetText(text);
    shown->ForceMeshUpdate();
    engine::Object& object = shown->Object();
    object.SetPosition({p - PelluviaController::ScreenWidth / 2.0f,
                        PelluviaController::ScreenHeight / 2.0f - y, object.Position().z});
    return shown;
}

void TaskTextScript::RunTask(bool isNavigationEnable)
{
    TaskScript::RunTask(isNavigationEnable);
    if (IsTaskSet()) currStatus = TaskResult::Status::Done;
}

void TaskTextScript::OnVoiceoverFinished()
{
    TaskScreenEvents::forwardTimerChanged.Raise(static_cast<float>(DELAY_TILL_FWD_SHORT), false);
}

} // namespace pelluvia

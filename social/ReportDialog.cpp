/*
 * Puts a report dialog in the shared input slot and decides on OK whether the typed text goes out
 * as feedback or is answered with a popup. CreateObj places the dialog's own handlers on the base
 * buttons, while a caller's handlers are kept aside in callerOk and callerCancel. A press
 * therefore runs OnOk or OnCancel first, which start the closing and then call the caller.
 */
#include "social/ReportDialog.h"

#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "player/LessonRating.h"
#include "player/LessonScene.h"
#include "settings/Localization.h"
#include "social/Feedback.h"
#include "tasks/framework/TaskScript.h"
#include "ui/dialogs/DialogM.h"
#include "ui/widgets/PelInputText.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/Utf.h"

#include <utility>

namespace pelluvia
{

ReportDialog* ReportDialog::Instance()
{
    if (InputDialog::isInstance()) return dynamic_cast<ReportDialog*>(InputDialog::Instance());
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("InputDialog");
    ReportDialog& dialog = object.AddComponent<ReportDialog>();
    // A closing dialog still holds the slot: the new one has removed itself.
    return object.IsBeingDestroyed() ? nullptr : &dialog;
}

ReportDialog* ReportDialog::CreateObj(engine::Object* parentTrf, float size_x, float size_y, float lpos_x,
                                      float lpos_y, float lpos_z, std::string_view titleString,
                                      std::string_view buttonOkText, std::string_view buttonCancelText,
                                      std::string_view type)
{
    InputDialog::CreateObj(parentTrf, {size_x, size_y}, {lpos_x, lpos_y, lpos_z}, titleString, buttonOkText,
                           buttonCancelText, false, 30.0f, PelInputText::Multiline | PelInputText::Insert);
    reportType = std::string(type);
    // The base versions are named explicitly because the overrides in this class merely store a
    // caller's handler. An unqualified call would put OnOk into callerOk and leave the button
    // without it.
    InputDialog::SubscribeToOkButtonClick([this] { OnOk(); });
    InputDialog::SubscribeToCancelButtonClick([this] { OnCancel(); });
    return this;
}

void ReportDialog::SubscribeToOkButtonClick(std::function<void()> handler)
{
    callerOk = std::move(handler);
}

void ReportDialog::SubscribeToCancelButtonClick(std::function<void()> handler)
{
    callerCancel = std::move(handler);
}

bool ReportDialog::ReportTextAccepted(std::u16string_view text)
{
    return LessonRating::ReportTextAccepted(text);
}

void ReportDialog::OnOk()
{
    const std::u16string typed = Text();
    if (ReportTextAccepted(typed))
    {
        // Each id stays -1 unless it is found. The task id needs a lesson in the scene, a current
        // script that is a TaskScript and a task in it, so a report can carry lesson 3 with task
        // -1.
        int lessonId = -1;
        int taskId = -1;
        if (LessonScene* scene = PelluviaController::_LessonScene.Get(); scene && scene->lesson)
        {
            lessonId = scene->lesson->number;
            if (auto* task = dynamic_cast<TaskScript*>(scene->lesson->CurrentTaskScript()))
                if (const Task* current = task->CurrentTask()) taskId = current->taskId;
        }
        Feedback::Current().SendFeedback(reportType + "\n" + engine::Utf::ToUtf8(typed), lessonId, taskId,
                                         "");
    }
    else
    {
        // The child learns that nothing was sent, rather than waiting for an answer.
        DialogM::CreatePopup(nullptr, {0.6f * PelluviaController::ScreenWidth, 140.0f},
                             Localization::Translate("ReportNotSent"), notSentPopupSeconds, nullptr);
    }
    // The handler is copied before the closing starts, so the call does not depend on the member,
    // and a handler that subscribes anew does not replace the function that is running.
    std::function<void()> then = callerOk;
    HideAndDestroy(0.3f);
    if (then) then();
}

void ReportDialog::OnCancel()
{
    std::function<void()> then = callerCancel;
    HideAndDestroy(0.3f);
    if (then) then();
}

} // namespace pelluvia

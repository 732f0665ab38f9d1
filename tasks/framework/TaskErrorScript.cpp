#include "tasks/framework/TaskErrorScript.h"

#include "app/PelluviaController.h"
#include "content/tasks/TaskError.h"
#include "settings/Settings.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "ui/IPelText.h"
#include "ui/UTextCreate.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void TaskErrorScript::Start()
{
    const auto* error = dynamic_cast<const TaskError*>(Task::CurrentTask());
    if (!error) return;
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    IPelText* title = UTextCreate::CreateUiTextGO(&GetObject(), "Title", false);
    IPelText* description = UTextCreate::CreateUiTextGO(&GetObject(), "Description", false);
    const bool own = Settings::DeveloperMode() && !error->title.empty();
    for (IPelText* text : {title, description})
        if (text)
        {
            text->SetTextContainerSize({w, h});
            text->FontSize(45, 25);
        }
    if (title)
    {
        if (own)
            title->SetText(std::u16string_view(error->title));
        else
            title->SetText(std::string_view(defaultTitle));
        const float z = title->Object().LocalPosition().z;
        title->Object().SetLocalPosition({p - w / 2, h / 2 - p, z});
    }
    if (description)
    {
        if (Settings::DeveloperMode() && !error->description.empty())
            description->SetText(std::u16string_view(error->description));
        const float z = description->Object().LocalPosition().z;
        const float titleHeight = title ? title->TextContainerSize().y : 0.0f;
        description->Object().SetLocalPosition({p - w / 2, h / 2 - 4.5f * p - titleHeight, z});
    }
    HideLoadingIndicator(false);
    TaskScreenEvents::naviBarModeRequested.Raise(TaskScreenEvents::NaviBarMode::Error);
}

} // namespace pelluvia

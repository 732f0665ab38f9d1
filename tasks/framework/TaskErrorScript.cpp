#include "tasks/framework/TaskErrorScript.h"

#include "app/PelluviaController.h"
#include "content/tasks/TaskError.h"
#include "settings/Settings.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace pelluvia
{

namespace
{
// A warm card under the texts, so that they read over any lesson background or picture.
constexpr engine::Color cardColor{1.0f, 0.98f, 0.94f, 1.0f};
} // namespace

void TaskErrorScript::Start()
{
    const Task* task = Task::CurrentTask();
    if (!task) return;
    // A task whose type has no screen comes here as itself: it has a title but no description.
    const auto* error = dynamic_cast<const TaskError*>(task);
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // Below the lesson's top strip, which would cover the text's first line.
    const float top = h / 2 - PelluviaController::NaviBarHeight();
    IPelText* title = UTextCreate::CreateUiTextGO(&GetObject(), "Title", false);
    IPelText* description = UTextCreate::CreateUiTextGO(&GetObject(), "Description", false);
    const bool own = Settings::DeveloperMode() && !task->title.empty();
    for (IPelText* text : {title, description})
        if (text)
        {
            // Dark lines from the box's upper-left corner, legible on the light lesson background.
            text->SetColor(PelluviaController::defaultBlackColor);
            text->SetPivot({0.0f, 1.0f});
            text->SetAlignment(0);
            text->SetTextContainerSize({w - 2 * p, h / 2});
            text->FontSize(45, 25);
        }
    if (title)
    {
        if (own)
            title->SetText(std::u16string_view(task->title));
        else
            title->SetText(std::string_view(defaultTitle));
        const float z = title->Object().LocalPosition().z;
        title->Object().SetLocalPosition({p - w / 2, top - p, z});
    }
    if (description)
    {
        if (error && Settings::DeveloperMode() && !error->description.empty())
            description->SetText(std::u16string_view(error->description));
        const float z = description->Object().LocalPosition().z;
        // The title's lines as drawn, not its screen-sized box: the description follows them.
        const float titleHeight = title ? title->PreferredHeight() : 0.0f;
        description->Object().SetLocalPosition({p - w / 2, top - 4.5f * p - titleHeight, z});
    }
    if (title)
    {
        const float descriptionHeight =
            description && !description->Text().empty() ? 3.5f * p + description->PreferredHeight() : 0.0f;
        const engine::Vec2 size{w - p, 2.0f * p + title->PreferredHeight() + descriptionHeight};
        engine::Object& card = GetWorld().CreateObject("Card", &GetObject());
        card.SetLocalPosition({0.0f, top - p / 2.0f - size.y / 2.0f, 0.0f});
        // Just behind the texts, in front of the lesson's background picture.
        const engine::Vec3 at = card.Position();
        card.SetPosition({at.x, at.y, title->Object().Position().z + 0.01f});
        ToolkitSprites::AddFace(card, "ButtonIconCollection", "circleR40", size, cardColor);
    }
    HideLoadingIndicator(false);
    TaskScreenEvents::naviBarModeRequested.Raise(TaskScreenEvents::NaviBarMode::Error);
}

} // namespace pelluvia

#include "tasks/media/TaskTextScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/tasks/TaskTextsMap.h"
#include "storage/Storage.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture.h"

#include <algorithm>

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
    if (!model->text.empty())
    {
        body = AddText("Text", model->text, y, 36.0f);
        if (body) y += body->RenderedHeight() + p;
    }
    std::u16string told;
    for (const phrasesData& phrase : model->phData)
        if (!phrase.phrasesText.empty()) told += (told.empty() ? u"" : u" ") + phrase.phrasesText;
    if (!told.empty())
    {
        phrases = AddText("Phrases", told, y, 36.0f);
        if (phrases) y += phrases->RenderedHeight() + p;
    }
    if (y > p) AddTextCard(y);
    if (!model->imagePath.empty())
    {
        const engine::Handle<TaskTextScript> self(this);
        Storage::GetTexture(model->imagePath,
                            [self, y](std::shared_ptr<engine::Texture> texture)
                            {
                                if (TaskTextScript* screen = self.Get()) screen->ShowPicture(texture, y);
                            });
    }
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
    shown->SetColor(textColor);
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

void TaskTextScript::AddTextCard(float y)
{
    // The texts stand on a rounded cream card: straight on the lesson's pale scene they read as
    // part of a washed-out picture. The card keeps the texts where they are and hugs them, from a
    // quarter padding inside the screen's top and sides to half a padding below the last text.
    const float p = PelluviaController::padding;
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const engine::Vec2 size{W - 0.5f * p, y - 0.75f * p};
    engine::Object* card = TaskUtils::CreatePanel(&GetObject(), {}, size, textCardRadius, textCardColor);
    if (!card) return;
    card->SetName("TextCard");
    // Its shown size; nothing is tapped here.
    auto& box = card->AddComponent<engine::BoxCollider>();
    box.size = {size.x, size.y, 0.0f};
    box.SetEnabled(false);
    // Between the lesson background, 0.4 in front of the task's layer, and the texts, 1 in front.
    card->SetPosition({0.0f, H / 2.0f - 0.25f * p - size.y / 2.0f, GetObject().Position().z - 0.6f});
    textCard = engine::Handle<engine::Object>(card);
}

void TaskTextScript::ShowPicture(const std::shared_ptr<engine::Texture>& texture, float y)
{
    if (!texture || texture->Width() <= 1 || texture->Height() <= 1)
    {
        Dbg::LogWarning("The texts task's picture could not be loaded.");
        return;
    }
    const float p = PelluviaController::padding;
    const float top = PelluviaController::ScreenHeight / 2.0f - y;
    const float bottom = PelluviaController::NaviBarTopYPos() + p;
    // Large, but never more than three quarters of the window's shorter side.
    const float most = 0.75f * std::min(PelluviaController::ScreenWidth, PelluviaController::ScreenHeight);
    const engine::Vec2 room{std::min(PelluviaController::ScreenWidth - 4.0f * p, most),
                            std::min(top - bottom - p, most)};
    if (room.x <= 0.0f || room.y <= 0.0f) return;
    const float k = std::min(room.x / static_cast<float>(texture->Width()),
                             room.y / static_cast<float>(texture->Height()));
    const engine::Vec2 size{k * static_cast<float>(texture->Width()),
                            k * static_cast<float>(texture->Height())};
    engine::Object* quad = TaskUtils::CreateSpriteQuad(texture, size);
    if (!quad) return;
    quad->SetName("Picture");
    // Its shown size; nothing is tapped here.
    quad->AddComponent<engine::BoxCollider>().size = {size.x, size.y, 0.0f};
    quad->SetParent(&GetObject(), false);
    quad->SetPosition({0.0f, (top + bottom) / 2.0f, GetObject().Position().z - 0.5f});
    picture = engine::Handle<engine::Object>(quad);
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

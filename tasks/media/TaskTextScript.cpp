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
    std::u16string told;
    for (const phrasesData& phrase : model->phData)
        if (!phrase.phrasesText.empty()) told += (told.empty() ? u"" : u" ") + phrase.phrasesText;
    // Without a picture the texts make a page of their own, centred on a card in the work area;
    // with one they stack at the upper left across the screen, above it.
    const float W = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    const bool page = model->imagePath.empty();
    const float width = page ? pageShare * (W - 4.0f * p) - 4.0f * p : W - 2.0f * textInset * p;
    const int alignment = page ? IPelText::alignUpperCenter : 0;
    const float print = page ? 1.0f : topPrint;
    if (!model->title.empty())
        title = AddText("Title", model->title, titleFontSize * print, width, alignment);
    if (!model->text.empty()) body = AddText("Text", model->text, textFontSize * print, width, alignment);
    if (!told.empty()) phrases = AddText("Phrases", told, textFontSize * print, width, alignment);
    if (page)
        ShowPage();
    else
        ShowAtTop(model->imagePath);
    if (!PreviewMode()) HideLoadingIndicator(false);
    loaded = true;
    // The framework's set-up (stored status, answer stars, background music) runs as for any task.
    SetTask();
}

std::vector<IPelText*> TaskTextScript::ShownTexts() const
{
    std::vector<IPelText*> shown;
    for (IPelText* text : {title, body, phrases})
        if (text) shown.push_back(text);
    return shown;
}

void TaskTextScript::ShowAtTop(const std::string& imagePath)
{
    const float p = PelluviaController::padding;
    float y = textTop * p;
    for (IPelText* text : ShownTexts())
    {
        Place(*text, textInset * p - PelluviaController::ScreenWidth / 2.0f,
              PelluviaController::ScreenHeight / 2.0f - y);
        y += text->RenderedHeight() + p;
    }
    if (y > textTop * p) AddTextCard(y);
    const engine::Handle<TaskTextScript> self(this);
    Storage::GetTexture(imagePath,
                        [self, y](std::shared_ptr<engine::Texture> texture)
                        {
                            if (TaskTextScript* screen = self.Get()) screen->ShowPicture(texture, y);
                        });
}

void TaskTextScript::ShowPage()
{
    const std::vector<IPelText*> shown = ShownTexts();
    if (shown.empty()) return;
    const float p = PelluviaController::padding;
    const float top = PelluviaController::ScreenHeight / 2.0f - p;
    const float bottom = PelluviaController::NaviBarTopYPos() + p;
    const engine::Vec2 size{pageShare * (PelluviaController::ScreenWidth - 4.0f * p),
                            pageShare * (top - bottom)};
    const float middle = (top + bottom) / 2.0f;
    // The largest print whose texts, a padding apart, fit the page inside a margin of two paddings.
    float height = 0.0f;
    for (float scale : pageScales)
    {
        height = -p;
        for (IPelText* text : shown)
        {
            text->FontSize((text == title ? titleFontSize : textFontSize) * scale);
            text->ForceMeshUpdate();
            height += text->RenderedHeight() + p;
        }
        if (height <= size.y - 4.0f * p) break;
    }
    float y = middle + height / 2.0f;
    for (IPelText* text : shown)
    {
        Place(*text, 0.0f, y);
        y -= text->RenderedHeight() + p;
    }
    AddCard(size, {0.0f, middle}, pageBorderWidth);
}

IPelText* TaskTextScript::AddText(std::string name, std::u16string_view text, float fontSize, float width,
                                  int alignment)
{
    IPelText* shown = UTextCreate::CreateUiTextGO(&GetObject(), std::move(name), true);
    if (!shown) return nullptr;
    // Anchored at the middle of its upper edge when centred, else at its upper left corner, and
    // wrapped to its column, growing downwards.
    shown->SetColor(textColor);
    shown->SetPivot({alignment == IPelText::alignUpperCenter ? 0.5f : 0.0f, 1.0f});
    shown->SetAlignment(alignment);
    shown->SetTextContainerSize({width, fontSize * 1.5f});
    shown->SetVerticalOverflow(1);
    shown->FontSize(fontSize);
    shown->SetText(text);
    shown->ForceMeshUpdate();
    return shown;
}

void TaskTextScript::Place(IPelText& text, float x, float y)
{
    engine::Object& object = text.Object();
    object.SetPosition({x, y, object.Position().z});
}

void TaskTextScript::AddTextCard(float y)
{
    // The texts stand on a rounded cream card: straight on the lesson's pale scene they read as
    // part of a washed-out picture. The card stands a padding inside the screen's top and
    // cardInset inside its sides, its texts two paddings in from its sides and a padding below its
    // top, and ends three quarters of a padding below the last text.
    const float p = PelluviaController::padding;
    const engine::Vec2 size{PelluviaController::ScreenWidth - 2.0f * cardInset * p, y - 1.25f * p};
    AddCard(size, {0.0f, PelluviaController::ScreenHeight / 2.0f - p - size.y / 2.0f}, 0);
}

void TaskTextScript::AddCard(engine::Vec2 size, engine::Vec2 centre, int borderWidth)
{
    engine::Object* card = TaskUtils::CreatePanel(&GetObject(), {}, size, textCardRadius, textCardColor,
                                                  borderWidth, pageBorderColor);
    if (!card) return;
    card->SetName("TextCard");
    // Its shown size; nothing is tapped here.
    auto& box = card->AddComponent<engine::BoxCollider>();
    box.size = {size.x, size.y, 0.0f};
    box.SetEnabled(false);
    // Between the lesson background, 0.4 in front of the task's layer, and the texts, 1 in front.
    card->SetPosition({centre.x, centre.y, GetObject().Position().z - 0.6f});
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
    // As large as the room lets it, as far in from the sides as the card and a clear gap below it.
    const engine::Vec2 room{PelluviaController::ScreenWidth - 2.0f * cardInset * p, top - bottom - 3.0f * p};
    if (room.x <= 0.0f || room.y <= 0.0f) return;
    const float k = std::min(room.x / static_cast<float>(texture->Width()),
                             room.y / static_cast<float>(texture->Height()));
    const engine::Vec2 size{k * static_cast<float>(texture->Width()),
                            k * static_cast<float>(texture->Height())};
    // Softly rounded, so a picture on an opaque ground sits on the scene as a card does.
    engine::Object* quad = TaskUtils::CreateSpriteQuadRounded(texture, size, nullptr, {}, pictureRadius);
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

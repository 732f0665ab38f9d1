#include "tasks/media/TaskBubbleScript.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/TaskBubbleResult.h"
#include "content/tasks/TaskBubble.h"
#include "storage/Storage.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/text/Utf.h"

#include "engine/render/Texture.h"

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

void TaskBubbleScript::ShowPictureAndBubble(const std::shared_ptr<engine::Texture>& texture)
{
    auto* model = dynamic_cast<TaskBubble*>(CurrentTask());
    if (!model) return;
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // The picture fills the lower part of the screen above the navigation bar; the bubble
    // speaks from above it.
    const float bottom = -H / 2.0f + PelluviaController::GetNaviBarHeight() + p;
    const float bubbleHeight = 0.2f * H;
    const float top = H / 2.0f - 0.16f * H - bubbleHeight - 2.0f * p;
    if (texture && texture->Width() > 0 && texture->Height() > 0 && top > bottom)
    {
        const float side = top - bottom;
        const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
        const engine::Vec2 size =
            aspect >= 1.0f ? engine::Vec2{side, side / aspect} : engine::Vec2{side * aspect, side};
        if (PelSprite* picture =
                PelSprite::CreateSpriteFromTexture("BubbleImage", &GetObject(), size, texture))
            picture->GetObject().SetLocalPosition({0.0f, bottom + side / 2.0f, -5.0f});
    }
    const std::string text = engine::Utf::ToUtf8(model->text);
    if (engine::Object* bubble = TaskUtils::CreateBubble(
            text, {0.7f * W, bubbleHeight}, "BubbleText", &GetObject(), -10.0f, false, 0.0f, 0.0f,
            engine::Vec4(p), "Textures/white_bubble", {1.0f, 1.0f, 1.0f, 1.0f},
            ColorUtils::pelluviaColors[PelluviaColors::TextDefault], {0.0f, 0.0f, 0.0f, 0.0f}, false, 4))
        bubble->SetLocalPosition({0.0f, top + p + bubbleHeight / 2.0f, -10.0f});
}

void TaskBubbleScript::SaveResult()
{
    if (PreviewMode() || !CurrentTask()) return;
    // A bubble has nothing to answer: once it was shown, leaving it finishes it.
    if (IsTaskSet()) currStatus = TaskResult::Status::Done;
    SaveCurrentResult(std::make_unique<TaskBubbleResult>(CurrentTask()->taskId));
}

} // namespace pelluvia

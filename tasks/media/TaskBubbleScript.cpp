#include "tasks/media/TaskBubbleScript.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/TaskBubbleResult.h"
#include "content/tasks/TaskBubble.h"
#include "storage/Storage.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <limits>
#include <string>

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
                        [this, self](std::shared_ptr<engine::Texture> texture)
                        {
                            // Whatever the outcome: a picture that failed still lets the task be set.
                            if (!self.Get()) return;
                            LoadTaskAreas(
                                [this, texture](std::vector<Task::Area>& areas, engine::BoxCollider*)
                                {
                                    ShowPictureAndText(areas, texture);
                                    KeepAreaPicturesInside(areas);
                                    PointBubbleAtPicture();
                                    SetTask();
                                });
                        });
}

void TaskBubbleScript::ShowPictureAndText(const std::vector<Task::Area>& areas,
                                          std::shared_ptr<engine::Texture> texture)
{
    if (std::any_of(areas.begin(), areas.end(), [](const Task::Area& a) { return !a.areaImagePath.empty(); }))
        return;
    const auto* model = dynamic_cast<const TaskBubble*>(CurrentTask());
    if (BubbleUI_Script* bubble = TitleBubble(); bubble && model)
        bubble->BubbleAllUpdate(model->text, u"", BubleAreaSize());
    if (!texture || texture->Width() <= 1 || texture->Height() <= 1) return;
    // The band from the top of the first work area to the bottom of the last.
    float top = -std::numeric_limits<float>::infinity();
    float bottom = std::numeric_limits<float>::infinity();
    float width = 0.0f;
    float nearest = std::numeric_limits<float>::infinity();
    for (const Task::Area& area : areas)
    {
        const auto* object = static_cast<const engine::Object*>(area.oArea);
        const auto* box = object ? object->GetComponent<engine::BoxCollider>() : nullptr;
        if (area.areaType != Task::AreaType::Work || !box) continue;
        top = std::max(top, object->Position().y + box->size.y / 2.0f);
        bottom = std::min(bottom, object->Position().y - box->size.y / 2.0f);
        width = std::max(width, box->size.x);
        nearest = std::min(nearest, object->Position().z);
    }
    if (top <= bottom || width <= 0.0f) return;
    const float p = PelluviaController::padding;
    const engine::Vec2 room{width - 2.0f * p, top - bottom - 2.0f * p};
    const float k = std::min(room.x / static_cast<float>(texture->Width()),
                             room.y / static_cast<float>(texture->Height()));
    if (k <= 0.0f) return;
    const engine::Vec2 size{k * static_cast<float>(texture->Width()),
                            k * static_cast<float>(texture->Height())};
    engine::Object* quad = TaskUtils::CreateSpriteQuad(texture, size);
    if (!quad) return;
    quad->SetName("bubblePicture");
    // Its shown size; nothing is tapped here.
    auto& box = quad->AddComponent<engine::BoxCollider>();
    box.size = {size.x, size.y, 0.0f};
    box.SetEnabled(false);
    quad->SetParent(&GetObject(), false);
    // In front of the work areas: the lower one's translucent tint would otherwise wash out the
    // picture's lower half. The title bubble stands far nearer, so its tail stays over it.
    quad->SetPosition({0.0f, (top + bottom) / 2.0f, nearest - pictureLift});
    picture = *quad;
}

void TaskBubbleScript::KeepAreaPicturesInside(const std::vector<Task::Area>& areas)
{
    // An area's picture is fitted to its whole width, which on a narrow screen puts the
    // figure's ends on the screen's sides: shrink it to keep a margin on each side.
    const float margin = sideMargins * PelluviaController::padding;
    for (std::size_t k = 0; k < areas.size(); ++k)
    {
        const auto* area = static_cast<const engine::Object*>(areas[k].oArea);
        const auto* box = area ? area->GetComponent<engine::BoxCollider>() : nullptr;
        engine::Object* shown = GetObject().FindDeep("Area" + std::to_string(k) + "_BgImage");
        auto* sprite = shown ? shown->GetComponent<PelSprite>() : nullptr;
        if (!box || !sprite) continue;
        const engine::Vec2 size = sprite->Size();
        const float room = box->size.x - 2.0f * margin;
        if (size.x <= room || size.x <= 0.0f || room <= 0.0f) continue;
        sprite->SetSize(size * (room / size.x));
    }
}

void TaskBubbleScript::PointBubbleAtPicture()
{
    BubbleUI_Script* bubble = TitleBubble();
    const auto* model = dynamic_cast<const TaskBubble*>(CurrentTask());
    if (!bubble || !model) return;
    // The bubble's tail takes its plate's colour, so that the two read as one speech bubble.
    engine::Color plate{1.0f, 1.0f, 1.0f, 1.0f};
    if (const engine::Object* image = bubble->GetObject().FindChild("bubbleSprite"))
        if (const auto* sprite = image->GetComponent<engine::SpriteRenderer>()) plate = sprite->color;
    // Down towards the figure under it unless the task turns it up, a little right of the
    // middle where the figure stands.
    bubble->SetTail(true, model->tailTop, tailOffset, plate);
}

void TaskBubbleScript::SaveResult()
{
    if (PreviewMode() || !CurrentTask()) return;
    // A bubble has nothing to answer: once it was shown, leaving it finishes it.
    if (IsTaskSet()) currStatus = TaskResult::Status::Done;
    SaveCurrentResult(std::make_unique<TaskBubbleResult>(CurrentTask()->taskId));
}

} // namespace pelluvia

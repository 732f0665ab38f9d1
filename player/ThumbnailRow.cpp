/*
 * Builds one object per card in a single loop and hands back their item components. For each index
 * it makes the sprite in the chosen style, adds the card component and then the item component,
 * tells the card which screen or task it stands for, and lets the item pick up the card. The order
 * inside the loop matters, because the item finds the card through the shared object. Sizes arrive
 * as percentages of the screen height and are turned into scene units once, before the loop.
 */
#include "player/ThumbnailRow.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "player/LessonScene.h"
#include "player/NaviRequests.h"
#include "player/TaskThumbnailController.h"
#include "player/TaskThumbnailControllerBase.h"
#include "player/TaskThumbnailControllerNew.h"
#include "player/ThumbnailItem.h"
#include "player/ThumbnailPictures.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"

#include <string>

namespace pelluvia
{

namespace
{

// The old-style card: its sprite with a box collider and the children "status" and "shadow".
PelSprite* OldStyleCard(const std::string& name, engine::Object* parent, engine::Vec2 size)
{
    PelSprite* card = PelSprite::CreateSpriteFromCollection(
        name, parent, size, TaskThumbnailControllerBase::cardCollection, "thumbBackGrd", true, false, 0.5f,
        1.0f, engine::Anchor::UpperCenter);
    if (!card) return nullptr;
    const float side = PelluviaController::padding * 4.0f;
    // The card hangs from its upper centre, so y = -size.y puts the status icon on its bottom
    // edge.
    if (PelSprite* status =
            PelSprite::CreateSpriteFromCollection("status", &card->GetObject(), {side, side},
                                                  TaskThumbnailControllerBase::cardCollection, "icon-lock"))
        status->GetObject().SetLocalPosition({0.0f, -size.y, -3.0f});
    if (PelSprite* shadow = PelSprite::CreateSpriteFromCollection(
            "shadow", &card->GetObject(), size, TaskThumbnailControllerBase::cardCollection, "thumbBackGrd",
            false, false, 0.5f, 1.0f, engine::Anchor::UpperCenter))
    {
        // Alpha 0: the shadow has the card's shape and size but starts out invisible.
        shadow->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        shadow->GetObject().SetLocalPosition({0.0f, 0.0f, -2.0f});
    }
    return card;
}

} // namespace

std::vector<PelItemBase*> ThumbnailRow::CreateThumbnailsObjs(std::string_view itemBaseName,
                                                             engine::Object* parentTrf, float itemHeightP,
                                                             float itemWidthP, float TumbNailAreaYpos,
                                                             float gapTumbNail, bool isAnswerItems,
                                                             bool isNewStyle)
{
    std::vector<PelItemBase*> items;
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    // Without a scene or lesson the row is still built; task cards are then given a null task.
    const std::shared_ptr<Lesson> lesson = scene ? scene->lesson : nullptr;
    const std::vector<int> tasks = NaviRequests::ThumbnailTasks();
    // Two more than the tasks, for the first and the result card: 5 tasks give n = 7, with the end
    // cards at k = 0 and k = 6.
    const int n = static_cast<int>(tasks.size()) + 2;
    if (itemWidthP == -1.0f) itemWidthP = PelluviaController::safeAspect * itemHeightP;
    // One percent of the screen height. With a height of 1000, an item 24 high and 16.8 wide
    // becomes d = {168, 240}.
    const float u = PelluviaController::ScreenHeight / 100.0f;
    const engine::Vec2 d{itemWidthP * u, itemHeightP * u};
    const float step = d.x + gapTumbNail;
    const std::string base = itemBaseName.empty() ? std::string("ThumbNailObj") : std::string(itemBaseName);
    ThumbnailPictures pictures;

    for (int k = 0; k < n; ++k)
    {
        // The base name has to stay part of the object name: ThumbnailsWidgetBase recognises a
        // tapped card by searching for it.
        const std::string name = base + "_" + std::to_string(k);
        PelSprite* sprite = nullptr;
        if (isNewStyle)
        {
            sprite = PelSprite::CreateSpriteFromCollection(
                name, parentTrf, d, TaskThumbnailControllerBase::cardCollection, "thumbBorder", true, false,
                0.5f, 1.0f, engine::Anchor::UpperCenter);
            if (sprite) sprite->SetColor(ColorUtils::Theme(PelluviaColors::ThumbBorder));
        }
        else
            sprite = OldStyleCard(name, parentTrf, d);
        // A card without a sprite is left out, and later cards keep their own k for name, itemId
        // and position.
        if (!sprite) continue;
        engine::Object& card = sprite->GetObject();
        card.SetLocalPosition({step * static_cast<float>(k), TumbNailAreaYpos, -5.0f});

        TaskThumbnailControllerBase* controller = nullptr;
        if (isNewStyle)
            controller = &card.AddComponent<TaskThumbnailControllerNew>();
        else
            controller = &card.AddComponent<TaskThumbnailController>();
        ThumbnailItem& item = card.AddComponent<ThumbnailItem>();
        item.itemId = k;
        items.push_back(&item);

        if (k == 0)
        {
            item.taskIdx = -1;
            controller->InitializeAsFirstScreen(d, isAnswerItems, -1, pictures);
        }
        else if (k == n - 1)
        {
            item.taskIdx = NaviRequests::resultScreenTaskIdx;
            controller->InitializeAsResult(d, isAnswerItems, NaviRequests::resultScreenTaskIdx, pictures);
        }
        else
        {
            // Card 0 is the first screen, so card k shows entry k - 1 of the task list. The entry
            // is a lesson task index and need not equal k - 1.
            const int taskIndex = tasks[static_cast<std::size_t>(k - 1)];
            item.taskIdx = taskIndex;
            controller->Initialize(d, lesson ? lesson->GetTaskByIndex(taskIndex) : nullptr, isAnswerItems,
                                   taskIndex, pictures);
        }
        // Runs after the card's own initialisation, so the item copies its size from a card that
        // has already been given d.
        item.Init();
        // The flag is true for task cards and false for the first and the result card.
        controller->SetItem(d, k != 0 && k != n - 1);
    }
    return items;
}

} // namespace pelluvia

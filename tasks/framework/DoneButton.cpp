/*
 * Builds the wide done button with its optional tick, fills its row of answer stars, flies those
 * stars away and reports a press. CreateNewObj places the button at its hidden position and stores
 * both ends of the slide. SetAnswerCount must come before SetAnswerSelected and AnimAnswItemsIe,
 * which do nothing without a row. Update turns a press into one OnDoneEvent and sets
 * isDoneButtonClick, which then blocks further events until code elsewhere clears it.
 */
#include "tasks/framework/DoneButton.h"

#include "app/ButtonColors.h"
#include "app/DirectionMode.h"
#include "app/PelluviaController.h"
#include "tasks/toolkit/AnswerItems.h"
#include "tasks/toolkit/SpriteWithMask.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <string>
#include <utility>

namespace pelluvia
{

DoneButton* DoneButton::CreateNewObj(std::string_view name, engine::Object* parentTrf, engine::Vec2 size,
                                     engine::Vec3 doneButtonShownPos, engine::Vec3 doneButtonHiddenPos,
                                     bool isTick)
{
    ButtonS_UI* button = ButtonS_UI::CreateButtonS(parentTrf, doneButtonHiddenPos, ButtonTypes::NoIcon, size,
                                                   ButtonColors::Blue, "", 0.0f, 45);
    if (!button) return nullptr;
    engine::Object& object = button->GetObject();
    object.SetName(std::string(name));
    DoneButton& done = object.AddComponent<DoneButton>();
    done._size = size;
    done.buttonScrt = *button;
    const float tickShare = isTick ? 0.3f : 0.0f;
    done.starsWidtPc = 1.0f - tickShare;
    if (isTick)
    {
        const float p = PelluviaController::padding;
        // For a width of 200 and a padding of 10 the tick is 0.3 * 200 - 15 = 45 square and
        // centred at x = 70.8. It then spans 48.3 to 93.3, clear of the star row, which ends at
        // 45, and of the button's edge at 100.
        const float side = tickShare * size.x - 1.5f * p;
        if (PelSprite* tick = PelSprite::CreateSpriteFromTexture(
                "TickObj", &object, {side, side}, SpriteWithMask::LoadTexture("Textures/button-tick")))
            tick->GetObject().SetLocalPosition({0.5f * size.x - 0.5f * side - p / 1.5f, 0.0f, -0.2f * p});
    }
    done.shownPos = doneButtonShownPos;
    done.hiddenPos = doneButtonHiddenPos;
    done.SetDragProperties(doneButtonShownPos, doneButtonHiddenPos, DirectionMode::Horizontal);
    return &done;
}

void DoneButton::SetAnswerCount(int answerCount, int selectedAnswerCount, int minCount,
                                bool isStarsAnswersCorrect)
{
    DestroyAnswrItems();
    const float p = PelluviaController::padding;
    const float w = _size.x * starsWidtPc;
    // Left-aligned, half a padding unit from the button's edge.
    AnswerItems* row = AnswerItems::CreateNewObj(&GetObject(), {w, 0.85f * _size.y},
                                                 {-0.5f * _size.x + 0.5f * w + 0.5f * p, 0.0f, -0.1f * p});
    // Without a new row answerItems stays empty, as DestroyAnswrItems left it, and later calls for
    // the row are skipped.
    if (!row) return;
    answerItems = *row;
    row->SetAnswerCount(answerCount, minCount, false);
    row->SetAnswerSelected(selectedAnswerCount, minCount, isStarsAnswersCorrect);
}

void DoneButton::SetAnswerSelected(int selectedAnswerCount, int minCount, bool isStarsAnswersCorrect)
{
    if (AnswerItems* row = answerItems.Get())
        row->SetAnswerSelected(selectedAnswerCount, minCount, isStarsAnswersCorrect);
}

engine::Routine DoneButton::AnimAnswItemsIe(std::vector<engine::Vec3> positions,
                                            std::vector<engine::Vec2> sizes, engine::Object* newParent)
{
    AnswerItems* row = answerItems.Get();
    if (!row) co_return;
    const std::vector<engine::Object*> stars = row->StarObjects();
    // Checked before anything moves, so lists that do not fit leave the row whole. Stars beyond
    // the last position stay in the row.
    if (stars.size() < positions.size() || sizes.size() < positions.size()) co_return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    engine::TweenHandle last;
    // Handles, because a star can be destroyed in the frames between two launches. One lost star
    // ends the routine, while stars already launched keep flying.
    std::vector<engine::Handle<engine::Object>> flying(stars.begin(), stars.begin() + positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        engine::Object* star = flying[i].Get();
        if (!star) co_return;
        star->SetParent(newParent, true);
        // All flights take the same time, so the one started last is the only one that has to be
        // waited for.
        last = tweens.Move(*star, positions[i], flightSeconds);
        // The star's world size becomes sizes[i], whatever its own scale.
        if (const auto* sprite = star->GetComponent<SpriteWithMask>(); sprite && sprite->Size().x > 0.0f)
        {
            const engine::Vec3 scale = star->LocalScale();
            // Only the height is matched, and one factor for all axes keeps the proportions. A
            // sprite 50 high at scale 0.5 stands 25 high; for a wanted height of 50, k is 2 and
            // the scale becomes 1. The lower bound avoids a division by zero.
            const float k = sizes[i].y / std::max(sprite->Size().y * scale.y, 1e-4f);
            star->SetLocalScale(scale * k);
        }
        co_await engine::NextFrame();
    }
    for (int frame = 0; frame < maxFlightFrames && last.IsActive(); ++frame)
        co_await engine::NextFrame();
}

void DoneButton::DestroyAnswItems()
{
    if (AnswerItems* row = answerItems.Get())
        for (engine::Object* star : row->StarObjects())
            GetWorld().Destroy(*star);
}

void DoneButton::DestroyAnswrItems()
{
    // Destroyed at once, because SetAnswerCount builds the next row right after this.
    if (AnswerItems* row = answerItems.Get()) GetWorld().DestroyImmediate(row->GetObject());
    answerItems = {};
}

void DoneButton::SubscribeToDoneButtonEvent(const engine::Instance& subscriber,
                                            std::function<void(bool)> callback)
{
    OnDoneEvent.Clear();
    OnDoneEvent.Subscribe(subscriber, std::move(callback));
}

void DoneButton::Update()
{
    // A press while the loading indicator shows is left for later frames, not taken.
    if (PelluviaController::IsLoadingIndicatorActive()) return;
    ButtonS_UI* button = buttonScrt.Get();
    // IsUpCheckOnce is asked before the flag, so a press made while isDoneButtonClick is set is
    // used up here and not reported later.
    if (!button || !button->IsUpCheckOnce() || isDoneButtonClick) return;
    OnDoneEvent.Raise(true);
    // Set after the event, so a handler that clears the flag is overruled.
    isDoneButtonClick = true;
}

} // namespace pelluvia

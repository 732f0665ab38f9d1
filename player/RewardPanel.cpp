/*
 * Runs the single reward panel that slides in from the top with a character and its words.
 * Instance creates the object and Awake registers it; CreatePanelObj then has to be called to
 * choose colours, prepare text and figure, and set the two slide positions. From there the base
 * class's state events drive it: when the panel starts to show, a routine plays the voice keys
 * that were fetched along with the text.
 */
#include "player/RewardPanel.h"

#include "app/PelluviaController.h"
#include "content/EncourageData.h"
#include "content/Lesson.h"
#include "player/LessonScene.h"
#include "player/RewardCharacter.h"
#include "player/TransitionScreen.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

RewardPanel* RewardPanel::Instance()
{
    if (RewardPanel* panel = instance.Get()) return panel;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    return &world->CreateObject("RewardPanel").AddComponent<RewardPanel>();
}

bool RewardPanel::IsInstance()
{
    RewardPanel* panel = instance.Get();
    // A panel already marked for destruction can still be reached through the handle, so it is
    // ruled out here.
    return panel && !panel->GetObject().IsBeingDestroyed();
}

void RewardPanel::DestroyInstance()
{
    if (RewardPanel* panel = instance.Get()) TaskUtils::DestroyTrf(&panel->GetObject());
    // Cleared at once rather than in OnDestroy, so the next Instance call makes a fresh panel even
    // if the old object is still going away.
    instance = nullptr;
}

void RewardPanel::Awake()
{
    // A second panel removes its own object and leaves the registered one in place.
    if (instance && instance.Get() != this)
    {
        TaskUtils::DestroyTrf(&GetObject());
        return;
    }
    instance = this;
}

void RewardPanel::OnDestroy()
{
    GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(GetObject());
    // A replacement may have registered by now, so the handle is cleared just when it still points
    // to this panel.
    if (instance.Get() == this) instance = nullptr;
    DraggablePanel::OnDestroy();
}

void RewardPanel::CreatePanelObj(engine::Object* parentTrf, bool isGirl, engine::Vec2 size, bool showScore,
                                 bool isOnlyScoreStars, engine::Color color)
{
    // Has to come before the colour choice, which depends on isOverlay.
    if (TransitionScreen::isNewStyle) isOverlay = false;
    if (color == engine::Color{0.0f, 0.0f, 0.0f, 0.0f})
        color = isOverlay ? engine::Color{0.0f, 0.0f, 0.0f, 0.7f} : engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    if (size.x == 0.0f && size.y == 0.0f) size = {w + p, 0.45f * h};
    CreateBaseObj(size, color, parentTrf, 0.0f, "", true, true,
                  static_cast<int>(TaskUtils::Anchor::MiddleCenter));
    SetAnimProp(0.5f, engine::Ease::OutQuart);
    SubscribeOnChangeStatePanelEvent(*this, [this](StateOfShow value) { OnChangeStatePanel(value); });
    isShowScore = showScore;
    isGirlCharacter = isGirl;

    if (!isOnlyScoreStars)
    {
        LessonScene* scene = PelluviaController::_LessonScene.Get();
        const TaskScreen* current = scene && scene->lesson ? scene->lesson->CurrentTaskScript() : nullptr;
        // Fetched before the figure is made, because the choice may switch isGirlCharacter and
        // also fills the keys played later.
        const std::u16string text =
            EncourageData::GetNextEncouragement(!isShowScore, isGirlCharacter, current, keys);
        engine::Object& holder = GetWorld().CreateObject("RewardObj", &GetObject());
        holder.SetLocalPosition({0.0f, 0.0f, 0.0f});
        rewardObj = holder;
        // The character (animated, glad or sad) with its speech text. It stands on its feet at
        // the lower centre of its box: the panel's lower half is covered by the pull-down panel
        // and its star row, so the figure and its words rise above.
        const float scale = 0.29f * h / std::max(1.0f, PelluviaController::ScreenHeightUnSafe);
        const float side = 900.0f * scale;
        engine::Object* figure =
            RewardCharacter::Create(holder, "RewardCharacter", isGirlCharacter, isShowScore, side, false);
        if (figure) figure->SetLocalPosition({-0.25f * side, -4.0f * p, -0.5f});
        if (IPelText* speech = UTextCreate::CreateUiTextGO(&holder, "text_field", false))
        {
            speech->SetTextContainerSize({0.45f * size.x, 0.4f * size.y});
            speech->FontSize(40.0f, 20.0f);
            speech->SetAlignment(4);
            speech->SetColor(engine::Color{});
            speech->Object().SetLocalPosition({0.22f * size.x, 0.25f * size.y, -1.0f});
            speech->SetText(text);
        }
    }

    // Positions are panel centres. With h 800, ph 360 and p 10, the hidden centre is 400 + 180 +
    // 10 = 590, leaving the lower edge 10 above the screen top at 400. The shown centre is 400 -
    // 360 = 40, so the upper edge rests at 220, half a panel height below the screen top.
    const float ph = Size().y;
    const float z = PelluviaController::donePanelPosZ;
    hiddenPos = {0.0f, 0.5f * h + 0.5f * ph + p, z};
    shownPos = {0.0f, 0.5f * h - ph, z};
    SetDragProperties(shownPos, hiddenPos, DirectionMode::Vertical);
    GetObject().SetLocalPosition(hiddenPos);
    if (engine::Object* holder = rewardObj.Get())
    {
        ItemAnim* anim = holder->GetComponent<ItemAnim>();
        rewardSpriteScript = anim ? anim : &holder->AddComponent<ItemAnim>();
    }
}

void RewardPanel::OnChangeStatePanel(StateOfShow value)
{
    // Showing and Shown both arrive in one slide. The routine lasts about 1.1 s, longer than the
    // 0.5 s slide, so the second event finds it running and the words are not repeated.
    if ((value == StateOfShow::Showing || value == StateOfShow::Shown) &&
        !PlayNextEncouragementCo.IsRunning())
        PlayNextEncouragementCo = StartRoutine(PlayNextEncouragementIe());
}

engine::Routine RewardPanel::PlayNextEncouragementIe()
{
    co_await engine::WaitSeconds(0.1f);
    // The keys are empty for a panel built with stars alone; nothing is played or counted then.
    if (!keys.empty())
    {
        ++playedCount;
        EncourageData::PlayNextEncouragement(keys, -1.0f, false);
    }
    // Keeps the routine running after the start of playback, which holds off repeats and keeps
    // IsEncouragementPlaying true for this second.
    co_await engine::WaitSeconds(1.0f);
    PlayNextEncouragementCo = {};
}

ItemAnim* RewardPanel::RewardSpriteScript() const
{
    return rewardSpriteScript.Get();
}

} // namespace pelluvia

/*
 * Draws the framed card and turns its status into colours, a button and greyness. SetExtenObjs
 * builds the button and the score badge during the base's initialisation; SetStatus then stores
 * the status and restyles what exists. The frame's colour has two sources, the greying that
 * SetStatus starts through SetGrayScale and the selection mark of EffectOnCurrentSelect, and
 * FollowBaseColour copies it to the badge after either.
 */
#include "player/TaskThumbnailControllerNew.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "content/tasks/Task.h"
#include "player/NaviRequests.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SlicedSprite.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <string>

namespace pelluvia
{

namespace
{

constexpr std::string_view iconCollection = "ButtonIconCollection";

} // namespace

void TaskThumbnailControllerNew::SetExtenObjs()
{
    // The frame is the card object's own sprite and must be there before the initialisation;
    // without it neither button nor badge is built, and SetStatus has only the background to
    // restyle.
    PelSprite* base = GetObject().GetComponent<PelSprite>();
    if (!base) return;
    baseSprite = *base;
    const engine::Vec2 s = base->Size();
    const float p = PelluviaController::padding;
    const bool newStyle = PelluviaController::IsNewNavi;
    if (task || newStyle)
    {
        ButtonS_UI* button = ButtonS_UI::CreateButtonS(
            &base->GetObject(), {s.x / 2.0f - (newStyle ? p : 0.0f), s.y * -0.05f, -1.0f},
            ButtonTypes::Replay, {50.0f, 50.0f}, ButtonColors::Blue, "", 0.0f, 45);
        if (button)
        {
            button->SubscribeOnButtonClick(
                *this, ButtonS::NameHandler([this](const std::string& name) { OnReplayClick(name); }));
            if (engine::SlicedSprite* sprite = button->ButtonSprite())
                sprite->color = ColorUtils::Theme(PelluviaColors::Brown);
            statusBtnScript = *button;
        }
    }
    // A card without a task, or with a task worth no points, gets no badge.
    if (!task || task->points <= 0) return;
    PelSprite* back = PelSprite::CreateSpriteFromCollection("IndBack", &base->GetObject(), {50.0f, 50.0f},
                                                            iconCollection, "circleR40");
    if (!back) return;
    back->SetColor(base->Color());
    // On a 200 x 200 frame with padding 10 the centre is at (-70, -170): the badge, 50 wide, ends
    // 5 from the left edge and 5 from the bottom.
    back->GetObject().SetLocalPosition({(50.0f - s.x + p) / 2.0f, (p + 50.0f) / 2.0f - s.y, -0.1f});
    scoreBack = *back;
    PelSprite* star = PelSprite::CreateSpriteFromCollection("IndStar", &back->GetObject(), {35.0f, 35.0f},
                                                            iconCollection, "starIcon");
    // Star and number hang on the badge one under the other; when one cannot be made the rest is
    // left out, and SetStatus tests each before use.
    if (!star) return;
    star->SetColor(ColorUtils::Theme(PelluviaColors::TaskUncovered));
    star->GetObject().SetLocalPosition({-1.0f, 1.0f, -0.1f});
    scoreStar = *star;
    if (IPelText* value = UTextCreate::CreateUiTextGO(&star->GetObject(), "ScoreValue", false))
    {
        value->Init({50.0f, 40.0f}, 20.0f, ColorUtils::Theme(PelluviaColors::TextDefault),
                    engine::Utf::ToUtf16(std::to_string(task->points)), 4, {0.5f, 0.5f});
        value->Object().SetLocalPosition({0.0f, -2.0f, -0.1f});
        value->Object().SetLocalEulerAngles({0.0f, 0.0f, 6.5f});
        scoreVal = value;
    }
}

void TaskThumbnailControllerNew::SetStatus(int doneStatus)
{
    currentStatus = doneStatus;
    const DoneStatus s = static_cast<DoneStatus>(doneStatus);
    PelSprite* base = baseSprite.Get();
    const engine::Color baseColour = base ? base->Color() : engine::Color(1.0f);
    // The first screen keeps the background sprite it was given in DoInitialize. Star and score
    // are coloured only in this block, so without a background they keep their first colours.
    if (engine::Object* background = backGrdSpr.Get(); background && !isFirstScreenThumbnail)
    {
        PelSprite* back = background->GetComponent<PelSprite>();
        const bool done = s == DoneStatus::Done;
        if (back) back->SetSprite(done ? "thumbBackGrd_y2" : "thumbBackGrd2");
        if (PelSprite* star = scoreStar.Get())
            star->SetColor(ColorUtils::Theme(done ? PelluviaColors::Yellow : PelluviaColors::TaskUncovered));
        if (scoreVal)
            scoreVal->SetColor(done ? ColorUtils::Theme(AppConfig::flavor == AppConfig::Flavor::Tovenka
                                                            ? PelluviaColors::ThumbBorder
                                                            : PelluviaColors::TextDefault)
                                    : baseColour);
    }
    if (ButtonS_UI* button = statusBtnScript.Get())
    {
        switch (s)
        {
        case DoneStatus::Locked:
            button->SetIsVisible(true);
            button->FadeButtonColor(ButtonColors::Gray, 0.1f);
            button->ButtonType(ButtonTypes::Lock2);
            SetGrayScale(true);
            break;
        case DoneStatus::Open:
            // RefreshAllThumbnailsStatus passes Viewed for an open card, so this grey look without
            // a button needs a direct call with Open.
            button->SetIsVisible(false);
            SetGrayScale(true);
            break;
        case DoneStatus::Viewed:
            button->SetIsVisible(false);
            SetGrayScale(false);
            break;
        case DoneStatus::Done:
            button->SetIsVisible(true);
            // Locked turned the button grey and gave it the lock type, so both are set back here.
            if (engine::SlicedSprite* sprite = button->ButtonSprite())
                sprite->color = ColorUtils::Theme(PelluviaColors::Brown);
            button->ButtonType(ButtonTypes::Replay);
            SetGrayScale(false);
            break;
        }
    }
    FollowBaseColour();
}

void TaskThumbnailControllerNew::SetBorderGray(bool value)
{
    PelSprite* base = baseSprite.Get();
    if (!base) return;
    // Turning grey off has to look at isCurrentSelected, or a selected card would lose its border
    // mark at the next status change.
    if (value)
        base->SetColor(ColorUtils::Theme(PelluviaColors::WarmGray));
    else
        base->SetColor(ColorUtils::Theme(isCurrentSelected ? PelluviaColors::ThumbSelectedBorder
                                                           : PelluviaColors::ThumbBorder));
    FollowBaseColour();
}

void TaskThumbnailControllerNew::FollowBaseColour()
{
    PelSprite* base = baseSprite.Get();
    if (PelSprite* back = scoreBack.Get(); back && base) back->SetColor(base->Color());
}

void TaskThumbnailControllerNew::EffectOnCurrentSelect(bool enable)
{
    // Kept besides the colour so that SetBorderGray can bring the selected border back after the
    // card was grey.
    isCurrentSelected = enable;
    if (PelSprite* base = baseSprite.Get())
        base->SetColor(
            ColorUtils::Theme(enable ? PelluviaColors::ThumbSelectedBorder : PelluviaColors::ThumbBorder));
    FollowBaseColour();
}

void TaskThumbnailControllerNew::LockEffect()
{
    ButtonS_UI* button = statusBtnScript.Get();
    if (!button) return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // Ends a tween still running on the button from an earlier tap before the next shake starts,
    // so the two do not overlap.
    tweens.Complete(button->GetObject());
    tweens.ShakeRotation(button->GetObject(), 0.4f, {0.0f, 0.0f, 110.0f}, 60, 90.0f, true);
}

void TaskThumbnailControllerNew::OnReplayClick(const std::string&)
{
    if (GetStatus() != DoneStatus::Locked) NaviRequests::showReplayDialogRequested.Raise(taskIdx);
}

} // namespace pelluvia

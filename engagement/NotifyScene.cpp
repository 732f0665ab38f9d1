/*
 * Lets the user pick a reminder hour on a wheel, stores the choice in Settings and closes the
 * scene with a reply. SetBubbles, SetImage and SetText come first, because InitScene builds the
 * wheel and the buttons from the captions they leave behind. From then on Update polls the buttons
 * and leads to Cancel or Confirm, which both end in CloseWith. The order of the wheel's entries
 * ties the code together: the list built in SetClockControl must match the index constants that
 * InitialIndex and Confirm rely on. Once closing is set, further input is ignored.
 */
#include "engagement/NotifyScene.h"

#include "app/AchievementsIds.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "platform/TimeUtils.h"
#include "scores/AchievementsHandler.h"
#include "scores/PlayGamesScript.h"
#include "settings/Settings.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

#include <cstdio>

namespace pelluvia
{
namespace
{

// The games service's id of the alarm-clock achievement.
constexpr std::string_view alarmClockGamesId = "achievement_alarm_clock";

} // namespace

// Maps a stored minute of the day to the wheel entry to open on. The "never" value is tested first
// because it is negative too and would otherwise be taken for a time that was not set yet.
int NotifyScene::InitialIndex(int notifyMinute)
{
    if (notifyMinute == Settings::UserNotifyTimeSetToNever) return neverIndex;
    if (notifyMinute < 0) return anyTimeIndex;
    // Adding 29 rounds to the nearest hour, with the half hour going down: 22:30 is 1350, and 1379
    // / 60 gives 22 (index 0), while 22:31 gives 1380 / 60 = 23 and so index -1.
    const int index = HourToWheelIndex((notifyMinute + 29) / 60);
    // Hours that have no entry fall back to "at this time". The upper test matters for the early
    // morning: 5:00 would give index 17, which is neverIndex, and the wheel would open on "never"
    // for a user who did choose a time.
    return index < 0 || index > anyTimeIndex ? anyTimeIndex : index;
}

std::string NotifyScene::HourText(int hour, std::string_view language)
{
    char text[16];
    if (language == "en" || language == "gb")
    {
        // The 12-hour clock has no zero: hour 0 becomes "12:00 AM", 12 becomes "12:00 PM" and 22
        // becomes "10:00 PM".
        const int h12 = hour % 12 == 0 ? 12 : hour % 12;
        std::snprintf(text, sizeof text, "%d:00 %s", h12, hour < 12 ? "AM" : "PM");
    }
    else
    {
        std::snprintf(text, sizeof text, "%d:00", hour);
    }
    return text;
}

// The hour is not padded but the minute is, so 9 and 5 give "9.05". Confirm writes whole hours in
// the same form with ".00".
std::string NotifyScene::TimeParam(int hour, int minute)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", hour, minute);
    return text;
}

// Remembers the areas that SetText fills later: index 0 holds the title and index 2 the subtitle.
// Other indexes just lose their text shadow. SetText finds no bubble to fill if it runs before
// this.
void NotifyScene::SetBubbles(Task::Area& areaData, int index)
{
    auto* area = static_cast<engine::Object*>(areaData.oArea);
    if (!area) return;
    if (IPelText* text = area->GetComponentInChildren<IPelText>())
        text->SetShadow({0.0f, 0.0f, 0.0f, 0.0f}, engine::Vec2(0.0f));
    if (index == 0) titleBubbleObj = *area;
    if (index == 2) subTitleBubbleObj = *area;
}

// Puts each picture on a quad of its own: index 0 is the visible picture above the wheel, and
// index 1 is the confirmation icon that stays invisible until Confirm grows it.
void NotifyScene::SetImage(std::shared_ptr<engine::Texture> texture, const storyImage& image, int index)
{
    if (index < 0) return;
    const engine::Vec2 size = index == 0 ? engine::Vec2(230.0f) : engine::Vec2(400.0f);
    engine::Object* quad = TaskUtils::CreateSpriteQuad(std::move(texture), size);
    if (!quad) return;
    quad->SetParent(&GetObject(), false);
    quad->AddComponent<engine::BoxCollider>().size = {size.x, size.y, 0.0f};
    quad->SetLocalPosition(index == 0 ? engine::Vec3(0.0f, 238.0f, -5.0f)
                                      : engine::Vec3(0.0f, -288.0f, -150.0f));
    // Images may arrive in any order, so the list grows to fit the index. Slots skipped on the way
    // hold empty handles until their own image comes.
    if (static_cast<std::size_t>(index) >= taskAnswerImageObjs.size())
        taskAnswerImageObjs.resize(static_cast<std::size_t>(index) + 1);
    taskAnswerImageObjs[static_cast<std::size_t>(index)] = *quad;
    if (index == 1)
    {
        // Scale zero hides the icon without deactivating it, so Confirm can simply tween it up to
        // full size.
        quad->SetLocalScale(engine::Vec3(0.0f));
        confirmIcon = *quad;
    }
}

// Sorts the texts by key. Captions are kept in members for InitScene and Update, while title and
// subtitle go straight into their bubbles. A key that is not listed changes nothing, and a caption
// that never arrives keeps the default from the header.
void NotifyScene::SetText(const storyImage& image)
{
    const std::string text = engine::Utf::ToUtf8(image.textContent);
    const std::string_view key = image.key;
    auto bubbleText = [](const engine::Handle<engine::Object>& bubble) -> BubbleUI_Script*
    {
        engine::Object* object = bubble.Get();
        return object ? object->GetComponentInChildren<BubbleUI_Script>() : nullptr;
    };
    if (key == "ANY_TIME")
        anytimetxt = text;
    else if (key == "CONFIRM")
        confirmtxt = text;
    else if (key == "CANCEL")
        canceltxt = text;
    else if (key == "NO")
        nothankstxt = text;
    else if (key == "NEVER")
        nevertxt = text;
    else if (key == "DONT")
        denytxt = text;
    else if (key == keyTitle)
    {
        if (BubbleUI_Script* bubble = bubbleText(titleBubbleObj)) bubble->BubbleAllUpdate(image.textContent);
    }
    else if (key == keySubtitle)
    {
        if (BubbleUI_Script* bubble = bubbleText(subTitleBubbleObj))
        {
            bubble->BubbleAllUpdate(image.textContent);
            if (IPelText* label = subTitleBubbleObj->GetComponentInChildren<IPelText>())
            {
                label->FontSize(30.0f);
                label->SetAlignment(7);
            }
        }
    }
}

// Builds the scene in a fixed order: the holder object first, since the wheel and both buttons
// become its children, then the controls, and loaded last, so that Update does nothing until all
// of it stands.
void NotifyScene::InitScene()
{
    const float H = PelluviaController::ScreenHeight;
    if (isVoiceSystemScenes)
        if (const TaskAnimatedStory* story = Story()) movCamFrames = story->FramesData;
    engine::Object& holder = GetWorld().CreateObject("NotifyObj", &GetObject());
    holder.SetLocalPosition({0.0f, -0.344f * H, -10.0f});
    notifyTrf = holder;
    SetClockControl();
    if (ButtonS_UI* confirm = ButtonS_UI::CreateButtonS(
            &holder, {0.0f, 10.0f, -6.0f}, ButtonTypes::NoIcon, {300.0f, 64.0f},
            PelluviaController::IsNewNavi ? ButtonColors::Yellow : ButtonColors::Blue, confirmtxt, 0.0f, 45))
    {
        confirm->GetObject().SetName("ConfirmButton");
        // Both buttons start at scale zero in x and y, and InitButtonsAndPlayVoice grows them one
        // after the other.
        confirm->GetObject().SetLocalScale({0.0f, 0.0f, 1.0f});
        // Near black reads on the yellow (and the older look's blue) by itself: a white caption
        // needed a heavy dark rim there.
        confirm->SetButtonCaptionTextColor(PelluviaColors::DarkBlack);
        confirmBtn = *confirm;
    }
    // Read once here and kept, because it decides both the caption of the red button and what
    // Cancel stores. A user who never chose a time sees the "no thanks" caption, one who did sees
    // "cancel".
    isButtonNoThanks = Settings::UserNotifyMinute() == Settings::UserNotifyTimeNotYetSet;
    if (ButtonS_UI* cancel = ButtonS_UI::CreateButtonS(&holder, {0.0f, -70.0f, -6.0f}, ButtonTypes::NoIcon,
                                                       {270.0f, 64.0f}, ButtonColors::Red,
                                                       isButtonNoThanks ? nothankstxt : canceltxt, 0.0f, 45))
    {
        cancel->GetObject().SetName("CancelButton");
        cancel->GetObject().SetLocalScale({0.0f, 0.0f, 1.0f});
        cancelBtn = *cancel;
    }
    loaded = true;
    StartRoutine(InitButtonsAndPlayVoice());
}

// Builds the list of entries and the wheel that shows it. It needs notifyTrf and the final
// captions, so InitScene calls it after creating the holder.
void NotifyScene::SetClockControl()
{
    const float H = PelluviaController::ScreenHeight;
    std::vector<std::u16string> texts;
    // Indexes 0 to 15 become the hours 22 down to 7. The two texts pushed after the loop then land
    // on 16 and 17, which are anyTimeIndex and neverIndex; another order would make Confirm store
    // the wrong choice.
    for (int idx = 0; idx < anyTimeIndex; ++idx)
        texts.push_back(engine::Utf::ToUtf16(HourText(WheelIndexToHour(idx), Settings::Language())));
    texts.push_back(engine::Utf::ToUtf16(anytimetxt));
    texts.push_back(engine::Utf::ToUtf16(nevertxt));
    auto material = engine::Material::Create("Default");
    material->color = {0.96f, 0.91f, 0.8f, 1.0f};
    WheelAiming* wheel =
        WheelAiming::CreateNewInstance("WheelMesh", notifyTrf.Get(), {220.0f, 140.0f, 220.0f},
                                       {0.0f, 0.0f, 90.0f}, true, true, material, false);
    if (!wheel) return;
    wheel->GetObject().SetLocalPosition({0.0f, 0.21f * H, -10.0f});
    wheel->CreatePointsW(10, texts, {0.173f, 0.173f, 0.173f, 1.0f}, 30.0f, false, {}, 1.2f, true);
    wheel->SetWheelFrameBorder({0.37f, 0.37f, 0.25f, 0.25f});
    wheel->SetWheelFrameSize(wheel->WheelFrameSize() * 1.04f);
    // On a card of the page's cream, as the wizard's wheels: the frame's filled corners showed
    // as a black box round the wheel.
    wheel->StandOnCard(*notifyTrf.Get(), PelluviaColors::ShadeWhite, 9.5f,
                       0.5f * PelluviaController::padding);
    wheel3d = *wheel;
    const int first = InitialIndex(Settings::UserNotifyMinute());
    // InitialIndex returns a value from 0 to 17 and the list has 18 entries, so the lookup stays
    // in range. The wheel is positioned by the entry's text, not by its number.
    sHour = engine::Utf::ToUtf8(texts[static_cast<std::size_t>(first)]);
    wheel->SetPoint(texts[static_cast<std::size_t>(first)]);
    // The hand hint is played when the wheel opens on one of the two entries that are not an hour;
    // a user who already has an hour stored does not get it.
    if (first == anyTimeIndex || first == neverIndex) StartRoutine(wheel->ShowHandHelper());
}

// Staggers the entrance: confirm grows after 0.6 s, cancel at 0.8 s, and the title is spoken at
// 1.0 s if voice is on. The handles are read again after each wait because their objects may be
// gone by then.
engine::Routine NotifyScene::InitButtonsAndPlayVoice()
{
    co_await engine::WaitSeconds(0.6f);
    if (ButtonS_UI* confirm = confirmBtn.Get())
        engine::TweenManager::Of(confirm->GetObject())
            .Scale(confirm->GetObject(), engine::Vec3(1.0f), 0.4f)
            .SetEase(engine::Ease::OutBack);
    co_await engine::WaitSeconds(0.2f);
    if (ButtonS_UI* cancel = cancelBtn.Get())
        engine::TweenManager::Of(cancel->GetObject())
            .Scale(cancel->GetObject(), {0.89f, 0.89f, 1.0f}, 0.6f)
            .SetEase(engine::Ease::OutBack);
    if (!isVoiceSystemScenes) co_return;
    co_await engine::WaitSeconds(0.2f);
    AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
    if (!voice) co_return;
    const float length = voice->PlayKeyAudio(movCamFrames, keyTitle);
    // The subtitle follows 2.2 s after the title has been spoken. Clamping keeps a negative length
    // from shortening that pause: a length of 3 waits 5.2 s, a length of -1 waits 2.2 s.
    co_await engine::WaitSeconds(std::max(0.0f, length) + 2.2f);
    if (AudioControlBase* again = PelluviaController::voiceOverAudio.Get())
        again->PlayKeyAudio(movCamFrames, keySubtitle);
}

// Runs each frame. Cancel is tested before confirm and returns, so at most one answer is handled
// per frame.
void NotifyScene::Update()
{
    if (!loaded || closing) return;
    WheelAiming* wheel = wheel3d.Get();
    if (wheel && !wheel->IsWheelDrag())
        if (ButtonS_UI* confirm = confirmBtn.Get())
        {
            // The confirm button says "don't remind" while the wheel rests on "never". The caption
            // is left alone during a drag and written just when it differs, so the label is not
            // rebuilt each frame.
            const std::string caption =
                engine::Utf::ToUtf8(wheel->strSelected()) == nevertxt ? denytxt : confirmtxt;
            if (engine::Utf::ToUtf8(confirm->ButtonCaptionText()) != caption)
                confirm->SetButtonCaptionText(caption);
        }
    if (ButtonS_UI* cancel = cancelBtn.Get(); cancel && cancel->IsUpCheckOnce())
    {
        Cancel();
        return;
    }
    if (ButtonS_UI* confirm = confirmBtn.Get(); confirm && confirm->IsUpCheckOnce())
    {
        const std::int64_t local =
            TimeUtils::EpochSeconds() + std::int64_t{TimeUtils::LocalOffsetMinutes()} * 60;
        // Shifts UTC to local time and wraps it into one day. At 23:30 UTC with an offset of +120
        // minutes, 1410 + 120 = 1530 wraps to 90, which is 1:30. The added 1440 keeps the result
        // from going negative.
        const int minuteOfDay = static_cast<int>(((local / 60) % 1440 + 1440) % 1440);
        Confirm(minuteOfDay / 60, minuteOfDay % 60);
    }
}

// Refusing when no time was ever set counts as a decision and stores "never". A plain cancel
// leaves the stored time as it was.
void NotifyScene::Cancel()
{
    if (closing) return;
    if (isButtonNoThanks)
    {
        Settings::SetUserNotifyMinute(Settings::UserNotifyTimeSetToNever);
        Dbg::Log("User pressed No Thanks to notification");
    }
    CloseWith(false, isButtonNoThanks ? "nothanks" : "cancel", "");
}

// Stores the choice, unlocks the achievement unless "never" was picked, and closes after the icon
// animation. The local time is passed in because "at this time" stores that very minute: 9 and 5
// give 9 * 60 + 5 = 545 and the reply "9.05".
void NotifyScene::Confirm(int hourNow, int minuteNow)
{
    if (closing) return;
    const WheelAiming* wheel = wheel3d.Get();
    // If the wheel could not be created, the answer counts as "at this time".
    selectedHourIndex = wheel ? wheel->SelectedItemIndex() : anyTimeIndex;
    sHour = wheel ? engine::Utf::ToUtf8(wheel->strSelected()) : anytimetxt;
    std::string param;
    if (selectedHourIndex >= 0 && selectedHourIndex < anyTimeIndex)
    {
        const int hour = WheelIndexToHour(selectedHourIndex);
        Settings::SetUserNotifyHour(hour);
        param = std::to_string(hour) + ".00";
    }
    else if (selectedHourIndex == anyTimeIndex)
    {
        Settings::SetUserNotifyMinute(hourNow * 60 + minuteNow);
        param = TimeParam(hourNow, minuteNow);
    }
    else
    {
        // Reached for neverIndex and also for an index outside the list, so an unknown selection
        // never turns into a reminder time.
        Settings::SetUserNotifyMinute(Settings::UserNotifyTimeSetToNever);
        param = "NEVER";
    }
    Dbg::Log("Notify at " + param + "; user selected " + sHour);
    if (sHour != nevertxt)
    {
        if (PlayGamesScript::state.signedIn) PlayGamesScript::UnlockAchievement(alarmClockGamesId);
        if (AchievementsHandler* achievements = PelluviaController::achievementHandler.Get())
            achievements->UnlockAchievement(AchievementsIds::AlarmClock, PlayGamesScript::state.signedIn);
    }
    // Set before the animation starts, so that Update and a second Confirm stop here. The delayed
    // CloseWith still goes through, because it does not test the flag.
    closing = true;
    engine::Object* icon = confirmIcon.Get();
    PelSprite* sprite = icon ? icon->GetComponent<PelSprite>() : nullptr;
    if (!icon)
    {
        CloseWith(true, "timeSet", param);
        return;
    }
    engine::TweenManager::Of(*icon).Scale(*icon, engine::Vec3(1.0f), 0.7f);
    // The callback runs after the 0.85 s fade and may outlive the scene, so it holds a handle and
    // a copy of the parameter instead of a raw pointer.
    engine::Handle<NotifyScene> self(*this);
    auto done = [self, param]
    {
        if (NotifyScene* scene = self.Get()) scene->CloseWith(true, "timeSet", param);
    };
    if (sprite)
        sprite->DoFade(0.0f, 0.85f, done);
    else if (auto* quad = icon->GetComponent<engine::MeshRenderer>())
        engine::TweenManager::Of(*icon).Fade(*quad, 0.0f, 0.85f).OnComplete(done);
    else
        CloseWith(true, "timeSet", param);
}

// The one way out for both answers: isHelping is true for a confirmed choice and false for a
// cancelled one.
void NotifyScene::CloseWith(bool isHelping, std::string response, std::string param)
{
    closing = true;
    CloseScene(isHelping, response, param, false);
}

} // namespace pelluvia

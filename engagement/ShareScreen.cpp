/*
 * Drives the share prompt as a chain of routines guarded by flags. The setters first collect
 * pictures and texts, then InitScene builds the phone from them and starts SlidePhone; LateUpdate
 * takes input only once that routine has cleared is_slidephone. A long enough drag leads through
 * SendIcon, MoveIcon and ShowCaptcha to the girl's jump, which LateUpdate watches to add the
 * reward and report go_share. DraggedIcon, SendingIcon and loaded decide which step may still act,
 * and the per-frame loops look their handles up again in each frame because the objects can vanish
 * between frames.
 */
#include "engagement/ShareScreen.h"

#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "engagement/Captcha.h"
#include "engagement/EngagementSceneKit.h"
#include "settings/Localization.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/text/Utf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelluvia
{
namespace
{

using Kit = EngagementSceneKit;

} // namespace

void ShareScreen::SetSpineGO(std::vector<engine::Object*> oSceletons)
{
    // AdoptGirl has to read the list before the base call below moves it away. The position is set
    // only when it returned an object.
    if (engine::Object* character = AdoptGirl(oSceletons, 0.475f, "3_seephone", 0.8f, "ShareScreen"))
        character->SetLocalPosition({139.0f * aspectScale, -58.0f * aspectScale, -1.0f});
    SystemScene::SetSpineGO(std::move(oSceletons));
}

void ShareScreen::SetBubbles(Task::Area& areaData, int index)
{
    PhonePromptScene::SetBubbles(areaData, index);
    auto* area = static_cast<engine::Object*>(areaData.oArea);
    if (!area) return;
    const Task* task = CurrentTask();
    if (!task) return;
    if (auto* bubble = area->GetComponentInChildren<BubbleUI_Script>(true))
    {
        // An area without a width of its own counts as wide as the screen, so the tail offset
        // below still has something to scale.
        const float width =
            areaData.rect.width > 0.0f ? areaData.rect.width : PelluviaController::ScreenWidth;
        // tailLeft is a percentage of the width and is turned into an offset from the middle: with
        // width 1000 and tailLeft 75 the result is 1000 * 0.95 * 25 / 100 = 237.5. A tailLeft of
        // 50, or of 0 and below, gives 0.
        const float tailX = task->tailLeft > 0.0f ? width * 0.95f * (task->tailLeft - 50.0f) / 100.0f : 0.0f;
        bubble->SetTail(true, task->tailTop, tailX, areaData.bgColor);
    }
}

void ShareScreen::SetImage(std::shared_ptr<engine::Texture> texture, const storyImage&, int index)
{
    // The index selects size, name and slot, so a negative one is dropped before it can reach the
    // arrays.
    if (index < 0) return;
    const float s = Kit::AspectScale(Kit::CameraAspect());
    static constexpr engine::Vec2 sizes[] = {
        {460.0f, 853.0f}, {1047.0f, 1077.0f}, {150.0f, 150.0f}, {200.0f, 200.0f}};
    static constexpr const char* names[] = {"PhoneSprite", "Hand", "Phone_App_Icon", "Signal_bubble"};
    // Indices from 4 up have no entry in the tables and get a 100 by 100 square called "Picture".
    // The name of index 2 matters beyond display: LateUpdate recognises the icon under the pointer
    // by "Phone_App_Icon".
    const engine::Vec2 size = (index < 4 ? sizes[index] : engine::Vec2(100.0f)) * s;
    PelSprite* quad =
        Kit::PictureQuad(std::move(texture), size, GetObject(), index < 4 ? names[index] : "Picture");
    if (!quad) return;
    // Parks the picture below the lower screen edge until InitScene hangs it on the phone. With a
    // screen height of 1000, a picture 200 high and padding 10 the centre lies at -610, so the top
    // edge is at -510.
    quad->GetObject().SetLocalPosition(
        {0.0f, -PelluviaController::ScreenHeight / 2.0f - size.y / 2.0f - PelluviaController::padding, 0.0f});
    // The slot number is the contract with InitScene, which fetches the pictures by the same
    // indices.
    KeepPicture(index, quad->GetObject());
}

void ShareScreen::SetText(const storyImage& image)
{
    const std::string text = engine::Utf::ToUtf8(image.textContent);
    // Other keys are ignored. Title and subtitle are read once in InitScene and so must arrive
    // before it; the thanks text is read only when SayThanksIe starts.
    if (image.key == "THANKS")
        thanksTxt = text;
    else if (image.key == keyTitle)
        titleTxt = text;
    else if (image.key == keySubtitle)
        subtitleTxt = text;
}

void ShareScreen::InitScene()
{
    const float H = PelluviaController::ScreenHeight;
    const float s = aspectScale;
    const float p = PelluviaController::padding;
    is_slidephone = true;
    // PlayVoice looks its keys up in these frames, so they have to be in place before SlidePhone
    // speaks the title.
    if (isVoiceSystemScenes)
        if (const TaskAnimatedStory* story = Story()) movCamFrames = story->FramesData;
    if (engine::Object* title = titleBubbleObj.Get())
        if (auto* bubble = title->GetComponentInChildren<BubbleUI_Script>(true))
            bubble->BubbleAllUpdate(engine::Utf::ToUtf16(titleTxt + "[" + subtitleTxt + "]"));
    engine::Object& phone = GetWorld().CreateObject("Phone", &GetObject());
    // The phone starts low and everything that belongs to it becomes its child, so SlidePhone only
    // has to move this one object.
    phone.SetLocalPosition({0.0f, -0.97f * H * s, -10.0f});
    PhoneTrf = phone;
    // A slot past the end of the list reads as null, the same as a picture that has gone, so the
    // checks below cover both cases.
    const auto picture = [this](std::size_t i) { return i < pictures.size() ? pictures[i].Get() : nullptr; };
    engine::Object* phonePicture = picture(0);
    // Phone and hand are used only as a pair. If either is missing, phonePicture becomes null and
    // the close button further down is not built.
    if (phonePicture && picture(1))
    {
        phonePicture->SetParent(&phone, false);
        phonePicture->SetLocalPosition({0.0f, 0.0f, -1.0f});
        picture(1)->SetParent(&phone, false);
        picture(1)->SetLocalPosition({160.32f * s, -189.12f * s, -1.0f});
    }
    else
        phonePicture = nullptr;
    // The icon hangs on the signal bubble, so moving BubbleTrf carries both. Without this pair
    // BubbleTrf stays unset, and the drag, the hand demo and the fading all do nothing.
    if (engine::Object* icon = picture(2); icon && picture(3))
    {
        engine::Object& bubble = *picture(3);
        bubble.SetParent(&phone, false);
        bubble.SetLocalPosition({-120.9f * s, 257.4f * s, -4.0f});
        // Only the bubble's own sprite starts invisible; BubbleTransparency brings it in as the
        // icon rises.
        if (auto* sprite = bubble.GetComponent<PelSprite>()) sprite->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        icon->SetParent(&bubble, false);
        icon->SetLocalPosition({0.0f, 0.0f, -8.0f});
        BubbleTrf = bubble;
        if (PelSprite* glitter = PelSprite::CreateSpriteFromCollection(
                "GlitterSprite", &bubble, {128.0f, 128.0f}, "FrameCollection", "glitter"))
        {
            glitter->GetObject().SetLocalPosition({-2.0f * s, 0.0f, -7.0f});
            glitter->GetObject().SetLocalScale({1.8f, 1.8f, 1.0f});
            glitter->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
            GlitterSprite = *glitter;
        }
    }
    SendingIcon = false;
    go_share = false;
    ShowGlitter = true;
    IsShownGlitter = false;
    DraggedIcon = false;
    if (phonePicture)
    {
        const float w = 460.0f * s;
        const float h = 853.0f * s;
        if (ButtonS_UI* back =
                ButtonS_UI::CreateButtonS(&phone, {w / 2.0f - 2.0f * p, h / 2.0f - 2.0f * p, -p},
                                          ButtonTypes::Close, ButtonColors::Blue))
        {
            // Hidden and shrunk to nearly nothing here, so that SlidePhone can let it pop up once
            // the phone has come to rest.
            back->GetObject().SetActive(false);
            back->GetObject().SetLocalScale(PelluviaController::nearZeroVector);
            btn_bcks = *back;
        }
    }
    // 22 percent of the screen height: at 1000 units the icon must be more than 220 away from its
    // resting place before it is sent.
    dragDistance = H * 22.0f / 100.0f;
    StartRoutine(SlidePhone());
    loaded = true;
}

// Raises the phone, lets it sink back, speaks title and subtitle and only then opens the scene for
// input. The tweens run beside this routine and report back through phoneSettled and titleLength.
engine::Routine ShareScreen::SlidePhone()
{
    const float H = PelluviaController::ScreenHeight;
    engine::Object& phone = *PhoneTrf;
    engine::Handle<ShareScreen> self(*this);
    titleLength = 0.0f;
    // Two moves in a row: up to -0.2 H in 0.65 s, then down to -0.532 H in 0.55 s. The title
    // appears and is spoken when the second one starts.
    engine::TweenManager::Of(phone)
        .LocalMoveY(phone, -0.2f * H, 0.65f)
        .OnComplete(
            [self, H]
            {
                // The tween can outlive the scene, so the callback goes through a handle and gives
                // up when scene or phone is gone.
                ShareScreen* scene = self.Get();
                if (!scene || !scene->PhoneTrf) return;
                engine::TweenManager::Of(*scene->PhoneTrf)
                    .LocalMoveY(*scene->PhoneTrf, -0.532f * H, 0.55f)
                    .OnComplete(
                        [self]
                        {
                            if (ShareScreen* settled = self.Get()) settled->phoneSettled = true;
                        });
                if (engine::Object* title = scene->titleBubbleObj.Get())
                {
                    title->SetLocalScale(PelluviaController::nearZeroVector);
                    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
                        sounds->PlayAudio(sounds->bubbleApear, false, AudioControlBase::AudioKind::Sound,
                                          1.0f);
                    title->SetActive(true);
                    engine::TweenManager::Of(*title)
                        .Scale(*title, engine::Vec3(1.0f), 0.6f)
                        .SetEase(engine::Ease::OutBack);
                }
                scene->PlayVoice(keyTitle, &scene->titleLength);
            });
    // 1.2 s is the sum of both moves. The title voice began at about 0.65 s and has filled
    // titleLength by now; waiting that length again puts the subtitle about 0.55 s after the
    // title's end.
    co_await engine::WaitSeconds(1.2f);
    if (isVoiceSystemScenes)
    {
        if (titleLength > 0.0f) co_await engine::WaitSeconds(titleLength);
        PlayVoice(keySubtitle);
    }
    // The fixed waits only approximate the tween, so its own completion is awaited here. A scene
    // that is gone ends the wait too.
    co_await engine::WaitUntil([self] { return !self || self->phoneSettled; });
    // This resting place is the zero point for the drag distance, the way back, the hand demo and
    // the bubble's opacity, so it must be known before input opens below.
    if (engine::Object* bubble = BubbleTrf.Get()) IconInitPos = bubble->LocalPosition();
    if (ButtonS_UI* back = btn_bcks.Get())
    {
        back->GetObject().SetActive(true);
        engine::TweenManager::Of(back->GetObject())
            .Scale(back->GetObject(), engine::Vec3(1.0f), 0.5f)
            .SetEase(engine::Ease::OutBack);
    }
    idle_time = 0.0f;
    // Has to be cleared before ShowHelper, which returns at once while the phone is still sliding.
    is_slidephone = false;
    ShowHelper(false);
    StartRoutine(BubbleTransparency());
    StartRoutine(Kit::PhoneMotion(phone, 70.0f, 30.0f, -3.0f, 10.0f));
}

engine::Routine ShareScreen::BubbleTransparency()
{
    while (!SendingIcon)
    {
        engine::Object* bubble = BubbleTrf.Get();
        if (!bubble) co_return;
        const engine::Vec3 at = bubble->LocalPosition();
        // Opacity follows the distance from the resting place: 50 units up gives 0.25, 200 give 1.
        // It follows the child's drag, the hand demo and the way back alike, and below the resting
        // place it is left as it was.
        if (at.y > IconInitPos.y)
            if (auto* sprite = bubble->GetComponent<PelSprite>())
                sprite->SetColor({1.0f, 1.0f, 1.0f, glm::length(at - IconInitPos) / 200.0f});
        co_await engine::NextFrame();
    }
}

// The per-frame step: icon drag, close button, jump, glitter and hand demo, in that order. Nothing
// runs before the phone has settled or after a closing path has cleared loaded.
void ShareScreen::LateUpdate()
{
    if (!loaded || is_slidephone) return;
    const float dt = GetWorld().GetTime().deltaTime;
    idle_time += dt;
    helper_time += dt;
    const engine::Vec3 pointer = Kit::PointerWorld();
    // While the pointer belongs to the hand demo it must not count as the child's, or the demo
    // could pick up and send the icon by itself.
    const bool childPointer = !Kit::PointerIsDemo();
    if (childPointer && InputS::GetMouseButtonDown(0) && !SendingIcon)
        if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        {
            const engine::Vec3 screen = InputS::mousePosition();
            const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
                camera->ScreenPointToRay({screen.x, screen.y}), PelluviaController::RayDistance);
            if (hit && hit->object->Name() == "Phone_App_Icon")
            {
                // Clearing this also tells a running GlitterAnim to fade out, and keeps a glitter
                // that has not started yet from starting.
                ShowGlitter = false;
                DraggedIcon = true;
                if (HandHelper::IsInstance()) HandHelper::Instance()->AnimHelperStop(false);
                // A return flight or demo move still under way would pull the icon against the
                // finger.
                StopIconMove();
            }
        }
    if (childPointer && InputS::GetMouseButton(0) && DraggedIcon)
    {
        engine::Object* bubble = BubbleTrf.Get();
        if (!bubble) return;
        const engine::Vec3 local = bubble->LocalPosition();
        // The distance is taken before this frame's move, so the frame that crosses the limit
        // still drags and the next one sends. The gap between pointer and bubble becomes the
        // starting push, capped at 28.
        if (glm::length(local - IconInitPos) > dragDistance)
            SendIcon(std::min(std::fabs(pointer.y - bubble->Position().y), 28.0f));
        else
        {
            // Only the height follows the pointer; x stays fixed. A pointer 5 units above the
            // bubble lifts it by 5, and positions more than 10 below the resting place are
            // refused.
            const float y = local.y + (pointer.y - bubble->Position().y);
            if (y >= IconInitPos.y - 10.0f) bubble->SetLocalPosition({local.x, y, local.z});
        }
    }
    // SendIcon clears DraggedIcon, so letting go in the frame that sent the icon does not start a
    // flight back.
    if (childPointer && InputS::GetMouseButtonUp(0) && DraggedIcon)
    {
        StopIconMove();
        MoveIconCo = StartRoutine(MoveIcon(IconInitPos));
        DraggedIcon = false;
    }
    if (ButtonS_UI* back = btn_bcks.Get(); back && back->IsUpCheckOnce())
    {
        if (HandHelper::IsInstance()) HandHelper::Instance()->AnimHelperStop(false);
        StopIconMove();
        // Cleared before closing, so that neither this step nor a pending SayThanksIe closes the
        // scene a second time.
        loaded = false;
        CloseScene(false, "back", "", false);
        return;
    }
    if (SkeletonAnimation* player = girl.Get(); player && player->CurrentAnimation() == "1_jump")
    {
        // The jump is the child's reward moment: the diamonds come with it, once.
        if (!isAdded)
        {
            isAdded = true;
            AddScoreAndSave(shareReward);
        }
        // The jump stays the current animation for many frames, so reward, thanks and report each
        // have their own flag to happen once.
        if (!jumpThanksStarted && player->TrackTime() > 0.2f)
        {
            jumpThanksStarted = true;
            StartThanks(4.5f);
        }
        // go_share is reported only after the jump has played to its end; the flag also tells
        // OnApplicationStateChange that a later return to the app follows the share.
        if (player->TrackTime() > player->AnimationEnd() && !go_share)
        {
            go_share = true;
            ActionOnScene(true, "go_share", "");
        }
    }
    if (idle_time > glitterDelay && ShowGlitter && !IsShownGlitter)
    {
        IsShownGlitter = true;
        StartRoutine(GlitterAnim());
    }
    if (helper_time > helperRepeat && !DraggedIcon && !SendingIcon)
    {
        helper_time = 0.0f;
        ShowHelper(false);
    }
}

// The point of no return: from here the icon can no longer be dragged, and the gate's cancel
// button takes the place of the close button, which is destroyed.
void ShareScreen::SendIcon(float impulse)
{
    if (SendingIcon) return;
    IconImpulse = impulse;
    DraggedIcon = false;
    // Must be set before MoveIcon starts, because that routine reads it to shrink the icon and to
    // open the gate at the end.
    SendingIcon = true;
    StopIconMove();
    MoveIconCo = StartRoutine(MoveIcon(IconTargetPos));
    if (ButtonS_UI* back = btn_bcks.Get()) GetWorld().Destroy(back->GetObject());
    btn_bcks = {};
}

// Two MoveIcon routines would fight over the same bubble, so callers stop the old one before they
// start another.
void ShareScreen::StopIconMove()
{
    if (MoveIconCo) MoveIconCo.Stop();
}

// Glides the bubble to a target, slowing down on the way. Dragging back, the hand demo and the
// final flight share it; only with SendingIcon set does it shrink the icon and end in the gate.
engine::Routine ShareScreen::MoveIcon(engine::Vec3 target)
{
    engine::Object* start = BubbleTrf.Get();
    if (!start) co_return;
    // The floor keeps the divisions by D defined when the bubble already sits on its target.
    const float D = std::max(glm::length(start->LocalPosition() - target), 0.001f);
    float k = 0.0f;
    // The flight lasts at most 150 frames, so the gate follows even if the target was not quite
    // reached.
    for (int step = 0; step < 150; ++step)
    {
        engine::Object* bubble = BubbleTrf.Get();
        if (!bubble) co_return;
        engine::Vec3 at = bubble->LocalPosition();
        const engine::Vec3 delta = target - at;
        const float distance = glm::length(delta);
        if (distance <= 0.001f) break;
        const float dt = GetWorld().GetTime().deltaTime;
        // Speed falls with progress k: 707 units per second at the start, 357 halfway, 7 at the
        // end. The 1.01 keeps it from reaching zero before the target, and the min prevents
        // overshooting.
        at += delta / distance * std::min(distance, dt * (1.01f - k) * 700.0f);
        bubble->SetLocalPosition(at);
        engine::Vec3 world = bubble->Position();
        world.y += IconImpulse;
        bubble->SetPosition(world);
        // The push is added per frame on top of the glide and fades by 80 per second, so the
        // largest one, 28, is used up after 0.35 s.
        IconImpulse = IconImpulse > 0.0f ? IconImpulse - 80.0f * dt : 0.0f;
        const float now = glm::length(target - bubble->LocalPosition());
        k = (D - now) / D;
        if (SendingIcon)
        {
            // The size is the share of the way still left, 0.25 at three quarters; the tiny addend
            // keeps it from becoming exactly zero.
            const float scale = std::fabs(now / D) + std::numeric_limits<float>::min();
            bubble->SetLocalScale({scale, scale, 1.0f});
        }
        co_await engine::NextFrame();
    }
    if (SendingIcon && !captchaShow)
    {
        captchaShow = true;
        ShowCaptcha();
    }
}

engine::Routine ShareScreen::GlitterAnim()
{
    float alpha = 0.0f;
    float angle = 0.0f;
    // Fades in at 0.9 per second while turning 10 degrees per second, and goes on turning until
    // the icon is touched.
    while (ShowGlitter)
    {
        PelSprite* glitter = GlitterSprite.Get();
        if (!glitter) co_return;
        const float dt = GetWorld().GetTime().deltaTime;
        if (alpha <= 1.0f)
        {
            alpha += 0.9f * dt;
            glitter->SetColor({1.0f, 1.0f, 1.0f, std::min(alpha, 1.0f)});
        }
        angle += 10.0f * dt;
        glitter->GetObject().SetLocalEulerAngles({0.0f, 0.0f, angle});
        co_await engine::NextFrame();
    }
    // From full opacity this takes half a second.
    while (alpha > 0.0f)
    {
        PelSprite* glitter = GlitterSprite.Get();
        if (!glitter) co_return;
        alpha = std::max(0.0f, alpha - 2.0f * GetWorld().GetTime().deltaTime);
        glitter->SetColor({1.0f, 1.0f, 1.0f, alpha});
        co_await engine::NextFrame();
    }
}

void ShareScreen::ShowHelper(bool)
{
    // In an automatic test the demo would get in the way of the scripted input, so a running one
    // is stopped instead.
    if (HandHelper::IsInAutoTest())
    {
        if (HandHelper::IsInstance()) HandHelper::Instance()->AnimHelperStop(false);
        return;
    }
    engine::Object* bubble = BubbleTrf.Get();
    if (!bubble || is_slidephone) return;
    HandHelper* hand = HandHelper::Instance();
    if (!hand) return;
    ++helperRuns;
    const engine::Vec3 p = bubble->Position();
    const engine::Vec3 move1{p.x, p.y - 10.0f, p.z - 100.0f};
    const engine::Vec3 move2 = move1 + engine::Vec3(0.0f, 150.0f, 0.0f);
    hand->Show({0.0f, 0.0f, -100.0f}, engine::Vec3(0.0f));
    engine::Handle<ShareScreen> self(*this);
    // The script's "drag" and "back" calls move the icon along with the hand: up 150 units, the
    // same distance as from move1 to move2, and home again.
    hand->AnimHelper(move1, move2, move2,
                     "pause(0.2);move1(1.0);down(0.1);call(drag);move2(0.5);up(0.5);call(back);", true,
                     [self](std::string_view call)
                     {
                         ShareScreen* scene = self.Get();
                         // The child may have taken the icon since the demo began; the demo then
                         // leaves it alone.
                         if (!scene || scene->DraggedIcon || scene->SendingIcon) return;
                         scene->StopIconMove();
                         const engine::Vec3 to = call == "drag"
                                                     ? scene->IconInitPos + engine::Vec3(0.0f, 150.0f, 0.0f)
                                                     : scene->IconInitPos;
                         scene->MoveIconCo = scene->StartRoutine(scene->MoveIcon(to));
                     });
}

void ShareScreen::ShowCaptcha()
{
    captcha_title = Localization::Translate("captcha_share_title");
    captcha_note = Localization::Translate("captcha_share_note");
    engine::Object* root = PelluviaController::oObjects.Get();
    Captcha* gate = Kit::ShowGate(root ? *root : GetObject(), "OK");
    if (!gate)
    {
        OnInputDialogOkButtonClick();
        return;
    }
    cap = *gate;
    engine::Handle<ShareScreen> self(*this);
    // A failed answer changes nothing here; only a passed one goes on to the jump.
    gate->SubscribeToOkButtonClick(GetObject(),
                                   [self](bool passed)
                                   {
                                       if (ShareScreen* scene = self.Get(); scene && passed)
                                           scene->OnInputDialogOkButtonClick();
                                   });
    gate->SubscribeToCancelButtonClick(GetObject(),
                                       [self]
                                       {
                                           if (ShareScreen* scene = self.Get(); scene && scene->loaded)
                                           {
                                               // Clearing loaded first makes a repeated cancel
                                               // harmless, since the check above then fails.
                                               scene->loaded = false;
                                               scene->CloseSceneNoAction(false);
                                           }
                                       });
}

// Continues after the gate by starting the jump; LateUpdate notices "1_jump" and does the rest. It
// is ignored unless the icon was sent and the scene is still open.
void ShareScreen::OnInputDialogOkButtonClick()
{
    if (!SendingIcon || !loaded) return;
    SkeletonAnimation* player = girl.Get();
    if (!player)
    {
        // Without the girl there is no jump to wait for: the share follows at once.
        if (go_share) return;
        go_share = true;
        ActionOnScene(true, "go_share", "");
        StartThanks(1.3f);
        return;
    }
    const float t = player->TrackTime();
    // Read before the tracks are cleared. A pose between 0.66 and 1.66 s enters the jump at 0.33
    // s, so 1.0 gives 0.33 while 2.0 starts from 0.
    const float from = t > 0.66f && t < 1.66f ? 0.33f : 0.0f;
    player->ClearTracks();
    player->SetAnimation("1_jump", false, 1.2f);
    if (from > 0.0f) Kit::SetTrackTime(player, from);
    PlayVoice("THANKS");
}

// A new call replaces the pending one, so the latest delay counts: the 4.5 s begun during the jump
// give way to 1.3 s after a return to the app.
void ShareScreen::StartThanks(float delay)
{
    if (SayThanksCoroutine) SayThanksCoroutine.Stop();
    thanksStarted = true;
    SayThanksCoroutine = StartRoutine(SayThanksIe(delay));
}

engine::Routine ShareScreen::SayThanksIe(float delay)
{
    if (engine::Object* title = titleBubbleObj.Get())
        if (auto* bubble = title->GetComponentInChildren<BubbleUI_Script>(true))
            bubble->BubbleAllUpdate(engine::Utf::ToUtf16(thanksTxt));
    co_await engine::WaitSeconds(delay);
    // Another path may have closed the scene during the wait.
    if (!loaded) co_return;
    loaded = false;
    CloseSceneNoAction(false);
}

void ShareScreen::OnApplicationStateChange(bool isBackground)
{
    if (isBackground)
    {
        // Stops the countdown so the scene does not close while the app is in the background.
        if (SayThanksCoroutine) SayThanksCoroutine.Stop();
        return;
    }
    if (!go_share) return;
    if (SkeletonAnimation* player = girl.Get())
    {
        Kit::SetTimeScale(player, 0.9f);
        Kit::SetTrackTime(player, 1.9f);
    }
    StartThanks(1.3f);
}

// Writes length only if a voice was really started; otherwise titleLength keeps its 0 and
// SlidePhone skips the extra wait.
void ShareScreen::PlayVoice(std::string_view key, float* length)
{
    if (!isVoiceSystemScenes) return;
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get())
    {
        const float seconds = voice->PlayKeyAudio(movCamFrames, key);
        if (length) *length = seconds;
    }
}

} // namespace pelluvia

/*
 * Plays the welcome-back scene as a small state machine. The setters store texts, pictures and
 * characters, InitScene places them and sets `loaded`, and until then Update does nothing. From
 * there the name of the gift's current animation is the state: "1_shake" waits for a tap, "2_open"
 * leads to the saving of the reward, and "3_diamond" leads to the closing. Beside it `idle_time`
 * drives the close button, the voice, the count-down and the last timeout. Objects are held by
 * handles and tested at each use, so a missing picture, text or character drops only its own part.
 */
#include "shell/WelcomeScene.h"

#include "app/AppStateController.h"
#include "app/ColorUtils.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "player/LessonScene.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{
namespace
{

// Fading white text to this colour changes only its alpha.
constexpr engine::Color clearWhite{1.0f, 1.0f, 1.0f, 0.0f};

} // namespace

// Must run before InitScene, which skips the burst when the template is not registered.
void WelcomeScene::RegisterTemplates(engine::Templates& templates)
{
    templates.Register(std::string(particlesTemplatePath),
                       [](engine::World& world, engine::Object* parent) -> engine::Object&
                       {
                           engine::Object& burst = world.CreateObject("Diamonds1", parent);
                           auto& emitter = burst.AddComponent<engine::ParticleEmitter>();
                           emitter.looping = false;
                           emitter.playOnAwake = false;
                           emitter.duration = 1.5f;
                           emitter.rateOverTime = 0.0f;
                           // With a rate of zero this entry is the only source of particles. They
                           // live at most 1.4 s, within the emitter's duration of 1.5 s.
                           emitter.bursts.push_back({0.0f, 40});
                           emitter.startLifetime = {0.8f, 1.4f};
                           emitter.startSpeed = {250.0f, 500.0f};
                           emitter.startSize = {24.0f, 40.0f};
                           emitter.radius = 20.0f;
                           emitter.startDirection = {0.0f, 1.0f, 0.0f};
                           emitter.endSizeScale = 0.3f;
                           emitter.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
                           return burst;
                       });
}

// This getter and the three after it look the text up from its object's handle at each call, so no
// raw pointer is kept across frames or routine waits. Callers test the result for null.
IPelText* WelcomeScene::TitleText() const
{
    return IPelText::Of(titleObj);
}

IPelText* WelcomeScene::SubTitleText() const
{
    return IPelText::Of(subTitleObj);
}

IPelText* WelcomeScene::RewardText() const
{
    return IPelText::Of(rewardObj);
}

IPelText* WelcomeScene::CountDownText() const
{
    return IPelText::Of(countDownTextObj);
}

// The collider goes on the lesson scene's object, not on this one, and spans the whole screen.
// Without a lesson scene nothing is added.
void WelcomeScene::OnStart()
{
    if (LessonScene* lesson = PelluviaController::_LessonScene.Get())
        lesson->GetObject().AddComponent<engine::BoxCollider2D>().size = {PelluviaController::ScreenWidth,
                                                                          PelluviaController::ScreenHeight};
}

// Keeps the area's object and blanks its text, since this scene shows its words in labels of its
// own. A null area changes nothing.
void WelcomeScene::SetBubbles(Task::Area& areaData, int index)
{
    auto* area = static_cast<engine::Object*>(areaData.oArea);
    if (!area) return;
    bubbleObj = area;
    if (IPelText* text = area->GetComponentInChildren<IPelText>()) text->SetText(std::string_view());
}

// Only stores the words, by key; other keys are ignored. Title and subtitle must arrive before
// InitScene, which copies them into the labels once, while the hint is read later, when the
// count-down starts.
void WelcomeScene::SetText(const storyImage& image)
{
    const std::string text = engine::Utf::ToUtf8(image.textContent);
    if (image.key == keyHint)
    {
        helpTxt = engine::Utf::ToUtf8(engine::Culture::ToUpper(image.textContent));
    }
    else if (image.key == keyTitle)
    {
        titleTxt = text;
    }
    else if (image.key == keySubtitle)
    {
        subTitleTxt = text;
    }
}

// The index is the picture's role: InitScene takes 0 as the glow and 1 as the dots. The list grows
// to fit, so pictures may come in any order: index 1 first gives two slots with slot 0 still
// empty. A negative index is ignored.
void WelcomeScene::SetImage(std::shared_ptr<engine::Texture> texture, const storyImage& image, int index)
{
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= taskAnswerImageObjs.size())
        taskAnswerImageObjs.resize(static_cast<std::size_t>(index) + 1);
    PelSprite* quad = PelSprite::CreateSpriteFromTexture(image.id.empty() ? "image" : image.id, &GetObject(),
                                                         {853.0f, 853.0f}, std::move(texture));
    // The list has already grown here, so a failed sprite leaves an empty slot. That is why
    // InitScene tests the handle as well as the list's size.
    if (!quad) return;
    quad->GetObject().AddComponent<engine::BoxCollider>().size = {853.0f, 853.0f, 0.0f};
    taskAnswerImageObjs[static_cast<std::size_t>(index)] = quad->GetObject();
}

// Expects the child first and the gift second. With fewer, `box` stays empty: taps and the box
// states in Update do nothing, and the scene ends by the close button or a timeout.
void WelcomeScene::SetSpineGO(std::vector<engine::Object*> oSceletons)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float P = PelluviaController::padding;
    if (oSceletons.size() >= 2 && oSceletons[0] && oSceletons[1])
    {
        engine::Object& kid = *oSceletons[0];
        kid.SetName("Kids_Spine");
        kid.SetParent(&GetObject(), true);
        kid.SetLocalScale(kid.LocalScale() * 0.2f);
        kid.SetLocalPosition({P * -0.25f, H * 0.215f, -7.0f});
        if (auto* animation = kid.GetComponent<SkeletonAnimation>())
            animation->SetAnimation("animation", true, 1.0f);

        engine::Object& gift = *oSceletons[1];
        // Update recognises a tap by this name and CountDown finds the parent of its number by it,
        // so the three places must change together.
        gift.SetName("Box_Spine");
        gift.SetParent(&GetObject(), true);
        // The collider below divides by the same 0.3 to cancel this factor: W / 0.3 scaled by 0.3
        // is W again. Change both together, or the tap area no longer matches the screen.
        gift.SetLocalScale(gift.LocalScale() * 0.3f);
        gift.SetLocalPosition({P * 2.0f / 3.0f, H * -0.19f, -50.0f});
        // A tap anywhere on the screen is a tap on the box.
        gift.AddComponent<engine::BoxCollider>().size = {W / 0.3f, H / 0.3f, 3.3333333f};
        if (auto* animation = gift.GetComponent<SkeletonAnimation>())
            animation->SetAnimation("1_shake", true, 2.0f);
        box = gift;
    }
    else
    {
        engine::Log::Warning("! skeletonObjs = null , Spine not loaded!");
    }
    // Comes last because it moves the list away.
    SystemScene::SetSpineGO(std::move(oSceletons));
}

// Makes a label 80% of the screen wide at height `y`. Returns null when no text could be created,
// which callers must check.
IPelText* WelcomeScene::MakeText(std::string name, float boxHeight, float y)
{
    IPelText* text = UTextCreate::CreateUiTextGO(&GetObject(), std::move(name), true);
    if (!text) return nullptr;
    text->SetTextContainerSize({PelluviaController::ScreenWidth * 0.8f, boxHeight});
    text->Object().SetLocalPosition({0.0f, y, -5.0f});
    return text;
}

void WelcomeScene::InitScene()
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float P = PelluviaController::padding;
    engine::World& world = GetWorld();

    // Without voice the frames stay empty; each call that plays from them tests the same flag.
    if (TaskAnimatedStory* story = Story(); story && isVoiceSystemScenes) movCamFrames = story->FramesData;

    if (!taskAnswerImageObjs.empty())
        if (engine::Object* glow = taskAnswerImageObjs[0].Get())
        {
            glow->SetParent(&GetObject(), true);
            glow->SetName("Glow");
            glow->SetLocalPosition({11.0f, H * -0.13f, -2.0f});
            glowTrf = glow;
        }
    if (taskAnswerImageObjs.size() > 1)
        if (engine::Object* dots = taskAnswerImageObjs[1].Get())
        {
            dots->SetParent(&GetObject(), true);
            dots->SetName("Dots");
            // The dots share the glow's centre, so both turn around one point; the fallback is the
            // same position written out.
            dots->SetLocalPosition(glowTrf ? glowTrf->LocalPosition()
                                           : engine::Vec3(11.0f, H * -0.13f, -2.0f));
            dotsTrf = dots;
        }

    // Read once, so the number shown by ShowReward and the amount saved by Update are the same.
    rewardScore = Features::welcomeback_reward;

    if (IPelText* title = MakeText("Title", H * 0.1f, H * 0.068f))
    {
        title->FontSize(50.0f, 30.0f);
        title->SetColor(ColorUtils::Theme(PelluviaColors::White));
        // The app's pictures are pale: the white title stands on a shadow, as the icons' labels do.
        title->SetShadow(PelluviaController::defaultBlackColor);
        title->SetText(titleTxt);
        titleObj = title->Object();
    }
    if (IPelText* subtitle = MakeText("SubTitle", H * 0.2f, H * -0.33f))
    {
        subtitle->FontSize(40.0f, 25.0f);
        subtitle->SetColor(ColorUtils::Theme(PelluviaColors::Yellow));
        subtitle->SetText(subTitleTxt);
        subTitleObj = subtitle->Object();
    }
    if (IPelText* reward = MakeText("RewardCount", H * 0.2f, H * -0.35f))
    {
        reward->FontSize(80.0f);
        // Starts transparent and hidden; ShowReward fills in the number, makes it visible and
        // fades it in from this colour.
        reward->SetColor(clearWhite);
        reward->Object().SetLocalScale({2.2f, 2.2f, 1.0f});
        reward->SetVisible(false);
        rewardObj = reward->Object();
    }

    auto& templates = world.GetOrAddSystem<engine::Templates>();
    if (templates.Has(particlesTemplatePath))
        if (engine::Object* burst = templates.Instantiate(particlesTemplatePath, &GetObject()))
        {
            burst->SetLocalPosition({P * 2.0f / 3.0f, H * -0.19f, 0.0f});
            particles = burst->GetComponent<engine::ParticleEmitter>();
            const auto bytes =
                world.GetOrAddSystem<engine::Resources>().LoadBytes("Textures/diamond_100", {".png"});
            // A picture that cannot be read or decoded leaves the emitter's texture unset here,
            // and the burst is still played.
            if (auto texture = bytes ? engine::ImageCodec::Decode(*bytes, "Textures/diamond_100") : nullptr)
                if (engine::ParticleEmitter* emitter = particles.Get()) emitter->texture = std::move(texture);
        }

    // Distance of the button's centre from the right and top edges: a padding of 30 gives 70
    // units.
    const float d = P * 7.0f / 3.0f;
    if (ButtonS_UI* close = ButtonS_UI::CreateButtonS(&GetObject(), {W * 0.5f - d, H * 0.5f - d, -7.0f},
                                                      ButtonTypes::Close, ButtonColors::Blue, "", 0.0f))
    {
        close->GetObject().SetName("btn_Back");
        // Update shows the button after a short idle time, unless the box has been tapped by then.
        close->GetObject().SetActive(false);
        btn_back_script = close;
    }

    idle_time = 0.0f;
    RotateGlowCo = StartRoutine(RotateGlow());
    // Set last, as it lets Update run on the objects made above.
    loaded = true;
}

// Runs until it is stopped. Dots and glow turn in opposite directions at 4 and 7 degrees a second,
// scaled by the frame time, so the speed does not depend on the frame rate.
engine::Routine WelcomeScene::RotateGlow()
{
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    while (true)
    {
        const float dt = GetWorld().GetTime().deltaTime;
        if (engine::Object* dots = dotsTrf.Get())
        {
            engine::Vec3 angles = dots->LocalEulerAngles();
            angles.z += -4.0f * dt;
            dots->SetLocalEulerAngles(angles);
        }
        if (engine::Object* glow = glowTrf.Get())
        {
            engine::Vec3 angles = glow->LocalEulerAngles();
            angles.z += 7.0f * dt;
            glow->SetLocalEulerAngles(angles);
            // A pulse: each swing starts when the previous one has arrived.
            if (!glowPulse.IsActive())
            {
                const float scale = glow->LocalScale().x;
                // The scale itself tells which swing is next: at 1 it shrinks to 0.8, at 0.8 it
                // grows back to 1. The limits 0.99 and 0.81 leave room for rounding; between them
                // no swing starts.
                if (scale > 0.99f)
                    glowPulse = tweens.Scale(*glow, engine::Vec3(0.8f, 0.8f, 1.0f), 1.4f);
                else if (scale < 0.81f)
                    glowPulse = tweens.Scale(*glow, engine::Vec3(1.0f, 1.0f, 1.0f), 1.4f);
            }
        }
        co_await engine::NextFrame();
    }
}

// Called before a reply from Update, so that a running count-down cannot send its own "timeout"
// afterwards.
void WelcomeScene::StopCoroutines()
{
    StopRoutine(CountDownCo);
    StopRoutine(RotateGlowCo);
    StopRoutine(ShowRewardCo);
}

SkeletonAnimation* WelcomeScene::BoxAnimation() const
{
    const engine::Object* gift = box.Get();
    return gift ? gift->GetComponent<SkeletonAnimation>() : nullptr;
}

// `isHelping` tells whether the reward was given: true for "accepted", false for both timeouts,
// and `isAdded` for "back".
void WelcomeScene::Reply(bool isHelping, std::string_view response)
{
    CloseScene(isHelping, response, "", true);
}

// Called by Update only while "1_shake" plays. Switching to "2_open" here makes the next tap fail
// that test, so the box opens once.
void WelcomeScene::OnBoxTapped()
{
    SkeletonAnimation* animation = BoxAnimation();
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        if (sounds->magicMallet) sounds->PlayNewAudioOnce(sounds->magicMallet);
    if (animation)
    {
        animation->ClearTracks();
        animation->SetAnimation("2_open", true, 3.0f);
    }
    // A count-down left running would reply "timeout" while the box is opening.
    if (countDownStarted) StopRoutine(CountDownCo);
    ShowRewardCo = StartRoutine(ShowReward());
    if (ButtonS_UI* close = btn_back_script.Get())
        GetWorld().GetOrAddSystem<engine::TweenManager>().LocalMoveY(
            close->GetObject(), close->GetObject().LocalPosition().y - 84.0f, 0.5f);
    // Keeps Update from showing the close button later and from sending "longtimeout".
    isClicked = true;
}

// Handles the close button first, then a tap, then the box's animation, then the idle clock. After
// a reply inside the function it returns at once, so one frame does not reply twice.
void WelcomeScene::Update()
{
    ButtonS_UI* close = btn_back_script.Get();
    // The close button is required: without it none of the steps below run, the timeouts included.
    if (!loaded || !close) return;
    if (close->IsUpCheckOnce())
    {
        StopCoroutines();
        Reply(isAdded, "back");
        return;
    }
    if (InputS::GetMouseButtonDown(0))
        if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        {
            const engine::Vec3 pointer = InputS::mousePosition();
            const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
                camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
            if (hit && hit->object)
            {
                const std::string& name = hit->object->Name();
                // Leaves the press to the button's own check above and skips the rest of this
                // frame, so it cannot open the box too.
                if (name == "btn_Back") return;
                SkeletonAnimation* animation = BoxAnimation();
                if (name.find("Box_Spine") != std::string::npos && animation &&
                    animation->CurrentAnimation() == "1_shake")
                    OnBoxTapped();
            }
        }
    if (SkeletonAnimation* animation = BoxAnimation())
    {
        const std::string playing = animation->CurrentAnimation();
        // Switches 0.1 s before the end: an opening that ends at 2.0 gives way once its track time
        // passes 1.9.
        if (playing == "2_open" && animation->TrackTime() > animation->AnimationEnd() - 0.1f)
        {
            animation->ClearTracks();
            animation->SetAnimation("3_diamond", false, 2.0f);
            // The reward is saved as soon as the box is open, not when the scene closes, so
            // leaving by the close button during "3_diamond" keeps it. The flag prevents a second
            // payment.
            if (!isAdded)
            {
                SetViewed();
                AddScoreAndSave(rewardScore);
                isAdded = true;
            }
        }
        else if (playing == "3_diamond" && animation->TrackTime() > animation->AnimationEnd() + 4.0f)
        {
            // Track time runs on past the animation's end, which gives the diamond 4 more seconds:
            // with an end at 1.5 the reply comes after 5.5.
            StopCoroutines();
            Reply(true, "accepted");
            return;
        }
    }
    // Time in the background does not count.
    if (!isInBackground) idle_time += GetWorld().GetTime().deltaTime;
    if (idle_time > (Settings::DeveloperMode() ? 0.5f : 2.0f) && !isClicked)
        close->GetObject().SetActive(true);
    AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
    if (idle_time > 1.0f && !titlePlayed && isVoiceSystemScenes && voice)
    {
        // The result delays the subtitle: a title of 3 s starts just after 1.0 and ends near 4.0,
        // and the subtitle follows after 4.5, half a second later.
        frameLen = voice->PlayKeyAudio(movCamFrames, keyTitle);
        titlePlayed = true;
    }
    if (idle_time > frameLen + 1.5f && !subtitlePlayed && isVoiceSystemScenes && voice)
    {
        voice->PlayKeyAudio(movCamFrames, keySubtitle);
        subtitlePlayed = true;
    }
    if (idle_time > 12.0f && !countDownStarted)
    {
        countDownStarted = true;
        CountDownCo = StartRoutine(CountDown(5));
        if (IPelText* subtitle = SubTitleText())
        {
            subtitle->SetText(helpTxt);
            subtitle->DoColor(ColorUtils::Theme(PelluviaColors::White), 0.4f);
        }
    }
    // A backstop behind the count-down, which starts at 12 s and needs about 5.4 s, so it normally
    // replies long before this.
    if (idle_time > 27.0f && !isClicked)
    {
        StopRoutine(CountDownCo);
        Reply(false, "longtimeout");
    }
}

// Shows `seconds` down to 0 inclusive, so 5 gives six numbers of 0.9 s each, about 5.4 s, and then
// replies "timeout". Stopping the routine is what prevents that reply.
engine::Routine WelcomeScene::CountDown(int seconds)
{
    const float H = PelluviaController::ScreenHeight;
    engine::World& world = GetWorld();
    // Under the box the number follows the box's position and scale; without a box it hangs on the
    // scene itself.
    engine::Object* parent = GetObject().FindDeep("Box_Spine");
    engine::Object& number = world.CreateObject("number", parent ? parent : &GetObject());
    number.SetLocalPosition({10.0f, H * 0.125f, -5.0f});
    IPelText* text = UTextCreate::CreateUiTextGO(&number, "IPelText", true);
    if (text)
    {
        text->Object().SetLocalPosition({0.0f, 0.0f, -5.0f});
        text->SetTextContainerSize({H / 3.0f, H / 3.0f});
        text->FontSize(120.0f);
        countDownTextObj = text->Object();
    }
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get(); voice && isVoiceSystemScenes)
        voice->PlayKeyAudio(movCamFrames, "TAP");
    auto& tweens = world.GetOrAddSystem<engine::TweenManager>();
    for (int i = seconds; i >= 0; --i)
    {
        // Each number grows again from nothing. The growth takes 0.9 s, the sum of the two waits,
        // and the fade runs from 0.3 to 0.85 s, so the number is gone before the next reset.
        number.SetLocalScale({0.0f, 0.0f, 1.0f});
        if (IPelText* shown = CountDownText())
        {
            shown->SetText(std::to_string(i));
            shown->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        }
        tweens.Scale(number, engine::Vec3(8.0f, 8.0f, 1.0f), 0.9f);
        co_await engine::WaitSeconds(0.3f);
        if (IPelText* shown = CountDownText()) shown->DoColor(clearWhite, 0.55f);
        co_await engine::WaitSeconds(0.6f);
    }
    Reply(false, "timeout");
}

// Only shows the reward; Update saves it. The subtitle fades from 0.3 to 0.7 s, then the number
// fades in where it stood. The number hangs on the subtitle's fade, so without a subtitle it is
// not shown.
engine::Routine WelcomeScene::ShowReward()
{
    co_await engine::WaitSeconds(0.3f);
    if (IPelText* subtitle = SubTitleText())
        subtitle->DoColor(clearWhite, 0.4f,
                          [this]
                          {
                              if (IPelText* reward = RewardText())
                              {
                                  reward->SetText(std::to_string(rewardScore));
                                  reward->SetVisible(true);
                                  reward->DoColor(ColorUtils::Theme(PelluviaColors::White), 0.5f);
                              }
                          });
    if (engine::ParticleEmitter* burst = particles.Get()) burst->Play();
    co_await engine::WaitSeconds(0.7f);
    // The box is shrunk rather than removed, because Update still reads its animation to time the
    // closing.
    if (engine::Object* gift = box.Get())
        GetWorld().GetOrAddSystem<engine::TweenManager>().Scale(*gift, PelluviaController::nearZeroVector,
                                                                2.0f);
}

// The callback holds `this`, so OnDisable must end the subscription before the component goes
// away.
void WelcomeScene::OnEnable()
{
    appStateSubscription = AppStateController::SubscribeOnAppStateChange([this](bool isBackground)
                                                                         { OnAppStateChange(isBackground); });
}

void WelcomeScene::OnDisable()
{
    if (appStateSubscription >= 0) AppStateController::UnsubscribeOnAppStateChange(appStateSubscription);
    // -1 means not subscribed, so a second OnDisable does nothing.
    appStateSubscription = -1;
}

void WelcomeScene::OnAppStateChange(bool isBackground)
{
    isInBackground = isBackground;
    // Coming back starts the waits over: left at 11 s, the scene gives another 12 s before the
    // count-down. What was already played or started is not repeated, since its flags stay set.
    if (!isBackground) idle_time = 0.0f;
}

} // namespace pelluvia

/*
 * Runs a prompt in which the child catches a flying star several times, or skips that, and is then
 * asked for a rating, a review or feedback. The setters collect the girl, pictures and texts;
 * InitScene lays them out under the phone object and starts SlidePhone, after which Update runs
 * the clocks, reads the input and starts the other routines. `flying` holds back new flights,
 * `doneStarted` ends the catching, and `loaded` guards the buttons and the closing so that the
 * scene closes once. Yes leads past the parental gate to the store action or, after a first No, to
 * the feedback dialog.
 */
#include "engagement/RateScreen.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "engagement/Captcha.h"
#include "engagement/EngagementSceneKit.h"
#include "player/RewardSequenceEvents.h"
#include "settings/Features.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/InputDialog.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/text/Utf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <random>

namespace pelluvia
{
namespace
{

using Kit = EngagementSceneKit;

// The packed star picture's own size.
constexpr float starSize = 128.0f;

float Random01()
{
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator);
}

// The phone stars' places (times the size factor), left to right by catch order.
constexpr engine::Vec2 phoneStarPlaces[RateScreen::max_star_count] = {
    {0.0f, -152.0f}, {-55.0f, -150.0f}, {55.0f, -150.0f}, {108.0f, -139.0f}, {-108.0f, -139.0f}};

} // namespace

void RateScreen::SetSpineGO(std::vector<engine::Object*> oSceletons)
{
    // AdoptGirl has to read the list before it is moved into the base class call.
    AdoptGirl(oSceletons, 0.278f, "0_idle", 1.0f, "RateScreen");
    SystemScene::SetSpineGO(std::move(oSceletons));
}

void RateScreen::SetImage(std::shared_ptr<engine::Texture> texture, const storyImage&, int index)
{
    if (index < 0) return;
    // Taken from the camera and not from `aspectScale`, which AdoptGirl sets, so pictures and
    // characters may arrive in either order.
    const float s = Kit::AspectScale(Kit::CameraAspect());
    // Image 0 is the phone and any later one the hand. At a factor of 0.95 the phone measures 437
    // by 810.35 units.
    const engine::Vec2 size =
        index == 0 ? engine::Vec2(460.0f * s, 853.0f * s) : engine::Vec2(1047.0f * s, 1077.0f * s);
    PelSprite* quad =
        Kit::PictureQuad(std::move(texture), size, GetObject(), index == 0 ? "PhoneSprite" : "Hand");
    if (!quad) return;
    // Parks the picture one padding below the lower screen edge, out of sight until PlaceLayout
    // moves it under the phone.
    quad->GetObject().SetLocalPosition(
        {0.0f, -PelluviaController::ScreenHeight / 2.0f - size.y / 2.0f - PelluviaController::padding, 0.0f});
    KeepPicture(index, quad->GetObject());
}

void RateScreen::SetText(const storyImage& image)
{
    const std::string text = engine::Utf::ToUtf8(image.textContent);
    const std::string_view key = image.key;
    struct Key
    {
        std::string_view key;
        std::string RateScreen::*field;
    };
    // Each text key is tied to the member that takes it. An unknown key matches no entry and is
    // ignored, and a repeated key overwrites the earlier text.
    static constexpr Key keys[] = {
        {"TITLE", &RateScreen::titleTxt},
        {"SUBTITLE", &RateScreen::subtitleTxt},
        {"BUBBLE1", &RateScreen::bubble1Txt},
        {"HINT", &RateScreen::bubble1Txt_add},
        {"BUBBLE2", &RateScreen::bubble2Txt},
        {"WELLDONE", &RateScreen::welldoneTxt},
        {"GIVESTARS", &RateScreen::giveStarsTxt},
        {"GIVEREVIEW", &RateScreen::giveReviewTxt},
        {"GIVE", &RateScreen::btnYesTxt1},
        {"REVIEW", &RateScreen::btnReviewTxt},
        {"NO", &RateScreen::btnNoTxt},
        {"SKIP", &RateScreen::btnSkipTxt},
        {"BUBBLE4", &RateScreen::bubble4Txt},
        {"FEEDBACK", &RateScreen::btnYesTxt2},
        {"INPUTHERE", &RateScreen::inputHereTxt},
        {"SEND", &RateScreen::btnSendTxt},
        {"THANKS", &RateScreen::thanksTxt},
    };
    for (const Key& entry : keys)
        if (entry.key == key) this->*entry.field = text;
}

void RateScreen::InitScene()
{
    const float H = PelluviaController::ScreenHeight;
    const float s = aspectScale;
    if (engine::Object* title = titleBubbleObj.Get())
        if (auto* bubble = title->GetComponentInChildren<BubbleUI_Script>(true))
            bubble->BubbleAllUpdate(engine::Utf::ToUtf16(titleTxt + "[" + subtitleTxt + "]"));
    engine::Object& phone = GetWorld().CreateObject("Phone", &GetObject());
    // The phone starts well below the centre and SlidePhone raises it. With H = 1000 and a factor
    // of 0.95, y is -798.
    phone.SetLocalPosition({0.0f, -0.84f * H * s, -10.0f});
    phoneTrf = phone;
    if (isVoiceSystemScenes)
        if (const TaskAnimatedStory* story = Story()) movCamFrames = story->FramesData;
    // PlaceLayout dereferences both pictures, so both are required. After this return `loaded`
    // stays false and Update handles no clocks, stars or buttons.
    if (pictures.size() < 2 || !pictures[0] || !pictures[1])
    {
        Dbg::LogWarning("Not images for scene! exit.");
        return;
    }
    PlaceLayout();
    // These starting values hold the clocks back: `flying` stops the idle clock and `show_skip`
    // the skip clock until SlidePhone releases them, while the hint clock runs from the start.
    flying = true;
    smiling = false;
    needhelp = true;
    feedback_asked = false;
    show_skip = true;
    skip_pressed = false;
    StartRoutine(SlidePhone());
    loaded = true;
}

// Needs `phoneTrf` and both pictures, which InitScene has checked. Most parts become children of
// the phone, so they move with it; the flying star belongs to the scene itself, since it crosses
// the whole screen.
void RateScreen::PlaceLayout()
{
    const float W = PelluviaController::ScreenWidth;
    const float s = aspectScale;
    const float p = PelluviaController::padding;
    engine::Object& phone = *phoneTrf;
    engine::Object& phonePicture = *pictures[0];
    phonePicture.SetParent(&phone, false);
    phonePicture.SetLocalPosition({0.0f, 0.0f, -0.5f});
    pictures[1]->SetParent(&phone, false);
    pictures[1]->SetLocalPosition({160.32f * s, -189.12f * s, -1.0f});
    // These must match the phone's size in SetImage, because the buttons and the bubble are placed
    // from its edges.
    const float w = 460.0f * s;
    const float h = 853.0f * s;

    PelSprite* star = PelSprite::CreateSpriteFromTexture("StarFly", &GetObject(), engine::Vec2(starSize),
                                                         "Textures/star", false, false, engine::Vec4(0.0f),
                                                         0.0f, engine::Anchor::MiddleCenter, true);
    if (star)
    {
        star->GetObject().SetLocalPosition({-W, 122.0f, -15.0f});
        // The radius is about twice the picture's half width of 64, so a tap close to the star
        // also catches it.
        star->GetObject().AddComponent<engine::SphereCollider>().radius = 130.0f;
        starflyObj = star->GetObject();
        for (int i = 0; i < max_star_count; ++i)
        {
            PelSprite* copy = PelSprite::CreateSpriteFromTexture(
                "PhoneStar", &phone, {36.0f, 36.0f}, "Textures/star", false, false, engine::Vec4(0.0f), 0.0f,
                engine::Anchor::MiddleCenter, false);
            if (!copy) continue;
            copy->GetObject().SetLocalPosition({phoneStarPlaces[i].x * s, phoneStarPlaces[i].y * s, -4.0f});
            // The stars on the phone start transparent; StarFall fades one in for each catch.
            copy->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
            starObj[static_cast<std::size_t>(i)] = *copy;
        }
    }
    if (engine::Object* character = skeletonObjs.empty() ? nullptr : skeletonObjs.front().Get())
    {
        character->SetParent(&phone, true);
        character->SetLocalPosition({-8.0f * s, -128.0f * s, -3.0f});
    }
    if (ButtonS_UI* close = ButtonS_UI::CreateButtonS(&phone, {w / 2.0f - 2.0f * p, h / 2.0f - 2.0f * p, -p},
                                                      ButtonTypes::Close, ButtonColors::Blue))
    {
        close->GetObject().SetLocalScale(engine::Vec3(0.0f));
        btn_back_script = *close;
    }
    // The buttons exist from the start at nearly zero size and appear when GrowButton scales them
    // up. A failed creation gives an empty handle, which the later users test for.
    const auto makeButton =
        [&](engine::Vec3 at, float width, ButtonColors colour, const std::string& caption, const char* name)
    {
        ButtonS_UI* button = ButtonS_UI::CreateButtonS(&phone, at, ButtonTypes::NoIcon, {width, 64.0f},
                                                       colour, caption, 0.0f, 45);
        if (!button) return engine::Handle<ButtonS_UI>();
        button->GetObject().SetName(name);
        button->GetObject().SetLocalScale(PelluviaController::nearZeroVector);
        return engine::Handle<ButtonS_UI>(*button);
    };
    btn_skip_script =
        makeButton({0.0f, -(h / 3.0f - 19.0f), -12.0f}, 270.0f, ButtonColors::Blue, btnSkipTxt, "SkipButton");
    const float yesY = -(h / 3.0f - 55.0f);
    btn_yes_script = makeButton({0.0f, yesY, -3.0f}, 300.0f, ButtonColors::Blue, btnYesTxt1, "YesButton");
    // No is placed under Yes by the button height of 64 plus 1.2 paddings: with a padding of 20
    // the centres are 88 apart and the gap is 24.
    btn_no_script =
        makeButton({0.0f, yesY - 1.2f * p - 64.0f, -5.0f}, 270.0f, ButtonColors::Red, btnNoTxt, "NoButton");
    if (BubbleUI_Script* bubble = BubbleUI_Script::Create(
            engine::Utf::ToUtf16(bubble1Txt), {320.0f, 140.0f}, "GirlBubble", &phone, -3.0f, false, 0.0f,
            70.0f, engine::Vec4(p), BubbleUI_Script::bubbleTexture, ColorUtils::white, {0.3f, 0.3f, 0.3f, 1.0f},
            {0.0f, 0.0f, 0.0f, 0.0f}, false, 4))
    {
        bubble->GetObject().SetLocalPosition({0.0f, h / 2.0f - 180.0f, -3.0f});
        bubble->ForceSetFontSize(40, 10);
        // Hides the bubble almost at once; later fades bring it back.
        bubble->DoFade(0.0f, 0.01f);
        girlBubble = *bubble;
        bubbleObj = bubble->GetObject();
    }
}

// The opening runs on fixed waits: the phone rises to the centre and sinks back by a tenth of the
// screen height, then the title, the close button and the girl's bubble follow. Catching starts
// only at the end of the sequence.
engine::Routine RateScreen::SlidePhone()
{
    const float H = PelluviaController::ScreenHeight;
    engine::Handle<RateScreen> self(*this);
    engine::Object& phone = *phoneTrf;
    engine::TweenManager::Of(phone)
        .LocalMoveY(phone, 0.0f, 0.55f)
        .OnComplete(
            [self, H]
            {
                RateScreen* scene = self.Get();
                if (!scene || !scene->phoneTrf) return;
                engine::TweenManager::Of(*scene->phoneTrf).LocalMoveY(*scene->phoneTrf, -0.1f * H, 0.3f);
                scene->idle_time = 0.0f;
            });
    co_await engine::WaitSeconds(0.6f);
    PhoneMotionCo = StartRoutine(Kit::PhoneMotion(phone, 50.0f, 20.0f, -8.0f, 20.0f));
    co_await engine::WaitSeconds(0.1f);
    if (engine::Object* title = titleBubbleObj.Get())
    {
        title->SetActive(true);
        title->SetLocalScale(PelluviaController::nearZeroVector);
        engine::TweenManager::Of(*title).Scale(*title, engine::Vec3(1.0f), 0.5f);
    }
    co_await engine::WaitSeconds(0.2f);
    if (ButtonS_UI* close = btn_back_script.Get())
        engine::TweenManager::Of(close->GetObject())
            .Scale(close->GetObject(), engine::Vec3(1.0f), 0.5f)
            .SetEase(engine::Ease::OutBack);
    // Here the star game is left out. `flying` stays true, so no flight starts, and DoneFiveStars
    // goes straight to the review question.
    if (Features::HasFlag("simplifiedRateScene"))
    {
        needhelp = false;
        show_skip = true;
        StartRoutine(DoneFiveStars());
        co_return;
    }
    co_await engine::WaitSeconds(0.6f);
    PlayBubbleSound();
    FadeGirlBubble(1.0f);
    co_await engine::WaitSeconds(0.2f);
    PlayVoice("BUBBLE1");
    co_await engine::WaitSeconds(0.5f);
    // Releases the idle and the skip clock. The first star follows a little over 0.8 s later, and
    // the skip button after `skipDelay` without a catch.
    flying = false;
    show_skip = false;
}

void RateScreen::Update()
{
    UpdateHelper(true);
    if (engine::Object* hand = GetWorld().Find("oHelper")) hand->SetActive(false);
    if (!loaded) return;
    const float dt = GetWorld().GetTime().deltaTime;
    // Each clock advances only while its flag allows it, so setting a flag pauses the matching
    // step without resetting the time.
    if (!flying) idle_time += dt;
    if (smiling) smile_time += dt;
    if (needhelp) needhelp_time += dt;
    if (!show_skip) skip_time += dt;

    if (idle_time > 0.8f && star_count < max_star_count && !doneStarted && starflyObj)
    {
        idle_time = 0.0f;
        StarFlyCo = StartRoutine(StarFly());
    }
    // The hint comes at most once per scene: only InitScene sets `needhelp`, and a first catch
    // clears it before the hint is due.
    if (needhelp && needhelp_time > hintDelay)
    {
        needhelp = false;
        needhelp_time = 0.0f;
        hintShown = true;
        PlayBubbleSound();
        if (BubbleUI_Script* bubble = girlBubble.Get())
            bubble->BubbleAllUpdate(engine::Utf::ToUtf16(bubble1Txt + "[" + bubble1Txt_add + "]"));
        PlayVoice("HINT");
    }
    if (!show_skip && skip_time > skipDelay)
    {
        show_skip = true;
        GrowButton(btn_skip_script.Get(), {0.8f, 0.8f, 1.0f}, 0.5f);
    }
    if (InputS::GetMouseButtonDown(0))
        if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        {
            const engine::Vec3 pointer = InputS::mousePosition();
            const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
                camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
            // The star is recognised by the name it gets in PlaceLayout, so the two strings must
            // agree.
            if (hit && hit->object->Name() == "StarFly") CatchStar();
        }
    // The chain handles at most one button per frame, so two releases in the same frame cannot
    // both act on the scene.
    if (ButtonS_UI* no = btn_no_script.Get(); no && no->IsUpCheckOnce())
        OnNo();
    else if (ButtonS_UI* yes = btn_yes_script.Get(); yes && yes->IsUpCheckOnce())
        OnYes();
    else if (ButtonS_UI* close = btn_back_script.Get(); close && close->IsUpCheckOnce())
        OnClose();
    else if (ButtonS_UI* skip = btn_skip_script.Get(); skip && skip->IsUpCheckOnce())
        OnSkip();
    // A button handler may just have closed the scene, hence the second test before the girl is
    // animated.
    if (!loaded) return;
    if (SkeletonAnimation* player = girl.Get())
    {
        if (smiling && smile_time > 2.0f)
        {
            player->SetAnimation("0_idle", true, 1.0f);
            smiling = false;
            smile_time = 0.0f;
        }
        const std::string current = player->CurrentAnimation();
        // True in the last 0.1 s of the animation: one of 2 s counts as ending once its track
        // passes 1.9 s. The one-time gesture then gives way to its looping continuation.
        const bool ending = player->TrackTime() > player->AnimationEnd() - 0.1f;
        if (current == "2_thumb" && ending)
        {
            player->ClearTracks();
            player->SetAnimation("3_thumb", true, 1.0f);
        }
        else if (current == "4_ask" && ending)
        {
            player->ClearTracks();
            player->SetAnimation("5_ask", true, 1.0f);
        }
    }
}

// Moves the star once across the screen from a random side, at a random height and speed. It ends
// on the far side, when the star is gone, or when StopStarFlight cuts it off.
engine::Routine RateScreen::StarFly()
{
    engine::Object* star = starflyObj.Get();
    if (!star) co_return;
    ++flightsStarted;
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    // StarFall leaves the star faded out, so its full colour has to be restored before it flies
    // again.
    if (auto* sprite = star->GetComponent<PelSprite>()) sprite->SetColor(ColorUtils::white);
    const float starWidth = starSize;
    const bool fromLeft = Random01() > 0.5f;
    // Two star widths beyond the edge keep the star hidden at both ends: with W = 1080 it flies
    // between -796 and 796.
    const float startX = fromLeft ? -W / 2.0f - 2.0f * starWidth : W / 2.0f + 2.0f * starWidth;
    const float endX = -startX;
    // With H = 1920 the heights lie between -180 and 780.
    const auto randomY = [H] { return -180.0f + Random01() * (H / 2.0f); };
    const float z = phoneTrf ? phoneTrf->LocalPosition().z - 15.0f : -25.0f;
    const engine::Vec3 end{endX, randomY(), z};
    star->SetLocalPosition({startX, randomY(), z});
    flying = true;
    idle_time = 0.0f;
    // From 100 to 1300 units per second, drawn anew for each flight; the spin is 10 to 210 degrees
    // per second.
    const float speed = Random01() * 1200.0f + 100.0f;
    const float spin = Random01() * 200.0f + 10.0f;
    float angle = 0.0f;
    // The handle is read again in each frame, because DoneFiveStars may destroy the star between
    // two frames.
    while (engine::Object* moving = starflyObj.Get())
    {
        const float dt = GetWorld().GetTime().deltaTime;
        engine::Vec3 at = moving->LocalPosition();
        const engine::Vec3 delta = end - at;
        // Leaving here also protects the division below: past this line the distance is above
        // zero. The step is capped by the distance, so a long frame cannot carry the star past its
        // end.
        if (std::fabs(delta.x) < 5.0f && std::fabs(delta.y) < 5.0f) break;
        const float distance = glm::length(delta);
        const float step = std::min(distance, dt * speed);
        at += delta / distance * step;
        moving->SetLocalPosition(at);
        angle += dt * spin;
        moving->SetLocalEulerAngles({0.0f, 0.0f, angle});
        co_await engine::NextFrame();
    }
    // A star that was not caught lets the idle clock run again, so the next flight follows about
    // 0.8 s later.
    flying = false;
}

// A stopped flight does not reach its last line, so `flying` keeps its value; the routines that
// follow a stop set it themselves.
void RateScreen::StopStarFlight()
{
    if (StarFlyCo) StarFlyCo.Stop();
}

void RateScreen::CatchStar()
{
    if (!loaded || doneStarted || star_count >= max_star_count || !starflyObj) return;
    // The flight and the fall move the same object, so the old routine has to end first. A second
    // tap during the fall restarts the fall, but the star still counts once, because counting
    // happens on landing.
    StopStarFlight();
    StarFlyCo = StartRoutine(StarFall());
}

// Draws the caught star towards the phone while it fades, then counts it and lets the girl react.
// The count is raised only after the matching star on the phone was chosen.
engine::Routine RateScreen::StarFall()
{
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        sounds->PlayRandomAudio(sounds->swipes, "swipe_");
    engine::Object* star = starflyObj.Get();
    if (!star || !phoneTrf) co_return;
    flying = true;
    const engine::Vec3 phoneAt = phoneTrf->LocalPosition();
    const engine::Vec3 target{phoneAt.x, phoneAt.y - 150.0f, 0.0f};
    needhelp = false;
    // A catch hides the skip button and starts its delay afresh, so it returns only if the child
    // pauses again.
    if (show_skip && btn_skip_script)
    {
        show_skip = false;
        engine::TweenManager::Of(btn_skip_script->GetObject())
            .Scale(btn_skip_script->GetObject(), PelluviaController::nearZeroVector, 0.5f);
    }
    needhelp_time = 0.0f;
    skip_time = 0.0f;
    // The lower bound keeps the fade below from dividing by zero when the star is already at the
    // target.
    const float startDistance = std::max(glm::length(target - star->LocalPosition()), 0.001f);
    float angle = 0.0f;
    auto* sprite = star->GetComponent<PelSprite>();
    while (engine::Object* moving = starflyObj.Get())
    {
        const float dt = GetWorld().GetTime().deltaTime;
        engine::Vec3 at = moving->LocalPosition();
        const engine::Vec3 delta = target - at;
        const float distance = glm::length(delta);
        if (std::fabs(delta.x) < 5.0f && std::fabs(delta.y) < 5.0f) break;
        at += delta / distance * std::min(distance, dt * 1200.0f);
        moving->SetLocalPosition(at);
        angle += dt * 100.0f;
        moving->SetLocalEulerAngles({0.0f, 0.0f, angle});
        // The opacity is the share of the way still left: 150 of 600 units give 0.25.
        if (sprite) sprite->SetColor({1.0f, 1.0f, 1.0f, glm::length(target - at) / startDistance});
        co_await engine::NextFrame();
    }
    flying = false;
    // The old count is the index of the next star to light up, so this has to come before the
    // increment.
    if (PelSprite* phoneStar = starObj[static_cast<std::size_t>(star_count)].Get())
        phoneStar->DoFade(1.0f, 0.5f);
    ++star_count;
    if (girlBubble)
    {
        // The first and fourth catch hide the bubble, and the third brings a new text, whose voice
        // line waits 0.25 s for the bubble to appear.
        if (star_count == 1 || star_count == 4)
            FadeGirlBubble(0.0f);
        else if (star_count == 3)
        {
            ShowGirlText(bubble2Txt, true);
            Invoke(
                [self = engine::Handle<RateScreen>(*this)]
                {
                    if (RateScreen* scene = self.Get()) scene->PlayVoice("BUBBLE2");
                },
                0.25f);
        }
    }
    if (star_count <= 4 && girl)
    {
        SetGirl("1_smile", false);
        smiling = true;
        smile_time = 0.0f;
    }
    if (star_count == max_star_count)
    {
        StartRoutine(DoneFiveStars());
        // Stops the skip clock, so that Update does not offer skipping after the last star.
        show_skip = true;
    }
}

// Ends the catching and asks for the rating. It is reached from the last star, from the skip
// button and from the simplified scene; the last two ask for a review and the first for stars.
engine::Routine RateScreen::DoneFiveStars()
{
    doneStarted = true;
    needhelp = false;
    needhelp_time = 0.0f;
    idle_time = 0.0f;
    flying = true;
    StopStarFlight();
    if (engine::Object* star = starflyObj.Get()) GetWorld().Destroy(*star);
    // With the handle empty, Update starts no further flight and CatchStar returns early.
    starflyObj = {};
    const bool review = skip_pressed || Features::HasFlag("simplifiedRateScene");
    if (skip_pressed)
    {
        // After a skip the stars not caught are lit too, so the phone shows the full row.
        for (const auto& phoneStar : starObj)
            if (PelSprite* sprite = phoneStar.Get()) sprite->DoFade(1.0f, 0.5f);
        if (ButtonS_UI* skip = btn_skip_script.Get())
        {
            engine::Handle<engine::Object> skipObject(skip->GetObject());
            engine::TweenManager::Of(skip->GetObject())
                .Scale(skip->GetObject(), PelluviaController::nearZeroVector, 0.5f)
                .OnComplete(
                    [skipObject]
                    {
                        if (engine::Object* o = skipObject.Get()) o->SetActive(false);
                    });
        }
    }
    if (girl)
    {
        smiling = false;
        girl->ClearTracks();
        // The loop lasts only until Update sees the end of this animation and switches to the next
        // one.
        girl->SetAnimation("2_thumb", true, 1.0f);
    }
    co_await engine::WaitSeconds(0.3f);
    if (review)
    {
        PlayBubbleSound();
        ShowGirlText(giveReviewTxt, false);
        if (ButtonS_UI* yes = btn_yes_script.Get()) yes->SetButtonCaptionText(btnReviewTxt);
        co_await engine::WaitSeconds(0.25f);
        PlayVoice("GIVEREVIEW");
    }
    else
    {
        if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
            sounds->PlayAudio(sounds->lessonFinished, false, AudioControlBase::AudioKind::Sound, 1.0f);
        ShowGirlText(welldoneTxt, false);
        co_await engine::WaitSeconds(1.3f);
        ShowGirlText(giveStarsTxt, false);
        co_await engine::WaitSeconds(0.25f);
        PlayVoice("GIVESTARS");
    }
    co_await engine::WaitSeconds(0.45f);
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        sounds->PlayAudio(sounds->dragSound, false, AudioControlBase::AudioKind::Sound, 1.0f);
    // Yes grows 0.2 s ahead of No, each with its own sound.
    GrowButton(btn_yes_script.Get(), engine::Vec3(1.0f), 0.45f);
    co_await engine::WaitSeconds(0.2f);
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        sounds->PlayAudio(sounds->dragSound, false, AudioControlBase::AudioKind::Sound, 1.0f);
    GrowButton(btn_no_script.Get(), {0.89f, 0.89f, 1.0f}, 0.52f);
}

void RateScreen::OnSkip()
{
    if (!loaded || doneStarted) return;
    skip_pressed = true;
    StopStarFlight();
    StartRoutine(DoneFiveStars());
}

// The first No turns the question into a request for feedback and changes what Yes does; the
// second closes the scene with the reply "no".
void RateScreen::OnNo()
{
    if (!loaded) return;
    if (feedback_asked)
    {
        loaded = false;
        CloseScene(false, "no", "", false);
        return;
    }
    feedback_asked = true;
    PlayBubbleSound();
    ShowGirlText(bubble4Txt, false);
    if (ButtonS_UI* yes = btn_yes_script.Get()) yes->SetButtonCaptionText(btnYesTxt2);
    if (girl) SetGirl("4_ask", false);
    PlayVoice("BUBBLE4");
    StartRoutine(StarsDisappear());
}

engine::Routine RateScreen::StarsDisappear()
{
    co_await engine::WaitSeconds(0.6f);
    // Each star fades at its own pace, so they go out one by one; the slowest is gone 2.3 s after
    // the start (0.6 + 1.7).
    static constexpr float durations[max_star_count] = {0.7f, 1.2f, 0.5f, 1.7f, 0.9f};
    for (int i = 0; i < max_star_count; ++i)
        if (PelSprite* sprite = starObj[static_cast<std::size_t>(i)].Get())
            sprite->DoFade(0.0f, durations[i]);
}

// Has two meanings, chosen by `feedback_asked`: open the feedback dialog, or go on to the store
// action through the gate.
void RateScreen::OnYes()
{
    if (!loaded) return;
    if (feedback_asked)
    {
        if (engine::Object* title = titleBubbleObj.Get()) title->SetActive(false);
        if (InputDialog::isInstance()) return;
        const float W = PelluviaController::ScreenWidth;
        const float H = PelluviaController::ScreenHeight;
        RewardSequenceEvents::ReportRequest request;
        request.size = {0.9f * W, 0.7f * H};
        request.position = {0.0f, 0.0f, PelluviaController::inputDialogPosZ};
        request.title = inputHereTxt;
        request.okCaption = btnSendTxt;
        request.reportType = "RateScreen:";
        RewardSequenceEvents::reportDialogRequested.Raise(request);
        // The dialog is opened by whoever listens to the signal, so its presence is tested before
        // subscribing to it.
        if (InputDialog::isInstance())
        {
            InputDialog* dialog = InputDialog::Instance();
            engine::Handle<InputDialog> held(*dialog);
            engine::Handle<RateScreen> self(*this);
            dialog->SubscribeToOkButtonClick(
                [held, self]
                {
                    // Only the length of the text goes into the reply: "hello" is reported as "5".
                    // The handle is tested because the dialog may be gone by then.
                    const std::size_t typed = held ? held->Text().size() : 0;
                    if (RateScreen* scene = self.Get(); scene && scene->loaded)
                    {
                        scene->loaded = false;
                        scene->CloseScene(true, "feedback", std::to_string(typed), false);
                    }
                });
        }
        PlayVoice("INPUTHERE");
        return;
    }
    // A further press does nothing while the gate is up or after the choice was made.
    if (isSelectGive || cap) return;
    // The store page is for grown-ups: the gate comes first.
    Captcha* gate =
        Kit::ShowGate(PelluviaController::oObjects ? *PelluviaController::oObjects : GetObject(), "OK");
    if (!gate)
    {
        OnGatePassed();
        return;
    }
    cap = *gate;
    engine::Handle<RateScreen> self(*this);
    gate->SubscribeToOkButtonClick(GetObject(),
                                   [self](bool passed)
                                   {
                                       RateScreen* scene = self.Get();
                                       if (passed && scene) scene->OnGatePassed();
                                   });
    gate->SubscribeToCancelButtonClick(GetObject(), [] {});
}

void RateScreen::OnGatePassed()
{
    if (!loaded || isSelectGive) return;
    // Set before the action, because OnApplicationStateChange ignores changes until then, and the
    // action may send the app to the background.
    isSelectGive = true;
    SayThanksCoroutine = StartRoutine(SayThanksIe(2.5f));
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get()) voice->StopAudio();
    ActionOnScene(true, skip_pressed ? "review" : "stars", "");
}

void RateScreen::OnClose()
{
    if (!loaded) return;
    loaded = false;
    CloseScene(false, "back", "", false);
}

// Shows the thanks and closes the scene 0.4 s after the delay, so 2.9 s after the choice if the
// app stays in front.
engine::Routine RateScreen::SayThanksIe(float delay)
{
    if (BubbleUI_Script* bubble = girlBubble.Get()) bubble->BubbleAllUpdate(engine::Utf::ToUtf16(thanksTxt));
    co_await engine::WaitSeconds(delay);
    FadeGirlBubble(1.0f);
    co_await engine::WaitSeconds(0.4f);
    // The close button works during the waits, so the scene may already be closed here.
    if (!loaded) co_return;
    loaded = false;
    CloseSceneNoAction(false);
}

// Matters only after the choice. Going to the background stops the countdown, so the scene does
// not close unseen; coming back starts a new one, which closes it after 1.4 s.
void RateScreen::OnApplicationStateChange(bool isBackground)
{
    if (!isSelectGive) return;
    if (SayThanksCoroutine) SayThanksCoroutine.Stop();
    if (!isBackground) SayThanksCoroutine = StartRoutine(SayThanksIe(1.0f));
}

void RateScreen::ShowGirlText(const std::string& text, bool withSound)
{
    if (withSound) PlayBubbleSound();
    if (BubbleUI_Script* bubble = girlBubble.Get()) bubble->BubbleAllUpdate(engine::Utf::ToUtf16(text));
    FadeGirlBubble(1.0f);
}

void RateScreen::FadeGirlBubble(float alpha)
{
    if (BubbleUI_Script* bubble = girlBubble.Get()) bubble->DoFade(alpha, 0.3f);
}

void RateScreen::PlayVoice(std::string_view key)
{
    // InitScene fills the frames under the same flag, so without it there is nothing to look the
    // key up in.
    if (!isVoiceSystemScenes) return;
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get())
        voice->PlayKeyAudio(movCamFrames, key);
}

void RateScreen::PlayBubbleSound()
{
    if (AudioSoundControl* sounds = PelluviaController::soundControl.Get())
        sounds->PlayAudio(sounds->bubbleApear, false, AudioControlBase::AudioKind::Sound, 1.0f);
}

void RateScreen::GrowButton(ButtonS_UI* button, engine::Vec3 to, float seconds)
{
    // Null is allowed, since callers pass what a button handle holds, and that may be empty.
    if (!button) return;
    engine::TweenManager::Of(button->GetObject())
        .Scale(button->GetObject(), to, seconds)
        .SetEase(engine::Ease::OutBack);
}

void RateScreen::SetGirl(std::string_view animation, bool loop)
{
    if (SkeletonAnimation* player = girl.Get()) player->SetAnimation(animation, loop, 1.0f);
}

} // namespace pelluvia

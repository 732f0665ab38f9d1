/*
 * Runs a paged invitation to request paper lessons by e-mail. The opener sets static flags first;
 * texts and figures then arrive through SetText and SetSpineGO, and InitScene builds the pages and
 * slides in the first one. SetSlideState creates each page's content when it is first shown, and
 * SlideManage moves between pages for arrows and swipes. Pressing yes opens a mail draft and turns
 * the last page into instructions; when the app returns to the foreground, CheckEmail asks whether
 * the mail arrived. CloseWith is the common way out and clears the opener's flags.
 */
#include "engagement/PaperScene.h"

#include "app/AppStateController.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/EngineExtension.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "audio/AudioControlBase.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "engagement/Captcha.h"
#include "engagement/EngagementFlow.h"
#include "engagement/EngagementSceneKit.h"
#include "player/LessonScene.h"
#include "scores/Scores.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "tasks/toolkit/CustomParticles.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/resources/Templates.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "engine/text/Utf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{

// The score board's star: the gold result star of the icon collection.
constexpr std::string_view starTemplate = "Prefabs/Tasks/Common/prefStar";

// Builder for the star template. If the sprite cannot be made, an empty object stands in, so the
// template still yields an object that ScoreBoard can name and place.
engine::Object& BuildStar(engine::World& world, engine::Object* parent)
{
    if (PelSprite* star = PelSprite::CreateSpriteFromCollection("prefStar", parent, {128.0f, 128.0f},
                                                                "Icon1Collection", "result-star-gold"))
        return star->GetObject();
    return world.CreateObject("prefStar", parent);
}

using Kit = EngagementSceneKit;

// Added to two paddings, this gives the distance of an arrow button's centre from the screen
// edges. InitScene places the row of dots at the same height.
constexpr float arrowOffset = 70.0f / 3.0f;

// Tweens an object to a uniform scale and accepts null, so callers can pass a handle's Get()
// straight in. Scale zero serves as "hidden" for the buttons of this scene.
void Grow(engine::Object* object, float to, float seconds, bool outBack = false)
{
    if (!object) return;
    auto tween = engine::TweenManager::Of(*object).Scale(*object, engine::Vec3(to), seconds);
    if (outBack) tween.SetEase(engine::Ease::OutBack);
}

void Grow(ButtonS_UI* button, float to, float seconds, bool outBack = false)
{
    if (button) Grow(&button->GetObject(), to, seconds, outBack);
}

} // namespace

// ---- the opener's flags ----

bool PaperScene::EngagementMode()
{
    return EngagementFlow::state.paper.engagementMode == 1;
}

// Engagement mode and by-button mode exclude each other: switching one on switches the other off.
// Switching one off leaves the other as it is, so ClearState has to clear both.
void PaperScene::SetEngagementMode(bool value)
{
    if (value)
    {
        EngagementFlow::state.paper.engagementMode = 1;
        EngagementFlow::state.paper.byButtonMode = false;
    }
    else
        EngagementFlow::state.paper.engagementMode = 0;
}

bool PaperScene::ByButtonMode()
{
    return EngagementFlow::state.paper.byButtonMode;
}

void PaperScene::SetByButtonMode(bool value)
{
    EngagementFlow::state.paper.byButtonMode = value;
    if (value) EngagementFlow::state.paper.engagementMode = 0;
}

bool PaperScene::ShowMagnet()
{
    return EngagementFlow::state.paper.showMagnet;
}

void PaperScene::SetShowMagnet(bool value)
{
    EngagementFlow::state.paper.showMagnet = value;
}

float PaperScene::TotalProgress()
{
    return EngagementFlow::state.paper.totalProgress;
}

void PaperScene::SetTotalProgress(float percent)
{
    EngagementFlow::state.paper.totalProgress = percent;
}

// The progress value stays, since the opener sets it separately; the three mode flags go back to
// off.
void PaperScene::ClearState()
{
    SetEngagementMode(false);
    SetByButtonMode(false);
    SetShowMagnet(false);
}

// ---- set-up ----

void PaperScene::OnEnable()
{
    SystemScene::OnEnable();
    engine::Handle<PaperScene> self(*this);
    // The subscription may call back at a time when the scene is already gone, so the lambda holds
    // a handle and checks it. OnDisable must end the subscription with the number kept here.
    appStateSubscription = AppStateController::SubscribeOnAppStateChange(
        [self](bool isBackground)
        {
            if (PaperScene* scene = self.Get()) scene->OnApplicationStateChange(isBackground);
        });
}

void PaperScene::OnDisable()
{
    AppStateController::UnsubscribeOnAppStateChange(appStateSubscription);
    // Set to -1 so that the number of an ended subscription is not kept around.
    appStateSubscription = -1;
    SystemScene::OnDisable();
}

// Reads the age limit for the two text variants, 13 unless the feature settings say otherwise, and
// sets the slide distance to one screen width.
void PaperScene::OnStart()
{
    thresholdAge = Features::GetInt("thresholdAge", 13);
    slideMoveStep = PelluviaController::ScreenWidth;
    if (LessonScene* lesson = LessonScene::Get())
    {
        auto& box = lesson->GetObject().AddComponent<engine::BoxCollider2D>();
        box.size = {PelluviaController::ScreenWidth, PelluviaController::ScreenHeight};
    }
}

// Keeps the area passed last in bubbleObj. The text of area 0 is emptied, because the pages of
// this scene bring headers of their own.
void PaperScene::SetBubbles(Task::Area& areaData, int index)
{
    auto* area = static_cast<engine::Object*>(areaData.oArea);
    if (!area) return;
    bubbleObj = *area;
    if (IPelText* text = area->GetComponentInChildren<IPelText>(true))
    {
        text->SetShadow({0.0f, 0.0f, 0.0f, 0.0f}, engine::Vec2(0.0f));
        if (index == 0) text->SetText(std::u16string_view());
    }
}

// Stores each text by its key for the pages to use later. Some keys come in pairs of which one is
// taken: HEAD1 for a progress of 99 or more and HEAD1B below it, NOTE5 and MAILBODY for users
// below the age limit, and their B versions for the others. With a progress of 98.5, HEAD1 is
// skipped and HEAD1B sets head1Txt. The progress must therefore be set before the texts arrive.
void PaperScene::SetText(const storyImage& image)
{
    const std::string text = engine::Utf::ToUtf8(image.textContent);
    const std::string_view key = image.key;
    const bool young = Settings::UserAge() < thresholdAge;
    if (key == "BOARDHEAD")
        scoreTxt = text;
    else if (key == "HEAD1")
    {
        if (TotalProgress() >= 99.0f) head1Txt = text;
    }
    else if (key == "HEAD1B")
    {
        if (TotalProgress() < 99.0f) head1Txt = text;
    }
    else if (key == "HEAD1_SECTIONDONE")
        head1EngmntTxt = text;
    else if (key == "HEAD2")
        head2Txt = text;
    else if (key == "HEAD3")
        head3Txt = text;
    else if (key == "HEAD4")
        head4Txt = text;
    else if (key == "HEAD5")
        head5Txt = text;
    else if (key == "CONGRATS")
        congratsTxt = engine::Utf::ToUtf8(EngineExtension::ToUpperS(image.textContent));
    else if (key == "ATTENTION")
        attentionTxt = text;
    else if (key == "NOTE2" || key == "NOTE2C")
        note2Txt = text;
    else if (key == "NOTE3")
        note3Txt = text;
    else if (key == "NOTE4")
        note4Txt = text;
    else if (key == "NOTE5")
    {
        if (young) note5Txt = text;
    }
    else if (key == "NOTE5B")
    {
        if (!young) note5Txt = text;
    }
    else if (key == "MAILBODY")
    {
        if (young) mailBodyTxt = text;
    }
    else if (key == "MAILBODYB")
    {
        if (!young) mailBodyTxt = text;
    }
    else if (key == "MAGNET0")
        magnet0Txt = text;
    else if (key == "YES")
        yesTxt = text;
    else if (key == "LATER")
        laterTxt = text;
    else if (key == "ACCEPT")
        acceptTxt = text;
    else if (key == "GETREQUEST")
        getRequestTxt = text;
    else if (key == "CAP_BTN")
        capBtnTxt = text;
}

// Assigns the figures by their position in the list: entry 0 is the kids figure, entry 5 the one
// named GiveDevice_Spine. The table rows must keep the order in which the story delivers the
// figures. Entries beyond the table are just handed to the base class.
void PaperScene::SetSpineGO(std::vector<engine::Object*> oSceletons)
{
    struct Setup
    {
        // A pointer to member, so that one loop can fill six different handles.
        engine::Handle<engine::Object> PaperScene::*field;
        const char* name;
        float scale;
        const char* animation;
        float timeScale;
        bool rotated;
    };
    static constexpr Setup setups[] = {
        {&PaperScene::kidsSpine, "Kids_Spine", 0.48f, "", 1.0f, false},
        {&PaperScene::fillBlankSpine, "Fill_Spine", 0.63f, "0_fill", 3.0f, true},
        {&PaperScene::sendBlankSpine, "Send_Spine", 0.43f, "0_send", 1.5f, true},
        {&PaperScene::getBlankSpine, "Get_Spine", 0.43f, "0_get", 1.5f, true},
        {&PaperScene::magnetSpine, "Magnet_Spine", 3.0f, "0_idle", 0.9f, false},
        {&PaperScene::giveDeviceSpine, "GiveDevice_Spine", 0.53f, "", 1.0f, false},
    };
    const float H = PelluviaController::ScreenHeight;
    for (std::size_t i = 0; i < oSceletons.size() && i < std::size(setups); ++i)
    {
        engine::Object* character = oSceletons[i];
        // A null entry is skipped but still uses up its row, so the figures behind it keep their
        // meaning.
        if (!character) continue;
        const Setup& setup = setups[i];
        character->SetName(setup.name);
        character->SetParent(&GetObject(), true);
        character->SetLocalScale(character->LocalScale() * setup.scale);
        if (setup.rotated) character->SetLocalEulerAngles({0.0f, 0.0f, 2.78f});
        // An empty animation name means that none is started here. The kids figure gets its
        // animation in InitScene, where its two copies play different ones.
        if (SkeletonAnimation* player = Kit::Player(character); player && *setup.animation)
            player->SetAnimation(setup.animation, true, setup.timeScale);
        if (i == 4) character->SetLocalPosition({0.0f, -0.07f * H, -1.0f});
        if (i == 5) character->SetLocalPosition({0.0f, 0.0f, -1.0f});
        // All figures but the first start inactive; the page that needs one activates it.
        if (i > 0) character->SetActive(false);
        this->*setup.field = *character;
        skeletonObjs.emplace_back(*character);
    }
    // The list is moved away here, so this has to stay behind the loop that reads it.
    SystemScene::SetSpineGO(std::move(oSceletons));
}

// Builds the pages, buttons and figures, applies the opener's mode and slides in the first page.
// The texts and figures must have been delivered before, since captions are copied into the
// objects created here.
void PaperScene::InitScene()
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float P = PelluviaController::padding;
    const float aspect = PelluviaController::safeAspect;
    // Covers the case that OnStart has not set the distance yet. Without it the pages would start
    // on screen, and SlideManage would divide by zero.
    if (slideMoveStep <= 0.0f) slideMoveStep = W;
    if (isVoiceSystemScenes)
        if (const TaskAnimatedStory* story = Story()) movCamFrames = story->FramesData;
    if (engine::Object* work = WorkArea()) GetWorld().Destroy(*work);
    engine::Object* bg = nullptr;
    if (LessonScene* lesson = LessonScene::Get()) bg = lesson->systemSceneBackGrdObj.Get();
    // The background starts shifted to the right and moves left by one step per slide. With H =
    // 1000, W = 600 and an aspect of 0.6 it starts at 200 and moves 100 per slide, so slide 4 sits
    // at -200, the mirror image of the start.
    bgInitPos = H * (1.0f - aspect) * 0.5f;
    bgMoveStep = (H - W) * 0.25f;
    if (bg) bg->SetLocalPosition({bgInitPos, bg->LocalPosition().y, bg->LocalPosition().z});

    for (int i = 0; i < slideCount; ++i)
    {
        engine::Object& page = GetWorld().CreateObject("Slide" + std::to_string(i), &GetObject());
        // Each page waits one step to the right of the screen until it is slid in. Its collider
        // covers the whole screen, as does the swipe area set up in InitScrollController.
        page.SetLocalPosition({slideMoveStep, 0.0f, -1.0f});
        page.AddComponent<engine::BoxCollider2D>().size = {W, H};
        page.AddComponent<ScrollingHandler>();
        slide[static_cast<std::size_t>(i)] = page;
    }

    // Creates a button that is hidden by its scale. A failed creation gives an empty handle, which
    // the users of these handles test for.
    const auto button = [this](const char* name, engine::Vec3 at, ButtonTypes type, ButtonColors colour)
    {
        ButtonS_UI* made = ButtonS_UI::CreateButtonS(&GetObject(), at, type, colour);
        if (!made) return engine::Handle<ButtonS_UI>();
        made->GetObject().SetName(name);
        made->GetObject().SetLocalScale(engine::Vec3(0.0f));
        return engine::Handle<ButtonS_UI>(*made);
    };
    backBtn = button("buttonBack", {W / 2.0f - 7.0f * P / 3.0f, H / 2.0f - 7.0f * P / 3.0f, -50.0f},
                     ButtonTypes::Close, ButtonColors::Blue);
    const float arrowX = 2.0f * P + arrowOffset;
    const float arrowY = arrowOffset - H / 2.0f + 2.0f * P;
    backwardBtn = button("buttonBackward", {arrowX - W / 2.0f, arrowY, -10.0f}, ButtonTypes::Backward,
                         ButtonColors::Red);
    forwardBtn =
        button("buttonForward", {W / 2.0f - arrowX, arrowY, -10.0f}, ButtonTypes::Forward, ButtonColors::Red);

    if (engine::Object* kids = kidsSpine.Get())
    {
        // The figure shrinks with narrow screens and stops growing at 0.6: an aspect of 0.5 scales
        // it by 0.5, one of 0.7 by 0.6.
        kids->SetLocalScale(kids->LocalScale() * (aspect >= 0.6f ? 0.6f : aspect));
        // The speech text must be attached before the figure is copied, so that the copy for slide
        // 1 has a text child of its own, which is found by name below.
        AddSpeechText(*kids);
        engine::Object* copy = &GetWorld().Instantiate(*kids, &GetObject());
        kidsSpine2 = *copy;
        if (engine::Object* attention = copy->FindChild("TextField_text"))
            if (IPelText* text = attention->GetComponent<IPelText>())
            {
                text->SetText(attentionTxt);
                // Gives the copied text the same local scale as the original, so that both speech
                // fields show their text equally large.
                if (engine::Object* congrats = spineText.Get())
                    attention->SetLocalScale(congrats->LocalScale());
            }
        kids->SetParent(slide[0].Get(), false);
        kids->SetLocalPosition({-P, P, -1.0f});
        copy->SetParent(slide[1].Get(), false);
        copy->SetLocalPosition({-P, P, -1.0f});
        if (SkeletonAnimation* player = Kit::Player(kids)) player->SetAnimation("0_cool", true, 1.0f);
        if (SkeletonAnimation* player = Kit::Player(copy)) player->SetAnimation("1_alert", true, 1.0f);
    }

    // The question panel's size follows the screen height. On narrow screens it gets less wide:
    // with H = 1000 and an aspect of 0.5 it is 440 of 500 wide, with 0.6 it is 470 of 600.
    // panelDim keeps the current size, because Slide4Co grows it and Slide4SetState places things
    // by it.
    const engine::Vec2 panelSize{aspect > 0.55f ? H * 0.47f : H * 0.44f, H * 0.37f};
    panelDim = panelSize;
    if (engine::Object* panel = TaskUtils::CreatePanel(slide[4].Get(), {0.0f, 0.0f, 0.0f}, panelSize, 1.0f,
                                                       PelluviaColors::BlackTransp))
    {
        panel->SetName("Panel");
        panelObj = *panel;
    }
    if (engine::Object* get = getBlankSpine.Get())
    {
        get->SetParent(slide[2].Get(), false);
        get->SetLocalPosition({0.0f, -0.161f * H, -1.0f});
    }
    // The fill and send figures share slide 3, where Slide3Spines shows them in turn.
    if (engine::Object* fill = fillBlankSpine.Get())
    {
        fill->SetParent(slide[3].Get(), false);
        fill->SetLocalPosition({0.0f, -0.135f * H, -1.0f});
    }
    if (engine::Object* send = sendBlankSpine.Get())
    {
        send->SetParent(slide[3].Get(), false);
        send->SetLocalPosition({0.0f, -0.161f * H, -1.0f});
    }

    // The opener's modes are not applied while a developer build runs its automatic scene test, so
    // the slide range then stays at its initial values.
    if (!(Settings::AutoTestSysScenes() && Settings::DeveloperMode()))
    {
        if (EngagementMode())
        {
            // Engagement mode has two steps: the score page, then the magnet in place of slide 1.
            // The header text is replaced here, before Slide0SetState builds the header from it.
            slideNum = 0;
            slideMaxNum = 1;
            head1Txt = head1EngmntTxt;
            response = "engagement";
        }
        else if (ByButtonMode())
        {
            slideMaxNum = 4;
            // The first slide is also the lowest one reachable, so the backward arrow cannot lead
            // to the slides before it.
            slideNum = slideMinNum = slideNumStartFrom;
        }
    }
    // The magnet alone is shown without pages, dots or arrows. loaded must be set before leaving,
    // or Update would never react to the accept and close buttons.
    if (ShowMagnet())
    {
        response = "magnet";
        SlideMagnetState(true);
        loaded = true;
        return;
    }
    // The row of dots needs at least two slides. The test also keeps n - 1 from being zero in the
    // division below.
    if (!EngagementMode() && slideMaxNum != slideMinNum)
    {
        const int n = slideMaxNum - slideMinNum + 1;
        // The row gets wider with the number of slides: five dots span 0.375 of the width, from
        // -0.1875 W to 0.1875 W, at a spacing of about 0.094 W.
        const float r = 0.075f * static_cast<float>(n);
        for (int i = 0; i < n; ++i)
        {
            engine::Object* point = TaskUtils::CreatePanel(
                &GetObject(),
                {r * W / static_cast<float>(n - 1) * static_cast<float>(i) - r * W / 2.0f, arrowY, -10.0f},
                {80.0f, 80.0f}, 1.0f, PelluviaColors::White);
            if (!point) continue;
            // SetDot finds a dot by this name, so the number has to be that of the slide. Counting
            // starts at the slide being opened.
            point->SetName("Dot" + std::to_string(i + slideNum));
            point->SetLocalScale(engine::Vec3(0.2f));
            // A white dot on the pale page showed only as a faint blur: a brown ring behind it
            // shows where the pages are.
            if (engine::Object* rim = TaskUtils::CreatePanel(point, {0.0f, 0.0f, 0.1f}, {104.0f, 104.0f},
                                                             1.0f, PelluviaColors::Brown))
                rim->SetName("DotRim");
            dot.emplace_back(*point);
        }
        SetDot(slideNum, true);
    }
    // The content must exist before the page moves in, and slide 0 also creates the score lines
    // that the callback below counts up.
    SetSlideState(slideNum, true);
    engine::Object& first = *slide[static_cast<std::size_t>(slideNum)];
    engine::Handle<PaperScene> self(*this);
    // The close button, the count, the forward arrow and swiping all wait until the first page has
    // arrived. The backward arrow stays hidden, as there is no earlier slide to go to yet.
    engine::TweenManager::Of(first)
        .LocalMoveX(first, 0.0f, slideChangeTime)
        .OnComplete(
            [self]
            {
                PaperScene* scene = self.Get();
                if (!scene) return;
                scene->GrowCloseButton(scene->btnBackDelay);
                if (scene->slideNum == 0)
                {
                    scene->StartRoutine(
                        scene->ScoreCount(scene->scoreBoardLines[0], Scores::TotalScores(), 2.0f));
                    scene->StartRoutine(
                        scene->ScoreCount(scene->scoreBoardLines[1], Scores::TotalAdditionalScores(), 2.0f));
                }
                Grow(scene->forwardBtn.Get(), 1.0f, 0.4f * scene->slideChangeTime);
                scene->InitScrollController(scene->slideNum);
            });
    loaded = true;
}

// Puts the congratulation text where the figure's skeleton marks its text field. It reads the
// bounds of the collider that follows the skeleton; if the figure has no such field or collider,
// it gets no text and spineText stays empty.
void PaperScene::AddSpeechText(engine::Object& kids)
{
    const engine::Object* field = kids.FindChild("text_field");
    const auto* follower = field ? field->GetComponent<engine::BoundingBoxFollower>() : nullptr;
    const engine::PolygonCollider2D* area = follower ? follower->CurrentCollider() : nullptr;
    if (!area) return;
    IPelText* text = UTextCreate::CreateUiTextGO(nullptr, "TextField_text", true);
    if (!text) return;
    const engine::Bounds bounds = area->Bounds();
    text->SetTextContainerSize({bounds.size.x, bounds.size.y});
    text->FontSize(45.0f, 10.0f);
    text->SetColor(ColorUtils::white);
    text->SetText(congratsTxt);
    text->Object().SetPosition({bounds.center.x, bounds.center.y, kids.Position().z - 1.0f});
    // Placed in the world, the text keeps its place and size under the scaled children.
    text->Object().SetParent(&kids, true);
    spineText = text->Object();
}

// ---- slides ----

void PaperScene::SetSlideState(int index, bool state)
{
    switch (index)
    {
    case 0:
        Slide0SetState(state);
        break;
    case 1:
        // The mode is read anew on each call, so showing and hiding slide 1 treat the same content
        // as long as the flag does not change while the scene is open.
        if (EngagementMode())
            SlideMagnetState(state);
        else
            Slide1SetState(state);
        break;
    case 2:
        Slide2SetState(state);
        break;
    case 3:
        Slide3SetState(state);
        break;
    case 4:
        Slide4SetState(state);
        break;
    default:
        break;
    }
}

// Creates the header and score board on the first visit and then just toggles them. The star
// particles are the exception: they are created on each visit and destroyed on leaving, so none
// keep running behind other pages.
void PaperScene::Slide0SetState(bool state)
{
    const float H = PelluviaController::ScreenHeight;
    engine::Object& page = *slide[0];
    if (state)
    {
        // param names the page last shown, and CloseWith sends it along with the reply. Each page
        // sets its own.
        param = "paperscene_slide1";
        idleTime = 0.0f;
        if (kidsSpine) kidsSpine->SetActive(true);
        if (!header0Obj)
            if (engine::Object* header = CreateHeader(page, {0.0f, 0.417f * H, -1.0f}, head1Txt))
                header0Obj = *header;
        if (!scoreBoardObj)
            if (engine::Object* board = ScoreBoard(page, {0.0f, -0.18f * H, -1.0f}, {0.313f * H, 0.167f * H}))
                scoreBoardObj = *board;
        if (CustomParticles* stars = CustomParticles::CreateInstance(kidsSpine ? kidsSpine.Get() : &page))
        {
            stars->GetObject().SetLocalPosition({0.0f, 2.813f * H, 1.0f});
            stars->SetProperties(2.5f, 30, 50.0f, engine::Vec3(0.0f, -70.0f, 0.0f), 15);
            stars->Play();
            pEmitter = *stars;
        }
        // Picks the voice line that matches the header text: one for a finished section, one for a
        // progress below 99 and one for a complete course.
        DelayPlay(EngagementMode() ? "SECTIONDONE" : TotalProgress() < 99.0f ? "SLIDE1B" : "SLIDE1", 0.4f);
    }
    else if (CustomParticles* stars = pEmitter.Get())
    {
        GetWorld().Destroy(stars->GetObject());
        pEmitter = {};
    }
    if (header0Obj) header0Obj->SetActive(state);
    if (scoreBoardObj) scoreBoardObj->SetActive(state);
}

// Shows the magnet offer, either alone or as the second step of engagement mode. Its parts hang on
// the scene object rather than on a page, which is why SlideManage does not move a page in for it.
void PaperScene::SlideMagnetState(bool state)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    if (!state)
    {
        if (magnetSpine) magnetSpine->SetActive(false);
        if (magnetHeader) magnetHeader->SetActive(false);
        return;
    }
    param = "paperscene_magnet";
    idleTime = 0.0f;
    // The header starts one screen width to the left and slides to the middle once it is active.
    if (!magnetHeader)
        if (engine::Object* header = CreateHeader(GetObject(), {-W, 0.38f * H, -1.0f}, magnet0Txt))
        {
            if (auto* bubble = header->GetComponentInChildren<BubbleUI_Script>(true))
                bubble->BubbleAllUpdate(engine::Utf::ToUtf16(magnet0Txt), u"", {0.88f * W, 0.2f * H});
            magnetHeader = *header;
        }
    if (magnetSpine) magnetSpine->SetActive(true);
    // Shares acceptBtn with the last slide, so a press is handled by the same lines in Update and
    // closes with the response of the current mode, "magnet" or "engagement".
    if (!acceptBtn)
        if (ButtonS_UI* accept =
                ButtonS_UI::CreateButtonS(&GetObject(), {0.0f, -0.4f * H, -10.0f}, ButtonTypes::CheckMark,
                                          {64.0f, 64.0f}, ButtonColors::Red, "", 0.0f, 45))
        {
            accept->GetObject().SetName("AcceptButton");
            accept->GetObject().SetLocalScale(engine::Vec3(0.0f));
            acceptBtn = *accept;
        }
    if (engine::Object* header = magnetHeader.Get())
    {
        header->SetActive(true);
        engine::TweenManager::Of(*header).LocalMoveX(*header, 0.0f, 0.5f);
    }
    Grow(acceptBtn.Get(), 1.0f, 0.5f, true);
    DelayPlay("MAGNET", 0.4f);
    // Needed here because the arrival callback in SlideManage, which shows the close button for
    // ordinary pages, is not reached for the magnet.
    GrowCloseButton(btnBackDelay);
}

void PaperScene::Slide1SetState(bool state)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    engine::Object& page = *slide[1];
    if (state)
    {
        param = "paperscene_slide2";
        idleTime = 0.0f;
        if (kidsSpine2) kidsSpine2->SetActive(true);
        if (!header1Obj)
            if (engine::Object* header = CreateHeader(page, {0.0f, 0.417f * H, -1.0f}, head2Txt))
                header1Obj = *header;
        if (!note2)
            if (IPelText* note = CreateNote(page, {0.0f, -0.24f * H, -1.0f}, {0.75f * W, 0.188f * H},
                                            note2Txt, yellowColor))
            {
                // The note takes over the header's font size, so that both texts on this slide
                // look alike. Without a header it keeps the size chosen by Init.
                if (IPelText* title =
                        header1Obj ? header1Obj->GetComponentInChildren<IPelText>(true) : nullptr)
                    note->FontSize(title->GetFontSize());
                note2 = note->Object();
            }
        DelayPlay("SLIDE2", 0.1f);
    }
    if (header1Obj) header1Obj->SetActive(state);
    if (engine::Object* note = note2.Get()) note->SetActive(state);
}

IPelText* PaperScene::CreateNote(engine::Object& parent, engine::Vec3 position, engine::Vec2 size,
                                 const std::string& caption, engine::Color colour)
{
    IPelText* note = UTextCreate::CreateUiTextGO(&parent, "NoteText", true);
    if (!note) return nullptr;
    // A fully transparent black stands for "no colour given" and turns into white; the text would
    // be invisible otherwise.
    if (colour == engine::Color(0.0f, 0.0f, 0.0f, 0.0f)) colour = ColorUtils::white;
    note->Init(size, 25.0f, 35.0f, colour, engine::Utf::ToUtf16(caption), 4, {0.5f, 0.5f});
    note->Object().SetLocalPosition(position);
    return note;
}

// Creates the header and note of slides 2 and 3 once and leaves the results in the handles passed
// in. Later visits find the handles filled and build nothing.
void PaperScene::EnsureSlideTexts(engine::Object& page, engine::Handle<engine::Object>& header,
                                  const std::string& headerText, engine::Handle<engine::Object>& note,
                                  const std::string& noteText)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    // The third and fourth slides both place their note by whether the third has a header.
    const bool noHeader = head3Txt.empty();
    if (!header)
        if (engine::Object* made = CreateHeader(page, {0.0f, 0.417f * H, -1.0f}, headerText))
        {
            if (IPelText* title = made->GetComponentInChildren<IPelText>(true))
            {
                title->SetAlignment(IPelText::alignLowerCenter);
                title->FontSize(65.0f);
            }
            header = *made;
        }
    if (note) return;
    // Without a header text the note moves up into the free space, gets a box twice as high and
    // turns white: 0.208 H instead of 0.104 H, centred at 0.365 H instead of 0.313 H.
    const engine::Vec3 noteAt =
        noHeader ? engine::Vec3(0.0f, 0.365f * H, -1.0f) : engine::Vec3(0.0f, 0.313f * H, -1.0f);
    const engine::Vec2 noteBox =
        noHeader ? engine::Vec2(0.9f * W, 0.208f * H) : engine::Vec2(0.9f * W, 0.104f * H);
    if (IPelText* made =
            CreateNote(page, noteAt, noteBox, noteText, noHeader ? ColorUtils::white : yellowColor))
        note = made->Object();
}

void PaperScene::Slide2SetState(bool state)
{
    engine::Object& page = *slide[2];
    if (state)
    {
        param = "paperscene_slide3";
        idleTime = 0.0f;
        EnsureSlideTexts(page, header2Obj, head3Txt, note3, note3Txt);
        if (engine::Object* get = getBlankSpine.Get())
        {
            get->SetActive(true);
            // Set again on each visit, so the figure's animation begins from its start whenever
            // the slide opens.
            if (SkeletonAnimation* player = Kit::Player(get)) player->SetAnimation("0_get", true, 1.5f);
        }
        DelayPlay("SLIDE3", 0.1f);
    }
    else if (getBlankSpine)
        getBlankSpine->SetActive(false);
    if (header2Obj) header2Obj->SetActive(state);
    if (engine::Object* note = note3.Get()) note->SetActive(state);
}

void PaperScene::Slide3SetState(bool state)
{
    engine::Object& page = *slide[3];
    if (state)
    {
        param = "paperscene_slide4";
        idleTime = 0.0f;
        EnsureSlideTexts(page, header3Obj, head4Txt, note4, note4Txt);
        if (fillBlankSpine) fillBlankSpine->SetActive(true);
        // A routine left from an earlier visit must end first, or two of them would switch the
        // same figures against each other.
        if (slide3Co) slide3Co.Stop();
        slide3Co = StartRoutine(Slide3Spines());
        slide3Started = true;
        DelayPlay("SLIDE4", 0.1f);
    }
    else
    {
        if (slide3Co) slide3Co.Stop();
        // Either figure may be the visible one when the slide is left, so both are hidden. The
        // next visit then begins with the fill figure, which is what the routine expects.
        if (slide3Started)
        {
            if (fillBlankSpine) fillBlankSpine->SetActive(false);
            if (sendBlankSpine) sendBlankSpine->SetActive(false);
        }
    }
    if (header3Obj) header3Obj->SetActive(state);
    if (engine::Object* note = note4.Get()) note->SetActive(state);
}

// Alternates between filling in and sending the form: when the visible figure has played its
// animation once, it is hidden and the other one starts. It has no end of its own; Slide3SetState
// or StopRoutines stops it.
engine::Routine PaperScene::Slide3Spines()
{
    bool filling = true;
    while (true)
    {
        engine::Object* playing = (filling ? fillBlankSpine : sendBlankSpine).Get();
        SkeletonAnimation* player = Kit::Player(playing);
        // The animations are set to loop, so the end is detected by comparing times. An end of
        // zero means there is nothing to measure, and without that test the figures would swap
        // each frame.
        if (player && player->TrackTime() >= player->AnimationEnd() && player->AnimationEnd() > 0.0f)
        {
            if (filling && getBlankSpine && sendBlankSpine)
            {
                playing->SetActive(false);
                sendBlankSpine->SetActive(true);
                if (SkeletonAnimation* send = Kit::Player(sendBlankSpine.Get()))
                {
                    // Clearing the tracks discards the time played so far, so the next comparison
                    // starts from zero instead of switching back at once.
                    send->ClearTracks();
                    send->SetAnimation("0_send", true, 1.5f);
                }
                filling = false;
            }
            else if (!filling && fillBlankSpine)
            {
                playing->SetActive(false);
                fillBlankSpine->SetActive(true);
                if (SkeletonAnimation* fill = Kit::Player(fillBlankSpine.Get()))
                {
                    fill->ClearTracks();
                    fill->SetAnimation("0_fill", true, 3.0f);
                }
                filling = true;
            }
        }
        co_await engine::NextFrame();
    }
}

ButtonS_UI* PaperScene::MakeWideButton(engine::Object& parent, engine::Vec3 at, const std::string& caption,
                                       const char* name)
{
    ButtonS_UI* made = ButtonS_UI::CreateButtonS(&parent, at, ButtonTypes::NoIcon, {300.0f, 60.0f},
                                                 ButtonColors::Blue, caption, 0.0f, 45);
    if (made) made->GetObject().SetName(name);
    return made;
}

// Highlights the e-mail address inside the instructions in bold yellow. Only the first occurrence
// is marked, and a text without the address is returned as it is. The label must have rich text
// switched on, or the tags would show up as characters.
std::string PaperScene::InstructionsText() const
{
    std::string text = note5Txt;
    const std::size_t at = text.find(paperLessonsEmail);
    if (at == std::string::npos) return text;
    const std::string marked = "<b>" + std::string(UTextCreate::ColorOpenTag()) + "#ffd403>" +
                               std::string(paperLessonsEmail) + std::string(UTextCreate::ColorCloseTag()) +
                               "</b>";
    return text.replace(at, paperLessonsEmail.size(), marked);
}

// Drives the two stages of the last slide. While userWantAccept is false it asks the question with
// the yes and later buttons; afterwards it shows the instructions and the accept button. Slide4Co
// calls it a second time for that change, once the panel has grown.
void PaperScene::Slide4SetState(bool state)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float P = PelluviaController::padding;
    engine::Object& page = *slide[4];
    engine::Object* panel = panelObj.Get();
    ButtonS_UI* back = backBtn.Get();
    if (!state)
    {
        if (panel) panel->SetActive(false);
        if (back)
        {
            // Undoes what showing the slide did: the close button returns from the panel to the
            // corner of the screen. It must be active again but at scale zero, because
            // GrowCloseButton skips an inactive button.
            back->GetObject().SetParent(&GetObject(), false);
            back->GetObject().SetLocalPosition(
                {W / 2.0f - 7.0f * P / 3.0f, H / 2.0f - 7.0f * P / 3.0f, -50.0f});
            back->GetObject().SetLocalScale(engine::Vec3(0.0f));
            back->GetObject().SetActive(true);
        }
    }
    else
    {
        if (panel) panel->SetActive(true);
        param = "paperscene_slide5";
        idleTime = 0.0f;
        if (back)
        {
            // During the question the close button is held back, and Update brings it in after 5 s
            // without a change. In the second stage it is not switched off.
            if (!userWantAccept) back->GetObject().SetActive(false);
            if (panel) back->GetObject().SetParent(panel, false);
            back->GetObject().SetLocalPosition(
                {panelDim.x * 0.5f - 10.0f, panelDim.y * 0.5f - 10.0f, -50.0f});
        }
        if (!header4Obj && panel)
        {
            if (IPelText* heading = UTextCreate::CreateUiTextGO(panel, "noteHeadTxt", true))
            {
                heading->Init({panelDim.x * 0.9f, 0.15f * H}, 20.0f, 33.0f, yellowColor,
                              engine::Utf::ToUtf16(head5Txt), 4, {0.5f, 0.5f});
                heading->Object().SetLocalPosition({0.0f, panelDim.y * 0.5f - 0.072f * H, -1.0f});
                header4Obj = heading->Object();
            }
        }
        else if (engine::Object* heading = header4Obj.Get())
            heading->SetLocalPosition({0.0f, panelDim.y * 0.5f - 0.1f * H, -1.0f});
        // Cancels a voice line still waiting from the slide before, so that it is not spoken over
        // this one.
        if (delayPlayCo) delayPlayCo.Stop();
        pendingVoice.clear();
        if (!userWantAccept)
        {
            if (!yesBtn)
                if (ButtonS_UI* yes = MakeWideButton(page, {0.0f, -30.0f, -10.0f}, yesTxt, "YesButton"))
                    yesBtn = *yes;
            if (!laterBtn)
                if (ButtonS_UI* later =
                        MakeWideButton(page, {0.0f, -110.0f, -10.0f}, laterTxt, "LaterButton"))
                    laterBtn = *later;
            DelayPlay("SLIDE5", 0.1f);
        }
        else
        {
            if (!note5 && panel)
                if (IPelText* note = UTextCreate::CreateUiTextGO(panel, "NoteText", true))
                {
                    note->Init({panelDim.x * 0.83f, 0.52f * H}, 26.0f, ColorUtils::white,
                               engine::Utf::ToUtf16(InstructionsText()), 3, {0.5f, 0.5f});
                    // Unset before start-up (0): the text's own spacing then stays.
                    if (const float spacing = PelluviaController::defaultFontLineSpacing(); spacing > 0.0f)
                        note->SetLineSpacing(spacing);
                    note->SetRichText(true);
                    note->Object().SetLocalPosition({0.0f, -0.02f * H, -1.0f});
                    // Created hidden; the lines at the end of the method decide what is visible.
                    note->Object().SetActive(false);
                    note5 = note->Object();
                }
            // Placed relative to the panel's bottom edge, so it has to be created after the panel
            // has reached its full height.
            if (!acceptBtn)
                if (ButtonS_UI* accept = MakeWideButton(page, {0.0f, 6.7f * P - panelDim.y * 0.5f, -10.0f},
                                                        acceptTxt, "AcceptButton"))
                    acceptBtn = *accept;
            DelayPlay(Settings::UserAge() < thresholdAge ? "SLIDE5.2" : "SLIDE5.2B", 0.4f);
        }
    }
    // One place sets the visibility of both stages: question and instructions are never shown
    // together, and with state false everything here is hidden.
    const bool second = state && userWantAccept;
    if (ButtonS_UI* yes = yesBtn.Get()) yes->GetObject().SetActive(state && !userWantAccept);
    if (ButtonS_UI* later = laterBtn.Get()) later->GetObject().SetActive(state && !userWantAccept);
    if (ButtonS_UI* accept = acceptBtn.Get()) accept->GetObject().SetActive(second);
    if (engine::Object* note = note5.Get()) note->SetActive(second);
}

engine::Object* PaperScene::CreateHeader(engine::Object& parent, engine::Vec3 position,
                                         const std::string& caption)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    engine::Object& header = GetWorld().CreateObject("Header", &parent);
    header.SetLocalPosition(position);
    BubbleUI_Script::Create(engine::Utf::ToUtf16(caption), {0.88f * W, 0.146f * H}, "Title", &header, -1.0f,
                            false, 0.0f, 0.0f, engine::Vec4(0.0f), "", {1.0f, 1.0f, 1.0f, 0.0f},
                            ColorUtils::white, {1.0f, 1.0f, 1.0f, 0.0f}, false,
                            BubbleUI_Script::upperCenterAnchor);
    return &header;
}

// Draws the board with a heading and two rows, a star and a diamond each beside a number. The
// position given is the middle of the upper edge, so the panel is moved down by half its height.
engine::Object* PaperScene::ScoreBoard(engine::Object& parent, engine::Vec3 position, engine::Vec2 size)
{
    engine::Object* board =
        TaskUtils::CreatePanel(&parent, {position.x, position.y - size.y / 2.0f, position.z}, size, 1.0f,
                               PelluviaColors::BlackTransp);
    if (!board) return nullptr;
    // The height is cut into six parts, two for the heading and two for each row. With a height of
    // 180, a is 27, d is 7.2 and top is 90: the rows are centred at 1.8 and -52.2, and the last
    // one ends at -79.2, above the lower edge at -90.
    const float a = 0.9f * size.y / 6.0f;
    const float d = 0.04f * size.y;
    const float top = size.y / 2.0f;
    if (IPelText* heading = UTextCreate::CreateUiTextGO(board, "scoreBoardLineHeader", true))
    {
        heading->Init({0.9f * size.x, 2.0f * a}, 10.0f, 40.0f, ColorUtils::white,
                      engine::Utf::ToUtf16(scoreTxt), 4, {0.5f, 0.5f});
        heading->Object().SetLocalPosition({0.0f, top - a - d - 1.0f, 0.0f});
    }
    auto& templates = GetWorld().GetOrAddSystem<engine::Templates>();
    // The template belongs to the world and may be there from an earlier board, so it is
    // registered just once.
    if (!templates.Has(starTemplate)) templates.Register(std::string(starTemplate), BuildStar);
    if (engine::Object* star = templates.Instantiate(starTemplate, board))
    {
        star->SetName("starSprite");
        star->SetLocalPosition({-70.0f, top - 3.0f * a - d, -1.0f});
        star->SetLocalScale(engine::Vec3(0.4f));
    }
    if (PelSprite* diamond = PelSprite::CreateSpriteFromCollection("diamondSprite", board, {128.0f, 128.0f},
                                                                   "Icon1Collection", "score-diamond"))
    {
        diamond->GetObject().SetLocalPosition({-70.0f, top - 5.0f * a - d, -1.0f});
        diamond->GetObject().SetLocalScale(engine::Vec3(0.4f));
    }
    for (std::size_t i = 0; i < scoreBoardLines.size(); ++i)
        if (IPelText* line = UTextCreate::CreateUiTextGO(board, "scoreBoardLine" + std::to_string(i), true))
        {
            line->Init({200.0f, 2.0f * a}, 40.0f, ColorUtils::white, u"0", 3, {0.5f, 0.5f});
            line->Object().SetLocalPosition(
                {70.0f, top + a * (-2.0f * static_cast<float>(i) - 3.0f) - d, -1.0f});
            scoreBoardLines[i] = line->Object();
        }
    return board;
}

// Counts a score line up from zero over the given time, which must be above zero. With a score of
// 150 and 2 s, it shows 38 after half a second, as 37.5 is rounded up. The line is looked up each
// frame, since it may be gone in the meantime.
engine::Routine PaperScene::ScoreCount(engine::Handle<engine::Object> line, int maxScore, float duration)
{
    float elapsed = 0.0f;
    while (elapsed <= duration)
    {
        elapsed += GetWorld().GetTime().deltaTime;
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        if (IPelText* text = IPelText::Of(line))
            text->SetText(std::to_string(static_cast<int>(std::ceil(static_cast<float>(maxScore) * t))));
        co_await engine::NextFrame();
    }
    // Writes the whole number itself at the end, because a float cannot hold each large integer
    // exactly.
    if (IPelText* text = IPelText::Of(line)) text->SetText(std::to_string(maxScore));
}

// Queues a voice line; a new request replaces the one still waiting, so quick slide changes do not
// pile up speech. lastVoice is set even when there are no frames to play, which is the case while
// voice for these scenes is off.
void PaperScene::DelayPlay(std::string frameText, float delay)
{
    if (delayPlayCo) delayPlayCo.Stop();
    pendingVoice = frameText;
    engine::Handle<PaperScene> self(*this);
    delayPlayCo = Invoke(
        [self, frameText]
        {
            PaperScene* scene = self.Get();
            if (!scene) return;
            scene->pendingVoice.clear();
            scene->lastVoice = frameText;
            if (scene->movCamFrames.empty()) return;
            if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get())
            {
                voice->MuteAll(false);
                voice->PlayKeyAudio(scene->movCamFrames, frameText);
            }
        },
        delay);
}

void PaperScene::DelayShow(engine::Object& object, float delay)
{
    engine::Handle<engine::Object> held(object);
    const float seconds = 0.4f * slideChangeTime;
    delayCo = Invoke([held, seconds] { Grow(held.Get(), 1.0f, seconds); }, delay);
}

void PaperScene::GrowCloseButton(float delay)
{
    // One shared handle is enough, since the close button is the single object shown this way.
    // Stopping the old delay keeps the button from growing at a time meant for an earlier slide.
    if (delayCo) delayCo.Stop();
    if (ButtonS_UI* back = backBtn.Get(); back && back->GetObject().ActiveSelf())
        DelayShow(back->GetObject(), delay);
}

// Colours the dot that carries the slide's number. Without dots, as for the magnet, the loop has
// nothing to do.
void PaperScene::SetDot(int index, bool current)
{
    for (const auto& point : dot)
        if (engine::Object* object = point.Get(); object && object->Name() == "Dot" + std::to_string(index))
            if (auto* sprite = object->GetComponentInChildren<PelSprite>(true))
                sprite->SetColor(current ? yellowColor : ColorUtils::white);
}

// ---- slide changes ----

int PaperScene::SlideManage(int nextSlideNum)
{
    // Drops the swipe handler, so ScrollStep rests during the move. InitScrollController connects
    // the one of the new page.
    scroller = {};
    changeSlides = true;
    if (ButtonS_UI* backward = backwardBtn.Get()) backward->SetEnabled(false);
    if (ButtonS_UI* forward = forwardBtn.Get()) forward->SetEnabled(false);
    if (nextSlideNum < slideMinNum || nextSlideNum >= slideCount ||
        !slide[static_cast<std::size_t>(nextSlideNum)])
    {
        changeSlides = false;
        return -1;
    }
    engine::Object& current = *slide[static_cast<std::size_t>(slideNum)];
    // After a swipe the page is already partly moved. This offset shortens the time below, so that
    // the rest runs at the usual speed.
    const float offset = current.LocalPosition().x;
    if (ButtonS_UI* back = backBtn.Get())
        engine::TweenManager::Of(back->GetObject())
            .Scale(back->GetObject(), engine::Vec3(0.0f), 0.4f * slideChangeTime);
    if (LessonScene* lesson = LessonScene::Get())
        if (engine::Object* bg = lesson->systemSceneBackGrdObj.Get())
            engine::TweenManager::Of(*bg).LocalMoveX(
                *bg, bgInitPos - bgMoveStep * static_cast<float>(nextSlideNum), slideChangeTime);
    // The new content is built before the move while the old content stays until its page is off
    // the screen, so both are visible during the change.
    SetSlideState(nextSlideNum, true);
    if (!EngagementMode()) SetDot(nextSlideNum, true);
    const int old = slideNum;
    // With a step of 600 and a page dragged by 150, three quarters of slideChangeTime remain.
    const float seconds = (slideMoveStep - std::fabs(offset)) * slideChangeTime / slideMoveStep;
    engine::Handle<PaperScene> self(*this);
    engine::TweenManager::Of(current)
        .LocalMoveX(current, nextSlideNum < slideNum ? slideMoveStep : -slideMoveStep, seconds)
        .OnComplete(
            [self, old]
            {
                PaperScene* scene = self.Get();
                if (!scene) return;
                scene->SetSlideState(old, false);
                if (!EngagementMode()) scene->SetDot(old, false);
            });
    // The magnet is not on a page, so there is no arrival to wait for: the number is set right
    // away and the forward arrow shrinks, as this is the last step.
    if (EngagementMode() && nextSlideNum == 1)
    {
        if (ButtonS_UI* forward = forwardBtn.Get())
            engine::TweenManager::Of(forward->GetObject())
                .Scale(forward->GetObject(), engine::Vec3(0.0f), 0.4f * slideChangeTime);
        changeSlides = false;
        slideNum = 1;
        return 0;
    }
    engine::Object& next = *slide[static_cast<std::size_t>(nextSlideNum)];
    next.SetLocalPosition(
        {nextSlideNum < slideNum ? -slideMoveStep : slideMoveStep, 0.0f, next.LocalPosition().z});
    engine::TweenManager::Of(next)
        .LocalMoveX(next, 0.0f, seconds)
        .OnComplete(
            [self, nextSlideNum]
            {
                PaperScene* scene = self.Get();
                if (!scene) return;
                scene->GrowCloseButton(scene->btnBackDelay);
                const float grow = 0.4f * scene->slideChangeTime;
                if (ButtonS_UI* backward = scene->backwardBtn.Get())
                {
                    // At either end of the range the arrow that leads nowhere shrinks to zero and
                    // is disabled; the other one is shown and enabled.
                    Grow(backward, nextSlideNum == scene->slideMinNum ? 0.0f : 1.0f, grow);
                    backward->SetEnabled(nextSlideNum != scene->slideMinNum);
                }
                if (ButtonS_UI* forward = scene->forwardBtn.Get())
                {
                    Grow(forward, nextSlideNum == scene->slideMaxNum ? 0.0f : 1.0f, grow);
                    forward->SetEnabled(nextSlideNum != scene->slideMaxNum);
                }
                // From here on the new slide counts as the open one. The number must be set before
                // changeSlides is released, because Update works out the next target from it.
                scene->slideNum = nextSlideNum;
                scene->changeSlides = false;
                scene->InitScrollController(nextSlideNum);
            });
    return old;
}

void PaperScene::InitScrollController(int slideIndex)
{
    scroller = slide[static_cast<std::size_t>(slideIndex)]->GetComponent<ScrollingHandler>();
    ScrollingHandler* handler = scroller.Get();
    if (!handler) return;
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    handler->InitScroll(true, nullptr);
    handler->UpdateScroll(H, W, H / 2.0f, H, W / 2.0f, W);
    // The slide fills the screen: its handler takes every touch, over the slide's figures too.
    handler->isEnable = true;
}

// Turns a drag of more than a quarter of the width into a slide change. Dragging right goes back
// and dragging left goes forward: at a width of 600, x = 160 on slide 2 leads to slide 1.
void PaperScene::ScrollStep()
{
    ScrollingHandler* handler = scroller.Get();
    if (!handler) return;
    handler->ScrollController();
    const float x = handler->Position().x;
    // Showing a slide resets idleTime, so a swipe counts no earlier than half a second after the
    // change should have ended. Otherwise one long drag could skip through several slides.
    if (std::fabs(x) > PelluviaController::ScreenWidth * 0.25f && idleTime > slideChangeTime + 0.5f)
    {
        const int target = slideNum - (x > 0.0f ? 1 : -1);
        if (target >= slideMinNum && target <= slideCount - 1)
        {
            SlideManage(target);
        }
    }
}

// ---- the per-frame step ----

void PaperScene::Update()
{
    if (!loaded || closed) return;
    idleTime += GetWorld().GetTime().deltaTime;
    ScrollStep();
    if (ButtonS_UI* back = backBtn.Get(); back && back->IsUpCheckOnce())
    {
        // response holds the mode's or the user's answer so far. Closing after a yes therefore
        // replies "accepted", and "back" is sent when there is no answer yet.
        CloseWith(response.empty() ? "back" : response);
        return;
    }
    if (ButtonS_UI* yes = yesBtn.Get(); yes && yes->IsUpCheckOnce())
    {
        // Only the press itself accepts; merely seeing the question does not.
        response = "accepted";
        if (Features::HasFlag("okToPaperCaptcha"))
        {
            // With the gate switched on, the mail is not opened here; OnGateAnswered does it after
            // a passed answer.
            ShowCaptcha();
            return;
        }
        SendUsEmail();
        // Must be set before the routine runs, because Slide4SetState reads it to choose the
        // second stage.
        userWantAccept = true;
        if (slide4Co) slide4Co.Stop();
        slide4Co = StartRoutine(Slide4Co());
        return;
    }
    if (ButtonS_UI* later = laterBtn.Get(); later && later->IsUpCheckOnce())
    {
        Settings::SetInt("remindLaterPaperInvite", 1);
        CloseWith("later");
        return;
    }
    if (ButtonS_UI* accept = acceptBtn.Get(); accept && accept->IsUpCheckOnce())
    {
        CloseWith(response);
        return;
    }
    if (AutoAccept)
    {
        // Cleared before the popup is created, so that it opens once and not again in each frame.
        // Whichever way the popup is answered, the scene closes.
        AutoAccept = false;
        engine::Handle<PaperScene> self(*this);
        DialogM::CreatePopup(&GetObject(), {0.7f * PelluviaController::ScreenWidth, 280.0f}, getRequestTxt,
                             5.0f,
                             [self](bool)
                             {
                                 if (PaperScene* scene = self.Get()) scene->CloseWith("requestReceived");
                             });
        return;
    }
    ButtonS_UI* backward = backwardBtn.Get();
    ButtonS_UI* forward = forwardBtn.Get();
    if (backward && backward->IsUpCheckOnce() && !changeSlides)
    {
        if (slideNum >= 1)
        {
            SlideManage(slideNum - 1);
        }
        return;
    }
    if (forward && forward->IsUpCheckOnce() && !changeSlides)
    {
        if (slideNum < slideMaxNum)
        {
            SlideManage(slideNum + 1);
        }
        else
            CloseWith("forward");
        return;
    }
    // The question hides the close button at first. After 5 s on the slide it appears with a short
    // growth; the ActiveSelf test makes this happen once per visit.
    if (slideNum == 4 && idleTime > 5.0f)
        if (ButtonS_UI* back = backBtn.Get(); back && !back->GetObject().ActiveSelf())
        {
            back->GetObject().SetLocalScale(engine::Vec3(0.0f));
            back->GetObject().SetActive(true);
            Grow(back, 1.0f, 0.2f);
        }
}

void PaperScene::StopRoutines()
{
    for (engine::RoutineHandle* routine : {&delayCo, &delayPlayCo, &slide3Co, &slide4Co, &checkCo})
        if (*routine) routine->Stop();
}

// The first reply wins: later calls, for instance from a popup still open, return at the top. The
// routines are stopped first so that none of them acts on a closed scene, and the flags are
// cleared so that the next opening does not inherit this one's mode.
void PaperScene::CloseWith(std::string reply)
{
    if (closed) return;
    closed = true;
    StopRoutines();
    ClearState();
    CloseScene(false, reply, param, true);
}

// ---- the request by e-mail ----

void PaperScene::ShowCaptcha()
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    Captcha* gate =
        Captcha::CreateCaptcha("Captcha", &GetObject(), {0.0f, 0.0f, -200.0f}, {0.0f, -1.1f * H, -200.0f},
                               {0.9f * W, 0.8f * H}, Localization::Translate("captcha_share_title"),
                               Localization::Translate("captcha_share_note"), capBtnTxt, "123456789.0<");
    if (!gate) return;
    cap = *gate;
    engine::Handle<PaperScene> self(*this);
    gate->SubscribeToOkButtonClick(GetObject(),
                                   [self](bool passed)
                                   {
                                       if (PaperScene* scene = self.Get()) scene->OnGateAnswered(passed);
                                   });
    gate->SubscribeToCancelButtonClick(GetObject(),
                                       [self]
                                       {
                                           if (PaperScene* scene = self.Get()) scene->OnGateBack();
                                       });
}

void PaperScene::OnGateAnswered(bool passed)
{
    // A wrong answer changes nothing here, and slide 4 keeps its question.
    if (!passed) return;
    SendUsEmail();
    userWantAccept = true;
    if (slide4Co) slide4Co.Stop();
    slide4Co = StartRoutine(Slide4Co());
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get()) voice->MuteAll(false);
}

// Leaving the gate opens no mail draft, but slide 4 still moves on to the instructions, from which
// the user can write the mail by hand.
void PaperScene::OnGateBack()
{
    userWantAccept = true;
    if (slide4Co) slide4Co.Stop();
    slide4Co = StartRoutine(Slide4Co());
}

// Uses the story's text, or a translated one for the user's age group if the story has none. A
// stored token is added as a block of its own at the end; without one, the body goes out without
// that block.
std::string PaperScene::MailBody() const
{
    std::string body = mailBodyTxt;
    if (body.empty())
        body = Localization::Translate(Settings::UserAge() < thresholdAge ? "IWantPaperLessonLess13"
                                                                          : "IWantPaperLessonMore13") +
               "\n\n";
    if (const std::optional<std::string> token = Settings::BackendEmailToken(); token && !token->empty())
        body += "\n\nPelluvia\n" + *token + "\n---------\n";
    return body;
}

void PaperScene::SendUsEmail()
{
    PlatformAPIs::ShareFile(MailBody(), Localization::Translate("IWantPaperLessonSubject"), "",
                            paperLessonsEmail, PlatformAPIs::ShareFileType::Text);
}

// Grows the panel from the question's size to the one needed for the instructions, then switches
// the slide to its second stage. The step is 20 units per frame: with H = 1000 it takes 20 frames
// from 370 to 770. If the panel is tall enough already, the loop is skipped.
engine::Routine PaperScene::Slide4Co()
{
    const float H = PelluviaController::ScreenHeight;
    co_await engine::WaitSeconds(1.0f);
    while (panelDim.y < 0.77f * H)
    {
        // Counted even when there is no panel to resize, so the loop always comes to its end.
        panelDim.y += 20.0f;
        if (engine::Object* panel = panelObj.Get())
            if (auto* sprite = panel->GetComponentInChildren<PelSprite>(true)) sprite->SetSize(panelDim);
        co_await engine::NextFrame();
    }
    Slide4SetState(true);
}

void PaperScene::OnApplicationStateChange(bool isBackground)
{
    // Checks just when the user comes back to the app after having said yes, which is when a mail
    // may have been sent. A check already running is not doubled.
    if (!userWantAccept || isBackground || EmailCheckInProgress) return;
    // Without a stored token the back end gets no answer to give: the attempts run out as they do.
    checkCo = StartRoutine(CheckEmail());
}

// Asks up to six times whether the mail has arrived, and on success sets AutoAccept for Update to
// pick up. Each attempt waits at most 50 * 0.2 = 10 s for an answer. The pauses after them grow
// from 0.7 s to 9.45 s and add up to 23.45 s, so the check gives up after about 83 s.
engine::Routine PaperScene::CheckEmail()
{
    EmailCheckInProgress = true;
    engine::Handle<PaperScene> self(*this);
    for (int attempt = 0; attempt < 6; ++attempt)
    {
        // Reset before asking, since the answer may come during the call itself. WasEmailReceived
        // needs no reset, as it is read just after an answer has set it.
        DidGetServerResponse = false;
        ++emailRequests;
        emailCheckAsked.Raise(
            [self](bool received)
            {
                if (PaperScene* scene = self.Get())
                {
                    scene->WasEmailReceived = received;
                    scene->DidGetServerResponse = true;
                }
            });
        for (int poll = 0; poll < 50 && !DidGetServerResponse; ++poll)
            co_await engine::WaitSeconds(0.2f);
        if (DidGetServerResponse && WasEmailReceived)
        {
            AutoAccept = true;
            // Both ways out must clear this flag, or no later return to the app could start a new
            // check.
            EmailCheckInProgress = false;
            co_return;
        }
        co_await engine::WaitSeconds(static_cast<float>(attempt * attempt + 2) * 0.35f);
    }
    EmailCheckInProgress = false;
}

} // namespace pelluvia

/*
 * Builds and runs the screen shown before a lesson's tasks (information) or after them (result).
 * CreateInstance makes the template objects, then Init finds them by name, places the star row,
 * sets up one of the two sides and fits the title, its plate and the result star into the space
 * left. RunTask later sets the navigation mode and starts the result effects. starsAreaTopYpos and
 * headerAreaPosY carry the free space between steps, so their order matters. Routines and
 * callbacks outlive a frame and reach objects through handles they test again.
 */
#include "player/DisplayLessonScreen.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/DownloadLessonAssetsController.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/tasks/BackgroundImage.h"
#include "content/tasks/Task.h"
#include "player/AdditionalLessonPanel.h"
#include "player/INaviBar.h"
#include "player/LessonPlayerEvents.h"
#include "player/LessonScene.h"
#include "player/LessonScoreStars.h"
#include "player/LessonScreenEvents.h"
#include "player/ResultStar.h"
#include "player/TransitionScreen.h"
#include "scores/DiamondScorePanel.h"
#include "scores/ScorePanel.h"
#include "scores/Scores.h"
#include "scores/StarScorePanel.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "tasks/toolkit/CustomParticles.h"
#include "tasks/toolkit/SpriteWithMask.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/drawing/TaskUtilsAreas.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/drawing/DrawingUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <cstdio>

namespace pelluvia
{

namespace
{

// The result star was made from the icons' collection at one pixel per unit, which its sprite
// does not keep: another of its pictures comes from there by name.
void ShowStarPicture(engine::SlicedSprite& sprite, std::string_view name)
{
    // If the collection has no such picture, the sprite keeps the one it shows.
    if (auto picture = ToolkitSprites::UnitSprite(sprite.GetObject().GetWorld(), "Icon1Collection", name))
        sprite.SetSprite(std::move(picture));
}

const char* Flag(bool value)
{
    return value ? "true" : "false";
}

LessonScreenEvents::Player AskPlayer()
{
    // A question asked through a signal: the subscriber fills the struct during the raise. With no
    // subscriber the caller gets the default values.
    LessonScreenEvents::Player player;
    LessonScreenEvents::playerAsked.Raise(player);
    return player;
}

void FreeUnusedAssets(engine::World& world)
{
    if (auto* resources = world.GetSystem<engine::Resources>()) resources->UnloadUnusedAssets();
}

} // namespace

// ---- pure rules ----

DisplayLessonScreen::TitleText DisplayLessonScreen::TitleFor(const Lesson& lesson, bool isResultScreen,
                                                             bool isDone, bool askRating, bool partNotOpened)
{
    TitleText title;
    // Done wins over a part that was not opened, and that wins over the plain unfinished text.
    // These texts serve the result side; the information side replaces them below.
    title.text = engine::Utf::ToUtf16(Localization::Translate(isDone          ? "LessonFinished"
                                                              : partNotOpened ? "LessonPartNotOpened"
                                                                              : "LessonNotFinished"));
    title.heightPc = 14.0f;
    if (!isResultScreen)
    {
        // The brackets are written even without a subtitle, and a subtitle gets a space before it:
        // "Noah" with "Part 2" becomes "Noah [ Part 2]", without one "Noah []". A title alone gets
        // the higher area, 25 percent against 20.
        const std::u16string sub = lesson.subtitle.empty() ? std::u16string() : u" " + lesson.subtitle;
        title.text = lesson.title + u" [" + sub + u"]";
        title.heightPc = lesson.subtitle.empty() ? 25.0f : 20.0f;
    }
    else if (AppConfig::lessonResultScreenClean)
    {
        // The clean result screen drops the finished or unfinished wording: it asks for a rating
        // or a choice when bonus tasks exist, and otherwise has no title at all.
        if (AppConfig::bonusTasks)
            title.text =
                engine::Utf::ToUtf16(Localization::Translate(askRating ? "RateAndPlay" : "WhatToDoNow"));
        else
            title.text.clear();
    }
    return title;
}

std::shared_ptr<Lesson> DisplayLessonScreen::PreviousVersionOf(const Lesson& lesson)
{
    const Scores* scores = Scores::currLangScores;
    for (int i = 0; i < Lesson::Count(); ++i)
    {
        std::shared_ptr<Lesson> other = Lesson::GetLessonByIndex(i);
        // The link points from old to new: an older lesson names the one that replaced it. The
        // first match in index order that passes the other tests is returned.
        if (!other || other->updatedLessonId != lesson.number) continue;
        // Developer mode also accepts a lesson that was not downloaded.
        if (!other->WasDownloaded() && !Settings::DeveloperMode()) continue;
        // An older version is offered only if it was played for at least one point; without a
        // score table for the language the result is null.
        if (scores && scores->GetScoreByLessonNum(other->number) >= 1) return other;
    }
    return nullptr;
}

AnalyticsClient::Properties DisplayLessonScreen::EndLessonProperties(const Lesson& lesson, float timeOnLesson,
                                                                     int score, bool done, bool finishedNow,
                                                                     bool doneNow, float progress,
                                                                     int additionalScore)
{
    // The flags go out as the words "true" and "false" and the time and progress as formatted
    // text, while the two scores stay numbers.
    AnalyticsClient::Properties properties{
        {"lessonID", std::to_string(lesson.number)},
        {"language", lesson.language},
        {"totalTimeOnLesson", engine::Culture::FormatFixedAsPrintf(timeOnLesson, 1)},
        {"lessonScore", score},
        {"lessonIsDone", std::string(Flag(done))},
        {"finishedNow", std::string(Flag(finishedNow))},
        {"doneNow", std::string(Flag(doneNow))},
        {"progress", engine::Culture::FormatFixedAsPrintf(progress, 0)},
        {"additionalScore", additionalScore},
        {"teamTag", Lesson::catalogue.currentTag},
    };
    const std::string mrId = lesson.GetMRIdString();
    // The property is left out altogether when the lesson has no such id, rather than sent empty.
    if (!mrId.empty()) properties.emplace_back("mrLessonID", mrId);
    return properties;
}

// ---- creation and the common set-up ----

void DisplayLessonScreen::Connect(const engine::Instance& owner)
{
    // The result goes back through the handle the asker passed in; without a world it is empty.
    LessonPlayerEvents::lessonScreenBuildAsked.Subscribe(
        owner, [](engine::Object& parent, bool isResult, engine::Handle<TaskScript>& screen)
        { screen = CreateInstance(&parent, isResult); });

    // The lesson screens' requests to the navigation bar of the moment (none: nothing happens);
    // the lesson scene and its navigation answer the others themselves.
    LessonScreenEvents::naviModeRequested.Subscribe(owner,
                                                    [](NaviMode mode)
                                                    {
                                                        // The bar is looked up at each request, so the
                                                        // subscription keeps working when the bar is
                                                        // replaced, and a request while there is none does
                                                        // nothing. The two lesson modes have setters of
                                                        // their own; other modes, such as LInfo_NoTasks, go
                                                        // through SetMode.
                                                        INaviBar* bar =
                                                            PelluviaController::_NavigationBar.Get();
                                                        if (!bar) return;
                                                        if (mode == NaviMode::LResult)
                                                            bar->SetResultMode();
                                                        else if (mode == NaviMode::LInfo)
                                                            bar->SetLessonInfoMode();
                                                        else
                                                            bar->SetMode(mode);
                                                    });
    LessonScreenEvents::naviPauseRequested.Subscribe(owner,
                                                     [](bool pause)
                                                     {
                                                         if (INaviBar* bar =
                                                                 PelluviaController::_NavigationBar.Get())
                                                             bar->SetPause(pause);
                                                     });
    LessonScreenEvents::fwdButtonEnableRequested.Subscribe(
        owner,
        [](bool enable)
        {
            if (INaviBar* bar = PelluviaController::_NavigationBar.Get()) bar->EnableFwdButton(enable);
        });
    LessonScreenEvents::fwdButtonPingPongRequested.Subscribe(
        owner,
        []
        {
            if (INaviBar* bar = PelluviaController::_NavigationBar.Get()) bar->SetFwdButtonPingPong();
        });
}

DisplayLessonScreen* DisplayLessonScreen::CreateInstance(engine::Object* parentTrf, bool isResultScreen)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("LessonScreen", parentTrf);
    object.SetLocalPosition({0.0f, 0.0f, 0.0f});
    DisplayLessonScreen& screen = object.AddComponent<DisplayLessonScreen>();
    // The template comes first because Init looks up "LightBoom", "StarBg" and "Star" among the
    // children by name. The screen is returned even if Init gives up for want of a lesson; it then
    // stays not loaded.
    screen.BuildTemplate();
    screen.Init(isResultScreen);
    return &screen;
}

void DisplayLessonScreen::BuildTemplate()
{
    engine::World& world = GetWorld();
    engine::Object& boom = world.CreateObject("LightBoom", &GetObject());
    boom.SetLocalPosition({0.0f, 0.613f * PelluviaController::ScreenHeight, -290.0f});
    auto& glow = boom.AddComponent<engine::ParticleEmitter>();
    glow.texture = SpriteWithMask::LoadTexture("Textures/Particle_spot");
    glow.startLifetime = {1.5f, 1.5f};
    glow.startSpeed = {0.0f, 0.0f};
    glow.startSize = {0.9f * PelluviaController::ScreenHeight, 0.9f * PelluviaController::ScreenHeight};
    // Two particles a second living 1.5 s each, without speed, keep about three overlapping glows
    // alive at one place.
    glow.rateOverTime = 2.0f;
    glow.startColor = {1.0f, 0.9f, 0.55f, 0.6f};
    // Switching the object on does not start the glow; FadeInOutEffect plays it when its fade
    // begins.
    glow.playOnAwake = false;

    // Both stars start with the same silver picture, size and place. A sprite that could not be
    // made is skipped, and the later code tests its handle.
    for (const char* name : {"StarBg", "Star"})
        if (engine::Object* star = TaskUtils::CreateSpriteFromCollection(
                name, &GetObject(),
                {0.4f * PelluviaController::ScreenHeight, 0.4f * PelluviaController::ScreenHeight},
                "Icon1Collection", "result-star-silver", 0.0f, 4, false, false))
            star->SetLocalPosition({0.0f, 0.12f * PelluviaController::ScreenHeight, -5.0f});
}

void DisplayLessonScreen::Init(bool resultSide)
{
    engine::World& world = GetWorld();
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    // Set before anything is laid out: the star row, the title and the marker size all depend on
    // which side this is.
    isResultScreen = resultSide;
    screenType = resultSide ? ScreenType::ResultInfo : ScreenType::LessonInfo;
    SaveLastTaskId();

    LessonScene* scene = LessonScene::Get();
    lesson = scene ? scene->lesson : nullptr;
    if (!lesson)
    {
        Dbg::LogWarning("No current lesson found, quitting.");
        // Leaving here keeps loaded false, so Update does nothing beyond reading the pointer, and
        // no title, row or routine exists.
        return;
    }
    if (lesson->title.empty())
        Dbg::LogDevWarning("No lesson title found!", "noTitle", std::to_string(lesson->number), false);

    if (engine::Object* boom = GetObject().FindChild("LightBoom"))
    {
        pLightBoom = boom;
        pGlow = boom->GetComponent<engine::ParticleEmitter>();
    }
    if (CustomParticles* emitter = CustomParticles::CreateInstance(&GetObject(), "Textures/star"))
    {
        emitter->SetProperties(2.5f, 30, 50.0f, -70.0f, 15);
        if (PelluviaController::IsNewNavi)
            emitter->SetColors(ColorUtils::HexToColor("F8D494"), {1.0f, 1.0f, 1.0f, 0.0f});
        emitter->GetObject().SetLocalPosition({0.0f, 0.613f * H, -300.0f});
        emitter->GetObject().SetLocalScale(engine::Vec3{3.0f});
        pEmitter = emitter;
    }
    // The glow's object stays off until StartEffects switches it on for a finished lesson.
    if (engine::Object* boom = pLightBoom.Get()) boom->SetActive(false);

    starBg = GetObject().FindChild("StarBg");
    starTrf = GetObject().FindChild("Star");
    // The newer look hides both template stars and puts a ResultStar where "Star" stood. starTrf
    // is pointed at the new object, so InitInfo can hide whichever star is in use. In the Tovenka
    // flavour, or if none could be made, rs stays empty and IeStartEffects stops before counting.
    if (PelluviaController::IsNewNavi)
    {
        const engine::Vec3 at = starTrf ? starTrf->LocalPosition() : engine::Vec3{0.0f};
        if (engine::Object* bg = starBg.Get()) bg->SetActive(false);
        if (engine::Object* star = starTrf.Get()) star->SetActive(false);
        if (AppConfig::flavor != AppConfig::Flavor::Tovenka)
            if (ResultStar* star = ResultStar::Create(&GetObject(), 0.0f, 0))
            {
                star->GetObject().SetLocalPosition(at);
                rs = star;
                starTrf = &star->GetObject();
            }
    }
    else if (engine::Object* bg = starBg.Get())
    {
        const engine::Vec3 at = bg->LocalPosition();
        bg->SetLocalPosition({at.x, at.y, -5.0f});
    }

    if (AudioSoundControl* sound = PelluviaController::soundControl.Get()) sound->StopAudio();
    if (AudioControlBase* voice = PelluviaController::voiceOverAudio.Get()) voice->StopAudio();

    // The top of the star row is the lower limit for the result star, the icon's plate and the
    // older lesson's panel, so it must be known before any of them is placed. AddRatingButton
    // raises it later.
    starsAreaTopYpos = ShowLessonScoreStars();
    SetScorePanels(true);
    // Without a task the counters' bar would rest half hidden with its background lowered, an
    // empty strip over the title: these screens ask for the counters away, so the bar goes
    // fully, and when a new score shows it, its background stands behind the counters.
    if (newDoneButtonStyle)
        if (StarScorePanel* stars = StarScorePanel::Instance())
        {
            stars->SetFullHiddenMode(true);
            stars->SetBgFill(true);
            stars->ForceHidePanel();
        }

    // Smaller z lies nearer the viewer here. The row goes back to 500, and the backdrop at -2
    // covers it together with the lesson picture.
    if (isResultScreen && AppConfig::lessonResultScreenClean)
    {
        if (LessonScoreStars* row = GetLessonScoreStars())
        {
            const engine::Vec3 at = row->GetObject().LocalPosition();
            row->GetObject().SetLocalPosition({at.x, at.y, 500.0f});
        }
        if (PelSprite* backdrop = PelSprite::CreateSpriteFromCollection(
                "backgroundDummy", &GetObject(), {W, H}, "ButtonIconCollection", "square16x16", false, false,
                0.0f, 1.0f, engine::Anchor::MiddleCenter))
        {
            backdrop->SetColor(ColorUtils::Theme(PelluviaColors::DefaultBackground));
            backdrop->GetObject().SetLocalPosition({0.0f, 0.0f, -2.0f});
        }
    }

    SetProgressOnStart();
    const float progress = LessonResult::GetProgress(lesson->number);
    // Has to run before the title is made: InitResultScreen sets isDone and askRaring, which
    // decide the title's text.
    if (isResultScreen)
        InitResultScreen(progress);
    else
        InitInfo(progress);

    if (PelluviaController::IsNewNavi || isResultScreen)
    {
        if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance()) diamonds->UpdateScore();
        if (StarScorePanel* stars = StarScorePanel::Instance()) stars->UpdateScore();
    }

    const std::vector<int> unopened = AskPlayer().unopenedTasks;
    // Asked just for an unfinished result. One unopened task whose result is absent or not Done is
    // enough.
    const bool partNotOpened = isResultScreen && !isDone &&
                               std::any_of(unopened.begin(), unopened.end(),
                                           [this](int taskId)
                                           {
                                               const TaskResult* task =
                                                   LessonResult::GetTaskResult(taskId, lesson.get());
                                               return !task || task->status() != TaskResult::Status::Done;
                                           });
    const TitleText title = TitleFor(*lesson, isResultScreen, isDone, askRaring, partNotOpened);
    const float shift = isResultScreen ? AppConfig::lessonScreenTitleShiftYpc : 0.0f;
    // The shift is a percentage of the screen height: with H = 600 and a shift of 5 the title area
    // starts at 300 - 30 = 270 instead of at the top edge.
    headerAreaPosY = 0.5f * H - (H / 100.0f) * shift;
    // The counters' bar comes down over the top edge whenever a score changes here (the opening
    // diamonds, the result's stars): the title starts below it rather than under it.
    if (newDoneButtonStyle && ScorePanel::isTopBar) headerAreaPosY -= ScorePanel::shared.topbarHightBase;

    // Dark style means black letters with a white shadow, otherwise white letters with a grey one.
    // A colour given by the lesson replaces the letters' colour, while the shadow still follows
    // the style.
    engine::Color titleColour = lesson->textStyle == Lesson::InfoStyle::Dark
                                    ? engine::Color{0.0f, 0.0f, 0.0f, 1.0f}
                                    : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (!lesson->titleColorHex.empty()) titleColour = ColorUtils::HexToColor(lesson->titleColorHex);
    const engine::Color shadow = lesson->textStyle == Lesson::InfoStyle::Dark
                                     ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f}
                                     : engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
    // If the title objects exist already, just their text changes; a second area would lie over
    // the first.
    if (BubbleUI_Script* bubble = oBubble.Get(); bubble && titleArea)
        bubble->BubbleAllUpdate(title.text, u"", engine::Vec2(0.0f), false);
    else
    {
        // Filled in by CreateAreaUI; the bubble takes its width and height from it.
        engine::Rect rect;
        engine::Object* area =
            TaskUtils::CreateAreaUI("TitleArea", &GetObject(), headerAreaPosY, title.heightPc,
                                    AppConfig::lessonScreenTitleWidthPc, rect, -300.0f, false);
        titleArea = area;
        if (area)
        {
            const float p = PelluviaController::padding;
            oBubble =
                BubbleUI_Script::Create(title.text, {rect.width, rect.height}, "BubbleObjUI", area, -10.0f,
                                        false, 0.0f, 0.0f, {p, p, p, 0.0f}, "", {1.0f, 1.0f, 1.0f, 0.0f},
                                        titleColour, shadow, false, 7, lesson->subtitleColorHex);
            // The information title has font limits of its own. The limits are set after the
            // bubble was fitted, so it is updated once more with the same area size to fit the
            // text again.
            if (BubbleUI_Script* made = oBubble.Get(); made && !isResultScreen)
            {
                made->ForceSetFontSize(infoTitleMaxSize, 15);
                made->subFontSizeMax = infoSubtitleMaxSize;
                made->BubbleAllUpdate(title.text, u"", {rect.width, rect.height}, false);
            }
        }
    }
    // The title is moved first and decorated afterwards. Both corrections move it downwards if at
    // all, so the second cannot undo the first; the plate and the result star then measure the ink
    // where it came to rest.
    KeepTitleBelowCornerCounters();
    KeepTitleInsideTheWindow();
    // Both sides' titles stand over the lesson's picture, whose drawings reach up behind them.
    PlaceTitlePlate();
    if (isResultScreen) PlaceResultStar();

    HideLoadingIndicator(false);
    MarkTaskSet();
    OnEndAnimOfStart();
    // Set near the end, so that Update handles helper and taps on a screen that is fully laid out.
    loaded = true;
    StopCheckForTaskSetCo();
    (void)world;
}

std::optional<engine::Rect> DisplayLessonScreen::TitleInk() const
{
    // The result is the smallest upright rectangle around the inked parts of title and subtitle
    // together, in world units. It is empty before the bubble exists or when neither text has ink,
    // and the placement methods take that as no title.
    const BubbleUI_Script* bubble = oBubble.Get();
    if (!bubble) return std::nullopt;
    // Ink in window units: the texts' parents are not scaled against each other's axes.
    float left = std::numeric_limits<float>::max();
    // The bounds start crossed over, so the first text with ink sets all four, and bounds still
    // crossed at the end mean that no text had any.
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    for (const IPelText* text : {bubble->TitleTextMesh(), bubble->SubTitleTextMesh()})
    {
        const engine::Object* parent = text ? text->Object().Parent() : nullptr;
        const auto across = text ? IPelText::InkSpanAcross(*text) : std::nullopt;
        const auto up = text ? IPelText::InkSpan(*text) : std::nullopt;
        // A text without ink, such as an empty subtitle, is skipped so that it does not pull the
        // rectangle towards its origin.
        if (!parent || !across || !up) continue;
        const engine::Vec3 origin = parent->Position();
        const engine::Vec3 scale = parent->LossyScale();
        // Turns a span in the parent's units into world units: an origin at 10, a scale of 0.5 and
        // a span from -40 to 40 give -10 to 30.
        left = std::min(left, origin.x + scale.x * across->first);
        right = std::max(right, origin.x + scale.x * across->second);
        bottom = std::min(bottom, origin.y + scale.y * up->first);
        top = std::max(top, origin.y + scale.y * up->second);
    }
    if (left > right || bottom > top) return std::nullopt;
    return engine::Rect{left, bottom, right - left, top - bottom};
}

engine::Color DisplayLessonScreen::TitleVeil(engine::Color letters)
{
    // Light letters stand on a dark veil, dark ones on a pale one: either way the title reads
    // over the lesson's picture and its drawn clouds, birds and kites.
    const bool light = 0.299f * letters.r + 0.587f * letters.g + 0.114f * letters.b > 0.5f;
    // The weights are the usual luma weights for red, green and blue. Yellow letters reach 0.886
    // and get the dark veil; pure red ones reach 0.299 and get the pale one.
    return light ? engine::Color{0.0f, 0.0f, 0.0f, 0.55f} : engine::Color{1.0f, 1.0f, 1.0f, 0.72f};
}

void DisplayLessonScreen::PlaceTitlePlate()
{
    const BubbleUI_Script* bubble = oBubble.Get();
    const IPelText* text = bubble ? bubble->TitleTextMesh() : nullptr;
    const std::optional<engine::Rect> ink = TitleInk();
    engine::Object* plate = titlePlate.Get();
    if (!text || !ink)
    {
        // Without ink an existing plate is hidden, not destroyed, so a later call can show it
        // again.
        if (plate) plate->SetActive(false);
        return;
    }
    const float p = PelluviaController::padding;
    const engine::Vec3 scale = GetObject().LossyScale();
    // A title that fills a tall window's width keeps half a padding of the window at either side.
    const float widest = scale.x * (PelluviaController::ScreenWidth - p);
    // Two paddings at each side of the ink, limited to the window's room but not narrower than the
    // ink itself. With p = 10, scale 1 and a window of 400 the limit is 390: ink of 300 gives 340,
    // ink of 370 gives 390 and ink of 395 stays 395.
    const engine::Vec2 size{std::min(ink->width + 4.0f * p, std::max(widest, ink->width)),
                            ink->height + 2.0f * p};
    // The ink is measured in world units while the sprite is a child of the screen, so its size is
    // divided by the screen's scale. The lower bound avoids a division by zero.
    const engine::Vec2 local{size.x / std::max(scale.x, 1e-6f), size.y / std::max(scale.y, 1e-6f)};
    if (!plate)
    {
        // The plate is made once and coloured from the title's letters at that moment; later calls
        // change its size and place and keep the colour.
        PelSprite* sprite = TaskUtilsAreas::CreatePanel(&GetObject(), {}, local, 0.5f);
        if (!sprite) return;
        plate = &sprite->GetObject();
        plate->SetName("TitlePlate");
        titlePlate = plate;
        sprite->SetColor(TitleVeil(text->Color()));
    }
    else if (PelSprite* sprite = plate->GetComponent<PelSprite>())
        sprite->SetSize(local);
    plate->SetActive(true);
    // On the ink's centre, moved in as far as it would pass half a padding inside a side; a
    // plate as wide as that room or wider stays on the ink.
    const float screenX = GetObject().Position().x;
    // How far the plate's centre may lie from the screen's centre. With a limit of 390 and a plate
    // of 340 it is 25, so ink centred at 40 gets a plate centred at 25. The test below also keeps
    // std::clamp from being called with its bounds crossed, which is undefined.
    const float room = 0.5f * (widest - size.x);
    float x = ink->x + 0.5f * ink->width;
    if (room > 0.0f) x = std::clamp(x, screenX - room, screenX + room);
    // Just behind the title's letters, in front of everything the screen shows behind them.
    plate->SetPosition({x, ink->y + 0.5f * ink->height, text->Object().Position().z + 1.0f});
}

void DisplayLessonScreen::PlaceResultStar()
{
    const std::optional<engine::Rect> ink = TitleInk();
    // Without a title there is no upper limit to measure, and the star keeps the place it was
    // created at.
    if (!ink) return;
    const float p = PelluviaController::padding;
    const engine::Object& screen = GetObject();
    const float scaleY = std::max(screen.LossyScale().y, 1e-6f);
    // Local heights of the screen: below the title's plate (one padding under its ink), above the row.
    const float top = (ink->y - screen.Position().y) / scaleY - 2.0f * p;
    const float bottom = starsAreaTopYpos + p;
    // When title and row leave no room between them, the star is left where it is rather than
    // given a negative size.
    if (top <= bottom) return;
    const float centreY = 0.5f * (top + bottom);
    if (ResultStar* star = rs.Get())
    {
        // The star fills the room but does not exceed its base size. Between a top of 200 and a
        // bottom of 80 it is at most 120 wide and sits at 140.
        const float edge = std::min(ResultStar::baseSize, top - bottom);
        star->SetSize({edge, edge});
        const engine::Vec3 at = star->GetObject().LocalPosition();
        star->GetObject().SetLocalPosition({0.0f, centreY, at.z});
        return;
    }
    // The older look's star grows to its full size as it fills: only its place follows the room.
    for (engine::Object* star : {starTrf.Get(), starBg.Get()})
        if (star)
        {
            const engine::Vec3 at = star->LocalPosition();
            star->SetLocalPosition({at.x, centreY, at.z});
        }
}

void DisplayLessonScreen::KeepTitleBelowCornerCounters()
{
    engine::Object* area = titleArea.Get();
    // Handles counters that stand in the corners; counters in a top bar are allowed for in Init,
    // by the start height of the title area.
    if (ScorePanel::isTopBar || !area) return;
    const std::optional<engine::Rect> ink = TitleInk();
    if (!ink) return;
    const float p = PelluviaController::padding;
    // The title's plate reaches two paddings beyond the ink at the sides and one above it; half
    // a padding more keeps it from touching a counter.
    const float left = ink->x - 2.5f * p;
    const float right = ink->x + ink->width + 2.5f * p;
    const float top = ink->y + ink->height;
    // Starts at the title's present top and is lowered by each counter in the way, so the lowest
    // one decides. If none is in the way it stays equal to top and nothing moves.
    float below = top;
    const ScorePanel* panels[] = {StarScorePanel::IsInstance() ? StarScorePanel::Instance() : nullptr,
                                  DiamondScorePanel::IsInstance() ? DiamondScorePanel::Instance() : nullptr};
    for (const ScorePanel* panel : panels)
    {
        const engine::Object* parent = panel ? panel->GetObject().Parent() : nullptr;
        if (!parent) continue;
        const float x = panel->GetObject().Position().x;
        const float half = 0.5f * panel->Size().x * panel->GetObject().LossyScale().x;
        // A counter that does not overlap the title's width cannot touch it. One at x 300 with
        // half width 50 spans 250 to 350, so a title ending at 240 passes beside it.
        if (right <= x - half || left >= x + half) continue;
        // One and a half paddings below the counter: one for the plate above the ink and a half as
        // the gap. With a counter's edge at 250, p = 10 and the ink's top at 280, below becomes
        // 235 and the title drops by 45.
        below = std::min(below,
                         parent->Position().y + parent->LossyScale().y * panel->ShownLowerEdgeY() - 1.5f * p);
    }
    if (below >= top) return;
    DropTitleArea(top - below);
}

void DisplayLessonScreen::KeepTitleInsideTheWindow()
{
    engine::Object* area = titleArea.Get();
    const std::optional<engine::Rect> ink = TitleInk();
    if (!area || !ink) return;
    const engine::Object& screen = GetObject();
    const float scaleY = std::max(screen.LossyScale().y, 1e-6f);
    const float p = PelluviaController::padding;
    // The plate reaches a padding above the ink; a padding more stays between it and the edge.
    const float limit = screen.Position().y + scaleY * (0.5f * PelluviaController::ScreenHeight - 2.0f * p);
    // With H = 600, p = 10 and an unscaled screen centred at 0 the limit is 280, so ink reaching
    // 290 is lowered by 10.
    const float top = ink->y + ink->height;
    if (top <= limit) return;
    DropTitleArea(top - limit);
}

void DisplayLessonScreen::DropTitleArea(float worldDrop)
{
    engine::Object* area = titleArea.Get();
    if (!area) return;
    // The drop arrives in world units and is applied to a local position, so it is divided by the
    // parent's scale: 45 under a scale of 0.5 becomes 90. Without a parent the scale counts as 1.
    const float drop = worldDrop / std::max(area->Parent() ? area->Parent()->LossyScale().y : 1.0f, 1e-6f);
    const engine::Vec3 at = area->LocalPosition();
    area->SetLocalPosition({at.x, at.y - drop, at.z});
    // Keeps the recorded top of the header in step with the area that was just moved.
    headerAreaPosY -= drop;
}

BubbleUI_Script* DisplayLessonScreen::TitleBubble() const
{
    return oBubble.Get();
}

engine::Object* DisplayLessonScreen::TitleArea() const
{
    return titleArea.Get();
}

ButtonS_UI* DisplayLessonScreen::RateButton() const
{
    return rateButton.Get();
}

engine::Object* DisplayLessonScreen::NotePanel() const
{
    return notePanel.Get();
}

engine::Object* DisplayLessonScreen::IconPlate() const
{
    return iconPlate.Get();
}

ResultStar* DisplayLessonScreen::ResultStarWidget() const
{
    return rs.Get();
}

engine::Object* DisplayLessonScreen::LightBoom() const
{
    return pLightBoom.Get();
}

CustomParticles* DisplayLessonScreen::Emitter() const
{
    return pEmitter.Get();
}

LessonScoreStars* DisplayLessonScreen::GetLessonScoreStars() const
{
    // The transition screen's row is destroyed with its overlay, so its handle is the test.
    return PelluviaController::IsNewNavi ? TransitionScreen::lessonScoreStars.Get() : lessonScoreStars.Get();
}

float DisplayLessonScreen::ShowLessonScoreStars()
{
    // Returns the row's upper edge in the screen's local units, the value Init keeps as
    // starsAreaTopYpos. Without a lesson scene no row is made and the edge counts as 0.
    if (!LessonScene::Get()) return 0.0f;
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const bool clean = isResultScreen && AppConfig::lessonResultScreenClean;
    if (!PelluviaController::IsNewNavi)
    {
        const float h = 0.2f * H;
        // The centre of the older look's row, resting one padding above the navigation bar. With H
        // = 600, a bar of 60 and p = 10 the row is 120 high, its centre is at -170 and the
        // returned edge is -110.
        const float y =
            0.5f * h + (PelluviaController::NaviBarHeight() - 0.5f * H + PelluviaController::padding);
        // The hand rests on the forward button in the bar's corner and reaches up over the row:
        // a long row keeps that corner free on both sides, so it stays centred.
        const float corner = std::max(0.1f * W, HandHelper::Size().x + PelluviaController::padding);
        // The row is made once; a later call just works out the same edge again.
        if (!lessonScoreStars)
            lessonScoreStars = LessonScoreStars::CreateInstance(&GetObject(), !isResultScreen, false,
                                                                Features::showBonusPanel && lesson &&
                                                                    lesson->isOptionalTasks,
                                                                {W - 2.0f * corner, h}, {0.0f, y, -1.0f});
        return y + 0.5f * h;
    }

    // A dark band under the row, made once: clear at a quarter of the height below the centre and
    // almost black at the bottom edge, so the stars stand out from the picture.
    if (!prefTitleSpr)
    {
        engine::Object& band = GetWorld().CreateObject("GradientShading", &GetObject());
        // Drawing sorts a line by its object's depth, not its points': the object itself stands
        // at -1, in front of the lesson picture (-0.4), which hid the band when only its points did.
        band.SetLocalPosition({0.0f, 0.0f, -1.0f});
        if (engine::LineRenderer* line = DrawingUtils::DrawLine(
                band, {{0.0f, -0.25f * H, 0.0f}, {0.0f, -0.5f * H, 0.0f}},
                std::vector<engine::Color>{{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.93f}}, W, W))
            line->capVertices = 0;
        prefTitleSpr = &band;
    }
    const float h = 0.11f * H;
    // With H = 600, a bar of 60 and p = 10 the row is 66 high, its centre is at 33 + 60 - 300 + 5
    // = -202 and its top at -169.
    float y =
        0.5f * h + (PelluviaController::NaviBarHeight() - 0.5f * H + 0.5f * PelluviaController::padding);
    // On the clean result screen the row lies behind the backdrop, which Init puts at -2.
    const float z = clean ? 500.0f : -6.0f;
    // In the newer look the handle belongs to the transition screen, so a row made there is taken
    // over and refreshed under this screen; a new one is made when the handle is empty.
    LessonScoreStars* row = TransitionScreen::lessonScoreStars.Get();
    if (!row)
    {
        row =
            LessonScoreStars::CreateInstance(&GetObject(), false, false, false, {0.98f * W, h}, {0.0f, y, z});
        if (row) row->isFadeColor = false;
        TransitionScreen::lessonScoreStars = row;
    }
    else
    {
        row->isFadeColor = false;
        const float progress = lesson ? LessonResult::GetProgress(lesson->number) : 0.0f;
        if (!clean && progress > ratingProgressLimit && !PelluviaController::disableRateLesson())
            y += 0.9f * h;
        row->RefreshStars(&GetObject(), {0.0f, y, z}, false);
        row->ResetEffectsForStars();
    }
    if (clean && row) row->SetEnabled(false);
    // Sizes the markers for the row as it stands now. The two sides call it again after the rating
    // button may have been added, because the button changes the room below the row.
    GrowMarkers();
    return y + 0.5f * h;
}

// ---- the information side ----

void DisplayLessonScreen::InitInfo(float lessonProgress)
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    if (engine::Object* star = starTrf.Get()) star->SetActive(false);
    if (engine::Object* bg = starBg.Get()) bg->SetActive(false);
    // Brings the lesson music back to its set volume over half a second; the result side's effects
    // fade it nearly out.
    if (AudioControlBase* music = PelluviaController::backgroundAudio.Get())
        if (const auto& source = music->audioSource()) source->DoFade(music->musicVolume_, 0.5f, {});
    LessonScene* scene = LessonScene::Get();
    // Without a lesson scene the rest is skipped, including the picture, the hint panel and the
    // buttons.
    if (!scene) return;

    const LessonScreenEvents::Player player = AskPlayer();
    if (scene->isCreateNewResult)
    {
        // Cleared as soon as it is seen, so the opening bonus is given once for a new result and
        // not again when the screen is rebuilt.
        scene->isCreateNewResult = false;
        const int bonus = Settings::DeveloperMode() ? 500 : PelluviaController::additionalScoreOnOpenLesson;
        // A replayed lesson adds nothing to the language's total. The counter is refreshed right
        // after the change so that it shows the new sum.
        if (!player.isReplay && Scores::currLangScores)
        {
            Scores::currLangScores->SetCurrentLangTotalAdditionalScore(
                Scores::currLangScores->CurrentLangTotalAdditionalScore() + bonus);
            if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance()) diamonds->UpdateScore();
        }
        if (LessonResult* current = LessonResult::currentLessonResult.get())
        {
            current->additionalScoreOnStart = bonus;
            current->additionalScoreOnReplay = player.lastAllAdditionalScore;
        }
    }

    if (!player.naviBarExists) Dbg::LogWarning("_NavigationBar = null!!");
    TaskScreenEvents::naviBarVisibleRequested.Raise(true);
    StartRoutine(SetImage());

    if (Settings::DeveloperMode())
        if (IPelText* number = UTextCreate::CreateUiTextGO(&GetObject(), "lessonNum", false))
        {
            // A label for developers in the lower left corner, above the navigation bar. The
            // offsets below are half its size, so with W = 960 and p = 10 it is centred at x =
            // -238 and its left side lies at -478, just inside the window.
            number->SetTextContainerSize({0.5f * W, 0.025f * H});
            number->FontSize(40.0f, 10.0f);
            number->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
            number->SetAlignment(3);
            number->SetShadow({0.0f, 0.0f, 0.0f, 1.0f});
            number->SetText(std::string_view("L# " + std::to_string(lesson->number)));
            if (auto* component = dynamic_cast<engine::Component*>(number))
                component->GetObject().SetLocalPosition(
                    {0.25f * W - 0.5f * W + 0.2f * PelluviaController::padding,
                     0.0125f * H + PelluviaController::NaviBarHeight() - 0.5f * H -
                         0.3f * PelluviaController::padding,
                     -0.2f * PelluviaController::padding});
        }

    if (PlatformAPIs::isOutputVolumeTooLow() && !PelluviaController::isVolumeTooLowWasShown)
    {
        MessageBox::Show(Localization::Translate("VolumeTooLow"), "", 0, "", false);
        // The flag is kept outside this screen, so the warning does not come back with each lesson
        // that is opened.
        PelluviaController::isVolumeTooLowWasShown = true;
    }

    if (std::shared_ptr<Lesson> previous = PreviousVersionOf(*lesson))
        AdditionalLessonPanel::Offer(GetObject(), std::move(previous), starsAreaTopYpos);

    // An id of 0 or more means the lesson wants its Bible text opened unasked; a negative one
    // leaves the panel closed until it is called.
    if (lesson->ForceShowBibleTextId() >= 0) autoShowBiblePanel = true;
    // A hint panel left from an earlier screen is removed before a new one may be added, and also
    // when the panel is disabled.
    BibleHintPanel::DestroyInstance();
    if (!PelluviaController::IsDisableBiblePanel)
        AddBibleHintPanel(true, autoShowBiblePanel, autoShowBiblePanel);

    if (HandHelper::IsInAutoTest() && LessonResult::IsDoneOrEmpty(lesson->number))
        LessonScreenEvents::pointAtHomeRequested.Raise(0.3f);

    if (lessonProgress > ratingProgressLimit && !PelluviaController::disableRateLesson())
        AddRatingButton(false);

    // The lesson's tasks are optional. The counts below are taken from a pointer that is null when
    // there are none.
    const auto* tasks = lesson->tasks ? &*lesson->tasks : nullptr;
    const int visibleCount = static_cast<int>(Task::GetTaskHasStarIdxs(tasks, false).size());
    const int allCount = static_cast<int>(Task::GetTaskHasStarIdxs(tasks, true).size());
    // The note appears when counting the hidden tasks gives more stars than counting the visible
    // ones. Once the user has asked for the hidden tasks, the lesson's flag keeps it away.
    if (visibleCount < allCount && !lesson->showCantReadHiddenTasks) BuildHiddenTasksNote(visibleCount);
    GrowMarkers();
}

void DisplayLessonScreen::BuildHiddenTasksNote(int visibleCount)
{
    const float W = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    PelSprite* panel = PelSprite::CreateSpriteFromCollection(
        "notePanel", &GetObject(), {0.85f * W, 60.0f}, "ButtonIconCollection",
        PelluviaController::IsNewNavi ? "button2" : "circleR40", false, false, 0.5f, 0.6f,
        engine::Anchor::UpperCenter);
    if (!panel) return;
    panel->SetColor(ColorUtils::Theme(PelluviaController::IsNewNavi ? PelluviaColors::ShadeWhite
                                                                    : PelluviaColors::BlackTransp));
    notePanel = &panel->GetObject();
    // The panel is made with a provisional height that grows as its contents become known: first
    // the measured text, then the button.
    float height = 60.0f;
    if (IPelText* note = UTextCreate::CreateUiTextGO(&panel->GetObject(), "note", false))
    {
        note->SetTextContainerSize({0.8f * W, 60.0f});
        note->FontSize(28.0f, 24.0f);
        note->SetColor(ColorUtils::Theme(PelluviaController::IsNewNavi ? PelluviaColors::TextDefault
                                                                       : PelluviaColors::TextInverse));
        note->SetText(
            std::string_view(Localization::Translate(visibleCount >= 1 ? "SomeTasksHidden" : "NoTasks")));
        // Measured after text and font are set. Offsets count down from the panel's upper edge:
        // with a text of 50 and p = 10 its centre is at -35 and the height so far is 70.
        const float preferred = note->PreferredHeight();
        if (auto* component = dynamic_cast<engine::Component*>(note))
            component->GetObject().SetLocalPosition({0.0f, -0.5f * preferred - p, -1.0f});
        height = preferred + 2.0f * p;
    }
    panel->SetSize({0.85f * W, height});
    // The button is 40 high and centred 20 below the height reached so far, so with 70 it covers
    // -70 to -110. Adding p + 40 gives 120 and leaves one padding beneath it.
    if (ButtonS_UI* button = ButtonS_UI::CreateButtonS(
            &panel->GetObject(), 0.0f, -20.0f - height, -1.0f, ButtonTypes::NoIcon, 270.0f, 40.0f,
            ButtonColors::Yellow, Localization::Translate("ShowHiddenTasks"), 0.0f, 45.0f))
        button->SubscribeOnButtonClick(*this, [this](int) { OnShowHiddenTasks(); });
    height += p + 40.0f;
    panel->SetSize({0.85f * W, height});
    float b = p;
    if (LessonScoreStars* row = GetLessonScoreStars())
    {
        b += row->GetObject().LocalPosition().y;
        if (visibleCount >= 1) b += row->Size().y;
    }
    if (visibleCount == 0) b += p;
    panel->GetObject().SetLocalPosition({0.0f, b + 0.5f * height, -5.0f});
}

void DisplayLessonScreen::OnShowHiddenTasks()
{
    if (!lesson) return;
    // The flag is kept on the lesson and not on the screen, so the rebuilt screen finds it and
    // leaves the note out.
    lesson->showCantReadHiddenTasks = true;
    // The row has to go before the rebuild: ShowLessonScoreStars would otherwise take over the
    // existing one instead of making a row for the larger set of tasks.
    if (LessonScoreStars* row = GetLessonScoreStars()) TaskUtils::DestroyTrf(&row->GetObject());
    LessonScreenEvents::lessonRebuildRequested.Raise();
}

bool DisplayLessonScreen::IsPlainMiddle(const engine::Texture& picture)
{
    const int w = picture.Width();
    const int h = picture.Height();
    // The band covers the middle three fifths of the width and 45 percent of the height, starting
    // at 30 percent. A picture of 1000 x 600 gives x 200, y 180, width 600 and height 270.
    const engine::RectInt band{w / 5, h * 3 / 10, w * 3 / 5, h * 45 / 100};
    if (w < 5 || h < 5 || band.Empty()) return false;
    const std::vector<engine::Color32> pixels = picture.GetPixels32(band);
    // If the pixels did not come back in full the picture counts as not plain, so no icon is laid
    // over it on a guess.
    if (pixels.size() != static_cast<std::size_t>(band.width) * static_cast<std::size_t>(band.height))
        return false;
    // Integer division makes this 25. A row whose red runs from 120 to 140 passes; one from 100 to
    // 130 does not.
    constexpr int mostSpread = 255 / 10;
    for (int row = 0; row < band.height; ++row)
    {
        // The extremes start afresh for each row, so a sky that changes from top to bottom still
        // counts as plain; what matters is variation along a row, as drawn figures cause.
        std::array<int, 3> least{255, 255, 255};
        std::array<int, 3> most{0, 0, 0};
        for (int column = 0; column < band.width; ++column)
        {
            const engine::Color32 c = pixels[static_cast<std::size_t>(row * band.width + column)];
            const std::array<int, 3> channels{c.r, c.g, c.b};
            for (std::size_t k = 0; k < channels.size(); ++k)
            {
                least[k] = std::min(least[k], channels[k]);
                most[k] = std::max(most[k], channels[k]);
            }
        }
        for (std::size_t k = 0; k < least.size(); ++k)
            if (most[k] - least[k] > mostSpread) return false;
    }
    return true;
}

void DisplayLessonScreen::ShowIconPlate()
{
    if (!lesson || isResultScreen) return;
    // The texture may arrive after the screen is gone. The callback holds a handle, not the
    // object, and does nothing when the handle is empty.
    const engine::Handle<DisplayLessonScreen> self = this;
    Storage::GetTexture(lesson->IconPath(iconPlateResolution),
                        [self](std::shared_ptr<engine::Texture> icon)
                        {
                            if (self && icon) self->PlaceIconPlate(std::move(icon));
                        });
}

void DisplayLessonScreen::PlaceIconPlate(std::shared_ptr<engine::Texture> icon)
{
    // A failed read stands in as a tiny plain picture, which tells the child nothing.
    const std::optional<engine::Rect> ink = TitleInk();
    // One plate for a screen, and none without a title, since its upper limit is measured from the
    // title's ink.
    if (iconPlate || !ink || icon->Width() < 16 || icon->Height() < 16) return;
    const float p = PelluviaController::padding;
    const engine::Object& screen = GetObject();
    const float scaleY = std::max(screen.LossyScale().y, 1e-6f);
    // Local heights of the screen: a padding below the title's plate, a padding above the row or
    // the note that stands on it, and half a padding more each way for the plate.
    const float top = (ink->y - screen.Position().y) / scaleY - 2.0f * p;
    float bottom = starsAreaTopYpos + p;
    if (const engine::Object* note = notePanel.Get())
        if (const PelSprite* sprite = note->GetComponent<PelSprite>())
            bottom = std::max(bottom, note->LocalPosition().y + 0.5f * sprite->Size().y + p);
    // The plate is square and takes the smallest of its own maximum, the free height less half a
    // padding at each end, and 0.6 of the width. Limits of 150 and -150 with p = 10 leave 290 by
    // height.
    const float side = std::min({iconPlateMaxSide, top - bottom - p, 0.6f * PelluviaController::ScreenWidth});
    // Below a finger's width of picture the plate would only crowd the title and the row.
    if (side < 2.0f * markerSide) return;
    engine::Object* plate = TaskUtils::CreatePanel(&GetObject(), {0.0f, 0.5f * (top + bottom), -4.0f},
                                                   {side, side}, 0.6f, PelluviaColors::White);
    if (!plate) return;
    plate->SetName("LessonIconPlate");
    iconPlate = plate;
    // Leaves one and a half paddings of white around the picture on each side.
    const float inner = side - 3.0f * p;
    if (engine::Object* picture =
            TaskUtils::CreateSpriteQuadRounded(std::move(icon), {inner, inner}, nullptr, "", 0.3f))
    {
        picture->SetName("LessonIcon");
        picture->SetParent(plate, false);
        picture->SetLocalScale(engine::Vec3(1.0f));
        picture->SetLocalPosition({0.0f, 0.0f, -1.0f});
    }
}

engine::Routine DisplayLessonScreen::WaitForBackground()
{
    // Waits at most 200 frames. It also ends without a picture, so callers go on in either case
    // and must test for the texture themselves.
    for (int frame = 0; frame < 200; ++frame)
    {
        // Asked anew in each frame, because the background object may not exist yet or may go away
        // during the wait.
        if (BackgroundImageScript::IsInstance() && BackgroundImageScript::Instance().isBgTextureLoaded())
            co_return;
        co_await engine::NextFrame();
    }
}

engine::Routine DisplayLessonScreen::SetImage()
{
    // The routine holds its own share of the lesson, which therefore stays alive across the waits
    // below.
    const std::shared_ptr<Lesson> shown = lesson;
    if (!shown) co_return;
    // Stays true for a lesson without any picture, so such a lesson gets its icon in the middle as
    // well.
    bool plainMiddle = true;
    if (shown->imagePath.empty() && shown->sharedBgImagePath.empty())
        TaskScreenEvents::forwardTimerChanged.Raise(0.0f, true);
    else
    {
        BackgroundImage picture;
        picture.bgPath = shown->imagePath;
        picture.fit = "best";
        BackgroundImageScript::Instance().InitWithTask(picture, {0.0f, 0.0f, -1.0f}, nullptr, false);
        co_await WaitForBackground();
        // The wait may have run out or the background may be gone; then nothing is drawn, and the
        // middle counts as plain.
        const std::shared_ptr<engine::Texture> drawn =
            BackgroundImageScript::IsInstance() ? BackgroundImageScript::Instance().BgTexture() : nullptr;
        plainMiddle = !drawn || IsPlainMiddle(*drawn);
    }
    // A sky and hills alone would leave the screen's middle looking unfinished. The icon's plate
    // stands below the title's, which the set-up lays after asking for the picture.
    if (plainMiddle)
    {
        co_await engine::NextFrame();
        ShowIconPlate();
    }
    if (!shown->voiceoverAudioPath.empty())
    {
        // The clip is loaded later, so the callback tests the screen, the clip and the voice
        // player again. If the user has left the screen by then, the clip is dropped and no voice
        // source is set.
        const engine::Handle<DisplayLessonScreen> self = this;
        const std::string path = shown->voiceoverAudioPath;
        Storage::GetAudioSource(path,
                                [self, path](std::unique_ptr<engine::AudioClip> clip)
                                {
                                    AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
                                    if (!self || !clip || !voice) return;
                                    auto source = std::make_shared<StreamingAudioSourceInterop>(
                                        path, voice->GetObject(), false);
                                    // Clip and output group are set before the source is handed to
                                    // the voice player, so the player receives it complete.
                                    source->SetClip(std::move(clip));
                                    if (AudioSoundControl* sound = PelluviaController::soundControl.Get();
                                        sound && sound->voiceGroup)
                                        source->SetOutputGroup(*sound->voiceGroup);
                                    voice->SetAudioSource(std::move(source));
                                });
    }
}

void DisplayLessonScreen::AddRatingButton(bool resultSide)
{
    LessonScoreStars* row = GetLessonScoreStars();
    // The button is placed and animated against the star row, so without a row there is no button.
    if (!row) return;
    const float h = row->Size().y;
    const bool wide = resultSide && AppConfig::flavor == AppConfig::Flavor::Tovenka;
    // The wide variant stands at the screen's middle. The other takes the row's own place, which
    // the row leaves by moving up.
    const float y = wide ? 0.0f : row->GetObject().LocalPosition().y;
    ButtonS_UI* button = ButtonS_UI::CreateButtonS(
        &GetObject(), 0.0f, y, -10.0f, ButtonTypes::Heart, wide ? 240.0f : rateButtonSide, rateButtonSide,
        ButtonColors::Yellow, wide ? std::string("Rate a lesson") : std::string(), 12.0f, 45.0f);
    if (!button) return;
    rateButton = button;
    if (!wide && PelluviaController::IsNewNavi)
    {
        button->SetBorderColor(ColorUtils::Theme(PelluviaColors::Brown));
        if (auto* icon = button->IconSprite())
        {
            icon->color = ColorUtils::Theme(PelluviaColors::Brown);
            icon->GetObject().SetLocalEulerAngles({0.0f, 0.0f, 6.0f});
        }
        if (auto* body = button->ButtonSprite()) body->color = ColorUtils::Theme(PelluviaColors::TaskDone);
    }
    // The button starts disabled and scaled to almost nothing. It becomes usable after the row has
    // moved for 0.3 s and the button has grown for 0.4 s, so a tap during the animation does
    // nothing.
    button->SetEnabled(false);
    button->GetObject().SetLocalScale(engine::Vec3(PelluviaController::nearZeroVector));
    engine::Object& rowObject = row->GetObject();
    // The animation callbacks run later, when the button or the screen may already be destroyed;
    // each looks its handle up again before using it.
    const engine::Handle<ButtonS_UI> pending = button;
    const engine::Handle<DisplayLessonScreen> self = this;
    // The row makes room for the button; the screen lays out against where the row will rest.
    starsAreaTopYpos += 0.9f * h;
    engine::TweenManager::Of(rowObject)
        .LocalMoveY(rowObject, rowObject.LocalPosition().y + 0.9f * h, 0.3f)
        .SetEase(engine::Ease::OutSine)
        .OnComplete(
            [pending, self]
            {
                ButtonS_UI* shown = pending.Get();
                if (!shown) return;
                engine::TweenManager::Of(shown->GetObject())
                    .Scale(shown->GetObject(), 1.0f, 0.4f)
                    .SetEase(engine::Ease::OutBounce)
                    .OnComplete(
                        [pending, self]
                        {
                            ButtonS_UI* ready = pending.Get();
                            if (!ready || !self) return;
                            ready->SetEnabled(true);
                            ready->SubscribeOnButtonClick(
                                *self.Get(), [](int) { LessonScreenEvents::rateLessonRequested.Raise(); });
                        });
            });
}

void DisplayLessonScreen::PollPictureTap()
{
    const bool pressed = InputS::GetMouseButtonDown(0);
    const bool released = InputS::GetMouseButtonUp(0);
    // The ray is cast just in frames with a press or a release; the other frames cost nothing
    // more.
    if (!pressed && !released) return;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay({posMouse.x, posMouse.y});
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    const std::optional<engine::RaycastHit> hit =
        physics ? physics->Raycast(ray, PelluviaController::RayDistance) : std::nullopt;
    // The ray reports one hit, so a button or panel with a collider in front of the picture takes
    // the tap and the picture does not count as touched.
    const bool onPicture = hit && hit->object && hit->object->Name() == "background";
    if (pressed)
    {
        // Each press decides anew whether a tap may follow. The release below goes forward only if
        // press and release both met the picture, so a pointer that was dragged onto it does not.
        isDown = onPicture;
        return;
    }
    if (onPicture && isDown)
    {
        isDown = false;
        TaskScreenEvents::goForwardRequested.Raise(false);
    }
}

// ---- the result side ----

void DisplayLessonScreen::InitResultScreen(float lessonProgress)
{
    LessonResult* current = LessonResult::currentLessonResult.get();
    // When the rating is asked once, it needs a current result that has not been asked yet;
    // without a result nothing is asked.
    askRaring = !AppConfig::askRatingOnlyOnce || (current && current->ratingAskedCount < 1);
    if (!PelluviaController::IsNewNavi)
        if (engine::Object* star = starTrf.Get())
        {
            starSprite = star->GetComponent<engine::SlicedSprite>();
            if (IPelText* number = UTextCreate::CreateUiTextGO(star, "Title", true))
            {
                const engine::Vec2 size = starSprite ? starSprite->Size() : engine::Vec2{100.0f, 100.0f};
                // The number's box takes 0.6 of the star's size, or of 100 x 100 if the star has
                // no sliced sprite, so that the digits stay inside the star.
                number->SetTextContainerSize(0.6f * size);
                number->FontSize(80.0f, 30.0f);
                number->SetColor(ColorUtils::Theme(PelluviaColors::Black));
                if (auto* component = dynamic_cast<engine::Component*>(number))
                {
                    component->GetObject().SetLocalPosition({0.0f, -PelluviaController::padding, -1.0f});
                    starTextObj = &component->GetObject();
                }
            }
        }
    lesson->currentTaskIdx = resultScreenTaskIdx;
    // The result screen is the lesson's own reward: no sequence stages a reward over it.
    TransitionScreen::SetRewardWasShown(*this);
    if (lesson->title.empty())
        Dbg::LogDevWarning("No Lesson title text!", "not exist title", "DisplayLesson", true);

    isDone = LessonResult::IsDoneOrEmpty(lesson->number);
    const int score = current ? current->score : 0;
    const int additionalScore = current ? current->additionalScore : 0;
    AppRoot::session.lastFinishedLesson = lesson->number;
    AppRoot::LessonFinished(lesson->number, lesson->language);

    const float progress = LessonResult::GetProgress(lesson->number);
    Dbg::LogDebug("Overall progress = " +
                      engine::Culture::FormatFixedAsPrintf(LessonResult::GetProgressForRegularLessons(), 1),
                  Dbg::Cyan);
    // LessonDoneMost is called only when the progress has reached finishedProgress, and LessonDone
    // below only when the lesson is done; an unfinished lesson makes neither call.
    const bool finishedNow =
        progress >= finishedProgress && AppRoot::LessonDoneMost(lesson->number, lesson->language);
    const bool doneNow = isDone && AppRoot::LessonDone(lesson->number, lesson->language);
    const LessonScreenEvents::Player player = AskPlayer();
    const float timeOnLesson = static_cast<float>(GetWorld().GetTime().time - player.lessonStartTime);

    AppRoot::SendEvent("endLesson", EndLessonProperties(*lesson, timeOnLesson, score, isDone, finishedNow,
                                                        doneNow, progress, additionalScore));

    LessonResult::ReportResultsToAnalytics(lesson.get());
    TaskScreenEvents::naviBarVisibleRequested.Raise(true);
    StartRoutine(SetImageResult());
    if (!PelluviaController::IsNewNavi)
    {
        // The old style's star starts invisible, silver, showing 0.
        if (IPelText* number = StarText())
        {
            number->SetText(std::string_view("0"));
            number->SetCanvasOverrideSorting(true);
            // The colours are stored twice: the default copies are what FadeInOutStar fades
            // towards, the others are the running values. The copies must be taken before the
            // alphas are cleared below.
            textColor = textColorDef = number->Color();
        }
        if (engine::Object* bg = starBg.Get()) starBgSprite = bg->GetComponent<engine::SlicedSprite>();
        if (engine::SlicedSprite* sprite = starSprite.Get())
        {
            starColor = starColorDef = sprite->color;
            ShowStarPicture(*sprite, "result-star-silver");
        }
        if (engine::SlicedSprite* sprite = starBgSprite.Get()) starBgColor = starBgColorDef = sprite->color;
        // Clearing the alphas and applying them at once keeps the star from flashing at full
        // strength before its fade in.
        starColor.a = starBgColor.a = textColor.a = 0.0f;
        ApplyStarColours();
    }
    StartRoutine(SendLessonResult());

    // When no rating is to be asked, the screen goes straight to the bonus menu, if bonus tasks
    // exist; otherwise the rating button comes first.
    if (PelluviaController::disableRateLesson() || !askRaring)
    {
        if (AppConfig::bonusTasks) LessonScreenEvents::bonusMenuRequested.Raise();
    }
    else
    {
        // With a limit of -1 even a progress of 0 passes, so in this flavour the button does not
        // depend on how much was done.
        const float limit = AppConfig::flavor == AppConfig::Flavor::Tovenka ? -1.0f : ratingProgressLimit;
        if (lessonProgress > limit) AddRatingButton(true);
    }
    GrowMarkers();
}

void DisplayLessonScreen::GrowMarkers()
{
    LessonScoreStars* row = GetLessonScoreStars();
    if (!PelluviaController::IsNewNavi || (isResultScreen && AppConfig::lessonResultScreenClean) || !row)
        return;
    // With a row of 66 and p = 10 the half height allowed is 33 + 2.5 = 35.5 without a button.
    // With a button of side 40 it is 59.4 - 20 - 2.5 = 36.9.
    const float h = row->Size().y;
    const float p = PelluviaController::padding;
    // Below the row stands the heart, 0.9 of the row's height lower, or else the bar, half the
    // row's height and half a padding lower; the markers keep a quarter padding clear of either,
    // and two paddings inside the window's sides, where a long row in a tall window would meet them.
    const float halfHeight =
        rateButton.Get() ? 0.9f * h - 0.5f * rateButtonSide - 0.25f * p : 0.5f * h + 0.25f * p;
    row->GrowMarkersTo(markerSide, halfHeight, 0.5f * PelluviaController::ScreenWidth - 2.0f * p);
}

engine::Routine DisplayLessonScreen::SetImageResult()
{
    // As in SetImage, the routine keeps its own share of the lesson while it waits.
    const std::shared_ptr<Lesson> shown = lesson;
    if (!shown) co_return;
    BackgroundImage picture;
    picture.bgPath = shown->imagePath;
    picture.fit = "best";
    BackgroundImageScript::Instance().InitWithTask(picture, {0.0f, 0.0f, -1.0f}, nullptr, false);
    co_await WaitForBackground();
    // The home screen's background is released after the wait, so that the lesson's picture has
    // had its time to appear first.
    PelluviaController::UnloadHomeBackground();
}

engine::Routine DisplayLessonScreen::SendLessonResult()
{
    const std::string email = Settings::GetString(LessonResultMail::addressPreference, "");
    // Without an address or a result there is nothing to mail and a short pause takes its place.
    // mailDone is set either way, so it says that this step is over, not that a mail went out;
    // mailOutcome is passed to the sending.
    if (email.empty() || !LessonResult::currentLessonResult)
        co_await engine::WaitSeconds(0.1f);
    else
        co_await LessonResultMail::Send(mailOutcome);
    mailDone = true;
    FreeUnusedAssets(GetWorld());
}

void DisplayLessonScreen::StartEffects()
{
    if (isDone)
    {
        // The clean screen leaves out glow, particles and the golden star, but a finished lesson
        // still gets its sound and the music still fades.
        if (!AppConfig::lessonResultScreenClean)
        {
            if (engine::Object* boom = pLightBoom.Get()) boom->SetActive(true);
            if (CustomParticles* emitter = pEmitter.Get()) emitter->Play();
            if (!PelluviaController::IsNewNavi)
                if (engine::SlicedSprite* sprite = starSprite.Get())
                    ShowStarPicture(*sprite, "result-star-gold");
        }
        if (AudioSoundControl* sound = PelluviaController::soundControl.Get();
            sound && sound->lessonSuccessLoop)
            sound->PlayNewAudio(sound->lessonSuccessLoop, 0.4f, false, &GetObject());
        if (AudioControlBase* music = PelluviaController::backgroundAudio.Get())
            if (const auto& source = music->audioSource()) source->DoFade(0.01f, 0.5f, {});
    }
    if (AppConfig::lessonResultScreenClean) return;
    // Set before the routine is started: from here on IsResultStarCounting goes by the routine
    // instead of assuming that the count is still to come.
    effectsStarted = true;
    effectsCo = StartRoutine(IeStartEffects(isDone));
}

bool DisplayLessonScreen::IsResultStarCounting() const
{
    // A star that is still filling counts as counting in any case. After that the answer is no on
    // the information side, on the clean screen and once the count has ended. A routine that stops
    // early, for instance without scored stars, also ends it.
    if (const ResultStar* star = rs.Get(); star && star->IsFilling()) return true;
    if (!isResultScreen || AppConfig::lessonResultScreenClean || resultStarCounted) return false;
    // Until the screen runs, its count is still to come.
    return !effectsStarted || effectsCo.IsRunning();
}

bool DisplayLessonScreen::IsResultStarStanding() const
{
    // The flag alone is not enough: if the routine was stopped during its pause the flag would
    // stay set, so the routine must still be running and the star must exist.
    return resultStarStanding && effectsCo.IsRunning() && rs.Get() != nullptr;
}

engine::Routine DisplayLessonScreen::IeStartEffects(bool done)
{
    if (engine::ParticleEmitter* glow = pGlow.Get())
    {
        // Keeps the glow's colour as the base for FadeInOutEffect, which changes just its alpha.
        // Emission stays off until that fade begins.
        color1 = glow->startColor;
        glow->emissionEnabled = false;
    }
    LessonScoreStars* row = GetLessonScoreStars();
    if (!row) co_return;
    std::vector<engine::Object*> items = row->GetStarsObjWithScore();
    // The row may not have its scored stars yet, so it gets one frame more. Row and stars are then
    // fetched again, since the row can be replaced or destroyed across the wait.
    if (items.empty()) co_await engine::NextFrame();
    row = GetLessonScoreStars();
    items = row ? row->GetStarsObjWithScore() : std::vector<engine::Object*>{};
    // Kept as handles: the count below spans many frames, and a star that has gone by then is
    // skipped.
    lstStarsWithScore.clear();
    for (engine::Object* item : items)
        lstStarsWithScore.emplace_back(item);
    countStarsWithScore = static_cast<int>(items.size());
    if (countStarsWithScore == 0)
    {
        co_await engine::NextFrame();
        // Without scored stars there is nothing to count; only an automatic run goes on, pausing
        // before it is led to the next step.
        if (Settings::AutoTest())
        {
            co_await engine::WaitSeconds(2.0f);
            starAnimHelperCo = StartRoutine(StarAnimHelper());
        }
        co_return;
    }
    if (!PelluviaController::IsNewNavi)
    {
        starScaleDef = 0.4f;
        // The older star starts at 0.4 of its size, and StarFillingEffect grows it from there.
        if (engine::Object* star = starTrf.Get()) star->SetLocalScale(engine::Vec3{starScaleDef});
        StartRoutine(FadeInOutStar(0.5f, true));
        // The filling runs in a routine of its own, started at the end of the fade in, so this one
        // waits for an estimate of its length. With a step of 1 s and three stars that is 3 s: 6 s
        // for a finished lesson because of the lower bound, 3.5 s otherwise, the half second
        // covering the fade in.
        float wait = stepFillingTime * static_cast<float>(countStarsWithScore);
        if (done)
        {
            StartRoutine(FadeInOutEffect(0.5f, true));
            wait = std::max(wait, 6.0f);
        }
        else
            wait += 0.5f;
        co_await engine::WaitSeconds(wait);
        if (done) StartRoutine(FadeInOutEffect(1.0f, false));
        co_await engine::WaitSeconds(2.0f);
        StartRoutine(FadeInOutStar(1.0f, false));
        co_return;
    }
    if (!rs) co_return;
    int points = 0;
    co_await engine::WaitSeconds(0.35f);
    // The fill is measured against all the row's stars, not just those with a score, and the lower
    // bound avoids dividing by zero. Three scored stars out of four fill it to 0.25, 0.5 and 0.75.
    const int total = row ? std::max(1, row->scoreStarsCount()) : 1;
    for (int i = 0; i < countStarsWithScore; ++i)
    {
        if (engine::Object* item = lstStarsWithScore[static_cast<std::size_t>(i)].Get())
            if (const ItemAnim* anim = item->GetComponent<ItemAnim>()) points += anim->itemScore;
        if (ResultStar* star = rs.Get())
        {
            // The number shown is the running sum of the stars' scores, and each star adds an
            // equal share to the fill whatever its score.
            star->SetScore(points);
            star->SetFill(static_cast<float>(i + 1) / static_cast<float>(total));
        }
        co_await engine::WaitSeconds(0.35f);
    }
    resultStarCounted = true;
    // Marks the pause in which the finished count stands still; IsResultStarStanding reports it.
    resultStarStanding = true;
    co_await engine::WaitSeconds(1.5f);
    resultStarStanding = false;
    ResultStar* star = rs.Get();
    if (!star) co_return;
    engine::Object& starObject = star->GetObject();
    engine::TweenManager& tweens = engine::TweenManager::Of(starObject);
    // The last step sets n / n, which is exactly 1, when all the stars have a score. Any lower
    // fill makes the star shrink away here; a full one leaves sideways below.
    if (star->Fill() != 1.0f)
    {
        tweens.Scale(starObject, engine::Vec3(PelluviaController::nearZeroVector), 0.35f)
            .SetEase(engine::Ease::InSine);
        co_return;
    }
    const engine::Handle<CustomParticles> emitter = pEmitter;
    // The star swings left for 0.2 s and then leaves to the right; the second move is inserted at
    // 0.2, just as the first ends. The particles stop once it has left.
    tweens.Sequence(starObject)
        .Append(tweens.MoveX(starObject, -100.0f, 0.2f).SetEase(engine::Ease::OutSine))
        .Insert(0.2f,
                tweens.MoveX(starObject, PelluviaController::ScreenWidth, 0.4f).SetEase(engine::Ease::InSine))
        .OnComplete(
            [emitter]
            {
                if (CustomParticles* particles = emitter.Get()) particles->Stop();
            });
}

IPelText* DisplayLessonScreen::StarText() const
{
    engine::Object* text = starTextObj.Get();
    return text ? text->GetComponent<IPelText>() : nullptr;
}

void DisplayLessonScreen::ApplyStarColours()
{
    if (engine::SlicedSprite* sprite = starSprite.Get()) sprite->color = starColor;
    if (engine::SlicedSprite* sprite = starBgSprite.Get()) sprite->color = starBgColor;
    if (IPelText* number = StarText()) number->SetColor(textColor);
}

engine::Routine DisplayLessonScreen::FadeInOutStar(float ftime, bool isFadeIn)
{
    // One step lasts 0.04 s, so a fade of 0.5 s takes 12 steps, the fraction being cut off. At
    // least one step is made, which also keeps the divisions below valid.
    const int steps = std::max(1, static_cast<int>(ftime / 0.04f));
    if (isFadeIn)
        starColor.a = starBgColor.a = textColor.a = 0.0f;
    else
    {
        // Fading out starts from the stored colours, because the filling may have tinted the star
        // meanwhile.
        starColor = starColorDef;
        starBgColor = starBgColorDef;
        textColor = textColorDef;
        if (CustomParticles* emitter = pEmitter.Get()) emitter->Stop();
    }
    const float sign = isFadeIn ? 1.0f : -1.0f;
    for (int i = 0; i < steps; ++i)
    {
        // Each part moves by its own share of its default alpha, so parts with different alphas
        // reach their ends together.
        starColor.a += sign * starColorDef.a / static_cast<float>(steps);
        starBgColor.a += sign * starBgColorDef.a / static_cast<float>(steps);
        textColor.a += sign * textColorDef.a / static_cast<float>(steps);
        ApplyStarColours();
        co_await engine::WaitSeconds(0.04f);
    }
    if (isFadeIn)
    {
        // The summed steps may miss the end by a rounding error, so the exact colours are set
        // before the filling begins.
        starColor = starColorDef;
        starBgColor = starBgColorDef;
        textColor = textColorDef;
        ApplyStarColours();
        // The filling is started from here, so it cannot begin before the star is visible.
        StartRoutine(StarFillingEffect());
    }
    else
    {
        starColor.a = starBgColor.a = textColor.a = 0.0f;
        ApplyStarColours();
    }
}

engine::Routine DisplayLessonScreen::StarFillingEffect()
{
    const int n = countStarsWithScore;
    engine::Object* star = starTrf.Get();
    if (n > 0 && star)
    {
        // The remaining size is shared out over the scored stars: from 0.4 with three stars a step
        // is 0.2, giving 0.6, 0.8 and 1.0. The tint gains 0.7 in all, and after each growth the
        // star springs back by a quarter of a step, here 0.05.
        const float scaleStep = (1.0f - starScaleDef) / static_cast<float>(n);
        const float colorStep = 0.7f / static_cast<float>(n);
        const float scaleR = 0.25f * scaleStep;
        float saturation = 0.0f;
        int points = 0;
        for (int i = 0; i < n; ++i)
        {
            engine::Object* item = lstStarsWithScore[static_cast<std::size_t>(i)].Get();
            // Fetched again in each round because the star may have been destroyed during the
            // waits.
            star = starTrf.Get();
            if (!star) co_return;
            if (item)
            {
                // A copy of the row star's looks flies into the big one and goes on arrival.
                engine::Object& fly = GetWorld().InstantiateLooks(*item, &GetObject());
                fly.SetName("starFly");
                const engine::Vec3 from = item->Position();
                // Starts where the row's star is seen, but far to the front, so the copy flies
                // over everything on the screen.
                fly.SetPosition({from.x, from.y, -400.0f});
                // The copy and the big star are both children of the screen, so the star's local
                // position can be the flight's target as it is.
                const engine::Vec3 to = star->LocalPosition();
                const engine::Handle<engine::Object> flying = &fly;
                engine::TweenManager::Of(fly)
                    .LocalMove(fly, {to.x, to.y, fly.LocalPosition().z}, 0.43f * stepFillingTime)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete(
                        [flying]
                        {
                            if (engine::Object* arrived = flying.Get()) TaskUtils::DestroyTrf(arrived);
                        });
            }
            // The targets are counted from the start size and not from the present one, so the
            // springing back after each star does not add up.
            const float target = starScaleDef + scaleStep * static_cast<float>(i + 1);
            const engine::Handle<engine::Object> big = star;
            engine::TweenManager::Of(*star)
                .Scale(*star, target, 0.57f * stepFillingTime)
                .SetEase(engine::Ease::InQuart)
                .OnComplete(
                    [big, target, scaleR]
                    {
                        if (engine::Object* s = big.Get())
                            engine::TweenManager::Of(*s).Scale(*s, target - scaleR, 0.1f);
                    });
            // The copy lands at 0.43 of the step and the growth ends at 0.57, so the number
            // changes after both. With the 0.28 below a round takes 0.99 of a step, which the wait
            // in IeStartEffects allows for.
            co_await engine::WaitSeconds(0.71f * stepFillingTime);
            if (item)
                if (const ItemAnim* anim = item->GetComponent<ItemAnim>()) points += anim->itemScore;
            if (IPelText* number = StarText()) number->SetText(std::string_view(std::to_string(points)));
            saturation += colorStep;
            // An unfinished lesson's silver star turns yellower with each star, up to a saturation
            // of 0.7. A finished one has the golden picture and keeps its own colour.
            if (!isDone)
            {
                const engine::Color tint = ColorUtils::FromHsv(0.13333334f, saturation, 1.0f);
                // The tint replaces red, green and blue and keeps the running alpha.
                starColor = {tint.r, tint.g, tint.b, starColor.a};
                ApplyStarColours();
            }
            co_await engine::WaitSeconds(0.28f * stepFillingTime);
        }
    }
    // Also reached when there was nothing to fill, so the count is reported as over in that case
    // too.
    resultStarCounted = true;
    if (isDone)
    {
        starColor = starColorDef;
        ApplyStarColours();
    }
    starAnimHelperCo = StartRoutine(StarAnimHelper());
}

engine::Routine DisplayLessonScreen::FadeInOutEffect(float ftime, bool isFadeIn)
{
    engine::ParticleEmitter* glow = pGlow.Get();
    if (!glow) co_return;
    // Sets just the alpha, so the colour kept by IeStartEffects stays. With 10 steps each changes
    // it by 0.1.
    color1.a = isFadeIn ? 0.0f : 1.0f;
    glow->startColor = color1;
    glow->emissionEnabled = true;
    if (!glow->IsPlaying()) glow->Play();
    const int steps = std::max(1, static_cast<int>(ftime / 0.05f));
    for (int i = 0; i < steps; ++i)
    {
        co_await engine::WaitSeconds(0.05f);
        // Looked up again after each wait, because the glow goes with the screen.
        glow = pGlow.Get();
        if (!glow) co_return;
        color1.a += (isFadeIn ? 1.0f : -1.0f) / static_cast<float>(steps);
        glow->startColor = color1;
        // Compared with a small limit instead of 0, as the summed steps may not reach 0 exactly.
        // Particles already in the air live out their time.
        if (!isFadeIn && color1.a < 0.01f) glow->emissionEnabled = false;
    }
}

engine::Routine DisplayLessonScreen::StarAnimHelper()
{
    const LessonScreenEvents::Player player = AskPlayer();
    const std::shared_ptr<Lesson> next =
        lesson ? Lesson::GetNextAvailableLesson(lesson->index, false) : nullptr;
    // A disabled forward button waits only for a next lesson that is on its way.
    if (!next || (!player.fwdButtonEnabled && !DownloadLessonAssetsController::IsDownloading(*next)))
    {
        // With no next lesson to wait for, the hand leads to the home button and the routine ends.
        LessonScreenEvents::pointAtHomeRequested.Raise(1.0f);
        co_return;
    }
    co_await engine::WaitSeconds(0.1f);
    bool ready = false;
    // Looks every half second, 252 times at most, so a download gets about 126 s before the hand
    // points home instead.
    for (int poll = 0; poll < 252; ++poll)
    {
        if (next->WasDownloaded())
        {
            ready = true;
            break;
        }
        co_await engine::WaitSeconds(0.5f);
    }
    if (!ready)
    {
        LessonScreenEvents::pointAtHomeRequested.Raise(1.0f);
        co_return;
    }
    LessonScreenEvents::fwdButtonEnableRequested.Raise(true);
    co_await engine::WaitSeconds(0.1f);
    const bool autoTest = Settings::AutoTest();
    // Outside an automatic run forward is suggested only between the parts of a lesson; an
    // automatic run goes on unless it is limited to one lesson. The lesson needs no test here,
    // since next is found only when there is one.
    if ((lesson->isPart && !autoTest) || (autoTest && !Settings::AutoTestOnlyOneLesson()))
    {
        LessonScreenEvents::fwdButtonPingPongRequested.Raise();
        // The player is asked again, because the answer from the start of the routine may be
        // minutes old.
        const bool pendingUndone = !AskPlayer().notDoneTasksAutoTest.empty();
        // An automatic run does not go forward from an unfinished lesson unless undone tasks are
        // still noted for it.
        if (!(HandHelper::IsInAutoTest() && !LessonResult::IsDoneOrEmpty(lesson->number) && !pendingUndone))
            TaskScreenEvents::pointAtForwardRequested.Raise(0.0f, false);
    }
}

// ---- TaskScript ----

void DisplayLessonScreen::RunTask(bool isNavigationEnable)
{
    TaskScript::RunTask(isNavigationEnable);
    const LessonScreenEvents::Player player = AskPlayer();
    // Without a navigation bar neither the mode nor the effects are started.
    if (!player.naviBarExists) return;
    if (isResultScreen)
    {
        LessonScreenEvents::naviModeRequested.Raise(NaviMode::LResult);
        StartEffects();
    }
    else
    {
        // A lesson without a star may still hold tasks (refused tasks' error screens, a page, a
        // slide that gives no star): forward opens them instead of leading to the next lesson.
        const LessonScoreStars* row = GetLessonScoreStars();
        // Needs a row that really has no stars and a player without a relevant task; if the row is
        // missing, the normal information mode is used.
        const bool nothingToOpen = row && row->scoreStarsCount() == 0 && !player.hasRelevantTask;
        LessonScreenEvents::naviModeRequested.Raise(nothingToOpen ? NaviMode::LInfo_NoTasks
                                                                  : NaviMode::LInfo);
    }
    // Raised after the mode, so the bar takes input again once it shows the right buttons.
    LessonScreenEvents::naviPauseRequested.Raise(false);
}

void DisplayLessonScreen::RunAnimOnStart()
{
    TaskScript::RunAnimOnStart();
    if (LessonScoreStars* row = GetLessonScoreStars()) row->SetPauseStar(false);
}

bool DisplayLessonScreen::AnimHelper()
{
    TaskScreenEvents::Scene scene;
    // The subscriber fills the struct during the raise; without one the default values decide.
    TaskScreenEvents::sceneAsked.Raise(scene);
    // With the developer panel open, or in an automatic run limited to one lesson, the hand is
    // stopped and false tells the caller that nothing was pointed at.
    if (scene.devPanelShown || (Settings::AutoTest() && Settings::AutoTestOnlyOneLesson()))
    {
        if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(false);
        return false;
    }
    TaskScreenEvents::pointAtForwardRequested.Raise(0.0f, false);
    return true;
}

void DisplayLessonScreen::OnLowMemory()
{
    LessonScreenEvents::lowMemoryLogRequested.Raise("LessonScene");
    FreeUnusedAssets(GetWorld());
}

void DisplayLessonScreen::Update()
{
    // Read before the loaded test, so the position is current in each frame; PollPictureTap casts
    // its ray from it.
    posMouse = InputS::mousePosition();
    if (!loaded) return;
    UpdateHelper(true);
    if (!isResultScreen) PollPictureTap();
}

void DisplayLessonScreen::OnDestroy()
{
    // The bonus menu is searched for under the common objects root and not under this screen, so
    // it would not go with the screen and is destroyed here.
    if (engine::Object* root = PelluviaController::objectsTrf.Get())
        if (engine::Object* bonus = root->FindDeep("Bonus Menu")) TaskUtils::DestroyTrf(bonus);
}

} // namespace pelluvia

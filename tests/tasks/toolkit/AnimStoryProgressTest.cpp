#include "tasks/toolkit/AnimStoryProgress.h"

#include "app/AppConfig.h"
#include "audio/AudioControlBase.h"
#include "audio/ButtonAudioVisual.h"
#include "settings/Settings.h"
#include "tasks/framework/CrystalScrt.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

class AnimStoryProgressTest : public FrameworkTest
{
protected:
    AnimStoryProgress& Bar(bool disableCCBtn = false)
    {
        engine::Object& owner = driver.world.CreateObject("Story");
        AnimStoryProgress* bar = AnimStoryProgress::CreateInstance(owner, disableCCBtn);
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
};

// One part per timestamp, placed in percent of the story; only the parts with something to
// tap show their dot, and the star lights once the fill reaches the track's end.
TEST_F(AnimStoryProgressTest, PartsFollowTheTimestampsAndTheStarLightsAtTheEnd)
{
    AnimStoryProgress& bar = Bar();
    bar.InitCrystallCountAndPosition({0.0f, 5.0f, 15.0f}, 20.0f, {1});
    EXPECT_EQ(bar.DiamondPositionsPc(), (std::vector<float>{0.0f, 25.0f, 75.0f}));
    EXPECT_EQ(bar.ShownDots(), (std::vector<bool>{false, true, false}));
    bar.InitCrystallCountAndPosition({}, 20.0f, {});
    EXPECT_EQ(bar.DiamondPositionsPc().size(), 3u) << "an empty list changes nothing";

    bar.SetProgress(-5.0f);
    EXPECT_FLOAT_EQ(bar.Progress(), 0.0f);
    bar.SetProgress(60.0f);
    EXPECT_FALSE(bar.StarLit());
    bar.SetProgress(140.0f);
    EXPECT_FLOAT_EQ(bar.Progress(), 100.0f);
    EXPECT_TRUE(bar.StarLit());
}

// The owner's star choice, made after the bar is created, holds from the next layout on.
TEST_F(AnimStoryProgressTest, TheStarFollowsTheOwnersChoiceAtEachShow)
{
    AnimStoryProgress& bar = Bar();
    EXPECT_TRUE(bar.StarShown());
    bar.isStarShow = false;
    bar.Show(AnimStoryProgress::ShowMode::def);
    EXPECT_FALSE(bar.StarShown());
    bar.isStarShow = true;
    bar.Show(AnimStoryProgress::ShowMode::up);
    EXPECT_TRUE(bar.StarShown());
}

// The caption button's state is stored the other way round as "hideHeaderText" and carries
// over to the next bar; without the button, subtitles are always on.
TEST_F(AnimStoryProgressTest, TheCaptionStateIsStoredAndCarriesOver)
{
    AnimStoryProgress& first = Bar();
    std::vector<bool> told;
    first.SubscribeOnOnCCBtnUnderline(first, [&](bool value) { told.push_back(value); });
    first.SetCCBtnBright(false);
    EXPECT_TRUE(Settings::HasFlag("hideHeaderText"));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Bar().CCBtnBright()) << "the next story starts without subtitles";
    EXPECT_TRUE(Bar(true).CCBtnBright());
    first.SetCCBtnBright(true);
    EXPECT_FALSE(Settings::HasFlag("hideHeaderText"));
}

// The caption button reachable through CCButton is the latest bar's, none when that bar has
// none or is gone. Pressing it changes nothing; the click (its release over it) switches the
// captions.
TEST_F(AnimStoryProgressTest, TheLatestBarsCaptionButtonSwitchesOnClick)
{
    driver.world.GetOrAddSystem<engine::Physics>();
    AnimStoryProgress& first = Bar();
    ButtonS* button = AnimStoryProgress::CCButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetObject().Name(), "CCButton");
    EXPECT_TRUE(button->GetObject().IsChildOf(first.GetObject()));
    first.GetObject().SetLocalPosition({0.0f, 0.0f, -5.0f});
    ASSERT_TRUE(first.CCBtnBright());
    const engine::Vec3 at =
        PelluviaController::mainCamera->WorldToScreenPoint(button->GetObject().Position());
    engine::Input& input = driver.world.GetInput();
    input.InjectMouseMove({at.x, at.y});
    input.InjectMouseButton(0, true);
    Run(0.05);
    EXPECT_TRUE(first.CCBtnBright()) << "a press alone";
    input.InjectMouseButton(0, false);
    Run(0.05);
    EXPECT_FALSE(first.CCBtnBright()) << "the click";

    AnimStoryProgress& plain = Bar(true);
    EXPECT_EQ(AnimStoryProgress::CCButton(), nullptr) << "the latest bar has none";
    EXPECT_FALSE(first.CCBtnBright()) << "the first bar keeps its own state";
    driver.world.Destroy(plain.GetObject());
    AnimStoryProgress& last = Bar();
    ASSERT_NE(AnimStoryProgress::CCButton(), nullptr);
    driver.world.Destroy(last.GetObject());
    Run(frame);
    EXPECT_EQ(AnimStoryProgress::CCButton(), nullptr) << "gone with its bar";
}

// A seek request reaches only the latest subscriber, and none once its owner is gone: the
// fill then stays where the owner put it.
TEST_F(AnimStoryProgressTest, SeekRequestsGoToTheLatestSubscriberWhileItsOwnerLives)
{
    AnimStoryProgress& bar = Bar();
    bar.InitCrystallCountAndPosition({0.0f, 10.0f, 30.0f, 60.0f}, 100.0f, {});
    engine::Object& earlier = driver.world.CreateObject("EarlierOwner");
    engine::Object& owner = driver.world.CreateObject("Owner");
    std::vector<std::string> told;
    bar.SubscribeOnProgress(earlier,
                            [&](float, int idx, bool) { told.push_back("earlier " + std::to_string(idx)); });
    bar.SubscribeOnProgress(owner,
                            [&](float, int idx, bool) { told.push_back("owner " + std::to_string(idx)); });
    bar.SubscribeOnSeekSet(owner, [&](bool on) { told.push_back(on ? "seek" : "end"); });
    bar.SetProgressByCrystal(1);
    EXPECT_EQ(told, (std::vector<std::string>{"owner 1"}));
    driver.world.Destroy(owner);
    Run(frame);
    told.clear();
    bar.SetProgress(5.0f);
    bar.SetProgressByCrystal(2);
    driver.world.GetInput().InjectMouseButton(0, true);
    Run(frame);
    driver.world.GetInput().InjectMouseButton(0, false);
    Run(frame);
    EXPECT_TRUE(told.empty());
    EXPECT_FLOAT_EQ(bar.Progress(), 5.0f) << "nobody asked to seek";
}

// Without timestamps the owner's part count gives the default places; each part's grey tick is
// named by its place as the app writes numbers ("pointTst_62.5", not "pointTst_62.500000").
TEST_F(AnimStoryProgressTest, TheDiamondCountGivesTheDefaultPlacesAndTicksAreNamedByTheirPlaces)
{
    const auto ticks = [](const AnimStoryProgress& bar)
    {
        std::vector<std::string> names;
        for (const auto& child : bar.GetObject().FindChild("IndBorder")->Children())
            if (child->Name().starts_with("pointTst_")) names.push_back(child->Name());
        return names;
    };
    AnimStoryProgress& counted = Bar();
    counted.SetDiamondCount(4);
    counted.Show(AnimStoryProgress::ShowMode::def);
    EXPECT_EQ(counted.DiamondPositionsPc(), (std::vector<float>{20.0f, 40.0f, 60.0f, 80.0f}));
    EXPECT_EQ(ticks(counted),
              (std::vector<std::string>{"pointTst_20", "pointTst_40", "pointTst_60", "pointTst_80"}));

    AnimStoryProgress& timed = Bar();
    timed.InitCrystallCountAndPosition({0.0f, 5.0f, 12.5f}, 20.0f, {});
    EXPECT_EQ(ticks(timed), (std::vector<std::string>{"pointTst_0", "pointTst_25", "pointTst_62.5"}));

    AnimStoryProgress& none = Bar();
    none.SetDiamondCount(0);
    none.Show(AnimStoryProgress::ShowMode::def);
    EXPECT_TRUE(none.DiamondPositionsPc().empty());
    EXPECT_TRUE(none.Crystals().empty());
}

// The bar moves between its three resting places in 0.2 s.
TEST_F(AnimStoryProgressTest, TheBarMovesToItsRestingPlace)
{
    AnimStoryProgress& bar = Bar();
    EXPECT_EQ(bar.State(), AnimStoryProgress::ShowMode::hidden);
    EXPECT_LT(bar.RestingY(AnimStoryProgress::ShowMode::hidden),
              bar.RestingY(AnimStoryProgress::ShowMode::def));
    EXPECT_LT(bar.RestingY(AnimStoryProgress::ShowMode::def), bar.RestingY(AnimStoryProgress::ShowMode::up));
    bar.Show(AnimStoryProgress::ShowMode::up);
    Run(0.3);
    EXPECT_NEAR(bar.GetObject().LocalPosition().y, bar.RestingY(AnimStoryProgress::ShowMode::up), 0.01f);
}

// Hidden, the panel's top stands 0.4 of the strip's height and a padding below the screen's
// bottom edge.
TEST_F(AnimStoryProgressTest, TheHiddenBarRestsBelowTheScreen)
{
    AnimStoryProgress& bar = Bar();
    const float hidden =
        -PelluviaController::ScreenHeight / 2.0f - 0.4f * 54.0f - PelluviaController::padding;
    EXPECT_FLOAT_EQ(bar.GetObject().LocalPosition().y, hidden) << "created hidden";
    bar.Show(AnimStoryProgress::ShowMode::def);
    Run(0.3);
    bar.Show(AnimStoryProgress::ShowMode::hidden);
    Run(0.3);
    EXPECT_NEAR(bar.GetObject().LocalPosition().y, hidden, 0.01f);
    EXPECT_NEAR(bar.GetObject().LocalPosition().z, -5.0f * PelluviaController::padding, 0.001f);
}

// The track runs from a padding inside the area's left edge to two paddings before the caption
// button, the room of the speaker button taken only while it shows.
TEST_F(AnimStoryProgressTest, TheTrackTakesTheAreaLessThePaddingsAndTheButtons)
{
    AnimStoryProgress& bar = Bar();
    bar.Show(AnimStoryProgress::ShowMode::def);
    const engine::Object* button = bar.GetObject().FindChild("CCButton");
    ASSERT_NE(button, nullptr);
    const float area = PelluviaController::ScreenWidth * 0.95f;
    const float side = button->GetComponent<engine::BoxCollider>()->size.x;
    EXPECT_NEAR(bar.TrackWidth(), area - 3.0f * PelluviaController::padding - side, 0.01f);
}

// The speaker button comes from its template, with the audio look of a speaker that can be heard.
TEST_F(AnimStoryProgressTest, TheSpeakerButtonIsBuiltFromItsTemplate)
{
    AnimStoryProgress& bar = Bar();
    EXPECT_TRUE(driver.world.GetOrAddSystem<engine::Templates>().Has(AnimStoryProgress::speakerTemplate));
    engine::Object* speaker = bar.GetObject().Find("IndBorder/buttonSpeaker");
    ASSERT_NE(speaker, nullptr);
    EXPECT_NE(speaker->GetComponent<ButtonS>(), nullptr);
    EXPECT_NE(speaker->GetComponent<engine::BoxCollider>(), nullptr);
    const auto* visual = speaker->GetComponent<ButtonAudioVisual>();
    ASSERT_NE(visual, nullptr);
    EXPECT_TRUE(visual->SoundOnVisual());
    EXPECT_TRUE(visual->Enabled()) << "its per-frame step runs once it shows";
    EXPECT_NEAR(speaker->LocalPosition().z, -0.83f * PelluviaController::padding, 0.001f);
}

// Seeking by a crystal asks the owner for the middle of its part, not as a drag; an index
// out of range asks nothing.
TEST_F(AnimStoryProgressTest, SeekingByACrystalAsksForTheMiddleOfItsPart)
{
    AnimStoryProgress& bar = Bar();
    struct Seek
    {
        float pct;
        int idx;
        bool drag;
    };
    std::vector<Seek> asked;
    bar.SubscribeOnProgress(bar, [&](float pct, int idx, bool drag) { asked.push_back({pct, idx, drag}); });
    bar.InitCrystallCountAndPosition({0.0f, 10.0f, 30.0f, 60.0f}, 100.0f, {});
    bar.SetProgressByCrystal(1);
    bar.SetProgressByCrystal(4);
    bar.SetProgressByCrystal(-1);
    // A story with fewer parts than the last one: its old crystals are gone.
    bar.InitCrystallCountAndPosition({0.0f, 10.0f, 30.0f, 60.0f, 80.0f}, 100.0f, {});
    bar.InitCrystallCountAndPosition({0.0f, 10.0f, 30.0f, 60.0f}, 100.0f, {});
    bar.SetProgressByCrystal(4);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked[0].pct, 20.0f, 0.01f);
    EXPECT_EQ(asked[0].idx, 1);
    EXPECT_FALSE(asked[0].drag);
    EXPECT_NEAR(bar.Progress(), 20.0f, 0.01f);
}

// The thumbnail style of slideshows: one tappable slide picture on a round backing per
// part, standing at the part's start (the first at 0 %, part i at timestamp i-1); a tap asks
// the owner to jump to that part.
TEST_F(AnimStoryProgressTest, ThumbnailsStandAtTheirPartsStartsAndSeekWhenTapped)
{
    // The padding unit as the app measures it, which makes a thumbnail 27 pixels wide.
    PelluviaController::padding = 0.0125f * PelluviaController::ScreenHeight;
    AnimStoryProgress& bar = Bar();
    bar.isTimeStampPointerIcon = true;
    const auto slide = engine::Texture::Solid(8, 8, {0.2f, 0.5f, 0.9f, 1.0f});
    bar.SetDiamondCustomTextures({slide, slide, slide});
    std::vector<std::pair<float, int>> asked;
    bar.SubscribeOnProgress(bar, [&](float pct, int idx, bool) { asked.emplace_back(pct, idx); });
    bar.Show(AnimStoryProgress::ShowMode::def);
    EXPECT_EQ(bar.DiamondPositionsPc(), (std::vector<float>{0.0f, 25.0f, 50.0f})) << "the default places";
    EXPECT_EQ(bar.Crystals().size(), 3u) << "the thumbnails stand there from the first layout";

    bar.InitCrystallCountAndPosition({5.0f, 10.0f, 30.0f}, 60.0f, {});
    ASSERT_EQ(bar.DiamondPositionsPc().size(), 3u);
    EXPECT_FLOAT_EQ(bar.DiamondPositionsPc()[0], 0.0f);
    EXPECT_NEAR(bar.DiamondPositionsPc()[1], 100.0f / 12.0f, 0.001f);
    EXPECT_NEAR(bar.DiamondPositionsPc()[2], 100.0f / 6.0f, 0.001f);
    const std::vector<CrystalScrt*> thumbnails = bar.Crystals();
    ASSERT_EQ(thumbnails.size(), 3u);
    const float side = 3.0f * PelluviaController::padding;
    for (std::size_t i = 0; i < thumbnails.size(); ++i)
    {
        SCOPED_TRACE(i);
        engine::Object& square = thumbnails[i]->GetObject();
        EXPECT_EQ(square.Name(), "pr_almaz");
        const PelSprite* picture = square.GetComponent<PelSprite>();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->Collider2d(), nullptr);
        EXPECT_FLOAT_EQ(picture->Size().x, side);
        // Room for a finger: 40 pixels of a 720 pixel high screen.
        EXPECT_GE(picture->Collider2d()->size.x, PelluviaController::ScreenHeight / 18.0f);
        EXPECT_FLOAT_EQ(picture->Collider2d()->offset.y - picture->Collider2d()->size.y / 2.0f, -side / 2.0f)
            << "the tap area ends at the picture's lower edge, above the navigation bar";
        const engine::Object* backing = square.FindChild("bgrd");
        ASSERT_NE(backing, nullptr);
        EXPECT_NEAR(backing->GetComponent<PelSprite>()->Size().x, 1.07f * side, 0.001f);
        EXPECT_GT(backing->LocalPosition().z, 0.0f) << "behind the picture";
        EXPECT_TRUE(thumbnails[i]->isVisible());
        EXPECT_NEAR(square.LocalPosition().x,
                    -bar.TrackWidth() / 2.0f + bar.TrackWidth() * bar.DiamondPositionsPc()[i] / 100.0f,
                    0.01f);
    }
    // A tapped crystal's diamonds go to the running task, through the lesson scene.
    std::vector<int> earned;
    engine::Object& lessonScene = driver.world.CreateObject("LessonScene");
    TaskScreenEvents::diamondsEarned.Subscribe(lessonScene.AddComponent<PelluviaController>(),
                                               [&](int score) { earned.push_back(score); });
    thumbnails[2]->OnMouseDownS();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked[0].first, 100.0f / 6.0f, 0.01f);
    EXPECT_EQ(asked[0].second, 2);
    EXPECT_TRUE(earned.empty()) << "a crystal worth nothing adds nothing";
    thumbnails[1]->SetCrystalScore(10);
    thumbnails[1]->OnMouseDownS();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(earned, (std::vector<int>{10}));
}

// With the voice-over muted the shown bar makes room for the speaker button; un-muting hides
// it at the next frame and the track takes its room back. Hidden, the button stays on screen.
TEST_F(AnimStoryProgressTest, AMutedVoiceOverShowsTheSpeakerButton)
{
    auto& voice = driver.world.CreateObject("VoiceOver").AddComponent<AudioControlBase>();
    PelluviaController::voiceOverAudio = &voice;
    AnimStoryProgress& bar = Bar();
    const float full = bar.TrackWidth();
    bar.Show(AnimStoryProgress::ShowMode::def);
    EXPECT_FALSE(bar.SpeakerShown());
    voice.MuteAll(true);
    bar.Show(AnimStoryProgress::ShowMode::def);
    EXPECT_TRUE(bar.SpeakerShown());
    EXPECT_FLOAT_EQ(bar.TrackWidth(), full - AnimStoryProgress::speakerButtonWidth);
    bar.Show(AnimStoryProgress::ShowMode::hidden);
    EXPECT_TRUE(bar.SpeakerShown()) << "the button stays above the screen's edge";
    Run(0.3);
    engine::Object* speaker = bar.GetObject().Find("IndBorder/buttonSpeaker");
    ASSERT_NE(speaker, nullptr);
    EXPECT_GT(speaker->Position().y - speaker->GetComponent<engine::BoxCollider>()->size.y / 2.0f,
              -PelluviaController::ScreenHeight / 2.0f)
        << "wholly on screen";
    // Its click says why the story cannot be heard.
    const int shown = MessageBox::ShownCount();
    ASSERT_NE(speaker->GetComponent<ButtonS>(), nullptr);
    speaker->GetComponent<ButtonS>()->SetMouseUpAsButton();
    EXPECT_EQ(MessageBox::ShownCount(), shown + 1);
    bar.Show(AnimStoryProgress::ShowMode::def);
    voice.MuteAll(false);
    Run(0.05);
    EXPECT_FALSE(bar.SpeakerShown());
    EXPECT_FLOAT_EQ(bar.TrackWidth(), full);
    PelluviaController::voiceOverAudio = {};
}

// At either window shape the bar shows a strip of the edition's height (54), its panel is 0.153
// of the screen's height, the speaker button stands right of the star by half its collider's
// width, and both buttons and the star keep inside the strip (the strip rests on the window's
// lower edge, so what reaches below it is cut off).
TEST_F(AnimStoryProgressTest, StripPanelAndSpeakerKeepTheirSizesAtBothWindowShapes)
{
    auto& voice = driver.world.CreateObject("VoiceOver").AddComponent<AudioControlBase>();
    PelluviaController::voiceOverAudio = &voice;
    voice.MuteAll(true);
    const float width = PelluviaController::ScreenWidth;
    const float height = PelluviaController::ScreenHeight;
    for (const engine::Vec2 screen : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(screen.y);
        PelluviaController::ScreenWidth = screen.x;
        PelluviaController::ScreenHeight = screen.y;
        AnimStoryProgress& bar = Bar();
        bar.Show(AnimStoryProgress::ShowMode::def);
        EXPECT_FLOAT_EQ(bar.RestingY(AnimStoryProgress::ShowMode::def), 54.0f - screen.y / 2.0f);
        const engine::Object* panel = bar.GetObject().FindChild("AnimStoryProgress");
        ASSERT_NE(panel, nullptr);
        EXPECT_NEAR(panel->GetComponent<PelSprite>()->Size().y, 0.153f * screen.y, 0.01f);
        const engine::Object* star = bar.GetObject().Find("IndBorder/StarTL");
        const engine::Object* speaker = bar.GetObject().Find("IndBorder/buttonSpeaker");
        ASSERT_NE(star, nullptr);
        ASSERT_NE(speaker, nullptr);
        ASSERT_TRUE(bar.SpeakerShown());
        const auto* speakerCollider = speaker->GetComponent<engine::BoxCollider>();
        ASSERT_NE(speakerCollider, nullptr);
        EXPECT_NEAR(speaker->LocalPosition().x,
                    star->LocalPosition().x + 0.5f * PelluviaController::padding +
                        speakerCollider->size.x / 2.0f,
                    0.01f);
        const engine::Object* caption = bar.GetObject().FindChild("CCButton");
        ASSERT_NE(caption, nullptr);
        for (const auto& [object, tall] :
             {std::pair{caption, caption->GetComponent<engine::BoxCollider>()->size.y},
              std::pair{speaker, speakerCollider->size.y},
              std::pair{star, star->GetComponent<PelSprite>()->Size().y}})
        {
            SCOPED_TRACE(object->Name());
            const float middle = object->Position().y - bar.GetObject().Position().y;
            EXPECT_LE(middle + tall / 2.0f, 0.0f);
            EXPECT_GE(middle - tall / 2.0f, -54.0f);
        }
    }
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
    PelluviaController::voiceOverAudio = {};
}

// The fill reaching a part does not reveal a dot its part has no use for, and a new story's
// timeline starts with a grey star again.
TEST_F(AnimStoryProgressTest, TheFillRevealsNoHiddenDotAndANewStoryGreysTheStar)
{
    AnimStoryProgress& bar = Bar();
    bar.InitCrystallCountAndPosition({0.0f, 5.0f, 15.0f}, 20.0f, {1});
    bar.SetProgress(100.0f);
    EXPECT_EQ(bar.ShownDots(), (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(bar.StarLit());
    bar.InitCrystallCountAndPosition({0.0f, 10.0f}, 20.0f, {0});
    EXPECT_FALSE(bar.StarLit());
    const PelSprite* star = bar.GetObject().Find("IndBorder/StarTL")->GetComponent<PelSprite>();
    EXPECT_FLOAT_EQ(star->Color().r, 0.6f);
    bar.SetProgress(100.0f);
    EXPECT_TRUE(bar.StarLit());
}

// Marking every crystal done reports each one's place once; done thumbnails take no more taps.
TEST_F(AnimStoryProgressTest, CrystalsMarkedDoneReportOnceAndTakeNoMoreTaps)
{
    AnimStoryProgress& bar = Bar();
    bar.isTimeStampPointerIcon = true;
    const auto slide = engine::Texture::Solid(8, 8, {0.2f, 0.5f, 0.9f, 1.0f});
    bar.SetDiamondCustomTextures({slide, slide});
    std::vector<int> asked;
    bar.SubscribeOnProgress(bar, [&](float, int idx, bool) { asked.push_back(idx); });
    bar.InitCrystallCountAndPosition({4.0f, 8.0f}, 10.0f, {});
    bar.SetCrystalsDone();
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    for (CrystalScrt* crystal : bar.Crystals())
    {
        EXPECT_TRUE(crystal->isDone());
        crystal->OnMouseDownS();
    }
    EXPECT_EQ(asked.size(), 2u);
}

// The raised bar stands above the navigation bar, a little lower over the new navigation; in
// portrait, where the caption button is tallest, its tap area keeps clear of that bar.
TEST_F(AnimStoryProgressTest, TheRaisedBarSitsOnTheNavigationBar)
{
    const float width = PelluviaController::ScreenWidth;
    const float height = PelluviaController::ScreenHeight;
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    struct Case
    {
        bool newNavi;
        float offset;
    };
    for (const Case c : {Case{true, -4.0f}, Case{false, 1.0f}})
    {
        SCOPED_TRACE(c.newNavi);
        PelluviaController::IsNewNavi = c.newNavi;
        AnimStoryProgress& bar = Bar();
        EXPECT_NEAR(bar.RestingY(AnimStoryProgress::ShowMode::up) -
                        bar.RestingY(AnimStoryProgress::ShowMode::def),
                    PelluviaController::NaviBarHeight() + c.offset, 0.001f);
        // The caption button's tap area stays wholly above the navigation bar's top.
        bar.Show(AnimStoryProgress::ShowMode::up);
        const engine::Object* button = bar.GetObject().FindChild("CCButton");
        ASSERT_NE(button, nullptr);
        const float bottom = bar.RestingY(AnimStoryProgress::ShowMode::up) + button->LocalPosition().y -
                             button->GetComponent<engine::BoxCollider>()->size.y / 2.0f;
        EXPECT_GE(bottom, PelluviaController::NaviBarHeight() - PelluviaController::ScreenHeight / 2.0f);
    }
    PelluviaController::IsNewNavi = true;
    PelluviaController::ScreenWidth = width;
    PelluviaController::ScreenHeight = height;
}

// Each layout fits the track between the bar's left edge and the caption button, which keeps
// to the right end of the area (narrower for slideshows by the edition's factor); without the
// caption button the track takes its room. In landscape the track is twice as tall.
TEST_F(AnimStoryProgressTest, TheLayoutFitsTheTrackToTheAreaAndTheCaptionButton)
{
    const float coef = AppConfig::animProgressWidthCoef;
    AppConfig::animProgressWidthCoef = 0.8f;
    AnimStoryProgress& bar = Bar();
    AnimStoryProgress& plain = Bar(true);
    bar.isTimeStampPointerIcon = true;
    plain.isTimeStampPointerIcon = true;
    bar.Show(AnimStoryProgress::ShowMode::def);
    plain.Show(AnimStoryProgress::ShowMode::def);
    const engine::Object* button = bar.GetObject().FindChild("CCButton");
    ASSERT_NE(button, nullptr);
    const float side = button->GetComponent<PelSprite>()->Size().x;
    const float area = PelluviaController::ScreenWidth * 0.95f * 0.8f;
    EXPECT_NEAR(button->LocalPosition().x, area / 2.0f - side / 2.0f, 0.01f);
    EXPECT_NEAR(plain.TrackWidth() - bar.TrackWidth(), side, 0.01f);
    EXPECT_EQ(plain.GetObject().FindChild("CCButton"), nullptr);
    AppConfig::animProgressWidthCoef = coef;

    const auto fillHeight = [](const AnimStoryProgress& b)
    { return b.GetObject().Find("IndBorder/Indicator")->GetComponent<PelSprite>()->Size().y; };
    const float portrait = fillHeight(bar);
    PelluviaController::landscape = true;
    bar.Show(AnimStoryProgress::ShowMode::def);
    EXPECT_NEAR(fillHeight(bar), 2.0f * portrait, 0.001f);
    bar.SetProgress(0.0f);
    EXPECT_NEAR(bar.GetObject().Find("IndBorder/Indicator")->GetComponent<PelSprite>()->Size().x,
                2.0f * portrait, 0.001f)
        << "an empty fill is as wide as it is tall";
    PelluviaController::landscape = false;
}

// A press on the track seeks there and starts the seek mode, a drag seeks as it goes, and every
// release, wherever the press was, ends the seek mode. With clicks on the track disabled only
// the release is told.
TEST_F(AnimStoryProgressTest, APressOrDragOnTheTrackSeeksAndEveryReleaseEndsTheSeekMode)
{
    driver.world.GetOrAddSystem<engine::Physics>();
    AnimStoryProgress& bar = Bar();
    bar.GetObject().SetLocalPosition({0.0f, 0.0f, -5.0f});
    std::vector<std::string> told;
    bar.SubscribeOnProgress(bar,
                            [&](float pct, int idx, bool drag)
                            {
                                told.push_back(std::to_string(static_cast<int>(pct + 0.5f)) + "/" +
                                               std::to_string(idx) + (drag ? "d" : ""));
                            });
    bar.SubscribeOnSeekSet(bar, [&](bool on) { told.push_back(on ? "seek" : "end"); });
    const engine::Object& track = *bar.GetObject().FindChild("IndBorder");
    const auto pointAt = [&](float percent)
    {
        const engine::Vec3 world = track.TransformPoint(
            {-bar.TrackWidth() / 2.0f + bar.TrackWidth() * percent / 100.0f, 0.0f, 0.0f});
        const engine::Vec3 at = PelluviaController::mainCamera->WorldToScreenPoint(world);
        driver.world.GetInput().InjectMouseMove({at.x, at.y});
    };
    const auto button = [&](bool down)
    {
        driver.world.GetInput().InjectMouseButton(0, down);
        driver.Step(frame);
    };
    pointAt(25.0f);
    button(true);
    pointAt(40.0f);
    driver.Step(frame);
    button(false);
    EXPECT_EQ(told, (std::vector<std::string>{"25/-1", "seek", "40/-1d", "end"}));

    told.clear();
    driver.world.GetInput().InjectMouseMove({1.0f, 1.0f});
    button(true);
    button(false);
    bar.DisableClickOnIndicator();
    pointAt(60.0f);
    button(true);
    button(false);
    EXPECT_EQ(told, (std::vector<std::string>{"end", "end"}));
}

} // namespace
} // namespace pelluvia::test

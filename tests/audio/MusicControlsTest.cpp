/*
 * Tests the visible music controls: the on/off button, the item of a music list, the speaker with
 * its waves, and an object whose scale pulses with the sound. The fixtures build small object
 * trees by hand, and these must be complete before the controller is added, because it picks up
 * its parts at that moment. The tests then call the controls or play constant tones while stepping
 * frames, and read the outcome from sprites, texts, alphas and scales. The music setting, screen
 * width, padding and colour table are shared static state, so they are set before the code that
 * reads them runs.
 */
#include "audio/AudioVisual.h"
#include "audio/ButtonAudioVisual.h"
#include "audio/MusicButtonController.h"
#include "audio/MusicIconController.h"

#include "tests/audio/AudioTestFixture.h"

#include "app/ColorUtils.h"
#include "content/Lesson.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CircleTimerScript.h"
#include "ui/text/IPelText.h"
#include "ui/text/PelText.h"
#include "ui/widgets/TimerScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace pelluvia
{
namespace
{

class MusicButtonControllerTest : public test::AudioTest
{
};

// Follows the setting, the button's look and the callback through two taps, then shows which of
// them move when the state is set from code instead.
TEST_F(MusicButtonControllerTest, EachTapFlipsTheMusicSettingAndTellsTheSubscriber)
{
    MusicButtonController* music =
        MusicButtonController::CreateInstance(nullptr, {10.0f, 5.0f}, {1, 2, -3}, true);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetObject().Name(), "Music");
    EXPECT_EQ(music->GetObject().LocalPosition(), engine::Vec3(1, 2, -3));
    ButtonS_UI& button = *music->buttonScpt;
    EXPECT_EQ(button.type, PelluviaController::ButtonTypes::Music);
    EXPECT_TRUE(button.IsOnLook()) << "the music setting is on by default";
    std::vector<bool> told;
    music->SubscribeOnSwitchState([&told](bool isOn) { told.push_back(isOn); });

    button.Click();
    driver.Step(frame);
    EXPECT_FALSE(Settings::MusicOn());
    EXPECT_FALSE(button.IsOnLook());
    button.Click();
    driver.Step(frame);
    // A further frame without a tap, so a callback that repeated itself would show up as a third
    // entry.
    driver.Step(frame);
    EXPECT_TRUE(Settings::MusicOn());
    EXPECT_TRUE(button.IsOnLook());
    EXPECT_EQ(told, (std::vector<bool>{false, true})) << "one call per tap";

    music->SetState(false);
    EXPECT_FALSE(Settings::MusicOn());
    EXPECT_FALSE(button.IsOnLook());
    EXPECT_EQ(told.size(), 2u) << "SetState does not call back";
    // Changes the setting behind the button's back. The look stays off, so code that writes the
    // setting directly has to call SetState as well if the button is to match.
    Settings::SetMusicOn(true);
    driver.Step(frame);
    EXPECT_FALSE(button.IsOnLook()) << "the button does not watch the setting";
}

class MusicIconControllerTest : public test::AudioTest
{
protected:
    // Builds the tree item / Frame / Score and Status, with Ring and Download under Status and
    // arrow_down under Download, plus the replay button and Icon directly under the item. Renaming
    // or moving a part here can leave the controller without it.
    void SetUp() override
    {
        test::AudioTest::SetUp();
        PelluviaController::ScreenWidth = 100.0f;
        PelluviaController::padding = 2.0f;
        // The controller colours its ring from this table while it is being added, so the entry
        // has to be there first.
        ColorUtils::pelluviaColors[PelluviaController::PelluviaColors::Yellow] = {1.0f, 0.8f, 0.1f, 1.0f};

        engine::World& world = driver.world;
        item = &world.CreateObject("item");
        item->AddComponent<engine::BoxCollider>().size = {100.0f, 120.0f, 1.0f};
        engine::Object& frameObject = world.CreateObject("Frame", item);
        frameObject.AddComponent<engine::SpriteRenderer>().size = {80.0f, 30.0f};
        world.CreateObject("Score", &frameObject);
        engine::Object& status = world.CreateObject("Status", &frameObject);
        auto icons = std::make_shared<engine::SpriteCollection>("ButtonIconCollection");
        // The status image is switched by sprite name within this collection, so both names must
        // be present for the status tests.
        for (const char* name : {"playIcon", "pauseIcon"})
        {
            auto sprite = engine::Sprite::Create(engine::Texture::Solid(2, 2, engine::Color{1, 1, 1, 1}));
            sprite->name = name;
            icons->Add(sprite);
        }
        auto& statusSprite = status.AddComponent<engine::SpriteRenderer>();
        statusSprite.collection = icons;
        world.CreateObject("Ring", &status).AddComponent<CircleTimerScript>();
        engine::Object& download = world.CreateObject("Download", &status);
        download.AddComponent<TimerScript>();
        world.CreateObject("arrow_down", &download);
        ButtonS_UI* replay =
            ButtonS_UI::CreateButtonS(item, 0, 0, 0, PelluviaController::ButtonTypes::Replay, 5, 5,
                                      PelluviaController::ButtonColors::Blue, "", 0, 10);
        // The button must bear this name before the controller is added; the tests then reach it
        // as buttonReplay.
        replay->GetObject().SetName("refresh");
        world.CreateObject("Icon", item);
        // Comes last on purpose, since everything above has to exist when the controller looks for
        // it.
        icon = &item->AddComponent<MusicIconController>();
    }

    std::string StatusSprite() const
    {
        return icon->statusObj->GetComponent<engine::SpriteRenderer>()->SpriteName();
    }
    bool ReplayShown() const { return icon->buttonReplay->GetObject().ActiveSelf(); }

    engine::Object* item = nullptr;
    MusicIconController* icon = nullptr;
};

// No frame is stepped here, which shows that parts, ring colour and the hidden replay button are
// settled as soon as the component is added.
TEST_F(MusicIconControllerTest, TheItemFindsItsPartsAndSetsUpTheRing)
{
    EXPECT_EQ(icon->ScoreObj->Name(), "Score");
    EXPECT_EQ(icon->statusObj->Name(), "Status");
    EXPECT_EQ(icon->downloadObj->Name(), "Download");
    ASSERT_TRUE(icon->buttonReplay);
    EXPECT_FALSE(ReplayShown());
    ASSERT_TRUE(icon->circleTimerScript);
    EXPECT_EQ(icon->circleTimerScript->RingColor(), (engine::Color{1.0f, 0.8f, 0.1f, 1.0f}));
}

// The sprite shows what a tap would do next, not the current state: a playing track shows the
// pause icon. Pause and Stop share the play icon and differ only in the replay button.
TEST_F(MusicIconControllerTest, TheStatusSpriteAndReplayFollowTheStatus)
{
    const struct Case
    {
        MusicIconController::StatusA status;
        const char* sprite;
        bool replay;
    } cases[] = {
        {MusicIconController::StatusA::Pause, "playIcon", true},
        {MusicIconController::StatusA::Play, "pauseIcon", false},
        {MusicIconController::StatusA::Stop, "playIcon", false},
    };
    for (const Case& c : cases)
    {
        // The replay flag is part of the trace because two rows share a sprite: "playIcon1" is
        // Pause and "playIcon0" is Stop.
        SCOPED_TRACE(c.sprite + std::to_string(c.replay));
        icon->SetStatus(c.status);
        EXPECT_EQ(icon->Status(), c.status);
        EXPECT_EQ(StatusSprite(), c.sprite);
        EXPECT_EQ(ReplayShown(), c.replay);
    }
}

TEST_F(MusicIconControllerTest, PlayProgressOnTheRingAndDownloadProgressOnTheTimer)
{
    CircleTimerScript& ring = *icon->circleTimerScript;
    icon->UpdatePlayProgress(40.0f);
    EXPECT_TRUE(ring.IsShown());
    EXPECT_FLOAT_EQ(ring.Progress(), 40.0f);
    EXPECT_FALSE(ring.IsSector());
    icon->UpdatePlayProgress(100.0f);
    EXPECT_FLOAT_EQ(ring.Progress(), 100.0f) << "a track at its end fills the ring";
    // A value over 100 is dropped rather than clamped or treated as the end, so the ring keeps the
    // 100 it had.
    icon->UpdatePlayProgress(150.0f);
    EXPECT_FLOAT_EQ(ring.Progress(), 100.0f) << "above 100 is ignored";
    icon->UpdatePlayProgress(-5.0f);
    EXPECT_FALSE(ring.IsShown()) << "below 0 clears the ring";

    icon->UpdateProgress(30.0f);
    const TimerScript& timer = *icon->downloadObj->GetComponent<TimerScript>();
    EXPECT_TRUE(timer.IsShown());
    // The timer is filled with what is still to come: 30 % downloaded leaves 1 - 0.3 = 0.7.
    EXPECT_FLOAT_EQ(timer.Fill(), 0.7f);
}

TEST_F(MusicIconControllerTest, InitWritesTheTextsAndShowsTheIcon)
{
    const std::string texPath = "/lessons/icons/level1/raster/320/4.png";
    // The leading slash is cut off because joining a path with an absolute one would discard the
    // root and write outside the test folder.
    const std::filesystem::path file = root / "data" / texPath.substr(1);
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(engine::ImageCodec::SavePng(*engine::Texture::Solid(8, 8, engine::Color{0, 0, 1, 1}), file));
    // Set before Init, which takes the item's scale into account when it sizes the title.
    item->SetLocalScale({2.0f, 2.0f, 1.0f});

    icon->Init(texPath, "/lessons/audios/4/song.ogg", u"Song of Joy", u"Psalm 100");
    EXPECT_EQ(icon->DiscriptText(), u"Song of Joy");
    EXPECT_EQ(icon->DiscriptSubText(), u"Psalm 100");
    EXPECT_EQ(icon->MediaFilePath(), "/lessons/audios/4/song.ogg");

    const engine::Object* title = item->FindChild("Discript");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->LocalPosition(), engine::Vec3(0.0f, 180.5f, -1.0f));
    ASSERT_NE(title->GetComponent<PelText>(), nullptr);
    IPelText& titleText = *title->GetComponent<PelText>();
    EXPECT_EQ(titleText.Text(), u"Song of Joy");
    // With a padding of 2 the title may be 100 - 4 x 2 = 92 wide on screen, which is 46 in the
    // units of an item scaled by 2.
    EXPECT_FLOAT_EQ(titleText.TextContainerSize().x, (100.0f - 8.0f) / 2.0f)
        << "the screen width less 4 paddings, unscaled";
    EXPECT_FLOAT_EQ(titleText.TextContainerSize().y, 56.0f);
    EXPECT_EQ(titleText.Pivot(), engine::Vec2(0.5f, 0.0f));
    // Fitted between 15 and 40: the title is drawn at a size in that range and stays in its box.
    EXPECT_GE(titleText.FontSizeUsedForBestFit(), 15.0f);
    EXPECT_LE(titleText.FontSizeUsedForBestFit(), 40.0f);
    // The second index is inclusive, so the last character is size - 1 and the bounds span the
    // whole title.
    const TextBox drawn = titleText.GetPhraseBounds(0, static_cast<int>(titleText.Text().size()) - 1);
    EXPECT_FALSE(drawn.IsEmpty());
    EXPECT_LE(drawn.size.x, titleText.TextContainerSize().x + 1e-3f);
    EXPECT_LE(drawn.size.y, titleText.TextContainerSize().y + 1e-3f);
    const engine::Text& subText = *item->FindChild("DiscriptSub")->GetComponent<engine::Text>();
    // The expected channels are written as bytes: 0xF8 is 248 / 255, about 0.973, and 0xA3 is 163
    // / 255, about 0.639.
    EXPECT_NEAR(subText.GetColor().r, 0xF8 / 255.0f, 1e-3f);
    EXPECT_NEAR(subText.GetColor().b, 0xA3 / 255.0f, 1e-3f);

    const engine::Object* price = icon->ScoreObj->FindChild("Text");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->LocalPosition(), engine::Vec3(15.9f, -20.0f, -1.0f));
    ASSERT_NE(price->GetComponent<PelText>(), nullptr);
    EXPECT_EQ(price->GetComponent<PelText>()->TextContainerSize().x, 80.0f) << "sized like the frame";
    icon->SetScore(u"150");
    EXPECT_EQ(icon->GetScore(), u"150");
    icon->Paid();
    EXPECT_FALSE(icon->ScoreObj->ActiveSelf());

    const engine::Object* iconObject = item->FindChild("Icon");
    // The fixture gives Icon no renderer. It appears only some frames after Init, once the picture
    // has been loaded, so the size cannot be checked right away.
    ASSERT_TRUE(
        FramesUntil([iconObject] { return iconObject->GetComponent<engine::SpriteRenderer>() != nullptr; }));
    const auto& sprite = *iconObject->GetComponent<engine::SpriteRenderer>();
    // The item's box is 100 x 120. A square picture meets the width first: 0.98 x 100 = 98, while
    // the height would have allowed 117.6.
    EXPECT_NEAR(sprite.size.x, 98.0f, 1e-4f) << "a square picture as wide as 0.98 of the box";
    EXPECT_NEAR(sprite.size.y, 98.0f, 1e-4f) << "and as high as it is wide";
    EXPECT_EQ(sprite.GetColor(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(iconObject->LocalPosition(), engine::Vec3(0, 0, 1));
}

// On a card of a wide screen the subtitle reads at nearly the title's size, and its box lies
// between the title's foot and the picture's room.
TEST_F(MusicIconControllerTest, TheSubtitleReadsBesideTheTitle)
{
    // Has to be set before Init, which derives the title's width from it; the fixture's width of
    // 100 would squeeze the texts.
    PelluviaController::ScreenWidth = 1280.0f;
    icon->Init("", "", u"Praise the Lord", u"Psalm 150");
    const IPelText& title = *item->FindChild("Discript")->GetComponent<PelText>();
    const engine::Object& subObject = *item->FindChild("DiscriptSub");
    const IPelText& subtitle = *subObject.GetComponent<PelText>();
    EXPECT_GE(subtitle.FontSizeUsedForBestFit(), 0.8f * title.FontSizeUsedForBestFit());
    // The subtitle's box is measured upwards from its position, so position plus height is its top
    // edge, which may not pass the title's position at 180.5.
    EXPECT_LE(subObject.LocalPosition().y + subtitle.TextContainerSize().y, 180.5f) << "under the title";
    // The picture takes up to 0.98 of the 120 high box around the item's centre, so its upper edge
    // lies at 58.8.
    EXPECT_GE(subObject.LocalPosition().y, 120.0f * 0.98f / 2.0f) << "over the picture's room";
}

// A card whose subtitle repeats its title shows the title once, lowered into the middle of the
// room title and subtitle take: a video card read "Sea / Sea".
TEST_F(MusicIconControllerTest, ASubtitleRepeatingTheTitleIsLeftOut)
{
    icon->Init("", "", u"Море", u"Море");
    EXPECT_EQ(icon->DiscriptText(), u"Море");
    // The repeated subtitle is dropped from the controller's own value too, not just from the
    // display.
    EXPECT_EQ(icon->DiscriptSubText(), u"");
    const engine::Object* title = item->FindChild("Discript");
    ASSERT_NE(title, nullptr);
    // 180.5 is where a title stands when a different subtitle sits below it.
    EXPECT_LT(title->LocalPosition().y, 180.5f) << "lowered";
    EXPECT_GT(title->LocalPosition().y, 128.0f) << "over the picture's room";
}

// The card's icon is scaled unevenly to its picture room: a tall, a wide and a square picture
// are each drawn whole at their own proportions, filling the room's width or height.
TEST_F(MusicIconControllerTest, APictureIsDrawnWholeAtItsOwnProportions)
{
    engine::Object* iconObject = item->FindChild("Icon");
    ASSERT_NE(iconObject, nullptr);
    const engine::Vec2 scale{0.86f, 0.645f};
    iconObject->SetLocalScale({scale.x, scale.y, 1.0f});
    // The room is the item's box times the icon's scale times 0.98: 100 x 0.86 x 0.98 = 84.28 wide
    // and 120 x 0.645 x 0.98 = 75.85 high.
    const engine::Vec2 room = engine::Vec2(100.0f * scale.x, 120.0f * scale.y) * 0.98f;
    const struct Case
    {
        int width;
        // The room is about 1.11 times as wide as high. 181 x 317 fills its height and becomes
        // about 43.3 x 75.85; 317 x 172 fills its width and becomes about 84.28 x 45.7; the square
        // is held by the height at 75.85 on both sides.
        int height;
    } cases[] = {{181, 317}, {317, 172}, {8, 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string texPath = "/lessons/images/raster/195/640/p" + std::to_string(c.width) + "x" +
                                    std::to_string(c.height) + ".png";
        const std::filesystem::path file = root / "data" / texPath.substr(1);
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(engine::ImageCodec::SavePng(
            *engine::Texture::Solid(c.width, c.height, engine::Color{0, 0, 1, 1}), file));
        // The renderer stays from one row to the next. Its size is cleared so that the wait below
        // ends on the new picture and not on the size left by the previous one. In the first row
        // there is no renderer yet.
        if (auto* old = iconObject->GetComponent<engine::SpriteRenderer>()) old->size = {};
        icon->Init(texPath, "/lessons/videos/195/film.mp4", u"Film", u"");
        ASSERT_TRUE(FramesUntil(
            [iconObject]
            {
                const auto* drawn = iconObject->GetComponent<engine::SpriteRenderer>();
                return drawn && drawn->size.x > 0.0f;
            }));
        // The renderer's size is local, so the icon's uneven scale is multiplied in to get what is
        // seen. For the square that is about 88.2 x 117.6 locally, which the scale turns into
        // 75.85 x 75.85.
        const engine::Vec2 drawn = iconObject->GetComponent<engine::SpriteRenderer>()->size * scale;
        EXPECT_NEAR(drawn.x / drawn.y, static_cast<float>(c.width) / c.height, 1e-3f);
        EXPECT_LE(drawn.x, room.x + 1e-3f);
        EXPECT_LE(drawn.y, room.y + 1e-3f);
        // One side has to touch the room. Without this check a picture drawn far too small would
        // still pass the limits above.
        EXPECT_TRUE(std::abs(drawn.x - room.x) < 1e-3f || std::abs(drawn.y - room.y) < 1e-3f)
            << "as large as the room allows";
    }
}

TEST_F(MusicIconControllerTest, ReplayAndShareButtons)
{
    std::vector<int> replays;
    // The index given at subscription is handed back on each click, which lets one handler serve
    // many items.
    icon->SubscribeOnReplayClick(3, [&replays](int index) { replays.push_back(index); });
    // Pause is the status in which the replay button is shown.
    icon->SetStatus(MusicIconController::StatusA::Pause);
    icon->buttonReplay->Click();
    driver.Step(frame);
    // A second frame after the single click would expose a repeated call.
    driver.Step(frame);
    EXPECT_EQ(replays, std::vector<int>{3});

    ButtonS_UI* share =
        ButtonS_UI::CreateButtonS(item, 0, 0, 0, PelluviaController::ButtonTypes::ShareAndroid, 5, 5,
                                  PelluviaController::ButtonColors::Blue, "", 0, 10);
    // Hidden first, so its being active at the end can only come from CanBeShared.
    share->SetVisible(false);
    icon->shareBtn = share;
    icon->CanBeShared();
    EXPECT_TRUE(share->GetObject().ActiveSelf());
}

TEST_F(MusicIconControllerTest, TheTimerShowsUntilTheFileIsThere)
{
    const std::string path = "/lessons/audios/4/late.ogg";
    icon->StartRoutine(icon->TestOnFileExist(path));
    // The timer object exists as soon as the routine is started, before a frame has passed.
    ASSERT_TRUE(icon->simpleTimerObj);
    EXPECT_EQ(icon->simpleTimerObj->Parent(), item);
    StepSeconds(0.5);
    EXPECT_TRUE(icon->simpleTimerObj);
    // The file appears while the routine is still waiting for it. The next 0.2 s must be enough
    // for it to notice and to remove the timer, both from its own reference and from the item's
    // children.
    PutInData("tone-44100-stereo.ogg", path);
    StepSeconds(0.2);
    EXPECT_FALSE(icon->simpleTimerObj);
    EXPECT_EQ(item->FindChild("prefSimpleTimer"), nullptr);
}

// Samples the pulse at three moments: near its peak after 0.2 s, back near 1 after 0.42 s and
// growing again after 0.52 s, so a full pulse lasts about 0.4 s.
TEST_F(MusicIconControllerTest, TheDownloadArrowPulsesUntilStopped)
{
    engine::Object& arrow = *item->Find("Frame/Status/Download/arrow_down");
    icon->AnimateDownloadIcon(true);
    StepSeconds(0.2);
    EXPECT_NEAR(arrow.LocalScale().x, 1.25f, 0.05f);
    StepSeconds(0.22);
    EXPECT_LT(arrow.LocalScale().x, 1.05f) << "and back";
    StepSeconds(0.1);
    EXPECT_GT(arrow.LocalScale().x, 1.05f) << "and out again";
    icon->AnimateDownloadIcon(false);
    // Stopping restores the scale exactly and at once, before another frame. The steps after it
    // show that nothing goes on changing it.
    EXPECT_EQ(arrow.LocalScale(), engine::Vec3(1.0f));
    StepSeconds(0.3);
    EXPECT_EQ(arrow.LocalScale(), engine::Vec3(1.0f)) << "no tween left";

    Lesson lesson;
    lesson.level = 2;
    lesson.number = 41;
    // The path is put together from the lesson's level, the size given by the caller and the
    // lesson's number.
    EXPECT_EQ(MusicIconController::GetIconPathForLesson(lesson, "320"),
              "/lessons/icons/level2/raster/320/41.png");
    EXPECT_EQ(MusicIconController::IconsColumnCount(), 1);
}

class ButtonAudioVisualTest : public test::AudioTest
{
protected:
    // The speaker and its three waves must be in place, each with a renderer, before the visual is
    // added. InitVisual(true) then brings it to the visible resting state the tests start from.
    void SetUp() override
    {
        test::AudioTest::SetUp();
        BuildPlayers();
        button = &driver.world.CreateObject("button");
        engine::Object& speaker = driver.world.CreateObject("speaker", button);
        speaker.AddComponent<engine::SpriteRenderer>();
        for (const char* name : {"wave_1", "wave_2", "wave_3"})
            driver.world.CreateObject(name, &speaker).AddComponent<engine::SpriteRenderer>();
        visual = &button->AddComponent<ButtonAudioVisual>();
        visual->InitVisual(true);
    }

    // The tests expect the three waves to agree, so they compare the whole list at once.
    std::vector<float> WaveAlphas() const
    {
        return {visual->wave0->GetColor().a, visual->wave1->GetColor().a, visual->wave2->GetColor().a};
    }
    float SpeakerAlpha() const { return visual->sprSpeaker->GetColor().a; }

    // A loud constant tone on the output.
    void Loud(float level)
    {
        // Five seconds of one level, longer than the steps that listen to it. The member owns the
        // clip because the source is handed only a raw pointer.
        loudClip = engine::AudioClip::FromSamples("loud", std::vector<float>(44100 * 5, level), 1, 44100);
        auto& source = driver.world.CreateObject("loudSource").AddComponent<engine::AudioSource>();
        source.SetClip(loudClip.get());
        source.Play();
    }

    engine::Object* button = nullptr;
    ButtonAudioVisual* visual = nullptr;
    std::unique_ptr<engine::AudioClip> loudClip;
};

// Loudness is the base 10 logarithm of the summed absolute samples times a factor, here 0.5; the
// last argument is the value kept when the output is too quiet.
TEST_F(ButtonAudioVisualTest, LoudnessIsTheLogOfTheSummedOutput)
{
    const struct Case
    {
        const char* what;
        std::vector<float> samples;
        float expected;
    } cases[] = {
        {"silence keeps the last value", std::vector<float>(512, 0.0f), 0.7f},
        {"near silence too", std::vector<float>(512, 1e-7f), 0.7f},
        {"a sum of 1000", std::vector<float>(500, -2.0f), 1.5f},
        {"a sum of 10", std::vector<float>(10, 1.0f), 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(ButtonAudioVisual::Loudness(c.samples, 0.5f, 0.7f), c.expected, 1e-5f);
    }
}

// Takes the waves through rest, loud output, silence, disabled and hidden. The alphas 0.3, 1 and 0
// stand for resting, fully lit and invisible.
TEST_F(ButtonAudioVisualTest, WavesFollowTheOutputAndKeepTheirAlphaInSilence)
{
    EXPECT_EQ(WaveAlphas(), (std::vector<float>{0.3f, 0.3f, 0.3f}));
    EXPECT_FLOAT_EQ(SpeakerAlpha(), 1.0f);
    Loud(0.8f);
    StepSeconds(0.2);
    EXPECT_GT(visual->MicLoudness, 1.0f);
    EXPECT_EQ(WaveAlphas(), (std::vector<float>{1.0f, 1.0f, 1.0f}));

    driver.world.Find("loudSource")->GetComponent<engine::AudioSource>()->Stop();
    const float loud = visual->MicLoudness;
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(visual->MicLoudness, loud) << "silence keeps the last loudness";
    EXPECT_EQ(WaveAlphas(), (std::vector<float>{1.0f, 1.0f, 1.0f}));

    visual->SetWaveDisable(true);
    // Disabling puts the waves back to rest immediately; no frame is stepped in between.
    EXPECT_EQ(WaveAlphas(), (std::vector<float>{0.3f, 0.3f, 0.3f}));
    // Plays a loud tone again, as otherwise the resting waves would prove only that nothing was
    // sounding.
    Loud(0.8f);
    StepSeconds(0.2);
    EXPECT_EQ(WaveAlphas(), (std::vector<float>{0.3f, 0.3f, 0.3f})) << "frozen waves";

    // Hiding clears the speaker and the waves and also disables the component.
    visual->InitVisual(false);
    EXPECT_EQ(WaveAlphas(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(SpeakerAlpha(), 0.0f);
    EXPECT_FALSE(visual->Enabled());
}

TEST_F(ButtonAudioVisualTest, WithoutTheSoundOnLookTheSpeakerBlinksWhileMutedMusicPlays)
{
    visual->SetSoundOnVisual(false);
    EXPECT_FALSE(visual->SoundOnVisual());
    const auto clip = Tone(10.0);
    Music().SetAudioSource(NewSource(clip.get()));
    // Muted but playing is the state that makes the speaker blink; the music must go on running
    // for it.
    Music().MuteAll(true);
    Music().PlayAudio(false);
    // One blink step every 0.4 s (its timer restarts): alpha and loudness alternate.
    std::vector<float> alphas;
    std::vector<double> stepsAt;
    for (int step = 0; step < 120; ++step)
    {
        driver.Step(frame);
        // The timer reads zero only in the frame in which a blink step has just happened, so all
        // other frames are passed over.
        if (visual->timeT != 0.0f) continue;
        alphas.push_back(SpeakerAlpha());
        stepsAt.push_back(step * frame);
        // Loudness is not measured in this mode but set along with the blink: 0.95 with the bright
        // speaker and 0.1 with the dim one.
        EXPECT_FLOAT_EQ(visual->MicLoudness, SpeakerAlpha() == 1.0f ? 0.95f : 0.1f);
    }
    ASSERT_GE(alphas.size(), 4u);
    // The first step is the bright one, so even entries are 1 and odd ones 0.5.
    for (std::size_t i = 0; i < alphas.size(); ++i)
        EXPECT_FLOAT_EQ(alphas[i], i % 2 == 0 ? 1.0f : 0.5f);
    for (std::size_t i = 1; i < stepsAt.size(); ++i)
        EXPECT_NEAR(stepsAt[i] - stepsAt[i - 1], 0.4, frame + 1e-6);

    Music().MuteAll(false);
    // A little more than one blink interval, so the visual has passed a step since the music was
    // unmuted. The speaker then rests dim, with no loudness and resting waves.
    StepSeconds(0.45);
    EXPECT_FLOAT_EQ(SpeakerAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(visual->MicLoudness, 0.0f);
    EXPECT_EQ(WaveAlphas(), (std::vector<float>{0.3f, 0.3f, 0.3f}));
}

TEST_F(ButtonAudioVisualTest, TheButtonsOffLookFreezesTheWaves)
{
    // Here the button joins an object that already has its visual; the next test adds them the
    // other way round. Both orders must connect the two.
    ButtonS_UI& music = button->AddComponent<ButtonS_UI>();
    music.SetButtonOff(false);
    // Checked without stepping a frame, so the button has to tell the visual directly as its look
    // changes.
    EXPECT_TRUE(visual->isPause);
    music.SetButtonOn(true);
    EXPECT_FALSE(visual->isPause);
}

TEST_F(ButtonAudioVisualTest, OnlyTheButtonOnItsOwnObjectFreezesTheWaves)
{
    driver.world.CreateObject("other").AddComponent<ButtonS_UI>().SetButtonOff(false);
    EXPECT_FALSE(visual->isPause) << "a button on another object";

    engine::Object& later = driver.world.CreateObject("later");
    ButtonS_UI& first = later.AddComponent<ButtonS_UI>();
    ButtonAudioVisual& added = later.AddComponent<ButtonAudioVisual>();
    first.SetButtonOff(false);
    EXPECT_TRUE(added.isPause) << "a visual added after its button";
    // The first visual must not react to the button on the later object either.
    EXPECT_FALSE(visual->isPause);
}

class AudioVisualTest : public test::AudioTest
{
};

TEST_F(AudioVisualTest, TheScalePulsesWithTheOutput)
{
    engine::Object& object = driver.world.CreateObject("pulse");
    object.SetLocalScale({2.0f, 3.0f, 1.0f});
    AudioVisual& visual = object.AddComponent<AudioVisual>();
    // The starting scale is recorded by the end of the first frame; every pulse is added on top of
    // it.
    driver.Step(frame);
    EXPECT_EQ(visual.startScale, engine::Vec3(2.0f, 3.0f, 1.0f));
    EXPECT_EQ(object.LocalScale(), engine::Vec3(2.0f, 3.0f, 1.0f)) << "silence leaves the scale";

    // One second of sound, far more than the 0.1 s that are played. The clip is a local that
    // outlives the steps below, as the source gets only a raw pointer.
    const auto clip = engine::AudioClip::FromSamples("level", std::vector<float>(44100, 0.1f), 1, 44100);
    auto& source = driver.world.CreateObject("source").AddComponent<engine::AudioSource>();
    source.SetClip(clip.get());
    source.Play();
    StepSeconds(0.1);
    const float grown = object.LocalScale().x - 2.0f;
    // 512 samples of a level near 0.1, times 0.05.
    EXPECT_GT(grown, 1.0f);
    // The upper bound is 512 x 0.1 x 0.05 = 2.56 plus a margin of 0.1.
    EXPECT_LT(grown, 512 * 0.1f * 0.05f + 0.1f);
    // The pulse is added to the scale rather than multiplied, so x and y grow by the same amount
    // although they start at 2 and 3.
    EXPECT_NEAR(object.LocalScale().y - 3.0f, grown, 1e-5f);
}

} // namespace
} // namespace pelluvia

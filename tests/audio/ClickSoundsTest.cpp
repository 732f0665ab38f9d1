/*
 * Checks which sound a widget click or a direct ClickSounds call produces, and by which route. The
 * base fixture sets up camera, pointer input and one button, so a press travels from the injected
 * mouse through the button to the sound control. One-shots are found by searching the world for
 * the objects that carry them. The parameterized tests skip the pointer and play each kind
 * directly, telling the routes apart by the source used and its volume.
 */
#include "ui/widgets/ClickSounds.h"

#include "tests/audio/AudioTestFixture.h"

#include "ui/widgets/ButtonS.h"
#include "ui/widgets/InputS.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// The sound control as start-up builds it, a button at the screen centre under the app's main
// camera (one unit per pixel on a 1280 x 720 screen) and a real pointer.
class ClickSoundsTest : public test::AudioTest
{
protected:
    void SetUp() override
    {
        test::AudioTest::SetUp();
        BuildPlayers();
        Settings::SetSoundOn(true);
        engine::Object& cameraObject = driver.world.CreateObject("MainCamera");
        cameraObject.SetTag("MainCamera");
        cameraObject.SetLocalPosition({0.0f, 0.0f, -500.0f});
        engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
        // Half the screen height: 2 x 360 units cover 720 pixels, which gives one unit per pixel.
        // The centre pixel (640, 360) therefore meets the world origin, where the button stands.
        camera.orthographicSize = 360.0f;
        camera.farClip = 1010.0f;
        PelluviaController::mainCamera = &camera;
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        driver.world.CreateObject("Input").AddComponent<InputS>();
        engine::Object& object = driver.world.CreateObject("Play");
        // At one unit per pixel the button covers x 590 to 690 and y 330 to 390 on the screen,
        // well around the pointer.
        object.AddComponent<engine::BoxCollider>().size = {100.0f, 60.0f, 0.0f};
        button = &object.AddComponent<ButtonS>();
        // One frame passes before the first pointer event, so the input and the button are already
        // running when it comes.
        driver.Step(frame);
    }

    // Holds the pointer on the button and sets the state of mouse button 0, then steps a single
    // frame so that the change is handled before the caller looks at the shots.
    void Pointer(bool down)
    {
        driver.world.GetInput().InjectMouseMove({640.0f, 360.0f});
        driver.world.GetInput().InjectMouseButton(0, down);
        driver.Step(frame);
    }

    // The one-shots alive (every player keeps its own "OneShotAudiosObj").
    std::vector<const engine::AudioSource*> ShotSources() const
    {
        // Several roots can bear the same name, so all of them are searched. Objects already
        // marked for destruction may still hang in the tree and are left out. The world owns the
        // sources, so read the pointers before stepping on.
        std::vector<const engine::AudioSource*> shots;
        for (const auto& top : driver.world.Roots())
            if (top->Name() == "OneShotAudiosObj" && !top->IsBeingDestroyed())
                for (const auto& child : top->Children())
                    if (const auto* shot = child->GetComponent<engine::AudioSource>();
                        shot && !child->IsBeingDestroyed())
                        shots.push_back(shot);
        return shots;
    }

    std::vector<const engine::AudioClip*> Shots() const
    {
        std::vector<const engine::AudioClip*> clips;
        for (const engine::AudioSource* shot : ShotSources())
            clips.push_back(shot->Clip());
        return clips;
    }

    ButtonS* button = nullptr;
};

TEST_F(ClickSoundsTest, APressPlaysTheDownClickAndTheReleaseTheUpClick)
{
    // Without these checks a shot with no clip would compare equal to a missing click sound and
    // the test would pass for nothing.
    ASSERT_NE(Sound().buttonClickDown, nullptr);
    ASSERT_NE(Sound().buttonClickUp, nullptr);
    Pointer(true);
    EXPECT_EQ(Shots(), (std::vector<const engine::AudioClip*>{Sound().buttonClickDown}));
    Pointer(false);
    // The down click is still alive when the up click starts, so both are listed, in the order
    // they were played.
    EXPECT_EQ(Shots(),
              (std::vector<const engine::AudioClip*>{Sound().buttonClickDown, Sound().buttonClickUp}));
}

TEST_F(ClickSoundsTest, AMutedButtonAndAMissingSoundControlPlayNothing)
{
    button->muteClickSound = true;
    Pointer(true);
    Pointer(false);
    EXPECT_TRUE(Shots().empty()) << "a muted button asks for no click";

    // Unmuted again, so the silence that follows can come only from the cleared sound control.
    button->muteClickSound = false;
    PelluviaController::soundControl = {};
    Pointer(true);
    Pointer(false);
    EXPECT_TRUE(Shots().empty());
}

// How the sound control plays a kind.
enum class Way
{
    // A one-shot at the shared effect volume.
    Once,
    // One of the "xylophone_" notes as a one-shot at the bell volume.
    RandomNote,
    // On the control's own source at the sound volume.
    AsClip,
};

// One row per kind. The clip is a pointer to member because the table is built before any sound
// control exists; each test applies it to the control of its own fixture.
struct KindCase
{
    const char* name;
    ClickSound sound;
    Way way;
    // The clip the kind plays; null for the random note.
    engine::AudioClip* AudioSoundControl::*clip;
};

// The toggling clip stands in two rows, once as a one-shot and once on the own source, so the clip
// alone does not tell these kinds apart.
const KindCase kindCases[] = {
    {"ButtonClickDown", ClickSound::ButtonClickDown, Way::Once, &AudioSoundControl::buttonClickDown},
    {"ButtonClickUp", ClickSound::ButtonClickUp, Way::Once, &AudioSoundControl::buttonClickUp},
    {"XylophoneNote", ClickSound::XylophoneNote, Way::RandomNote, nullptr},
    {"Failure", ClickSound::Failure, Way::Once, &AudioSoundControl::failureClip},
    {"Toggling", ClickSound::Toggling, Way::Once, &AudioSoundControl::toggling},
    {"Drag", ClickSound::Drag, Way::Once, &AudioSoundControl::dragSound},
    {"PenScratch", ClickSound::PenScratch, Way::AsClip, &AudioSoundControl::penScratch},
    {"TypedToggling", ClickSound::TypedToggling, Way::AsClip, &AudioSoundControl::toggling},
};

// The control with its own source, as its template gives it, and the three volumes apart, so
// a kind played the wrong way shows in its volume.
class ClickSoundKindsTest : public ClickSoundsTest, public ::testing::WithParamInterface<KindCase>
{
protected:
    void SetUp() override
    {
        // The base builds the sound control, so its source and volumes can be replaced only
        // afterwards.
        ClickSoundsTest::SetUp();
        Sound().SetAudioSource(std::make_shared<StreamingAudioSourceInterop>("", Sound().GetObject(), false));
        Sound().soundVolume_ = 0.3f;
        Sound().bellVolume_ = 0.4f;
    }

    // Valid only after SetUp, which gives the control its source.
    StreamingAudioSourceInterop& Own() { return *Sound().audioSource(); }
};

TEST_P(ClickSoundKindsTest, EachKindPlaysItsClipTheWayItsWidgetAsks)
{
    const KindCase& kind = GetParam();
    ClickSounds::Play(kind.sound);
    const std::vector<const engine::AudioSource*> shots = ShotSources();
    switch (kind.way)
    {
    case Way::Once:
        ASSERT_NE(Sound().*kind.clip, nullptr);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0]->Clip(), Sound().*kind.clip);
        EXPECT_FLOAT_EQ(shots[0]->Volume(), AudioControlBase::staticSoundVolume);
        EXPECT_FALSE(Own().isPlaying());
        break;
    case Way::RandomNote:
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NE(shots[0]->Clip(), nullptr);
        // The note is picked at random, so the test asks only that it is one of the control's
        // notes. The row's clip is null here and must not be applied.
        EXPECT_NE(std::find(Sound().notes.begin(), Sound().notes.end(), shots[0]->Clip()),
                  Sound().notes.end());
        EXPECT_FLOAT_EQ(shots[0]->Volume(), 0.4f);
        EXPECT_FALSE(Own().isPlaying());
        break;
    // The mirror image of the one-shot cases: the world holds no shot, and the control's own
    // source carries clip, volume and playing state.
    case Way::AsClip:
        ASSERT_NE(Sound().*kind.clip, nullptr);
        EXPECT_TRUE(shots.empty()) << "no one-shot";
        EXPECT_EQ(Own().clip(), Sound().*kind.clip);
        EXPECT_TRUE(Own().isPlaying());
        EXPECT_FALSE(Own().loop());
        EXPECT_FLOAT_EQ(Own().volume(), 0.3f);
        break;
    }
}

TEST_P(ClickSoundKindsTest, NoKindPlaysWithTheSoundSettingOff)
{
    // SetUp turned the setting on, so it is switched off here; both routes, one-shots and the own
    // source, must then stay silent.
    Settings::SetSoundOn(false);
    ClickSounds::Play(GetParam().sound);
    EXPECT_TRUE(Shots().empty());
    EXPECT_FALSE(Own().isPlaying());
}

// The row's name becomes the end of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ClickSoundKindsTest, ::testing::ValuesIn(kindCases),
                         [](const ::testing::TestParamInfo<KindCase>& row)
                         { return std::string(row.param.name); });

} // namespace
} // namespace pelluvia

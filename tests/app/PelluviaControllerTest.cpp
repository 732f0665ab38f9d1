/*
 * Checks the static state of PelluviaController: screen metrics, navigation style, modes, fonts,
 * audio channels, home background and rotation, along with the star effect and the low-memory
 * report. SetUp builds a camera and a root object and connects the wiring through which choices
 * made in the controller reach the player, shell and task classes. Most tests then set the inputs
 * (screen, settings, server flags), call the matching Init method and read the static fields. As
 * those fields outlive a single call, the loops reset or rewrite their inputs before each case.
 */
#include "app/PelluviaController.h"

#include "app/AppConfig.h"
#include "app/Dbg.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/BackgrdMusicController.h"
#include "player/DonePanel.h"
#include "player/PlayerWiring.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "shell/AppTemplates.h"
#include "shell/Main.h"
#include "shell/PelluviaStartup.h"
#include "shell/ShellWiring.h"
#include "shell/StarsFlyEffect.h"
#include "tasks/drawing/TaskColorizeImageScript.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/toolkit/ToolkitWiring.h"
#include "tests/app/AppTestFixture.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/resources/Templates.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

class PelluviaControllerTest : public test::AppTest
{
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        // The templates are registered before anything is built, as later steps make objects from
        // them.
        AppTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
        engine::Object& cameraObject = driver.world.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        // The orthographic size is half the visible height, so the view is 200 units high. On the
        // 1000 x 2000 screen used below, one unit is 10 pixels and the width is 100 units.
        camera.orthographicSize = 100.0f;
        PelluviaController::mainCamera = camera;
        rootObject = &driver.world.CreateObject("Main");
        PelluviaController::mainScript = rootObject->AddComponent<Main>();
        // The navigation style and the unsafe-band overlays reach the layers above by events.
        ToolkitWiring::Connect(*rootObject);
        PlayerWiring::Connect(*rootObject);
        ShellWiring::Connect(*rootObject);
    }

    // Leaving out the safe area passes an empty rectangle, which counts as the whole screen being
    // usable.
    void Screen(int width, int height, engine::Rect safe = {})
    {
        driver.world.GetScreen().width = width;
        driver.world.GetScreen().height = height;
        driver.world.GetScreen().safeArea = safe;
    }

    // Gives null when no object has that name, which the tests use to show that something was
    // never made or has been removed.
    static engine::Object* Find(std::string_view name) { return engine::World::Current()->Find(name); }

    engine::Object* rootObject = nullptr;
};

TEST_F(PelluviaControllerTest, ScreenMetricsFollowTheSafeArea)
{
    struct Case
    {
        const char* what;
        engine::Rect safe; // pixels of a 1000 x 2000 screen
        bool disableFlag;
        float height;
        float bottom;
        float top;
        float offset;
    };
    // In each row height, bottom and top add up to 200, and the offset is half of bottom minus
    // top. For the notch, 100 of 2000 px are lost at the top: height 190, top 10, offset (0 - 10)
    // / 2 = -5. In the last row the safe area leaves 100 px at both ends; 40 px are given back at
    // each, so the area grows from 1800 to 1880 px, or 188 units, with bands of 6.
    const Case cases[] = {
        {"the whole screen", {}, false, 200.0f, 0.0f, 0.0f, 0.0f},
        {"a 5 % notch at the top", {0, 0, 1000, 1900}, false, 190.0f, 0.0f, 10.0f, -5.0f},
        {"the flag ignores the notch", {0, 0, 1000, 1900}, true, 200.0f, 0.0f, 0.0f, 0.0f},
        // A bottom inset of 100 px shrinks to 60 px and the area grows by 80 px.
        {"an inset at the bottom", {0, 100, 1000, 1800}, false, 188.0f, 6.0f, 6.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Safe area state must not carry over from the case before, as each case gives the same
        // screen size with other cut-outs.
        SafeAreaHelper::ResetForTests();
        Screen(1000, 2000, c.safe);
        Settings::SetFlag(Settings::DisableSafeArea, c.disableFlag);
        PelluviaController::InitBaseObjs();
        PelluviaController::InitSafeArea();
        // The full height stays 200 in every case; the safe area changes ScreenHeight alone.
        EXPECT_FLOAT_EQ(PelluviaController::ScreenHeightUnSafe, 200.0f);
        EXPECT_NEAR(PelluviaController::ScreenHeight, c.height, 1e-3f);
        EXPECT_FLOAT_EQ(PelluviaController::ScreenWidth, 100.0f);
        EXPECT_NEAR(PelluviaController::unsafeAreaBotHeight, c.bottom, 1e-3f);
        EXPECT_NEAR(PelluviaController::unsafeAreaTopHeight, c.top, 1e-3f);
        EXPECT_NEAR(PelluviaController::objectsPosYoffset, c.offset, 1e-3f);
        // The layout sizes follow the safe height, not the full one: with the notch, 190 gives a
        // padding of 2.375 and a done star position of 30.4.
        EXPECT_NEAR(PelluviaController::padding, c.height * 0.0125f, 1e-4f);
        EXPECT_NEAR(PelluviaController::doneStarPosY, c.height * 0.16f, 1e-3f);
        EXPECT_NEAR(PelluviaController::safeAspect, 100.0f / c.height, 1e-4f);
        EXPECT_FALSE(PelluviaController::landscape);
        EXPECT_NEAR(PelluviaController::objectsTrf->LocalPosition().y, c.offset, 1e-3f);
        // The top of the bar lies 8 % of the safe height above its lower edge, counted from the
        // centre: for 190 that is 15.2 - 95 = -79.8.
        EXPECT_NEAR(PelluviaController::NaviBarTopYPos(), c.height * 0.08f - c.height * 0.5f, 1e-3f);
    }
}

TEST_F(PelluviaControllerTest, UnsafeBandsAreCoveredOnlyWhenThereAreAny)
{
    Screen(1000, 2000);
    PelluviaController::InitSafeArea();
    EXPECT_EQ(Find("TopOverlay"), nullptr);
    EXPECT_EQ(Find("BottomOverlay"), nullptr);

    Screen(1000, 2000, {0, 0, 1000, 1900});
    PelluviaController::InitSafeArea();
    engine::Object* top = Find("TopOverlay");
    ASSERT_NE(top, nullptr);
    // The screen reaches up to 100 and the band is 10 high, so its centre is at 95.
    EXPECT_FLOAT_EQ(top->LocalPosition().y, 95.0f);
    EXPECT_FLOAT_EQ(top->LocalPosition().z, PelluviaController::unSafePosZ);
    auto* sprite = top->GetComponent<PelSprite>();
    ASSERT_NE(sprite, nullptr);
    // The band is wider than the screen by one padding.
    EXPECT_NEAR(sprite->Size().x, 100.0f + PelluviaController::padding, 1e-4f);
    EXPECT_NEAR(sprite->Size().y, 10.0f, 1e-4f);
    EXPECT_EQ(sprite->Color(), Dbg::Black);

    // A turn to a screen without cut-outs hides the bands again.
    Screen(1000, 2000);
    PelluviaController::InitSafeArea();
    // The band is switched off, not destroyed, so the pointer taken earlier is still good to read.
    EXPECT_FALSE(top->ActiveSelf());
}

TEST_F(PelluviaControllerTest, NavigationStyleFollowsStoredAndServerChoices)
{
    struct Case
    {
        const char* what;
        bool stored;
        bool developerSet;
        bool serverForces;
        bool expected;
        int storedAfter;
    };
    // A developer's choice beats the server's flag, and the server's flag beats an empty store. A
    // style forced by the server is also written to the store, which is why the second row ends
    // with 1.
    const Case cases[] = {
        {"nothing stored, no server flag", false, false, false, false, 0},
        {"the server forces the new style", false, false, true, true, 1},
        {"a developer chose the old style", false, true, true, false, 0},
        {"a stored new style", true, false, false, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both classes keep static state, so without these resets the forced style of the second
        // case would reach the third.
        PelluviaController::ResetForTests();
        Features::ResetForTests();
        Settings::SetFlag(Settings::NaviNewMode, c.stored);
        Settings::SetFlag(Settings::NaviModeDevSetted, c.developerSet);
        if (c.serverForces) Features::flags["ForceNewNav"] = "true";
        PelluviaController::InitNewNav();
        EXPECT_EQ(PelluviaController::IsNewNavi, c.expected);
        // Reads the store by its raw key, so a change of the key behind NaviNewMode fails here;
        // users' stored choices depend on it.
        EXPECT_EQ(Store().GetInt("Navi_newMode"), c.storedAfter);
        // These three belong to higher layers and change through the wiring made in SetUp. The
        // last is the inverse of the others: the done bar belongs to the old style.
        EXPECT_EQ(TaskScript::newDoneButtonStyle, c.expected);
        EXPECT_EQ(DonePanel::isNewStyle, c.expected);
        EXPECT_EQ(TaskColorizeImageScript::isDoneBar, !c.expected);
    }
    // Once forced, the new style stays without the server flag.
    PelluviaController::ResetForTests();
    Features::ResetForTests();
    Settings::SetFlag(Settings::NaviModeDevSetted, false);
    Settings::SetFlag(Settings::NaviNewMode, false);
    Features::flags["ForceNewNav"] = "true";
    PelluviaController::InitNewNav();
    Features::ResetForTests();
    // The server flag and the remembered force are both cleared, so neither can account for the
    // new style in the second call.
    PelluviaController::isForceNewNav = false;
    PelluviaController::InitNewNav();
    EXPECT_TRUE(PelluviaController::IsNewNavi);
}

TEST_F(PelluviaControllerTest, DeveloperModesComeFromTheirFlags)
{
    Settings::SetFlag(Settings::FennowMode, true);
    Settings::SetFlag(Settings::TeacherMode, true);
    PelluviaController::InitMode();
    EXPECT_TRUE(PelluviaController::IsTeacherMode);
    EXPECT_TRUE(PelluviaController::IsDisableDevPanel);
    EXPECT_TRUE(PelluviaController::IsDisableBiblePanel);
    // The teacher flag stays set, so the second InitMode gives back the Bible panel but keeps the
    // developer panel disabled.
    Settings::SetFlag(Settings::FennowMode, false);
    PelluviaController::InitMode();
    EXPECT_FALSE(PelluviaController::IsDisableBiblePanel);
    EXPECT_TRUE(PelluviaController::IsDisableDevPanel);
}

TEST_F(PelluviaControllerTest, SwitchedPropertiesCombineServerAndDeveloperFlags)
{
    Settings::SetFlag(Settings::EnableChat, true);
    Features::flags["disableChat"] = "true";
    // The server's switch wins over the user's setting until developer mode is turned on.
    EXPECT_FALSE(PelluviaController::enableChat());
    Settings::SetDeveloperMode(true);
    EXPECT_TRUE(PelluviaController::enableChat());

    EXPECT_FALSE(PelluviaController::enableFullBible());
    AppConfig::EnableFullBible = true;
    EXPECT_TRUE(PelluviaController::enableFullBible());
    // Developer mode is still on here, yet the server's switch wins: it does not lift this block
    // as it does for chat.
    Features::flags["disableFullBible"] = "true";
    EXPECT_FALSE(PelluviaController::enableFullBible());

    EXPECT_TRUE(PelluviaController::CantReadTaskTypes().empty());
    // Empty pieces between and after commas are dropped, so four pieces give two names.
    Features::strings["cantReadTaskTypes"] = "video,,slide_show,";
    EXPECT_EQ(PelluviaController::CantReadTaskTypes(), (std::vector<std::string>{"video", "slide_show"}));
    Features::strings["cantReadTaskTypes"] = "other";
    // The list is kept once it has been read with content, so the new string is ignored and the
    // size stays 2. The earlier read without a string did not fix an empty list.
    EXPECT_EQ(PelluviaController::CantReadTaskTypes().size(), 2u);
}

TEST_F(PelluviaControllerTest, FontsComeFromTheStoredNameUntilChosen)
{
    struct Case
    {
        const char* font;
        const char* prefab;
        float spacing;
        float custom;
    };
    // The last row is a name without settings of its own: it gets the common prefab and spacing
    // 1.0, but a custom spacing of 0.7, not the 0.95 of NotoSans.
    const Case cases[] = {
        {"NotoSans", "TextUI", 1.0f, 0.95f},
        {"PequenaNeo", "TextUINew", 1.3f, 1.05f},
        {"Siddhanta Orlev", "TextUiHindi", 0.7f, 0.7f},
        {"Other", "TextUI", 1.0f, 0.7f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.font);
        Store().SetString("cur_font", c.font);
        PelluviaController::InitFontPref();
        EXPECT_EQ(PelluviaController::FontPrefabName(), c.prefab);
        EXPECT_FLOAT_EQ(PelluviaController::defaultFontLineSpacing(), c.spacing);
        EXPECT_FLOAT_EQ(PelluviaController::customFontLineSpacing(), c.custom);
    }
    // The store still holds "Other" from the last case. InitFont, unlike InitFontPref, replaces it
    // with its own choice and writes that back.
    PelluviaController::InitFont();
    EXPECT_EQ(PelluviaController::CurrentFont(), "NotoSans");
    EXPECT_EQ(Store().GetString("cur_font"), "NotoSans");
    Settings::SetFlag(Settings::IsNewFont, true);
    PelluviaController::InitFont();
    EXPECT_EQ(PelluviaController::FontPrefabName(), "TextUINew");
}

TEST_F(PelluviaControllerTest, InitBuildsTheAudioChannelsAndChecksTheProfile)
{
    // The first name in the list becomes the avatar and is also saved in the settings, as the last
    // two checks show.
    AvatarsScene::avatarList() = {"fox", "owl"};
    PelluviaStartup::Init();
    ASSERT_TRUE(PelluviaController::soundControl);
    engine::Object& audio = PelluviaController::soundControl->GetObject();
    // A missing template shows up as an error in the log, so the log is checked as well as the
    // objects.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "No object template"), 0);
    EXPECT_TRUE(PelluviaController::soundControl->audioSource()) << "its own source comes with the template";
    // All eight audio controls sit on the one object that carries soundControl.
    EXPECT_EQ(audio.GetComponents<AudioControlBase>().size(), 8u);
    // Encouragement lowers the other channels while it plays; the main voice-over does not.
    EXPECT_TRUE(PelluviaController::voiceoOver4Encouragement->isDuckOthers);
    EXPECT_FALSE(PelluviaController::voiceOverAudio->isDuckOthers);
    EXPECT_EQ(PelluviaController::backgroundAudio->audioKind, AudioControlBase::AudioKind::Music);
    EXPECT_EQ(PelluviaController::voiceOver4Answers->audioKind, AudioControlBase::AudioKind::Voiceover);
    EXPECT_TRUE(PelluviaController::backgrdMusicController);
    EXPECT_EQ(PelluviaController::avatarStr, "fox");
    EXPECT_EQ(Settings::Avatar(), "fox");
}

TEST_F(PelluviaControllerTest, TheHomeBackgroundIsKeptForReuse)
{
    Screen(1000, 2000, {0, 0, 1000, 1900});
    // Makes objectsTrf ready, the parent under which the background is placed.
    PelluviaController::InitBaseObjs();
    PelluviaController::InitSafeArea();
    engine::Object* background = PelluviaController::LoadHomeBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Name(), "HomeBackground");
    EXPECT_EQ(background->Parent(), PelluviaController::objectsTrf.Get());
    // The notch moves the parent down by 5 units, and the local y of 5 cancels this: -5 + 5 = 0,
    // so the background is centred on the full screen, not on the safe area.
    EXPECT_EQ(background->LocalPosition(), (engine::Vec3{0.0f, 5.0f, 5.0f}));
    PelluviaController::UnloadHomeBackground();
    EXPECT_FALSE(background->ActiveSelf());
    // Unloading only hides the object, and the next load must return the same one, not build a
    // second.
    EXPECT_EQ(PelluviaController::LoadHomeBackground(), background);
    EXPECT_TRUE(background->ActiveSelf());
    // The setting is looked at before the kept object, so a background that is already loaded is
    // not returned either.
    AppConfig::isShowHomeBackGrd = false;
    EXPECT_EQ(PelluviaController::LoadHomeBackground(), nullptr);
}

TEST_F(PelluviaControllerTest, FitNamesAreExact)
{
    EXPECT_EQ(PelluviaController::GetFitFromString("height"), PelluviaController::Fit::Height);
    EXPECT_EQ(PelluviaController::GetFitFromString("width"), PelluviaController::Fit::Width);
    EXPECT_EQ(PelluviaController::GetFitFromString("stretch"), PelluviaController::Fit::Stretch);
    // The comparison is case-sensitive, and a name that doesn't match, the empty one included,
    // gives Best.
    EXPECT_EQ(PelluviaController::GetFitFromString("Height"), PelluviaController::Fit::Best);
    EXPECT_EQ(PelluviaController::GetFitFromString(""), PelluviaController::Fit::Best);
}

TEST_F(PelluviaControllerTest, APausedStarFlyStillEndsOnTime)
{
    auto& task = rootObject->AddComponent<StarsFlyEffect>();
    int calls = 0;
    bool existed = false;
    // The callback writes to locals of this test by reference, which holds as every frame is
    // stepped before the test returns.
    task.EffectTaskCoroutine = task.StartRoutine(task.EffectStarsFlyCo(nullptr,
                                                                       [&](bool value)
                                                                       {
                                                                           ++calls;
                                                                           existed = value;
                                                                       }));
    // The emitter is there before a frame is stepped, so the routine runs up to its first wait as
    // soon as it is started.
    ASSERT_NE(Find("ParticleEmitter"), nullptr);
    driver.Steps(60, 1.0 / 60.0);
    task.DoPauseEffects(true);
    // One second has run before the pause. These 110 frames bring the total to 170, about 2.83 s,
    // and the 20 after them to 190, about 3.17 s. The effect ends between the two, so the pause
    // does not delay it.
    driver.Steps(60 * 2 - 10, 1.0 / 60.0);
    EXPECT_EQ(calls, 0);
    driver.Steps(20, 1.0 / 60.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(existed);
    EXPECT_EQ(Find("ParticleEmitter"), nullptr);
}

TEST_F(PelluviaControllerTest, StoppingTheStarFlyRemovesItWithoutACallback)
{
    auto& task = rootObject->AddComponent<StarsFlyEffect>();
    int calls = 0;
    task.EffectTaskCoroutine = task.StartRoutine(task.EffectStarsFlyCo(nullptr, [&](bool) { ++calls; }));
    driver.Steps(10);
    // Stopping must end the routine as well as remove the emitter; the many frames after it would
    // let a routine still running make its call.
    task.DoStopEffects();
    driver.Steps(300);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Find("ParticleEmitter"), nullptr);
}

TEST_F(PelluviaControllerTest, AutoRotationAllowsTheThreeUsualOrientations)
{
    // The second argument picks the orientation set at once: true gives LandscapeLeft, false gives
    // Portrait. Upright portrait is left out of the automatic turns here while the upside-down one
    // stays allowed.
    PelluviaController::SetScreenAutoRotation(false, true);
    // A reference, so the later checks see each change without fetching the screen again.
    const engine::Screen& screen = driver.world.GetScreen();
    EXPECT_FALSE(screen.autorotateToPortrait);
    EXPECT_TRUE(screen.autorotateToPortraitUpsideDown);
    EXPECT_EQ(screen.orientation, engine::ScreenOrientation::LandscapeLeft);
    PelluviaController::SetScreenAutoRotation(false, false);
    EXPECT_EQ(screen.orientation, engine::ScreenOrientation::Portrait);
    PelluviaController::SetScreenAutoRotation(true, false);
    EXPECT_TRUE(screen.autorotateToLandscapeRight);
}

TEST_F(PelluviaControllerTest, LowMemoryIsADeveloperWarningOnScreen)
{
    AppRoot::session.didStart = true;
    // The memory summary exists once 1.9 s of foreground time have passed.
    AppRoot::session.totalTimeSpentInForeground = 5.0f;
    // One call gives both one log line, marked for display on screen, and one analytics event.
    PelluviaStartup::LogLowMemoryEvent("HomeScene");
    EXPECT_EQ(
        log.Count(engine::LogLevel::Log, "<show_on_screen>HomeScene: Low memory! Mem Used/Free App/GC: "), 1);
    ASSERT_EQ(AnalyticsClient::Instance().Events().size(), 1u);
}

} // namespace
} // namespace pelluvia

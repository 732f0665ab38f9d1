#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/CurrentTask.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "engagement/AvatarsScene.h"
#include "engagement/NotifyScene.h"
#include "engagement/UserInfoScript.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/framework/HandHelper.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tests/support/app/ShotLanguages.h"
#include "tests/support/app/TestScreen.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "tests/tasks/stories/SystemStoryFixture.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

namespace pelluvia
{
namespace
{

bool Differs(::test::PixelShot& shot, engine::Vec2 a, engine::Vec2 b)
{
    return !(shot.At(a) == shot.At(b));
}

// The nickname record: one entry per avatar, each ended by ";", and a typed ";" or "%" kept
// inside its own entry.
TEST(AvatarNicksTest, TheRecordKeepsEveryNicknameInItsPlace)
{
    struct Case
    {
        std::map<int, std::string> nicks;
        int count;
        std::string record;
    };
    const Case cases[] = {
        {{}, 3, ";;;"},
        {{{2, "Max"}}, 4, ";;Max;;"},
        {{{0, "Ann;Bo"}, {1, "50%"}}, 3, "Ann%3BBo;50%25;;"},
        {{{1, "Zoë"}}, 2, ";Zoë;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(AvatarsScene::EncodeNicks(c.nicks, c.count), c.record);
        EXPECT_EQ(AvatarsScene::DecodeNicks(c.record), c.nicks);
    }
    // An older record without escapes reads as it was written.
    EXPECT_EQ(AvatarsScene::DecodeNicks(";Max;;Leo;"), (std::map<int, std::string>{{1, "Max"}, {3, "Leo"}}));
    EXPECT_TRUE(AvatarsScene::DecodeNicks("").empty());
}

class EngagementPixelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder(folder.Path());
        ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
        ::test::InstallShotLanguages({"en", "ru"});
        Settings::SetLanguage("en");
        ::test::LoadSampleAppTexts();
    }
    void TearDown() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder({});
    }
    static void WriteFlag(const char* code)
    {
        const std::filesystem::path file =
            Storage::Directory() + Storage::GetLanguagesFlagsPath() + std::string(code) + ".png";
        std::filesystem::create_directories(file.parent_path());
        std::ifstream source(::test::SourceDir() / "resources" / "Textures" / "Flags" /
                                 (std::string(code) + ".png"),
                             std::ios::binary);
        std::ofstream(file, std::ios::binary) << source.rdbuf();
    }

    const engine::ScopedTempFolder folder{"pelluvia-engagement-pixels"};
};

// The wizard's age step on a fresh age: the wheel of ages, the language button with its flag
// and the OK button, which stays off until an age is turned to.
TEST_F(EngagementPixelTest, TheWizardsAgeStep)
{
    ::test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    WriteFlag("en");
    Settings::SetInt("IsLanguageConfirmed", 1);
    UserInfoScript* wizard = UserInfoScript::Instance();
    ASSERT_NE(wizard, nullptr);
    wizard->InitScene();
    shot.Steps(60);
    ASSERT_NE(wizard->Wheel(), nullptr);
    EXPECT_EQ(wizard->viewMode, UserInfoScript::ViewMode::Age);
    EXPECT_FALSE(wizard->OkButton()->Enabled());
    wizard->Wheel()->SetPoint(u"4");
    shot.Steps(60);
    EXPECT_EQ(wizard->sAge, "4");
    EXPECT_TRUE(wizard->cantReadPanelIsShown) << "4 is within the can't-read age";
    EXPECT_TRUE(wizard->OkButton()->Enabled());
    shot.Save("engagement-wizard");
    const engine::Vec3 ok = wizard->OkButton()->GetObject().Position();
    EXPECT_TRUE(Differs(shot, {ok.x, ok.y}, {ok.x, ok.y + 120.0f}));
    const engine::Vec3 wheel = wizard->Wheel()->GetObject().Position();
    EXPECT_TRUE(Differs(shot, {wheel.x, wheel.y}, {-600.0f, 0.0f})) << "the wheel is drawn";
    // The wheel stands on its rounded card: the frame's filled corners show the card's cream,
    // not a box of another colour around the drum.
    const engine::Object* frame = wizard->Wheel()->GetObject().FindDeep("wheelFrame");
    ASSERT_NE(frame, nullptr);
    const engine::Vec3 centre = frame->Position();
    const engine::Vec2 half = wizard->Wheel()->WheelFrameSize() * 0.5f;
    const engine::Color cream = ColorUtils::Theme(PelluviaColors::ShadeWhite);
    for (const engine::Vec2 corner : {engine::Vec2{-1.0f, 1.0f}, engine::Vec2{1.0f, -1.0f}})
    {
        const engine::Color32 seen =
            shot.At({centre.x + corner.x * (half.x - 4.0f), centre.y + corner.y * (half.y - 4.0f)});
        EXPECT_NEAR(seen.r, cream.r * 255.0f, 6.0f);
        EXPECT_NEAR(seen.g, cream.g * 255.0f, 6.0f);
        EXPECT_NEAR(seen.b, cream.b * 255.0f, 6.0f);
    }
    const engine::Object* card = wizard->GetObject().FindDeep("WheelCard");
    ASSERT_NE(card, nullptr);
    // Around the frame the card's cream reaches on; beyond the card's rounded corner the
    // screen's own background shows.
    const engine::Color32 margin =
        shot.At({centre.x, centre.y + half.y + 0.5f * PelluviaController::padding});
    EXPECT_NEAR(margin.b, cream.b * 255.0f, 6.0f);
    const float out = 1.5f * PelluviaController::padding - 1.0f;
    EXPECT_TRUE(Differs(shot, {centre.x - half.x - out, centre.y + half.y + out},
                        {centre.x, centre.y + half.y + 0.5f * PelluviaController::padding}))
        << "the card's corner is rounded";
}

class WizardFirstAgePixelTest : public EngagementPixelTest,
                                public ::testing::WithParamInterface<std::pair<int, int>>
{
};

// The first age step, no age chosen yet ("-"), at both window shapes: the OK button is disabled
// and looks it, the hidden can't-read note lies behind the wheel (not printed across it), the
// language button shows the flag alone, and the wheel's hint hand comes by itself.
TEST_P(WizardFirstAgePixelTest, NothingToConfirmYetAndTheHandShowsHow)
{
    const auto [width, height] = GetParam();
    ::test::PixelShot shot;
    if (!shot.Open(width, height)) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    WriteFlag("en");
    Settings::SetInt("IsLanguageConfirmed", 1);
    UserInfoScript* wizard = UserInfoScript::Instance();
    ASSERT_NE(wizard, nullptr);
    wizard->InitScene();
    shot.Steps(60);
    ASSERT_NE(wizard->Wheel(), nullptr);
    ASSERT_EQ(wizard->sAge, "-");
    ButtonS_UI* ok = wizard->OkButton();
    EXPECT_FALSE(ok->Enabled());
    EXPECT_EQ(ok->ButtonColor(), ButtonColors::RedDisabled) << "the OK button looks disabled";

    // Where the object's own drawable comes in the frame's order, -1 when not drawn.
    const auto drawIndex = [&](const engine::Object& of)
    {
        const auto& order = shot.Renderer().DrawOrder();
        for (std::size_t i = 0; i < order.size(); ++i)
            if (const engine::Drawable* d = order[i].drawable.Get(); d && &d->GetObject() == &of)
                return static_cast<int>(i);
        return -1;
    };
    shot.Frame();
    engine::Object* note = wizard->GetObject().FindDeep("Note");
    ASSERT_NE(note, nullptr);
    const int noteAt = drawIndex(*note);
    // The drum, the wheel's face.
    int wheelAt = -1;
    const auto& order = shot.Renderer().DrawOrder();
    for (std::size_t i = 0; i < order.size() && wheelAt < 0; ++i)
        if (const engine::Drawable* d = order[i].drawable.Get();
            d && d->GetObject().Name() == "WheelMesh" && d->GetObject().IsChildOf(wizard->GetObject()))
            wheelAt = static_cast<int>(i);
    ASSERT_GE(wheelAt, 0);
    EXPECT_LT(noteAt, wheelAt) << "the hidden note is drawn over the wheel";

    engine::Object* language = wizard->GetObject().FindDeep("ButtonLg");
    ASSERT_NE(language, nullptr);
    ASSERT_NE(language->FindChild("flag"), nullptr);
    const auto* languageButton = language->GetComponent<ButtonS_UI>();
    ASSERT_NE(languageButton, nullptr);
    if (const engine::SpriteRenderer* icon = languageButton->IconSprite())
    {
        EXPECT_FALSE(icon->Enabled()) << "the button's own icon shows through the flag";
    }

    // The hint comes within five seconds without a touch.
    shot.Steps(300);
    ASSERT_TRUE(HandHelper::IsInstance());
    EXPECT_TRUE(HandHelper::Instance()->IsScriptRunning()) << "the hint hand plays";
    shot.Save("engagement-wizard-first-" + std::to_string(width) + "x" + std::to_string(height));
}

INSTANTIATE_TEST_SUITE_P(Windows, WizardFirstAgePixelTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const auto& c)
                         { return std::to_string(c.param.first) + "x" + std::to_string(c.param.second); });

// The avatar step: the wheel of avatar faces under the question, the name in the bubble and the
// forward button. An unknown stored avatar turns the wheel to the first; a nickname typed in
// the bubble is kept in its own entry; the forward button stores the avatar and closes.
TEST_F(EngagementPixelTest, TheAvatarStep)
{
    ::test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    AvatarsScene::InitAvartarsList();
    ASSERT_EQ(AvatarsScene::avatarList(), (std::vector<std::string>{"lamb", "lion", "bear", "dove"}));
    PelluviaController::avatarStr = "unicorn";
    AvatarsScene* scene = AvatarsScene::Instance();
    ASSERT_NE(scene, nullptr);
    scene->InitScene();
    shot.Steps(90);
    ASSERT_NE(scene->Wheel(), nullptr);
    EXPECT_EQ(scene->itemInxLast, 0);
    EXPECT_EQ(PelluviaController::avatarStr, "lamb");
    ASSERT_NE(scene->Bubble(), nullptr);
    EXPECT_EQ(scene->Bubble()->GetTitleText(), u"Lamb");
    EXPECT_EQ(Settings::UserAgeString(), "3");
    shot.Save("engagement-avatar");
    const engine::Vec3 ok = scene->OkButton()->GetObject().Position();
    EXPECT_TRUE(Differs(shot, {ok.x, ok.y}, {ok.x + 150.0f, ok.y}));

    // A tap on the bubble opens the nickname field; a tap elsewhere keeps what was typed.
    auto tap = [&](engine::Vec2 world)
    {
        shot.World().GetInput().InjectMouseMove(::test::TestScreen::Pixel(world));
        shot.World().GetInput().InjectMouseButton(0, true);
        shot.Steps(1);
        shot.World().GetInput().InjectMouseButton(0, false);
        shot.Steps(1);
    };
    const engine::Vec3 bubble = scene->Bubble()->GetObject().Position();
    tap({bubble.x, bubble.y - 20.0f});
    ASSERT_NE(scene->NickField(), nullptr);
    scene->NickField()->SetText(u"Max;1");
    tap({-560.0f, 250.0f});
    EXPECT_EQ(scene->NickField(), nullptr);
    EXPECT_EQ(Settings::GetString(AvatarsScene::nicksKey, ""), "Max%3B1;;;;");
    EXPECT_EQ(scene->Bubble()->GetTitleText(), u"Max;1");
    scene->SetSelectionEffect(1);
    EXPECT_EQ(scene->Bubble()->GetTitleText(), u"Lion");
    scene->SetSelectionEffect(0);
    EXPECT_EQ(scene->Bubble()->GetTitleText(), u"Max;1");

    int closed = 0;
    engine::Object& listener = shot.World().CreateObject("Listener");
    AvatarsScene::wizardClosed.Subscribe(listener, [&] { ++closed; });
    scene->OkButton()->Click();
    shot.Steps(5);
    EXPECT_EQ(Settings::Avatar(), "lamb");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(AvatarsScene::InstanceOrNull(), nullptr);

    // In the next run of the app (the lists read afresh), the bubble greets the stored avatar by
    // its stored nickname at once.
    shot.Steps(5);
    AvatarsScene::ResetForTests();
    AvatarsScene::InitAvartarsList();
    AvatarsScene* again = AvatarsScene::Instance();
    ASSERT_NE(again, nullptr);
    again->InitScene();
    ASSERT_NE(again->Bubble(), nullptr);
    EXPECT_EQ(again->itemInxLast, 0);
    EXPECT_EQ(again->Bubble()->GetTitleText(), u"Max;1");
}

class ReminderPixelTest : public test::FrameworkTest
{
};

// The reminder prompt on a first showing: the title, the wheel of hours on "at this time" on its
// cream card, and the two buttons.
TEST_F(ReminderPixelTest, TheReminderPrompt)
{
    ::test::PixelShot shot(driver);
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    PelluviaController::ScreenHeightUnSafe = 720.0f;
    PelluviaController::mainCamera = shot.Camera();
    ::test::LoadSampleAppTexts();
    Settings::SetUserNotifyMinute(-1);
    TaskAnimatedStory story;
    test::MakeSystemStory(story, lesson, 12.0f);
    story.storyImages = {test::StoryText("title", "TITLE", u"When shall we remind you to play?")};
    test::PlayStory(story, *taskObject);
    NotifyScene& notify = driver.world.CreateObject("NotifyScene", taskObject).AddComponent<NotifyScene>();
    for (int i = 0; i < 120; ++i)
        shot.Steps(1);
    shot.Save("engagement-reminder");
    ASSERT_TRUE(notify.wheel3d);
    EXPECT_EQ(notify.wheel3d->SelectedItemIndex(), NotifyScene::anyTimeIndex);
    ASSERT_TRUE(notify.confirmBtn);
    const engine::Vec3 confirm = notify.confirmBtn->GetObject().Position();
    EXPECT_TRUE(Differs(shot, {confirm.x, confirm.y}, {confirm.x + 300.0f, confirm.y}));
    const engine::Vec3 wheel = notify.wheel3d->GetObject().Position();
    EXPECT_TRUE(Differs(shot, {wheel.x, wheel.y}, {-600.0f, wheel.y}));
    // The frame's filled corners stand on a card of the page's cream: they showed as a black box.
    const engine::Vec2 half = notify.wheel3d->WheelFrameSize() * 0.5f;
    const engine::Color cream = ColorUtils::Theme(PelluviaColors::ShadeWhite);
    for (const engine::Vec2 corner : {engine::Vec2{-1.0f, 1.0f}, engine::Vec2{1.0f, -1.0f}})
    {
        const engine::Color32 seen =
            shot.At({wheel.x + corner.x * (half.x - 4.0f), wheel.y + corner.y * (half.y - 4.0f)});
        EXPECT_NEAR(seen.r, cream.r * 255.0f, 6.0f);
        EXPECT_NEAR(seen.g, cream.g * 255.0f, 6.0f);
        EXPECT_NEAR(seen.b, cream.b * 255.0f, 6.0f);
    }
}

} // namespace
} // namespace pelluvia

#include "app/PelluviaController.h"
#include "content/tasks/TEventObjectSpine.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "settings/Settings.h"
#include "shell/InfoScene.h"
#include "shell/LangSelectionScene.h"
#include "shell/SettingsScene.h"
#include "shell/ShellScreens.h"
#include "shell/WelcomeScene.h"
#include "storage/Storage.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "tasks/stories/StoriesWiring.h"
#include "tasks/toolkit/PrivacyScene.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tests/support/app/ShotLanguages.h"
#include "tests/support/app/TestScreen.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "tests/tasks/stories/SystemStoryFixture.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UiText.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

namespace pelluvia
{
namespace
{

std::string ReadResource(std::string_view path)
{
    std::ifstream file(::test::SourceDir() / "resources" / std::string(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ShellScreensPixelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder(folder.Path());
        ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
        ::test::InstallShotLanguages({"en", "de", "fr", "ru"});
        Settings::SetLanguage("en");
        // The screens show words, not keys. The all-languages table holds them; the load reports
        // false only because this data folder keeps no copy of the language's own file.
        ::test::LoadSampleAppTexts();
    }
    void TearDown() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder({});
    }

    // The flag pictures as the languages document would have stored them (in the folder of the
    // picture resolution chosen once the window is open).
    static void WriteFlags()
    {
        for (const char* code : {"en", "de", "fr", "ru"})
        {
            const std::string name = std::string(code) + ".png";
            const std::filesystem::path file = Storage::Directory() + Storage::GetLanguagesFlagsPath() + name;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                << ReadResource(std::string("Textures/Flags/") + code + ".png");
        }
    }

    const engine::ScopedTempFolder folder{"pelluvia-shell-pixels"};
};

// The pixel under a world point differs from the panel or the background around it.
bool Differs(::test::PixelShot& shot, engine::Vec2 a, engine::Vec2 b)
{
    return !(shot.At(a) == shot.At(b));
}

// The relative luminance contrast of two colours, 1 to 21.
float Contrast(engine::Color32 a, engine::Color32 b)
{
    const auto luminance = [](engine::Color32 c)
    {
        const auto channel = [](std::uint8_t byte)
        {
            const float v = static_cast<float>(byte) / 255.0f;
            return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST_F(ShellScreensPixelTest, TheSettingsPage)
{
    ::test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    Settings::SetInt("HaveMRLesson", 1);
    engine::Object* page = SettingsScene::CreateSceneInstance("Settings");
    ASSERT_NE(page, nullptr);
    shot.Steps(40);
    shot.Save("shell-settings");
    // The music button stands out of the panel at its place.
    auto* scene = page->GetComponent<SettingsScene>();
    ASSERT_TRUE(scene->musicButtTrf);
    const engine::Vec3 music = scene->musicButtTrf->Position();
    EXPECT_TRUE(Differs(shot, {music.x, music.y}, {music.x + 200.0f, music.y}));

    // The reminders' system lesson is not downloaded: its entry is disabled, and its name still
    // reads on the disabled plate.
    ButtonS_UI* notify = scene->butNotify.Get();
    ASSERT_NE(notify, nullptr);
    IPelText* caption = notify->ButtonTextObj();
    ASSERT_NE(caption, nullptr);
    const engine::Vec3 at = notify->GetObject().Position();
    const engine::Color32 plate = shot.At({at.x + 0.45f * notify->ButtonWidth(), at.y});
    const engine::Color c = caption->Color();
    const auto over = [&c](float channel, std::uint8_t under)
    { return static_cast<std::uint8_t>(std::lround(255.0f * c.a * channel + (1.0f - c.a) * under)); };
    const engine::Color32 letters{over(c.r, plate.r), over(c.g, plate.g), over(c.b, plate.b), 255};
    EXPECT_NE(notify->ButtonColor(), scene->btnListColor) << "the entry shows the disabled look";
    EXPECT_GE(Contrast(letters, plate), 4.5f);
}

TEST_F(ShellScreensPixelTest, TheLanguageScreen)
{
    ::test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    WriteFlags();
    engine::Object* screen = LangSelectionScene::CreateSceneInstance(nullptr);
    ASSERT_NE(screen, nullptr);
    shot.Steps(40);
    shot.Save("shell-language");
    auto* scene = screen->GetComponent<LangSelectionScene>();
    ASSERT_EQ(scene->flagObjs.size(), 4u);
    const engine::Vec3 flag = scene->flagObjs[1]->FindChild("flagImg")->Position();
    EXPECT_TRUE(Differs(shot, {flag.x, flag.y}, {flag.x, flag.y + 150.0f}));
}

class LanguageNamesPixelTest : public ShellScreensPixelTest,
                               public ::testing::WithParamInterface<std::pair<int, int>>
{
};

// The small white names under the flags stand on the pale background picture: each one, the
// selected one under its frame's veil too, reads on a plate of its own at 4.5 : 1 or more.
TEST_P(LanguageNamesPixelTest, EveryNameReadsOnItsPlate)
{
    const auto [width, height] = GetParam();
    ::test::PixelShot shot;
    if (!shot.Open(width, height)) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    WriteFlags();
    engine::Object* screen = LangSelectionScene::CreateSceneInstance(nullptr);
    ASSERT_NE(screen, nullptr);
    shot.Steps(40);
    shot.Save("shell-language-" + std::to_string(width) + "x" + std::to_string(height));
    auto* scene = screen->GetComponent<LangSelectionScene>();
    ASSERT_EQ(scene->flagObjs.size(), 4u);

    for (const auto& cell : scene->flagObjs)
    {
        const engine::Object* textObject = cell->FindChild("Text");
        const engine::Object* plate = cell->FindChild("NamePlate");
        ASSERT_NE(textObject, nullptr);
        ASSERT_NE(plate, nullptr) << cell->Name();
        auto* text = textObject->GetComponent<UiText>();
        ASSERT_NE(text, nullptr);
        const engine::Color c = text->Color();
        const engine::Color32 letter{static_cast<std::uint8_t>(std::lround(c.r * 255.0f)),
                                     static_cast<std::uint8_t>(std::lround(c.g * 255.0f)),
                                     static_cast<std::uint8_t>(std::lround(c.b * 255.0f)), 255};
        const engine::Vec3 at = textObject->Position();
        const auto* plateSprite = plate->GetComponent<PelSprite>();
        ASSERT_NE(plateSprite, nullptr);
        const float inset = 0.45f * plateSprite->Size().x * plate->LossyScale().x;
        // Just inside each end of the plate, clear of the letters, on the name's middle row.
        for (float x : {at.x - inset, at.x + inset})
            EXPECT_GE(Contrast(letter, shot.At({x, at.y})), 4.5f) << cell->Name() << " at x " << x;
        // The plates are warm, not grey, and the selected one alone is a bright orange.
        const engine::Color32 plateAt = shot.At({at.x - inset, at.y});
        EXPECT_GT(plateAt.r - plateAt.b, 40) << cell->Name();
        const bool selected =
            cell.Get() == scene->flagObjs[static_cast<std::size_t>(scene->currentLanguageIdx)].Get();
        EXPECT_EQ(plateAt.r - plateAt.g > 90, selected) << cell->Name();
    }
    // The title reads on the page beside its words.
    IPelText* titleText = scene->TitleText();
    const engine::Vec3 title = titleText->Object().Position();
    const engine::Color tc = titleText->Color();
    const engine::Color32 titleLetters{static_cast<std::uint8_t>(std::lround(tc.r * 255.0f)),
                                       static_cast<std::uint8_t>(std::lround(tc.g * 255.0f)),
                                       static_cast<std::uint8_t>(std::lround(tc.b * 255.0f)), 255};
    EXPECT_GE(
        Contrast(titleLetters, shot.At({title.x - 0.5f * titleText->PreferredWidth() - 10.0f, title.y})),
        4.5f);
}

INSTANTIATE_TEST_SUITE_P(Windows, LanguageNamesPixelTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const auto& c)
                         { return std::to_string(c.param.first) + "x" + std::to_string(c.param.second); });

TEST_F(ShellScreensPixelTest, TheInfoMenu)
{
    ::test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    ShellScreens::RegisterTemplates(shot.World().GetOrAddSystem<engine::Templates>());
    Settings::SetPlayerRole("teacher");
    engine::Object* menu = InfoScene::CreateSceneInstance("Info");
    ASSERT_NE(menu, nullptr);
    shot.Steps(40);
    shot.Save("shell-info");
    auto* scene = menu->GetComponent<InfoScene>();
    EXPECT_EQ(scene->socialNames.size(), 4u);
    engine::Object* youtube = menu->FindDeep("youtube");
    ASSERT_NE(youtube, nullptr);
    const engine::Vec3 at = youtube->Position();
    EXPECT_TRUE(Differs(shot, {at.x, at.y}, {at.x, at.y + 60.0f}));
}

TEST_F(ShellScreensPixelTest, ThePrivacyScene)
{
    ::test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    // A home-like screen underneath shows through the dark overlay.
    TaskUtils::CreatePanel(PelluviaController::oObjects.Get(), {0.0f, 0.0f, 10.0f}, {900.0f, 500.0f}, 0.2f,
                           PelluviaColors::ShadeWhite);
    PrivacyScene* scene = PrivacyScene::Instance();
    ASSERT_NE(scene, nullptr);
    shot.Steps(30);
    shot.Save("shell-privacy");
    const engine::Vec3 accept = scene->DoneButton()->GetObject().Position();
    EXPECT_TRUE(Differs(shot, {accept.x, accept.y}, {accept.x, accept.y + 80.0f}));
}

class WelcomeScenePixelTest : public test::FrameworkTest
{
};

// The welcome-back scene as its system lesson shows it, before a tap: the glow and sparkles,
// title and subtitle, the waving kid and the shaking gift box (skeletons loaded from the
// lesson's files).
TEST_F(WelcomeScenePixelTest, TheWelcomeBackScene)
{
    ::test::PixelShot shot(driver);
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    PelluviaController::ScreenHeightUnSafe = 720.0f;
    PelluviaController::mainCamera = shot.Camera();
    WriteData("/welcome/glow.png", ReadResource("Textures/welcome_glow.png"));
    WriteData("/welcome/dots.png", ReadResource("Textures/welcome_dots.png"));
    for (const char* character : {"kid", "box"})
        for (const char* file : {"skeleton.png", "skeleton_atlas.txt", "skeleton_json.json"})
            WriteData(std::string("/welcome/") + character + "/" + file,
                      ReadResource(std::string("Spine/") + character + "/" + file));
    StoriesWiring::Connect(driver.world.CreateObject("wiring"));
    ShellScreens::RegisterTemplates(driver.world.GetOrAddSystem<engine::Templates>());

    TaskAnimatedStory story;
    test::MakeSystemStory(story, lesson, 10.0f);
    const auto image = [](std::string id, float x, std::string path, std::string key, std::u16string text)
    {
        storyImage i;
        i.id = std::move(id);
        i.position = {x, 0.0f, 0.0f};
        i.imagePath = std::move(path);
        i.key = std::move(key);
        i.textContent = std::move(text);
        return i;
    };
    story.storyImages = {image("glow", -2.0f, "/welcome/glow.png", "", u""),
                         image("dots", -1.0f, "/welcome/dots.png", "", u""),
                         image("title", 0.0f, "", "TITLE", u"Welcome back!"),
                         image("subtitle", 1.0f, "", "SUBTITLE", u"We have a present for you"),
                         image("hint", 2.0f, "", "HINT", u"Tap the box")};
    // The child first, the box second, each drawn for a background of its reference height.
    for (const auto& [character, height] : {std::pair{"kid", 172}, std::pair{"box", 200}})
    {
        auto spine = std::make_unique<TEventObjectSpine>();
        spine->type = "spine";
        spine->id = character;
        const std::string folder = std::string("/welcome/") + character + "/";
        spine->texturePaths = {folder + "skeleton.png"};
        spine->dataPath = folder + "skeleton_atlas.txt";
        spine->jsonPath = folder + "skeleton_json.json";
        spine->referenceHeight = height;
        story.taskObjects.push_back(std::move(spine));
    }
    test::PlayStory(story, *taskObject);
    engine::Object& obj = driver.world.CreateObject("WelcomeScene", taskObject);
    WelcomeScene& welcome = obj.AddComponent<WelcomeScene>();
    for (int i = 0; i < 150; ++i)
        shot.Steps(1);
    shot.Save("shell-welcome-back");
    ASSERT_TRUE(welcome.glowTrf);
    ASSERT_TRUE(welcome.btn_back_script);
    EXPECT_TRUE(welcome.btn_back_script->GetObject().ActiveSelf());
    ASSERT_NE(welcome.TitleText(), nullptr);
    EXPECT_EQ(welcome.rewardScore, 100);
    const engine::Vec3 glow = welcome.glowTrf->Position();
    EXPECT_TRUE(Differs(shot, {glow.x, glow.y}, {-600.0f, 340.0f}));
    // Both characters were built and play: the kid waves, the box shakes.
    const engine::Object* box = obj.FindDeep("Box_Spine");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetComponent<SkeletonAnimation>(), nullptr);
    EXPECT_EQ(box->GetComponent<SkeletonAnimation>()->CurrentAnimation(), "1_shake");
    const engine::Object* kid = obj.FindDeep("Kids_Spine");
    ASSERT_NE(kid, nullptr);
    const engine::Vec3 feet = kid->Position();
    EXPECT_TRUE(Differs(shot, {feet.x, feet.y + 60.0f}, {-600.0f, 340.0f})) << "the kid is drawn";
}

} // namespace
} // namespace pelluvia

/*
 * Opens the old style's pause menu over a plain work area and saves a screenshot of it at rest.
 * The static PelluviaController is set up first, since the menu, its bar and the sprite work from
 * that shared state. The lesson's texts and task index follow, and only then is the menu created,
 * slid in and captured.
 */
#include "player/PauseMenuScript.h"

#include "player/INaviBar.h"
#include "tests/player/PlayerNaviFixture.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// Overriding InitObjs alone is enough to create this bar; its other calls keep what INaviBar gives
// them.
class SilentBar final : public INaviBar
{
public:
    void InitObjs() override {}
};

class PauseMenuPixelTest : public PlayerNaviTest
{
};

// The old style's pause menu open over a task: the dark overlay, the key verse and Bible story
// windows and the lesson's thumbnail strip above the bar's place.
TEST_F(PauseMenuPixelTest, TheMenuOpenOverATask)
{
    // The shot brings its own camera, which becomes mainCamera below, so one already in the world
    // is removed first.
    if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
    ::test::PixelShot shot(driver);
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    EXPECT_TRUE(::test::LoadSampleAppTexts()) << "the screen shows words, not keys";
    PelluviaController::mainCamera = &shot.Camera();
    PelluviaController::IsNewNavi = false;
    PelluviaController::ScreenHeightUnSafe = PelluviaController::ScreenHeight;
    ColorUtils::UpdateColorTheme();
    PelluviaController::_NavigationBar =
        &driver.world.CreateObject("Navigationbar").AddComponent<SilentBar>();

    BibleVerse key;
    key.text = u"For God so loved the world, that he gave his only begotten Son.";
    key.reference = u"John 3:16";
    BibleVerse story;
    story.text = u"A man had a hundred sheep, and one of them went astray. He left the ninety and "
                 u"nine and went into the mountains to seek the one that was lost. And when he found "
                 u"it, he rejoiced more over that sheep than over the ninety and nine.";
    story.reference = u"Matthew 18:12-13";
    lesson->keyVerses = {key};
    lesson->bibleTexts = {story};
    // Task 0 is done and task 1 is current, so the strip has both states to show.
    SetResult(0, TaskResult::Status::Done);
    lesson->currentTaskIdx = 1;

    PelSprite* workArea = PelSprite::CreateSpriteFromTexture(
        "WorkArea", PelluviaController::oObjects.Get(), {1180, 460}, "", false, false, engine::Vec4{0.0f},
        0.0f, engine::Anchor::MiddleCenter, false);
    ASSERT_NE(workArea, nullptr);
    workArea->GetObject().SetLocalPosition({0, 60, 20});

    PauseMenuScript* menu = PauseMenuScript::CreatePauseMenu(*lessonScene);
    ASSERT_NE(menu, nullptr);
    menu->MovePauseMenuToShow(true);
    shot.Steps(60);
    EXPECT_FALSE(menu->isHidden);
    // One window for the key verse and one for the single story.
    EXPECT_EQ(menu->Windows().size(), 2u);
    shot.Save("player-old-pausemenu");
    // The bar reference is static and would outlast this test's world.
    PelluviaController::_NavigationBar.Reset();
}

} // namespace
} // namespace pelluvia::test

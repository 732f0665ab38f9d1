#include "shell/SettingsScene.h"

#include "tests/home/HomeSceneFixture.h"

#include "app/CoreSettings.h"
#include "app/DeveloperBuild.h"
#include "home/HomeScene.h"
#include "settings/Settings.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

// The settings page over a home screen hidden behind it, as the loader leaves it.
class SettingsSceneHomeTest : public ::test::HomeSceneFixture
{
};

// Flipping developer mode refreshes the home screen in place, fully and still hidden: the same
// screen, not a new one.
TEST_F(SettingsSceneHomeTest, TheDeveloperGestureRefreshesTheHiddenHomeScreenInPlace)
{
    if constexpr (!kDeveloperBuild) GTEST_SKIP() << "no gestures in a release build";
    WriteCatalogue(Catalogue({{"all", {1, 2}, "", 0.0f}}, {{1, true, {}}, {2, true, {}}}));
    HomeScene* home = HomeScene::Instance();
    ASSERT_NE(home, nullptr);
    const engine::Handle<HomeScene> before(*home);
    HomeScene::HideScene(true);
    CoreSettings::devApp = true;
    Settings::SetDeveloperMode(false);
    engine::Object* page = SettingsScene::CreateSceneInstance("Settings");
    ASSERT_NE(page, nullptr);
    SettingsScene* scene = page->GetComponent<SettingsScene>();
    ASSERT_NE(scene, nullptr);

    scene->LongClickOnMusic();
    driver->Step();
    EXPECT_TRUE(Settings::DeveloperMode());
    EXPECT_EQ(HomeScene::InstanceOrNull(), before.Get());
    EXPECT_NE(before.Get(), nullptr) << "refreshed, not rebuilt";
    EXPECT_TRUE(HomeScene::IsHidden());
}

} // namespace
} // namespace pelluvia

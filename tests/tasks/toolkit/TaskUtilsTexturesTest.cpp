/*
 * Exercises the fade, flag and texture helpers of TaskUtils against a live world. The fade tests
 * start a fade, advance time through the driver and count callbacks, so they cover both what
 * happens at once and what needs steps. The flag tests tell by a texture's size where it came
 * from. The data folder, settings and localization tables are shared by the whole process, so the
 * test that fills them also puts them back before it ends.
 */
#include "tasks/toolkit/TaskUtils.h"

#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pelluvia::test
{
namespace
{

class TaskUtilsTexturesTest : public ScreenWorldTest
{
protected:
    // Each call makes a new object in the world, so a test can ask for a second sprite after
    // destroying the first. A new sprite starts at alpha 1.
    engine::SlicedSprite& Sprite()
    {
        engine::Object& object = World().CreateObject("sprite");
        return object.AddComponent<engine::SlicedSprite>();
    }
};

TEST_F(TaskUtilsTexturesTest, InstantFadesSetTheAlphaAndCallBackAtOnce)
{
    engine::SlicedSprite& sprite = Sprite();
    int called = 0;
    // With a duration of 0 the result is checked without a single driver step: alpha and callback
    // must both be done when the call returns.
    TaskUtils::DoFade(sprite, 0.25f, 0.0f, [&called] { ++called; });
    EXPECT_EQ(sprite.color.a, 0.25f);
    EXPECT_EQ(called, 1);
}

TEST_F(TaskUtilsTexturesTest, ANewFadeCompletesTheRunningOne)
{
    engine::SlicedSprite& sprite = Sprite();
    int first = 0, second = 0;
    TaskUtils::DoFade(sprite, 0.0f, 1.0f, [&first] { ++first; });
    driver.Steps(5);
    TaskUtils::DoFade(sprite, 1.0f, 0.2f, [&second] { ++second; });
    // Checked before any further step: starting the second fade itself must fire the first one's
    // callback, though only 5 steps of its 1 s have run.
    EXPECT_EQ(first, 1);
    driver.Steps(20);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(sprite.color.a, 1.0f);
}

TEST_F(TaskUtilsTexturesTest, DelayedFadesEndWithTheirSprite)
{
    engine::SlicedSprite& sprite = Sprite();
    int called = 0;
    // The fourth argument is a delay: after 10 steps the alpha is still 1, as the fade has not
    // begun.
    TaskUtils::DoFade(sprite, 0.0f, 0.1f, 0.5f, [&called] { ++called; });
    driver.Steps(10);
    EXPECT_EQ(sprite.color.a, 1.0f);
    // The sprite reference is dead from here on; the later steps give the pending fade its chance
    // to call back wrongly.
    World().Destroy(sprite.GetObject());
    driver.Steps(60);
    EXPECT_EQ(called, 0);

    engine::SlicedSprite& now = Sprite();
    // No delay and no duration act at once, and a null callback is allowed.
    TaskUtils::DoFade(now, 0.5f, 0.0f, 0.0f, nullptr);
    EXPECT_EQ(now.color.a, 0.5f);
}

TEST_F(TaskUtilsTexturesTest, MissingFlagsAreBlankPixels)
{
    const auto flag = TaskUtils::GetLangFlagTexture("zz");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->Width(), 1);
    EXPECT_EQ(flag->Height(), 1);
}

// A flag on disk is read from there unless everything is to come from the server: then the
// preloaded picture of that name stands in, or a blank pixel when there is none.
TEST_F(TaskUtilsTexturesTest, LoadingAllFromTheWebLeavesTheFlagOnDiskUnread)
{
    const engine::ScopedTempFolder folder{"pelluvia-flags"};
    engine::FileSystem::SetDataFolder(folder / "data");
    ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
    Localization::htFlagsFileNames["xx"] = "xx.png";
    const std::filesystem::path file = Storage::Directory() + Storage::GetLanguagesFlagsPath() + "xx.png";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(engine::ImageCodec::SavePng(*TaskUtils::CreateTexture2x2({1, 0, 0, 1}), file));

    struct Case
    {
        bool allFromWeb;
        bool preloaded;
        int width;
    };
    // The width names the source: 2 is the PNG on disk, 4 the preloaded picture, 1 the blank
    // pixel. In the first row the disk wins although a preloaded picture exists.
    const Case cases[] = {{false, true, 2}, {true, true, 4}, {true, false, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "all from the web " << c.allFromWeb << ", preloaded " << c.preloaded);
        Settings::SetLoadAllFromWeb(c.allFromWeb);
        // Clears what the previous case left; without a preloaded picture the table itself stays
        // absent.
        Localization::flagsTextures.reset();
        if (c.preloaded)
            Localization::flagsTextures.emplace().emplace("xx.png", std::make_shared<engine::Texture>(4, 4));
        const auto flag = TaskUtils::GetLangFlagTexture("xx");
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->Width(), c.width);
    }
    // The store and the tables go before the folder does.
    ::test::ResetAppState();
    engine::FileSystem::SetDataFolder({});
}

TEST_F(TaskUtilsTexturesTest, OnlyRunTimeTexturesAreFreed)
{
    engine::Object* quad = TaskUtils::CreateSpriteQuad(TaskUtils::CreateTexture2x2({1, 0, 0, 1}), {10, 10});
    // Taken before the removal, so the texture can still be asked about its state afterwards.
    const auto texture = quad->GetComponent<engine::MeshRenderer>()->material->mainTexture;
    TaskUtils::RemoveTexture(*quad);
    EXPECT_TRUE(texture->IsDestroyed());

    engine::Object* packed = TaskUtils::CreateSpriteQuad(TaskUtils::CreateTexture2x2({1, 0, 0, 1}), {10, 10});
    const auto kept = packed->GetComponent<engine::MeshRenderer>()->material->mainTexture;
    // This flag alone makes the difference from the first quad: a texture that is not readable is
    // left alive.
    kept->readable = false;
    TaskUtils::RemoveTexture(*packed);
    EXPECT_FALSE(kept->IsDestroyed());
    engine::Object& bare = World().CreateObject("bare");
    // An object without a renderer is accepted, and its colour reads as opaque white.
    TaskUtils::RemoveTexture(bare);
    EXPECT_EQ(TaskUtils::GetColorPixFromSpriteRenderer(bare), (engine::Color{1, 1, 1, 1}));
}

} // namespace
} // namespace pelluvia::test

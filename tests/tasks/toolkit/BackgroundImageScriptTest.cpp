#include "tasks/toolkit/BackgroundImageScript.h"

#include "app/PelluviaController.h"
#include "content/tasks/BackgroundImage.h"
#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// A 1280 x 720 safe screen (aspect 1.78) with the objects root in place.
class BackgroundImageScriptTest : public ScreenWorldTest
{
protected:
    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        PelluviaController::safeAspect = 1280.0f / 720.0f;
        PelluviaController::objectsTrf = &World().CreateObject("Objects");
    }

    static engine::Vec2 QuadSize(const BackgroundImageScript& script)
    {
        const auto* collider = script.BackgroundQuad()->GetComponent<engine::BoxCollider>();
        return {collider->size.x, collider->size.y};
    }
};

TEST_F(BackgroundImageScriptTest, WithoutARecordTheBackgroundIsSettledAtOnce)
{
    BackgroundImageScript& script = BackgroundImageScript::Instance();
    EXPECT_EQ(script.GetObject().Name(), "SharedBackgroundImage");
    script.InitWithTask(nullptr, {10, 20, 30});
    EXPECT_TRUE(script.isBgTextureLoaded());
    EXPECT_EQ(script.GetObject().LocalPosition(), engine::Vec3(10, 20, -0.4f));

    // A record without a picture (and no lesson) settles too.
    BackgroundImage empty;
    script.InitWithTask(&empty, {});
    EXPECT_TRUE(script.isBgTextureLoaded());
}

TEST_F(BackgroundImageScriptTest, AMissingPictureStillSettlesTheBackground)
{
    BackgroundImage record;
    record.bgPath = "nowhere/missing.png";
    BackgroundImageScript& script = BackgroundImageScript::Instance();
    script.InitWithTask(&record, {});
    engine::Object& home = World().CreateObject("HomeBackground");
    PelluviaController::homeBackgroundObj = &home;
    script.BackgroundTextureLoaded(nullptr);
    EXPECT_TRUE(script.isBgTextureLoaded());
    EXPECT_EQ(script.BackgroundQuad(), nullptr);
    EXPECT_TRUE(home.ActiveSelf()) << "nothing shown in its place";
}

struct FitCase
{
    const char* fit;
    bool scaleHeight;
    int width;
    int height;
    engine::Vec2 size;
    bool strip;
};

class BackgroundFitTest : public BackgroundImageScriptTest, public ::testing::WithParamInterface<FitCase>
{
};

TEST_P(BackgroundFitTest, FitsThePictureAndFillsAboveAShortOne)
{
    const FitCase& c = GetParam();
    BackgroundImage record;
    record.bgPath = "pictures/sky.png";
    record.fit = c.fit;
    record.scaleHeight = c.scaleHeight;
    engine::Object& home = World().CreateObject("HomeBackground");
    PelluviaController::homeBackgroundObj = &home;
    BackgroundImageScript& script = BackgroundImageScript::Instance();
    script.InitWithTask(&record, {});
    EXPECT_FALSE(script.isBgTextureLoaded());
    script.BackgroundTextureLoaded(engine::Texture::Solid(c.width, c.height, {0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_TRUE(script.isBgTextureLoaded());
    EXPECT_FALSE(home.ActiveSelf()) << "the task's picture replaces the home screen's";
    ASSERT_NE(script.BackgroundQuad(), nullptr);
    EXPECT_EQ(script.BackgroundQuad()->Name(), "background");
    EXPECT_NEAR(QuadSize(script).x, c.size.x, 0.01f);
    EXPECT_NEAR(QuadSize(script).y, c.size.y, 0.01f);
    EXPECT_EQ(script.FillerStrip() != nullptr, c.strip);
}

INSTANTIATE_TEST_SUITE_P(
    Fits, BackgroundFitTest,
    ::testing::Values(
        // A picture wider than the screen: "best" fills the height, "width" leaves room above.
        FitCase{"best", false, 2000, 500, {2881, 721}, false},
        FitCase{"", false, 2000, 500, {2881, 721}, false},
        FitCase{"width", false, 2000, 500, {1281, 321}, true},
        FitCase{"best", true, 2000, 500, {1281, 321}, true},
        FitCase{"height", false, 2000, 500, {2881, 721}, false},
        FitCase{"stretch", false, 2000, 500, {1281, 721}, false},
        // A narrower picture: "best" fills the width.
        FitCase{"best", false, 1000, 1000, {1281, 1281}, false},
        // Fitted to the width, a picture exactly as high as the screen leaves no room above.
        FitCase{"width", false, 1280, 719, {1281, 720}, false}));

TEST_F(BackgroundImageScriptTest, ThePictureShownIsKeptForItsPath)
{
    BackgroundImage record;
    record.bgPath = "pictures/sky.png";
    BackgroundImageScript& script = BackgroundImageScript::Instance();
    script.InitWithTask(&record, {});
    const std::shared_ptr<engine::Texture> texture = engine::Texture::Solid(4, 4, {1, 1, 1, 1});
    script.BackgroundTextureLoaded(texture);
    engine::Object* shown = script.BackgroundQuad();
    script.InitWithTask(&record, {});
    EXPECT_TRUE(script.isBgTextureLoaded());
    EXPECT_EQ(script.BackgroundQuad(), shown);

    // Another task's record of the same picture lays the picture in hand out for its own fit.
    BackgroundImage another;
    another.bgPath = record.bgPath;
    another.fit = "stretch";
    script.InitWithTask(&another, {});
    EXPECT_TRUE(script.isBgTextureLoaded());
    ASSERT_NE(script.BackgroundQuad(), nullptr);
    EXPECT_NE(script.BackgroundQuad(), shown);
    EXPECT_EQ(script.BgTexture().get(), texture.get());
    EXPECT_NEAR(QuadSize(script).x, 1281.0f, 0.01f);
    EXPECT_NEAR(QuadSize(script).y, 721.0f, 0.01f);

    // A record of another picture waits for it.
    BackgroundImage other;
    other.bgPath = "pictures/sea.png";
    script.InitWithTask(&other, {});
    EXPECT_FALSE(script.isBgTextureLoaded());
    // A picture that could not be loaded is not kept for its path.
    script.BackgroundTextureLoaded(nullptr);
    script.InitWithTask(&another, {});
    EXPECT_FALSE(script.isBgTextureLoaded());
    // A record at the address of the one before (the next screen's) waits for its own picture.
    script.BackgroundTextureLoaded(texture);
    another.bgPath = "pictures/hills.png";
    script.InitWithTask(&another, {});
    EXPECT_FALSE(script.isBgTextureLoaded());
}

TEST_F(BackgroundImageScriptTest, DestroyGOForgetsTheInstance)
{
    BackgroundImageScript::Instance();
    EXPECT_TRUE(BackgroundImageScript::IsInstance());
    BackgroundImageScript::DestroyGO();
    EXPECT_FALSE(BackgroundImageScript::IsInstance());
    EXPECT_EQ(BackgroundImageScript::isGameObject(), nullptr);
}

} // namespace
} // namespace pelluvia::test

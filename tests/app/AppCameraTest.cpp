#include "app/AppCamera.h"

#include "tests/support/FrameDriver.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

// Windows of every shape and size: the scene origin is the screen centre, the shorter side is
// 720 scene units (so one unit is one pixel at 1280x720 and 720x1280 only), and the camera is the
// world's main camera.
TEST(AppCameraTest, ShowsTheShorterSideAs720UnitsAroundTheOriginAsTheMainCamera)
{
    struct Case
    {
        int width;
        int height;
        float sceneWidth;
        float sceneHeight;
    };
    for (const Case c : {Case{1280, 720, 1280.0f, 720.0f}, Case{720, 1280, 720.0f, 1280.0f},
                         Case{640, 360, 1280.0f, 720.0f}, Case{2560, 1440, 1280.0f, 720.0f},
                         Case{1080, 1920, 720.0f, 1280.0f}, Case{1024, 768, 960.0f, 720.0f}})
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ::test::FrameDriver driver;
        driver.world.GetScreen().width = c.width;
        driver.world.GetScreen().height = c.height;
        engine::Camera& camera = AppCamera::Create(driver.world, c.width, c.height);

        EXPECT_EQ(driver.world.MainCamera(), &camera);
        EXPECT_FLOAT_EQ(AppCamera::SceneHeight(c.width, c.height), c.sceneHeight);
        const engine::Vec3 centre = camera.WorldToScreenPoint({0.0f, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(centre.x, c.width / 2.0f);
        EXPECT_FLOAT_EQ(centre.y, c.height / 2.0f);
        EXPECT_FLOAT_EQ(centre.z, AppCamera::distance) << "z = 0 lies in front of the camera";
        const engine::Vec3 corner =
            camera.WorldToScreenPoint({c.sceneWidth / 2.0f, -c.sceneHeight / 2.0f, 0.0f});
        EXPECT_NEAR(corner.x, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(corner.y, 0.0f, 1e-2f);
        EXPECT_NEAR(camera.UnitsPerPixel(), c.sceneHeight / static_cast<float>(c.height), 1e-5f);
        EXPECT_EQ(camera.backgroundColor, AppCamera::backgroundColor);
    }
}

} // namespace
} // namespace pelluvia

#include "app/AppCamera.h"

#include "tests/support/FrameDriver.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

// Screens of the design size and of other shapes: the scene origin is the screen centre and
// one scene unit is one pixel, whatever the size, and the camera is the world's main camera.
TEST(AppCameraTest, ShowsOneUnitPerPixelAroundTheOriginAsTheMainCamera)
{
    struct Case
    {
        int width;
        int height;
    };
    for (const Case c : {Case{1280, 720}, Case{800, 1280}, Case{1024, 768}})
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ::test::FrameDriver driver;
        driver.world.GetScreen().width = c.width;
        driver.world.GetScreen().height = c.height;
        engine::Camera& camera = AppCamera::Create(driver.world, c.height);

        EXPECT_EQ(driver.world.MainCamera(), &camera);
        const engine::Vec3 centre = camera.WorldToScreenPoint({0.0f, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(centre.x, c.width / 2.0f);
        EXPECT_FLOAT_EQ(centre.y, c.height / 2.0f);
        EXPECT_FLOAT_EQ(centre.z, AppCamera::distance) << "z = 0 lies in front of the camera";
        const engine::Vec3 corner = camera.WorldToScreenPoint({c.width / 2.0f, -c.height / 2.0f, 0.0f});
        EXPECT_NEAR(corner.x, static_cast<float>(c.width), 1e-3f);
        EXPECT_NEAR(corner.y, 0.0f, 1e-3f);
        EXPECT_EQ(camera.backgroundColor, AppCamera::backgroundColor);
    }
}

} // namespace
} // namespace pelluvia

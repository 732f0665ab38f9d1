#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Text.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

// A button-like behaviour: it holds subscriptions of its own, so it cannot be copied.
class Pressable final : public engine::Component
{
};

// A copy that only shows a picture (a star flying into the result's big star) takes the
// picture's drawing components through the whole tree and none of what the picture does,
// without a warning about what it did not copy.
TEST(InstantiateLooksTest, CopiesTheDrawingComponentsOfTheTreeAndNothingElse)
{
    test::FrameDriver driver;
    engine::Object& star = driver.world.CreateObject("image_0");
    star.SetLocalPosition({5.0f, 6.0f, 0.0f});
    star.SetLocalScale(engine::Vec3(0.5f));
    auto& outline = star.AddComponent<engine::LineRenderer>();
    outline.points = {{0, 0, 0}, {10, 0, 0}};
    outline.startWidth = 3.0f;
    star.AddComponent<Pressable>();
    engine::Object& label = driver.world.CreateObject("Text", &star);
    label.AddComponent<engine::Text>().SetText("7");
    label.AddComponent<Pressable>();

    engine::Object& holder = driver.world.CreateObject("screen");
    engine::LogCapture log;
    engine::Object& copy = driver.world.InstantiateLooks(star, &holder);

    EXPECT_FALSE(log.Mentions("cannot be cloned"));
    EXPECT_EQ(copy.Parent(), &holder);
    EXPECT_EQ(copy.LocalPosition(), engine::Vec3(5.0f, 6.0f, 0.0f));
    EXPECT_EQ(copy.LocalScale(), engine::Vec3(0.5f));
    const auto* copiedOutline = copy.GetComponent<engine::LineRenderer>();
    ASSERT_NE(copiedOutline, nullptr);
    EXPECT_NE(copiedOutline, &outline);
    EXPECT_EQ(copiedOutline->startWidth, 3.0f);
    EXPECT_EQ(copy.GetComponent<Pressable>(), nullptr);
    engine::Object* copiedLabel = copy.FindChild("Text");
    ASSERT_NE(copiedLabel, nullptr);
    ASSERT_NE(copiedLabel->GetComponent<engine::Text>(), nullptr);
    EXPECT_EQ(copiedLabel->GetComponent<engine::Text>()->GetText(), u"7");
    EXPECT_EQ(copiedLabel->GetComponent<Pressable>(), nullptr);

    // The whole copy still warns of what it leaves out.
    driver.world.Instantiate(star);
    EXPECT_TRUE(log.Mentions("cannot be cloned"));
}

} // namespace

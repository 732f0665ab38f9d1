/*
 * Puts skeleton figures of sample tasks on screen in a pixel shot, checks how many were made and
 * saves pictures of them. Each test opens the shot first and skips if that fails, then opens a
 * sample task, and only then builds the screen, which works on that task. Start adds the screen
 * under the fixture's task object and runs it after a spell of frames. Tap plays the child's
 * pointer through injected mouse input, so the recorded answer comes from the same input path as a
 * real press.
 */
#include "tasks/choice/TaskClassifyChooseScript.h"
#include "tasks/choice/TaskImageScript.h"
#include "tasks/toolkit/SpineAnimControl.h"
#include "tasks/toolkit/SpineLoader.h"
#include "tests/tasks/choice/SamplePixelFixture.h"

#include "engine/core/Object.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/skeleton/BoundingBoxFollower.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// The choice screens of the sample content that show skeleton figures.
class ChoiceSkeletonsPixelTest : public SampleTaskPixelTest
{
protected:
    template <class Screen>
    Screen& Start(::test::PixelShot& shot, bool withLoader = false)
    {
        engine::Object& obj = driver.world.CreateObject("TaskScreen", taskObject);
        // The loader is added before the screen, so it is already on the object when the screen
        // component arrives.
        if (withLoader) obj.AddComponent<SpineLoader>();
        auto& screen = obj.AddComponent<Screen>();
        shot.Steps(60);
        screen.RunTaskSafe();
        shot.Steps(90);
        return screen;
    }

    // A press and release at the middle of a figure's tap area.
    void Tap(::test::PixelShot& shot, const SpineAnimControl& figure, const std::string& box)
    {
        // Each lookup passes null on, so a missing box, follower or collider ends in the one
        // assertion that names the box. That assertion leaves only Tap, hence the
        // ASSERT_NO_FATAL_FAILURE around the call.
        const engine::Object* area = figure.GetObject().FindChild(box);
        const auto* follower = area ? area->GetComponent<engine::BoundingBoxFollower>() : nullptr;
        const auto* collider = follower ? follower->CurrentCollider() : nullptr;
        ASSERT_NE(collider, nullptr) << box;
        const engine::Vec3 at = collider->Bounds().center;
        // The world origin lies at pixel (640, 360), one unit to a pixel: a centre at (-100, 50)
        // is pressed at (540, 410).
        driver.world.GetInput().InjectMouseMove({at.x + 640.0f, at.y + 360.0f});
        shot.Steps(1);
        driver.world.GetInput().InjectMouseButton(0, true);
        shot.Steps(1);
        driver.world.GetInput().InjectMouseButton(0, false);
        shot.Steps(1);
    }
};

TEST_F(ChoiceSkeletonsPixelTest, TheClassifyChooseFigures)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    driver.world.CreateObject("Input").AddComponent<InputS>();
    OpenSampleTask(8, 130);
    auto& screen = Start<TaskClassifyChooseScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.Cells().size(), 2u);
    ASSERT_NE(screen.Figure(0), nullptr);
    ASSERT_NE(screen.Figure(1), nullptr);
    EXPECT_FALSE(shot.Save("choice-classify-choose").empty());
    ASSERT_NO_FATAL_FAILURE(Tap(shot, *screen.Figure(0), "easy1_box"));
    shot.Steps(60);
    EXPECT_EQ(screen.cAnswers[0].textPartAnsw[0], "easy1_box");
    EXPECT_FALSE(shot.Save("choice-classify-choose-answered").empty());
}

TEST_F(ChoiceSkeletonsPixelTest, TheImageTaskWithItsFigure)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(7, 101);
    auto& screen = Start<TaskImageScript>(shot, true);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.goAnims.size(), 1u);
    ASSERT_NE(screen.goAnims.front().Get(), nullptr);
    EXPECT_FALSE(shot.Save("choice-image-figure").empty());
}

TEST_F(ChoiceSkeletonsPixelTest, TheImageTasksPackedScenes)
{
    struct Scene
    {
        const char16_t* title;
        std::size_t figures;
        const char* name;
    };
    for (const Scene packed : {Scene{u"1 The boat", 3, "choice-image-scene-boat"},
                               Scene{u"2 The sower", 5, "choice-image-scene-sower"},
                               Scene{u"3 Children", 4, "choice-image-scene-children"}})
    {
        SCOPED_TRACE(packed.name);
        ::test::PixelShot shot(driver);
        if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
        OpenSampleTask(7, 101);
        auto* image = dynamic_cast<TaskImage*>(task);
        ASSERT_NE(image, nullptr);
        // With the task's own list emptied and its title swapped, the 3, 5 or 4 figures expected
        // below cannot come from that list.
        image->Spines.clear();
        image->title = packed.title;
        auto& screen = Start<TaskImageScript>(shot, true);
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.goAnims.size(), packed.figures);
        for (const auto& figure : screen.goAnims)
            EXPECT_NE(figure.Get(), nullptr);
        EXPECT_FALSE(shot.Save(packed.name).empty());
        // The next pass builds its screen under the same task object, so this one is destroyed and
        // given two frames while its shot still exists.
        driver.world.Destroy(screen.GetObject());
        shot.Steps(2);
    }
}

} // namespace
} // namespace pelluvia::test

/*
 * Checks a ring of four answer clouds: where the layout puts them, how a tap turns or toggles
 * them, and when the helping hand has something to show. Build makes the task, creates the clouds
 * from a template and lays them out; Tap then feeds pointer input through Frame, which hands the
 * pointer to the circle. The results are read back from the ItemAnim of each cloud, mainly its
 * angle in degrees, with 0 at the front, and its selected flag.
 */
#include "tasks/choice/CloudsByCircle.h"

#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/ToolkitTemplates.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Four answers (answer 2, "Noah", the right one) as a circle of flat clouds on a test object,
// driven by the child's pointer as an owner screen would drive it.
class CloudsByCircleTest : public ChoiceViewTest
{
protected:
    // The index counts from 0 in cloudsObjs, and -1 leaves all clouds unchosen. The circle belongs
    // to the holder object, so destroying that object ends it.
    CloudsByCircle& Build(bool single, int chosenBeforeLayout = -1)
    {
        UseTask(
            std::string(
                R"({"id": 1, "type": "choose_answers", "points": 1, "data": {"title": "Who?", "choice": ")") +
            (single ? "single" : "multiple") +
            R"(", "answers": [{"id": 1, "text": "Bird"}, {"id": 2, "text": "Camel"},
                   {"id": 3, "is_correct": true, "text": "Noah"}, {"id": 4, "text": "Whale"}]}})");
        engine::Object& holder = driver.world.CreateObject("CloudsOwner", taskObject);
        auto& circle = holder.AddComponent<CloudsByCircle>();
        driver.Step(frame);
        engine::Object& prefab = ToolkitTemplates::Cloud(driver.world, "Cloud");
        const std::vector<std::string> texts{"Bird", "Camel", "Noah", "Whale"};
        circle.CreateClouds(texts, texts, prefab, holder, 0.7f, -5.0f, false, -1.0f);
        // The template can go at once, because the circle works on with its own cloud objects.
        driver.world.DestroyImmediate(prefab);
        // The marks count from 1 to match the answer ids: cloud 2, "Noah", gets mark 3.
        for (std::size_t i = 0; i < circle.cloudsObjs.size(); ++i)
            circle.cloudsObjs[i]->GetComponent<ItemAnim>()->idMark = static_cast<int>(i) + 1;
        // The flag has to be set before the layout call below, which turns the circle so that a
        // chosen cloud lies at angle 0.
        if (chosenBeforeLayout >= 0)
            circle.cloudsObjs[chosenBeforeLayout]->GetComponent<ItemAnim>()->isSelected = true;
        // The four entries share one solid texture, as filling the vector copies the pointer.
        std::vector<std::shared_ptr<engine::Texture>> pictures(
            4, engine::Texture::Solid(8, 8, {0.2f, 0.6f, 0.9f, 1.0f}));
        circle.SetRadiusAndPositions({0.0f, 0.0f}, 160.0f, 100.0f, pictures, single, 150.0f, false);
        return circle;
    }

    // One frame of input through the owner's call, as the carousel view makes it.
    void Frame(CloudsByCircle& circle)
    {
        // The pointer is passed twice, as it is and moved so that (640, 360) becomes (0, 0).
        const engine::Vec2 mouse = driver.world.GetInput().MousePosition();
        circle.UpdateAnswers({mouse.x, mouse.y, 0.0f}, {mouse.x - 640.0f, mouse.y - 360.0f, 0.0f});
    }

    // Press and release fall on separate frames. The world steps before the circle is updated each
    // time, so that the circle sees the button state just injected.
    void Tap(CloudsByCircle& circle, const engine::Object& cloud)
    {
        PointAt(cloud.Position());
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step(frame);
        Frame(circle);
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step(frame);
        Frame(circle);
    }

    static int AngleOf(const CloudsByCircle& circle, int i)
    {
        return circle.cloudsObjs[static_cast<std::size_t>(i)]->GetComponent<ItemAnim>()->Angle();
    }
};

TEST_F(CloudsByCircleTest, TheCloudsTakeTheTemplatesNameAndTheirTexts)
{
    CloudsByCircle& circle = Build(true);
    ASSERT_EQ(circle.cloudsCount, 4);
    EXPECT_EQ(circle.sName, "Cloud");
    // Four clouds share the full turn: 360 / 4 = 90 degrees apart.
    EXPECT_EQ(circle.anglePoints, 90);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(circle.cloudsObjs[static_cast<std::size_t>(i)]->Name(), "Cloud" + std::to_string(i));
        EXPECT_EQ(AngleOf(circle, i), 90 * i) << "with none chosen cloud 0 is at the front";
    }
}

TEST_F(CloudsByCircleTest, TheFirstChosenCloudIsLaidAtTheFront)
{
    CloudsByCircle& circle = Build(true, 2);
    // Angles count on from the chosen cloud: cloud 2 has 0, cloud 3 has 90, cloud 0 has 180 and
    // cloud 1 has 270.
    const int expected[] = {180, 270, 0, 90};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(AngleOf(circle, i), expected[i]) << i;
}

TEST_F(CloudsByCircleTest, ATapTurnsTheTappedCloudToTheFrontTheShorterWay)
{
    struct Case
    {
        int cloud;
        int sign;
    };
    // Cloud 3 rests at 270 degrees (left of the front): +1; cloud 1 at 90: -1.
    for (const Case c : {Case{3, 1}, Case{1, -1}})
    {
        SCOPED_TRACE(c.cloud);
        CloudsByCircle& circle = Build(true);
        Tap(circle, *circle.cloudsObjs[static_cast<std::size_t>(c.cloud)]);
        const ItemAnim* tapped =
            circle.cloudsObjs[static_cast<std::size_t>(c.cloud)]->GetComponent<ItemAnim>();
        // The sign is read straight after the tap, while the turn is under way; from 270 the short
        // way is up to 360, from 90 it is down to 0.
        EXPECT_EQ(tapped->angleSign(), c.sign);
        Run(2.0);
        EXPECT_EQ(tapped->Angle(), 0);
        // The circle of this case is removed, so the next case's taps meet one circle.
        driver.world.DestroyImmediate(circle.GetObject());
    }
}

TEST_F(CloudsByCircleTest, InMultipleChoiceATapTogglesTheCloud)
{
    CloudsByCircle& circle = Build(false);
    const ItemAnim* cloud = circle.cloudsObjs[1]->GetComponent<ItemAnim>();
    Tap(circle, *circle.cloudsObjs[1]);
    EXPECT_TRUE(cloud->isSelected);
    EXPECT_EQ(AngleOf(circle, 1), 90) << "nothing turns";
    Tap(circle, *circle.cloudsObjs[1]);
    EXPECT_FALSE(cloud->isSelected);
}

TEST_F(CloudsByCircleTest, TheHandShowsTheCorrectCloudOrGivesUp)
{
    CloudsByCircle& circle = Build(false);
    EXPECT_TRUE(circle.AnimHelper()) << "the correct cloud is not chosen yet";
    // The flags are set directly, without taps, so the hand is asked about three states in turn:
    // correct cloud missing, choice complete, and a wrong cloud added to it.
    circle.cloudsObjs[2]->GetComponent<ItemAnim>()->isSelected = true;
    EXPECT_FALSE(circle.AnimHelper()) << "nothing is left to show";
    circle.cloudsObjs[0]->GetComponent<ItemAnim>()->isSelected = true;
    EXPECT_TRUE(circle.AnimHelper()) << "a wrong chosen cloud is shown to take back";
}

} // namespace
} // namespace pelluvia::test

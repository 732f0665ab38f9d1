#include "tasks/choice/TaskChooseAnswersCarouselScript.h"

#include "tasks/choice/CarouselController.h"
#include "tasks/choice/CarouselItem.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/toolkit/ToolkitTemplates.h"
#include "tests/support/WorldBox.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Five (or six, or more, the names repeating) answers on a ring of clouds: answer 2 ("Noah") is
// the right one. `view` is
// "carousel" (flat) or "carousel_3d"; `choice` "single" or "multiple".
std::string CarouselTask(const std::string& view, const std::string& choice, int count = 5,
                         const std::string& title = "Who built the boat?", const std::string& extra = "")
{
    std::string answers;
    const char* names[] = {"Bird", "Noah", "Camel", "Whale", "Sheep", "Fish"};
    for (int i = 0; i < count; ++i)
        answers += std::string(i ? "," : "") + R"({"id": )" + std::to_string(i + 1) + R"(, "is_correct": )" +
                   (i == 1 || (choice == "multiple" && i == 3) ? "true" : "false") + R"(, "text": ")" +
                   names[i % 6] + R"(", "image": "missing.png"})";
    return R"({"id": 1, "type": "choose_answers", "points": 3, "data": {"title": ")" + title +
           R"(", "view": ")" + view + R"(", "choice": ")" + choice + "\"" + extra +
           R"(, "choice_options": {"min_correct_answers": 2, "max_correct_answers": 2},
              "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 76}],
              "answers": [)" +
           answers + "]}}";
}

class TaskChooseAnswersCarouselTest : public ChoiceViewTest
{
protected:
    TaskChooseAnswersCarouselScript& StartCarousel(const std::string& view, const std::string& choice,
                                                   int count = 5,
                                                   const std::string& title = "Who built the boat?",
                                                   const std::string& extra = "")
    {
        UseTask(CarouselTask(view, choice, count, title, extra));
        GiveEachAnswerThePicture();
        return Start<TaskChooseAnswersCarouselScript>();
    }

    // Gives every answer of the task in use the one emoji picture.
    void GiveEachAnswerThePicture()
    {
        WritePicture("/pictures/emoji.png", "resources/Textures/emojiIcon.png");
        for (Answer& answer : choose->answers)
            answer.imagePaths = {"/pictures/emoji.png"};
    }

    // A flat carousel of several choices whose answers show the emoji picture captioned by the
    // first two letters of their text.
    void UseCaptionedPictures()
    {
        UseTask(CarouselTask("carousel", "multiple"));
        GiveEachAnswerThePicture();
        for (Answer& answer : choose->answers)
            answer.imageTexts = {answer.text.substr(0, 2)};
    }

    // A flat carousel on a screen of width x height units whose answers alternate a square
    // picture and one twice as wide as high, started and run half a second.
    TaskChooseAnswersCarouselScript& StartSquareAndWidePictures(float width, float height)
    {
        PelluviaController::ScreenWidth = width;
        PelluviaController::ScreenHeight = height;
        UseTask(CarouselTask("carousel", "single"));
        WritePicture("/pictures/square.png", "resources/Textures/emojiIcon.png");
        WritePicture("/pictures/wide.png", "resources/Textures/bg-option.png");
        for (std::size_t k = 0; k < choose->answers.size(); ++k)
            choose->answers[k].imagePaths = {k % 2 ? "/pictures/wide.png" : "/pictures/square.png"};
        auto& screen = Start<TaskChooseAnswersCarouselScript>();
        Run(0.5);
        return screen;
    }

    void Tap(const engine::Object& cloud)
    {
        Press(cloud.Position());
        Release();
    }

    // Lets the ring finish turning and the selection routine report.
    void Settle() { Run(2.0); }

    // Each cloud's tap box as drawn, in world units.
    static std::vector<engine::Rect> DrawnBoxes(const TaskChooseAnswersCarouselScript& screen)
    {
        std::vector<engine::Rect> drawn;
        for (const engine::Object* cloud : screen.answerObjects)
        {
            const auto* box = cloud->GetComponent<engine::BoxCollider>();
            EXPECT_NE(box, nullptr);
            if (!box) continue;
            const engine::Vec3 scale = cloud->LossyScale();
            const engine::Vec3 centre = cloud->TransformPoint(box->center);
            drawn.push_back({centre.x - 0.5f * box->size.x * scale.x, centre.y - 0.5f * box->size.y * scale.y,
                             box->size.x * scale.x, box->size.y * scale.y});
        }
        return drawn;
    }

    static int AngleOf(const engine::Object& cloud)
    {
        const CarouselItem* point = cloud.Parent() ? cloud.Parent()->GetComponent<CarouselItem>() : nullptr;
        return point ? point->Angle() : -1;
    }

    static bool Chosen(const engine::Object& cloud) { return cloud.GetComponent<ItemAnim>()->isSelected; }
};

TEST_F(TaskChooseAnswersCarouselTest, PointsRestEvenlyRoundTheRingWithTheFrontLargest)
{
    TaskChooseAnswersCarouselScript& screen = StartCarousel("carousel", "single", 6);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answerObjects.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(AngleOf(*screen.answerObjects[k]), k * 60) << k;
    const engine::Object* front = screen.answerObjects[0]->Parent();
    const engine::Object* back = screen.answerObjects[3]->Parent();
    EXPECT_NEAR(front->LocalScale().x, 1.2f, 1e-4f);
    EXPECT_NEAR(back->LocalScale().x, 1.2f * 0.6f, 1e-4f);
    EXPECT_LT(front->LocalPosition().z, back->LocalPosition().z);
}

// Pictures a good share of the work area high would pile up on a ring of the requested radii
// (160 by 50): the ring grows with them, so that the pictures beside the front one clear it and
// the one behind it shows above it (within the whole units the radii are taken in). On a narrow
// portrait screen, and with pictures twice as wide as high, the pictures shrink until every
// picture also keeps clear of the screen's sides.
struct RingCase
{
    const char* name;
    float width, height;
    const char* picture;
};

const RingCase ringCases[] = {
    {"landscape, square pictures", 1280.0f, 720.0f, "resources/Textures/emojiIcon.png"},
    {"landscape, wide pictures", 1280.0f, 720.0f, "resources/Textures/bg-option.png"},
    {"portrait, square pictures", 720.0f, 1280.0f, "resources/Textures/emojiIcon.png"},
    {"portrait, wide pictures", 720.0f, 1280.0f, "resources/Textures/bg-option.png"},
};

TEST_F(TaskChooseAnswersCarouselTest, ThePicturesOfTheRingDoNotHideOneAnother)
{
    for (const RingCase& ring : ringCases)
    {
        SCOPED_TRACE(ring.name);
        PelluviaController::ScreenWidth = ring.width;
        PelluviaController::ScreenHeight = ring.height;
        UseTask(CarouselTask("carousel_3d", "single", 6, "Who built the boat?",
                             R"(, "carousel3d_height": 45, "carousel3d_pos_y": 40)"));
        WritePicture("/pictures/ring.png", ring.picture);
        for (Answer& answer : choose->answers)
            answer.imagePaths = {"/pictures/ring.png"};
        auto& screen = Start<TaskChooseAnswersCarouselScript>();
        Run(0.5);
        ASSERT_EQ(screen.answerObjects.size(), 6u);
        const auto bounds = [&](int k)
        {
            const engine::Object& cloud = *screen.answerObjects[static_cast<std::size_t>(k)];
            const auto* box = cloud.GetComponent<engine::BoxCollider>();
            const engine::Vec3 scale = cloud.LossyScale();
            const engine::Vec3 centre = cloud.TransformPoint(box->center);
            return engine::Rect{centre.x - 0.5f * box->size.x * scale.x,
                                centre.y - 0.5f * box->size.y * scale.y, box->size.x * scale.x,
                                box->size.y * scale.y};
        };
        // A cloud is hit where its picture is drawn, and its picture alone is drawn: a cloud body
        // under it read as one animal standing on another and darkened to a blot at the back.
        for (int k = 0; k < 6; ++k)
        {
            const engine::Object& cloud = *screen.answerObjects[static_cast<std::size_t>(k)];
            EXPECT_EQ(cloud.GetComponent<engine::SlicedSprite>(), nullptr) << k;
            const engine::Object* image = cloud.FindChild("image_" + std::to_string(k));
            ASSERT_NE(image, nullptr) << k;
            const auto* sprite = image->GetComponent<engine::SlicedSprite>();
            const engine::Vec3 scale = image->LossyScale();
            const engine::Vec3 at = image->Position();
            const engine::Rect drawn = bounds(k);
            EXPECT_NEAR(drawn.x + 0.5f * drawn.width, at.x, 1.0f) << k;
            EXPECT_NEAR(drawn.y + 0.5f * drawn.height, at.y, 1.0f) << k;
            EXPECT_NEAR(drawn.width, sprite->dimensions.x * scale.x, 1.0f) << k;
            EXPECT_NEAR(drawn.height, sprite->dimensions.y * scale.y, 1.0f) << k;
            EXPECT_GE(sprite->color.r, 0.55f) << k << ": the far pictures dim but stay pictures";
        }
        const engine::Rect front = bounds(0);
        EXPECT_GT(std::max(front.width, front.height), 100.0f) << "the pictures are a share of the area high";
        // In perspective the far picture of each side draws in towards the middle: the two do
        // not stand in one column.
        for (const auto& [nearer, farther] : {std::pair{1, 2}, std::pair{5, 4}})
        {
            const engine::Rect one = bounds(nearer);
            const engine::Rect two = bounds(farther);
            EXPECT_LT(std::abs(two.x + 0.5f * two.width),
                      std::abs(one.x + 0.5f * one.width) - 0.25f * two.width)
                << nearer << " and " << farther;
            EXPECT_LT(two.width, one.width) << "the farther picture is the smaller";
        }
        for (const int beside : {1, 5})
        {
            const engine::Rect side = bounds(beside);
            EXPECT_TRUE(side.x >= front.x + front.width - 0.5f || side.x + side.width <= front.x + 0.5f)
                << beside;
        }
        const engine::Rect behind = bounds(3);
        EXPECT_GE(behind.y, front.y + front.height - 2.0f)
            << "the picture behind the front one shows above it";
        // The two pictures on each side share a column: the farther one stands above.
        for (int a = 0; a < 6; ++a)
            for (int b = a + 1; b < 6; ++b)
            {
                const engine::Rect one = bounds(a);
                const engine::Rect two = bounds(b);
                const float across = std::min(one.x + one.width, two.x + two.width) - std::max(one.x, two.x);
                const float up = std::min(one.y + one.height, two.y + two.height) - std::max(one.y, two.y);
                EXPECT_TRUE(across <= 1.0f || up <= 2.0f) << a << " and " << b;
            }
        const engine::Vec4 area = ::test::WorldBox(*screen.WorkArea());
        for (int k = 0; k < 6; ++k)
        {
            const engine::Rect picture = bounds(k);
            EXPECT_GE(picture.y, area.y - 1.0f) << k;
            EXPECT_LE(picture.y + picture.height, area.y + area.w + 1.0f) << k;
        }
        for (int k = 0; k < 6; ++k)
        {
            const engine::Rect picture = bounds(k);
            EXPECT_GE(picture.x, -ring.width / 2.0f + PelluviaController::padding - 1.0f) << k;
            EXPECT_LE(picture.x + picture.width, ring.width / 2.0f - PelluviaController::padding + 1.0f) << k;
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step();
    }
}

// The flat ring's radii are small (160 by 120 at most): its five clouds are narrow enough that
// none covers another, in landscape and in portrait. A portrait area's width held the ring back,
// so its clouds stayed small however tall the area: the front cloud is a good share of the area's
// shorter side in either orientation.
TEST_F(TaskChooseAnswersCarouselTest, FiveFlatCloudsStandClearOfOneAnotherTheFrontAShareOfTheArea)
{
    for (const RingCase& ring : {ringCases[0], ringCases[2]})
    {
        SCOPED_TRACE(ring.name);
        PelluviaController::ScreenWidth = ring.width;
        PelluviaController::ScreenHeight = ring.height;
        auto& screen = StartCarousel("carousel", "single");
        Run(0.5);
        ASSERT_EQ(screen.answerObjects.size(), 5u);
        const std::vector<engine::Rect> drawn = DrawnBoxes(screen);
        for (std::size_t a = 0; a < drawn.size(); ++a)
            for (std::size_t b = a + 1; b < drawn.size(); ++b)
            {
                const float across = std::min(drawn[a].x + drawn[a].width, drawn[b].x + drawn[b].width) -
                                     std::max(drawn[a].x, drawn[b].x);
                const float up = std::min(drawn[a].y + drawn[a].height, drawn[b].y + drawn[b].height) -
                                 std::max(drawn[a].y, drawn[b].y);
                EXPECT_TRUE(across <= 1.0f || up <= 1.0f) << a << " and " << b;
            }
        const engine::Vec4 area = ::test::WorldBox(*screen.WorkArea());
        EXPECT_GE(drawn[0].width, 0.35f * std::min(area.z, area.w));
        driver.world.Destroy(screen.GetObject());
        driver.Step();
    }
}

// However far the child has turned the ring, its clouds keep a gap between them: at rest every
// cloud stood clear, but half a step round two clouds at the back came side by side and ran into
// each other. Both looks, landscape and portrait, held on the pointer through a whole step.
TEST_F(TaskChooseAnswersCarouselTest, TurnedAnyWayTheCloudsKeepAGapBetweenThem)
{
    struct Case
    {
        const char* view;
        int count;
        const RingCase& ring;
    };
    // Thirteen flat clouds crowded the ring at its own size into a heap.
    for (const Case c : {Case{"carousel", 5, ringCases[0]}, Case{"carousel", 5, ringCases[2]},
                         Case{"carousel", 13, ringCases[0]}, Case{"carousel", 13, ringCases[2]},
                         Case{"carousel_3d", 6, ringCases[0]}, Case{"carousel_3d", 6, ringCases[2]}})
    {
        SCOPED_TRACE(std::string(c.view) + ", " + c.ring.name);
        PelluviaController::ScreenWidth = c.ring.width;
        PelluviaController::ScreenHeight = c.ring.height;
        const float gap = 0.5f * PelluviaController::padding;
        const bool flat = std::string(c.view) == "carousel";
        auto& screen = StartCarousel(c.view, "single", c.count, "Who built the boat?",
                                     flat ? "" : R"(, "carousel3d_height": 45, "carousel3d_pos_y": 40)");
        Run(0.5);
        CarouselController* carousel = screen.Carousel();
        ASSERT_NE(carousel, nullptr);
        ASSERT_EQ(screen.answerObjects.size(), static_cast<std::size_t>(c.count));
        const engine::Vec3 from = screen.answerObjects[0]->Position();
        const float centreY = carousel->dragCentreShift.y;
        const float r = centreY - from.y;
        const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(c.count);
        Press(from);
        int turned = 0;
        for (int k = 0; k <= 24; ++k)
        {
            const float a = -0.5f * std::numbers::pi_v<float> + step * static_cast<float>(k) / 24.0f;
            PointAt({r * std::cos(a), centreY + r * std::sin(a), from.z});
            driver.Step(frame);
            const int angle = AngleOf(*screen.answerObjects[0]);
            if (angle % (360 / c.count) != 0) ++turned;
            const std::vector<engine::Rect> drawn = DrawnBoxes(screen);
            for (std::size_t i = 0; i < drawn.size(); ++i)
                for (std::size_t j = i + 1; j < drawn.size(); ++j)
                {
                    const float across = std::min(drawn[i].x + drawn[i].width, drawn[j].x + drawn[j].width) -
                                         std::max(drawn[i].x, drawn[j].x);
                    const float up = std::min(drawn[i].y + drawn[i].height, drawn[j].y + drawn[j].height) -
                                     std::max(drawn[i].y, drawn[j].y);
                    EXPECT_TRUE(across <= -gap || up <= -gap)
                        << i << " and " << j << " with the front cloud at " << angle << " degrees";
                }
        }
        Release();
        EXPECT_GT(turned, 6) << "the ring turned between its points";
        driver.world.Destroy(screen.GetObject());
        driver.Step();
    }
}

// The flat ring's radii are sized for a small screen: the ring is drawn larger about its
// centre and widened (or deepened) so that it spans most of the work area, and a tap still turns
// the tapped cloud to the front.
TEST_F(TaskChooseAnswersCarouselTest, TheFlatRingFillsItsWorkArea)
{
    for (const RingCase& ring : {ringCases[0], ringCases[2]})
    {
        SCOPED_TRACE(ring.name);
        PelluviaController::ScreenWidth = ring.width;
        PelluviaController::ScreenHeight = ring.height;
        auto& screen = StartCarousel("carousel", "single");
        Run(0.5);
        ASSERT_EQ(screen.answerObjects.size(), 5u);
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const engine::Rect& box : DrawnBoxes(screen))
        {
            left = std::min(left, box.x);
            right = std::max(right, box.x + box.width);
            bottom = std::min(bottom, box.y);
            top = std::max(top, box.y + box.height);
        }
        const engine::Vec4 area = ::test::WorldBox(*screen.WorkArea());
        EXPECT_GE((right - left) / area.z, 0.75f) << "the ring spans most of the area's width";
        EXPECT_GE((top - bottom) / area.w, 0.75f) << "and most of its height";
        EXPECT_GE(left, area.x - 1.0f);
        EXPECT_LE(right, area.x + area.z + 1.0f);
        EXPECT_GE(bottom, area.y - 1.0f);
        EXPECT_LE(top, area.y + area.w + 1.0f);
        Tap(*screen.answerObjects[1]);
        Settle();
        EXPECT_EQ(AngleOf(*screen.answerObjects[1]), 0);
        EXPECT_TRUE(Chosen(*screen.answerObjects[1]));
        driver.world.Destroy(screen.GetObject());
        driver.Step();
    }
}

// A task that names no areas gets the default ones, whose second work area this view has no use
// for: the ring takes both, and its pictures are a good share of that height.
TEST_F(TaskChooseAnswersCarouselTest, ARingWithTheDefaultAreasTakesBothWorkAreas)
{
    for (const RingCase& ring : {ringCases[0], ringCases[2]})
    {
        SCOPED_TRACE(ring.name);
        PelluviaController::ScreenWidth = ring.width;
        PelluviaController::ScreenHeight = ring.height;
        UseTask(R"({"id": 1, "type": "choose_answers", "points": 1, "data": {"title": "Turn the carousel",
            "view": "carousel_3d", "choice": "single", "carousel3d_height": 40, "carousel3d_pos_y": 45,
            "carousel3d_radius_x": 30, "carousel3d_radius_y": 8, "answers": [
            {"id": 1, "text": "Star", "is_correct": true, "image": "a.png"},
            {"id": 2, "text": "Square", "image": "a.png"}, {"id": 3, "text": "Hill", "image": "a.png"}]}})");
        WritePicture("/pictures/ring.png", ring.picture);
        for (Answer& answer : choose->answers)
            answer.imagePaths = {"/pictures/ring.png"};
        auto& screen = Start<TaskChooseAnswersCarouselScript>();
        Run(0.5);
        ASSERT_EQ(screen.answerObjects.size(), 3u);
        const engine::Vec4 area = ::test::WorldBox(*screen.WorkArea());
        EXPECT_GE(area.w, 0.5f * ring.height) << "the work area reaches down to the navigation bar";
        const std::vector<engine::Rect> drawn = DrawnBoxes(screen);
        EXPECT_GE(std::max(drawn[0].width, drawn[0].height), 0.3f * area.w);
        for (const engine::Rect& picture : drawn)
        {
            EXPECT_GE(picture.y, area.y - 1.0f);
            EXPECT_LE(picture.y + picture.height, area.y + area.w + 1.0f);
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step();
    }
}

// A far picture of the ring is still a picture beside the front one, not a speck behind it: the
// ring reads as one ring of like animals, the front one the largest (two points away, 0.8 of
// it), and a wide picture (a whale, a dolphin) keeps about the area of a square one instead of
// shrinking to a strip across it. Square and wide pictures alternate round the ring, in both
// orientations.
TEST_F(TaskChooseAnswersCarouselTest, TheRingsAnimalsAreEvenlySized)
{
    for (const RingCase& ring : {ringCases[0], ringCases[2]})
    {
        SCOPED_TRACE(ring.name);
        PelluviaController::ScreenWidth = ring.width;
        PelluviaController::ScreenHeight = ring.height;
        UseTask(CarouselTask("carousel_3d", "single", 6, "Who built the boat?",
                             R"(, "carousel3d_height": 45, "carousel3d_pos_y": 40)"));
        WritePicture("/pictures/square.png", "resources/Textures/emojiIcon.png");
        WritePicture("/pictures/wide.png", "resources/Textures/bg-option.png");
        for (std::size_t k = 0; k < choose->answers.size(); ++k)
            choose->answers[k].imagePaths = {k % 2 ? "/pictures/wide.png" : "/pictures/square.png"};
        auto& screen = Start<TaskChooseAnswersCarouselScript>();
        ASSERT_EQ(screen.answerObjects.size(), 6u);
        const std::vector<engine::Rect> drawn = DrawnBoxes(screen);
        // Square pictures two points from the front (at 120 and 240 degrees): 0.8 of the front.
        EXPECT_NEAR(drawn[2].height / drawn[0].height, 0.8f, 0.02f);
        EXPECT_NEAR(drawn[4].height / drawn[0].height, 0.8f, 0.02f);
        const float front = drawn[0].width * drawn[0].height;
        for (int k = 1; k < 6; ++k)
            EXPECT_GE(drawn[k].width * drawn[k].height, 0.45f * front) << k;
        const engine::Rect& wide = drawn[1];
        EXPECT_NEAR(wide.width / wide.height, 2.0f, 0.05f) << "a wide picture keeps its proportions";
        driver.world.Destroy(screen.GetObject());
        driver.Step();
    }
}

// A flat cloud's picture keeps its own shape inside the cloud's picture box: a square drawing
// stretched to the wide box read as squashed. A tall screen's ring, held back by its width,
// gets taller clouds: the front cloud stands a good share of the area's width high.
TEST_F(TaskChooseAnswersCarouselTest, AFlatCloudsPictureKeepsItsShapeAndATallScreensCloudsAreTaller)
{
    for (const RingCase& ring : {ringCases[0], ringCases[2]})
    {
        SCOPED_TRACE(ring.name);
        auto& screen = StartSquareAndWidePictures(ring.width, ring.height);
        ASSERT_EQ(screen.answerObjects.size(), 5u);
        for (std::size_t k = 0; k < screen.answerObjects.size(); ++k)
        {
            const engine::Object* quad = screen.answerObjects[k]->FindChild("quadTex");
            const auto* renderer = quad ? quad->GetComponent<engine::MeshRenderer>() : nullptr;
            ASSERT_TRUE(renderer && renderer->mesh && !renderer->mesh->vertices.empty()) << k;
            engine::Vec2 low{1e9f}, high{-1e9f};
            for (const engine::Vec3& v : renderer->mesh->vertices)
            {
                low = glm::min(low, engine::Vec2(v));
                high = glm::max(high, engine::Vec2(v));
            }
            const engine::Vec2 size = high - low;
            ASSERT_GT(size.y, 0.0f) << k;
            EXPECT_NEAR(size.x / size.y, k % 2 ? 2.0f : 1.0f, 0.02f) << k;
        }
        if (ring.height > ring.width)
        {
            const engine::Vec4 area = ::test::WorldBox(*screen.WorkArea());
            EXPECT_GE(DrawnBoxes(screen)[0].height, 0.25f * area.z);
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step();
    }
}

TEST_F(TaskChooseAnswersCarouselTest, AFlatCloudsPictureStaysInsideTheCloudsRoundedTop)
{
    for (const RingCase& ring : ringCases)
    {
        SCOPED_TRACE(ring.name);
        auto& screen = StartSquareAndWidePictures(ring.width, ring.height);
        ASSERT_EQ(screen.answerObjects.size(), 5u);
        for (std::size_t k = 0; k < screen.answerObjects.size(); ++k)
        {
            const engine::Object& cloud = *screen.answerObjects[k];
            const auto* body = cloud.GetComponent<engine::BoxCollider>();
            const engine::Object* quad = cloud.FindChild("quadTex");
            const auto* renderer = quad ? quad->GetComponent<engine::MeshRenderer>() : nullptr;
            ASSERT_TRUE(body && renderer && renderer->mesh && !renderer->mesh->vertices.empty()) << k;
            // The dome of the cloud's bumps less a rim: a half ellipse over its origin, four fifths
            // of its width and a little short of its top.
            const float a = 0.8f * 0.5f * body->size.x;
            const float b = 0.92f * (body->center.y + 0.5f * body->size.y);
            const engine::Vec3 at = quad->LocalPosition();
            for (const engine::Vec3& v : renderer->mesh->vertices)
            {
                const float x = (at.x + v.x) / a;
                const float y = std::max(0.0f, at.y + v.y) / b;
                EXPECT_LE(x * x + y * y, 1.0f + 1e-3f) << k << " corner " << v.x << "," << v.y;
            }
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step();
    }
}

// A child finds the answer by its picture: a square one stands nearly half its cloud high and
// well over its caption's height (it was about as high as the caption, a whale or a camel a
// few pixels tall beside its name), and its lower edge stays above the caption's band; the
// smaller captions still read at a child's size on the clouds at the back.
TEST_F(TaskChooseAnswersCarouselTest, AFlatCloudsPictureOutweighsItsCaptionAndStandsClearOfIt)
{
    for (const RingCase& ring : {ringCases[0], ringCases[2]})
    {
        SCOPED_TRACE(ring.name);
        auto& screen = StartSquareAndWidePictures(ring.width, ring.height);
        ASSERT_EQ(screen.answerObjects.size(), 5u);
        for (std::size_t k = 0; k < screen.answerObjects.size(); k += 2)
        {
            const engine::Object& cloud = *screen.answerObjects[k];
            const auto* body = cloud.GetComponent<engine::BoxCollider>();
            const engine::Object* quad = cloud.FindChild("quadTex");
            const engine::Object* caption = cloud.FindChild("textBox");
            const auto* renderer = quad ? quad->GetComponent<engine::MeshRenderer>() : nullptr;
            const auto* band = caption ? caption->GetComponent<engine::BoxCollider>() : nullptr;
            ASSERT_TRUE(body && band && renderer && renderer->mesh && !renderer->mesh->vertices.empty()) << k;
            float low = 1e9f, high = -1e9f;
            for (const engine::Vec3& v : renderer->mesh->vertices)
            {
                low = std::min(low, quad->LocalPosition().y + v.y);
                high = std::max(high, quad->LocalPosition().y + v.y);
            }
            EXPECT_GE(high - low, 0.44f * body->size.y) << k;
            EXPECT_GE(high - low, 1.5f * band->size.y) << k;
            EXPECT_GE(low, caption->LocalPosition().y + 0.5f * band->size.y) << k;
        }
        // Every caption, the back ones too, still reads at a child's size as drawn.
        for (const engine::Object* cloud : screen.answerObjects)
        {
            const engine::Object* line = cloud->FindChild("textBox")->FindChild("TextMesh");
            const IPelText* text = line ? line->GetComponent<IPelText>() : nullptr;
            ASSERT_NE(text, nullptr);
            EXPECT_GE(text->GetFontSize() * std::abs(cloud->LossyScale().y), 28.0f);
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step();
    }
}

TEST_F(TaskChooseAnswersCarouselTest, TheFlatCloudsCaptionsShareOneSize)
{
    UseTask(CarouselTask("carousel", "single"));
    WritePicture("/pictures/emoji.png", "resources/Textures/emojiIcon.png");
    const std::vector<std::u16string> captions{u"Ox", u"Grasshoppers", u"Lamb", u"Caterpillar", u"Bee"};
    for (std::size_t k = 0; k < choose->answers.size() && k < captions.size(); ++k)
    {
        choose->answers[k].imagePaths = {"/pictures/emoji.png"};
        choose->answers[k].imageTexts = {captions[k]};
    }
    TaskChooseAnswersCarouselScript& screen = Start<TaskChooseAnswersCarouselScript>();
    ASSERT_EQ(screen.answerObjects.size(), 5u);
    std::vector<float> sizes;
    for (const engine::Object* cloud : screen.answerObjects)
    {
        const engine::Object* box = cloud->FindChild("textBox");
        const engine::Object* line = box ? box->FindChild("TextMesh") : nullptr;
        const IPelText* caption = line ? line->GetComponent<IPelText>() : nullptr;
        ASSERT_TRUE(caption);
        sizes.push_back(caption->GetFontSize());
    }
    const auto [least, most] = std::minmax_element(sizes.begin(), sizes.end());
    EXPECT_FLOAT_EQ(*least, *most);
    EXPECT_GE(*least, 15.0f);
}

TEST_F(TaskChooseAnswersCarouselTest, TappingACloudTurnsItToTheFrontAndChoosesIt)
{
    TaskChooseAnswersCarouselScript& screen = StartCarousel("carousel", "single");
    // Cloud 4 stands at 288 degrees and its id is far from the front's 0: the ring turns on, by
    // 72 degrees.
    engine::Object& target = *screen.answerObjects[4];
    Tap(target);
    Run(0.1);
    EXPECT_NE(AngleOf(target), 288);
    EXPECT_TRUE(AngleOf(target) > 288 || AngleOf(target) < 10);
    Settle();
    EXPECT_EQ(AngleOf(target), 0);
    EXPECT_TRUE(Chosen(target));
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(Chosen(*screen.answerObjects[k])) << k;
    EXPECT_EQ(screen.answerText, u"\n- Sheep");
    EXPECT_FALSE(screen.isCorrectAllAnswers);
}

// The turn's direction follows the distance between the tapped point's id and the front one's:
// with point 2 at the front, point 1 (at 300 degrees) is turned backwards, the whole 300 degrees.
TEST_F(TaskChooseAnswersCarouselTest, ATapTurnsBackwardsWhenTheIdsAreNear)
{
    TaskChooseAnswersCarouselScript& screen = StartCarousel("carousel", "single", 6);
    Tap(*screen.answerObjects[2]);
    Settle();
    ASSERT_EQ(AngleOf(*screen.answerObjects[2]), 0);
    engine::Object& target = *screen.answerObjects[1];
    ASSERT_EQ(AngleOf(target), 300);
    Tap(target);
    Run(0.1);
    EXPECT_LT(AngleOf(target), 300) << "backwards";
    EXPECT_GT(AngleOf(target), 240);
    Run(2.5);
    EXPECT_EQ(AngleOf(target), 0);
    EXPECT_TRUE(Chosen(target));
    EXPECT_FALSE(Chosen(*screen.answerObjects[2])) << "the tap cleared the earlier choice";
}

// At 60 frames a second a turn of 150 degrees a second advances the whole 2 degrees a frame.
TEST_F(TaskChooseAnswersCarouselTest, ATurnAdvancesWholeDegreesEachFrame)
{
    TaskChooseAnswersCarouselScript& screen = StartCarousel("carousel", "single", 6);
    const engine::Object& target = *screen.answerObjects[1];
    Tap(target);
    std::vector<int> steps;
    for (int f = 0; f < 4; ++f)
    {
        const int before = AngleOf(target);
        driver.Step(frame);
        steps.push_back(before - AngleOf(target));
    }
    EXPECT_EQ(steps, (std::vector<int>{2, 2, 2, 2}));
}

// In the perspective look an answer's second picture is its cloud's selection contour.
TEST_F(TaskChooseAnswersCarouselTest, APerspectiveCloudTakesItsSecondPictureAsItsContour)
{
    UseTask(CarouselTask("carousel_3d", "single"));
    WritePicture("/pictures/emoji.png", "resources/Textures/emojiIcon.png");
    WritePicture("/pictures/cup.png", "resources/Textures/achievements_cup.png");
    for (Answer& answer : choose->answers)
        answer.imagePaths = {"/pictures/emoji.png", "/pictures/cup.png"};
    TaskChooseAnswersCarouselScript& screen = Start<TaskChooseAnswersCarouselScript>();
    ASSERT_EQ(screen.answerObjects.size(), 5u);
    for (const engine::Object* cloud : screen.answerObjects)
    {
        SCOPED_TRACE(cloud->Name());
        const engine::Object* contour = nullptr;
        for (const auto& child : cloud->Children())
            if (child->Name().starts_with("highlighting")) contour = child.get();
        ASSERT_NE(contour, nullptr);
        const auto* sprite = contour->GetComponent<engine::SlicedSprite>();
        ASSERT_TRUE(sprite && sprite->GetSprite() && sprite->GetSprite()->GetTexture());
        EXPECT_FLOAT_EQ(sprite->GetSprite()->PixelRect().width, 256.0f) << "the cup, not a stand-in";
    }
}

TEST_F(TaskChooseAnswersCarouselTest, ChoosingTheRightCloudFinishesTheTaskAndIsRestored)
{
    {
        TaskChooseAnswersCarouselScript& screen = StartCarousel("carousel", "single");
        Tap(*screen.answerObjects[1]);
        Settle();
        EXPECT_TRUE(screen.isCorrectAllAnswers);
        Leave(screen);
    }
    ASSERT_NE(Stored(), nullptr);
    ASSERT_TRUE(Stored()->answerIds.has_value());
    EXPECT_EQ(*Stored()->answerIds, std::vector<std::int32_t>{2});
    TaskChooseAnswersCarouselScript& again = Start<TaskChooseAnswersCarouselScript>();
    Settle();
    EXPECT_EQ(AngleOf(*again.answerObjects[1]), 0);
    EXPECT_TRUE(Chosen(*again.answerObjects[1]));
    EXPECT_TRUE(again.isCorrectAllAnswers);
    EXPECT_FALSE(again.isShowFinishEffect) << "the restored choice is checked without the finish effect";
}

// The first cloud restored: the ring jumps to it, and the bubble lists it.
TEST_F(TaskChooseAnswersCarouselTest, AStoredFirstCloudComesBackAtTheFront)
{
    UseTask(CarouselTask("carousel", "single"));
    StoreResult({1});
    GiveEachAnswerThePicture();
    TaskChooseAnswersCarouselScript& screen = Start<TaskChooseAnswersCarouselScript>();
    Settle();
    EXPECT_EQ(AngleOf(*screen.answerObjects[0]), 0);
    EXPECT_TRUE(Chosen(*screen.answerObjects[0]));
    EXPECT_EQ(screen.answerText, u"\n- Bird");
}

// Perspective, multiple choice: a press clears the answer bubble, the release's selection lists
// the chosen clouds there.
TEST_F(TaskChooseAnswersCarouselTest, TheAnswerBubbleFollowsTheSelection)
{
    TaskChooseAnswersCarouselScript& screen = StartCarousel("carousel_3d", "multiple");
    ASSERT_TRUE(screen.oAnswerBubbleUI);
    const BubbleUI_Script* bubble = screen.oAnswerBubbleUI->GetComponentInChildren<BubbleUI_Script>();
    ASSERT_NE(bubble, nullptr);
    Tap(*screen.answerObjects[0]);
    Settle();
    ASSERT_EQ(bubble->GetTitleText(), u"\n- Bird");
    Press(screen.answerObjects[0]->Position());
    EXPECT_EQ(bubble->GetTitleText(), u"") << "cleared by the press";
    Release();
    Settle();
    EXPECT_EQ(bubble->GetTitleText(), u"") << "Bird was taken back";
    Tap(*screen.answerObjects[3]);
    Settle();
    EXPECT_EQ(bubble->GetTitleText(), u"\n- Whale");
}

// The answer bubble sits on top of the work area; a question long enough for two lines reaches
// down into that place, and the bubble then stands below its last line.
TEST_F(TaskChooseAnswersCarouselTest, TheAnswerBubbleStandsBelowTheQuestion)
{
    for (const char* title : {"Who built the boat?",
                              "Who built the boat that carried every kind of animal through the great flood "
                              "and all the long days of rain?"})
    {
        SCOPED_TRACE(title);
        auto& screen = StartCarousel("carousel_3d", "single", 5, title);
        ASSERT_TRUE(screen.oAnswerBubbleUI);
        ASSERT_FALSE(screen.answerObjects.empty());
        Tap(*screen.answerObjects[0]);
        Settle();
        IPelText* answer = screen.oAnswerBubbleUI->GetComponentInChildren<BubbleUI_Script>()->TitleTextMesh();
        IPelText* question = screen.TitleBubble() ? screen.TitleBubble()->TitleTextMesh() : nullptr;
        ASSERT_NE(answer, nullptr);
        ASSERT_NE(question, nullptr);
        ASSERT_FALSE(answer->Text().empty());
        const auto edge = [](IPelText& text, float side)
        {
            const engine::Object& line = text.Object();
            return line.Position().y + side * 0.5f * text.PreferredHeight() * line.LossyScale().y;
        };
        EXPECT_LE(edge(*answer, 1.0f), edge(*question, -1.0f) + 0.5f);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskChooseAnswersCarouselTest, DraggingRoundTheCentreTurnsTheRingAndSnapsToAPoint)
{
    TaskChooseAnswersCarouselScript& screen = StartCarousel("carousel", "single", 6);
    CarouselController* carousel = screen.Carousel();
    ASSERT_NE(carousel, nullptr);
    // From the front cloud a quarter turn round the ring's centre towards its right end.
    engine::Object& front = *screen.answerObjects[0];
    const engine::Vec3 from = front.Position();
    const float centreY = carousel->dragCentreShift.y;
    Press(from);
    const float r = centreY - from.y;
    for (int step = 1; step <= 10; ++step)
    {
        const float a = -1.5707964f + 0.08f * step;
        PointAt({r * std::cos(a), centreY + r * std::sin(a), from.z});
        driver.Step(frame);
    }
    EXPECT_TRUE(carousel->IsDragging());
    Release();
    Settle();
    for (const engine::Object* cloud : screen.answerObjects)
        EXPECT_EQ(AngleOf(*cloud) % 60, 0);
    EXPECT_NE(AngleOf(front), 0);
    int chosen = 0;
    for (const engine::Object* cloud : screen.answerObjects)
        chosen += Chosen(*cloud) ? 1 : 0;
    EXPECT_EQ(chosen, 1);
}

TEST_F(TaskChooseAnswersCarouselTest, MultipleChoiceTapsToggleCloudsAndListThemInOrder)
{
    TaskChooseAnswersCarouselScript& screen = StartCarousel("carousel_3d", "multiple");
    Tap(*screen.answerObjects[3]);
    Settle();
    Tap(*screen.answerObjects[0]);
    Settle();
    EXPECT_EQ(screen.answerText, u"\n- Bird\n- Whale");
    EXPECT_FALSE(screen.isCorrectAllAnswers);
    Tap(*screen.answerObjects[0]);
    Settle();
    EXPECT_FALSE(Chosen(*screen.answerObjects[0]));
    Leave(screen);
    ASSERT_TRUE(Stored() && Stored()->answerIds);
    EXPECT_EQ(*Stored()->answerIds, std::vector<std::int32_t>{4});
    EXPECT_EQ(Stored()->status(), TaskResult::Status::FullyViewed);
    TaskChooseAnswersCarouselScript& again = Start<TaskChooseAnswersCarouselScript>();
    Settle();
    EXPECT_TRUE(Chosen(*again.answerObjects[3]));
    Tap(*again.answerObjects[1]);
    Settle();
    EXPECT_EQ(again.answerText, u"\n- Noah\n- Whale");
    EXPECT_TRUE(again.isCorrectAllAnswers);
}

// A flat cloud shows its short caption, while the bubble lists the chosen answers' own texts.
TEST_F(TaskChooseAnswersCarouselTest, AFlatCloudIsListedByItsAnswerNotItsCaption)
{
    UseCaptionedPictures();
    TaskChooseAnswersCarouselScript& screen = Start<TaskChooseAnswersCarouselScript>();
    ASSERT_EQ(screen.answerObjects.size(), 5u);
    Tap(*screen.answerObjects[3]);
    Settle();
    Tap(*screen.answerObjects[1]);
    Settle();
    EXPECT_EQ(screen.answerText, u"\n- Noah\n- Whale");
}

// An answer that leaves its picture caption empty is named on its cloud by its own text.
TEST_F(TaskChooseAnswersCarouselTest, AFlatCloudWithAnEmptyCaptionShowsItsAnswerText)
{
    UseCaptionedPictures();
    choose->answers[2].imageTexts = {u""};
    TaskChooseAnswersCarouselScript& screen = Start<TaskChooseAnswersCarouselScript>();
    ASSERT_EQ(screen.answerObjects.size(), 5u);
    for (std::size_t k = 0; k < screen.answerObjects.size(); ++k)
    {
        const engine::Object* box = screen.answerObjects[k]->FindChild("textBox");
        const engine::Object* line = box ? box->FindChild("TextMesh") : nullptr;
        const IPelText* caption = line ? line->GetComponent<IPelText>() : nullptr;
        ASSERT_TRUE(caption) << k;
        EXPECT_EQ(caption->Text(), k == 2 ? choose->answers[k].text : choose->answers[k].text.substr(0, 2))
            << k;
    }
}

TEST_F(TaskChooseAnswersCarouselTest, ADoneResultShowsTheCloudsButTakesNoInput)
{
    StoreResult({2}, TaskResult::Status::Done);
    TaskChooseAnswersCarouselScript& screen = StartCarousel("carousel", "single");
    Settle();
    Tap(*screen.answerObjects[3]);
    Settle();
    EXPECT_EQ(AngleOf(*screen.answerObjects[1]), 0);
    EXPECT_FALSE(Chosen(*screen.answerObjects[3]));
}

TEST_F(TaskChooseAnswersCarouselTest, TheHandSolvesBothLooks)
{
    for (const char* view : {"carousel", "carousel_3d"})
        for (const char* choice : {"single", "multiple"})
        {
            SCOPED_TRACE(std::string(view) + " " + choice);
            Settings::SetAutoTest(true);
            TaskChooseAnswersCarouselScript& screen = StartCarousel(view, choice);
            task->isShowHandHelper = true;
            screen.StartAutoTestByHelper();
            Run(20.0);
            EXPECT_TRUE(screen.isCorrectAllAnswers);
            Leave(screen);
            StoreResult({}, TaskResult::Status::Opened);
        }
}

// The right answer starts at the front, not yet chosen: the hand still makes it the choice.
TEST_F(TaskChooseAnswersCarouselTest, TheHandSolvesATaskWhoseAnswerStartsAtTheFront)
{
    for (const char* view : {"carousel", "carousel_3d"})
    {
        SCOPED_TRACE(view);
        Settings::SetAutoTest(true);
        UseTask(CarouselTask(view, "single"));
        for (Answer& answer : choose->answers)
            answer.isCorrect = &answer == &choose->answers.front();
        GiveEachAnswerThePicture();
        TaskChooseAnswersCarouselScript& screen = Start<TaskChooseAnswersCarouselScript>();
        ASSERT_EQ(AngleOf(*screen.answerObjects[0]), 0);
        task->isShowHandHelper = true;
        screen.StartAutoTestByHelper();
        Run(20.0);
        EXPECT_TRUE(screen.isCorrectAllAnswers);
        Leave(screen);
        StoreResult({}, TaskResult::Status::Opened);
    }
}

// The front place of a perspective ring stands on a light spot, under the front picture's foot,
// behind it and in front of every other picture; the flat ring has none.
TEST_F(TaskChooseAnswersCarouselTest, TheFrontPlaceStandsOnALightSpot)
{
    for (const char* view : {"carousel_3d", "carousel"})
    {
        SCOPED_TRACE(view);
        TaskChooseAnswersCarouselScript& screen = StartCarousel(view, "single", 6);
        ASSERT_EQ(screen.answerObjects.size(), 6u);
        const engine::Object* ring = screen.answerObjects[0]->Parent()->Parent();
        const engine::Object* stage = ring->FindChild("FrontStage");
        if (std::string(view) == "carousel")
        {
            EXPECT_EQ(stage, nullptr);
            Leave(screen);
            continue;
        }
        ASSERT_NE(stage, nullptr);
        const std::vector<engine::Rect> drawn = DrawnBoxes(screen);
        const engine::Vec3 at = stage->Position();
        EXPECT_NEAR(at.x, drawn[0].x + 0.5f * drawn[0].width, 1.0f);
        EXPECT_NEAR(at.y, drawn[0].y, 2.0f) << "at the front picture's foot";
        EXPECT_GE(stage->LossyScale().x * 128.0f, drawn[0].width);
        EXPECT_GT(at.z, screen.answerObjects[0]->Position().z) << "behind the front picture";
        for (int k = 1; k < 6; ++k)
            EXPECT_LT(at.z, screen.answerObjects[static_cast<std::size_t>(k)]->Position().z) << k;
        Leave(screen);
    }
}

// The hint's hand hangs below and right of its fingertip. Over a perspective picture it taps the
// picture low on its right, so that the animal stays in view under it (at the picture's middle
// the hand covered its lower right quarter), and the tap still lands on the picture.
TEST_F(TaskChooseAnswersCarouselTest, TheHandTapsTheMiddleOfTheFrontPerspectivePicture)
{
    for (const char* choice : {"single", "multiple"})
    {
        SCOPED_TRACE(choice);
        TaskChooseAnswersCarouselScript& screen = StartCarousel("carousel_3d", choice, 6);
        ASSERT_EQ(screen.answerObjects.size(), 6u);
        ASSERT_TRUE(screen.AnimHelperT(0));
        Run(1.2);
        HandHelper* hand = HandHelper::Instance();
        ASSERT_NE(hand, nullptr);
        const engine::Vec3 tip = hand->GetFingerPointPos();
        const engine::Object& cloud = *screen.answerObjects[0];
        const auto* box = cloud.GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const engine::Vec3 at = cloud.TransformPoint(box->center);
        EXPECT_NEAR(tip.x, at.x, 0.5f);
        EXPECT_NEAR(tip.y, at.y, 0.5f);
        hand->AnimHelperStop(true);
        Leave(screen);
    }
}

// Three flat clouds in multiple choice, 0 and 2 chosen: cloud 1 stands 5 units nearer on its point
// than the chosen ones, and stays so however often the choice changes.
TEST_F(TaskChooseAnswersCarouselTest, AnUnchosenFlatCloudStandsFiveUnitsNearerOnItsPoint)
{
    TaskChooseAnswersCarouselScript& screen = StartCarousel("carousel", "multiple", 3);
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    for (const int k : {0, 2, 0, 0})
    {
        Tap(*screen.answerObjects[k]);
        Settle();
    }
    EXPECT_EQ(screen.answerText, u"\n- Bird\n- Camel");
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(screen.answerObjects[k]->LocalPosition().z, k == 1 ? -5.0f : 0.0f) << k;
}

// A flat cloud is whole: its body has bumps below as well as above (a lower part mirrored under
// it, tinted with it, reaching the cloud's lower edge), and its caption stands clear of that
// edge instead of sitting on a flat cut. Landscape and portrait, pressed and at rest.
TEST_F(TaskChooseAnswersCarouselTest, AFlatCloudIsRoundBelowWithItsCaptionInside)
{
    for (const RingCase& ring : {ringCases[0], ringCases[2]})
    {
        SCOPED_TRACE(ring.name);
        PelluviaController::ScreenWidth = ring.width;
        PelluviaController::ScreenHeight = ring.height;
        auto& screen = StartCarousel("carousel", "single");
        Run(0.5);
        ASSERT_EQ(screen.answerObjects.size(), 5u);
        const std::vector<engine::Rect> drawn = DrawnBoxes(screen);
        const auto sameTint = [](const engine::Object& cloud)
        {
            const auto* body = cloud.GetComponent<engine::SlicedSprite>();
            const engine::Object* base = cloud.FindChild(ToolkitTemplates::cloudBase);
            const auto* lower = base ? base->GetComponent<engine::SlicedSprite>() : nullptr;
            return body && lower && body->color == lower->color;
        };
        for (std::size_t k = 0; k < drawn.size(); ++k)
        {
            const engine::Object& cloud = *screen.answerObjects[k];
            const engine::Object* base = cloud.FindChild(ToolkitTemplates::cloudBase);
            ASSERT_NE(base, nullptr) << k;
            const auto* lower = base->GetComponent<engine::SlicedSprite>();
            ASSERT_NE(lower, nullptr) << k;
            EXPECT_LT(base->LossyScale().y, 0.0f) << "the lower part is the upper one mirrored";
            const float foot = base->TransformPoint({0.0f, lower->Size().y, 0.0f}).y;
            EXPECT_NEAR(foot, drawn[k].y, 1.0f) << "the lower bumps reach the cloud's lower edge";
            const engine::Vec4 caption = ::test::WorldBox(*cloud.FindChild("textBox"));
            EXPECT_GE(caption.y - drawn[k].y, 0.1f * drawn[k].height) << "room under caption " << k;
            EXPECT_TRUE(sameTint(cloud)) << k;
        }
        Press(screen.answerObjects[1]->Position());
        driver.Step(frame);
        EXPECT_TRUE(sameTint(*screen.answerObjects[1])) << "pressed";
        Release();
        Settle();
        for (const engine::Object* cloud : screen.answerObjects)
            EXPECT_TRUE(sameTint(*cloud)) << "after the choice";
        driver.world.Destroy(screen.GetObject());
        driver.Step();
    }
}

TEST(CarouselAngles, ClampAndSnapBoundaries)
{
    struct Case
    {
        int in;
        int out;
    };
    for (const Case c :
         {Case{0, 0}, {359, 359}, {-1, 359}, {-359, 1}, {360, 0}, {-360, 0}, {-400, 320}, {725, 5}})
        EXPECT_EQ(CarouselController::ClampAngle(c.in), c.out) << c.in;

    // A released drag snaps to the next point boundary in its direction; six points, 60 apart.
    struct Snap
    {
        int angle;
        int sign;
        int next;
    };
    for (const Snap c : {Snap{0, 1, -1},
                         {360, -1, -1},
                         {60, 1, -1},
                         {75, 1, 120},
                         {75, -1, 60},
                         {330, 1, 360},
                         {330, -1, 300},
                         {-5, 1, 0},
                         {400, 1, 0}})
        EXPECT_EQ(CarouselController::NextAnglePoint(c.angle, 60, 6, c.sign), c.next)
            << c.angle << " sign " << c.sign;
}

} // namespace
} // namespace pelluvia::test

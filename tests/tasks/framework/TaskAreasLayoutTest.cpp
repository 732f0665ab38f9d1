#include "tasks/framework/TaskAreasLayout.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

Task::Area Area(Task::AreaType type, const char* name, float height)
{
    Task::Area area;
    area.areaType = type;
    area.name = name;
    area.rect.height = height;
    return area;
}

// A 1280 x 720 screen, p = 9, a navigation bar of 90.
TaskAreasLayout::Metrics Screen(float answerStrip)
{
    return {720.0f, 1280.0f, 9.0f, answerStrip, 90.0f};
}

TEST(TaskAreasLayoutTest, DefaultAreas)
{
    struct Case
    {
        bool story;
        float aspect;
        std::vector<float> heights;
    };
    const Case cases[] = {
        {false, 16.0f / 9.0f, {14, 30, 30}}, {true, 16.0f / 9.0f, {8, 30}}, {true, 0.5f, {16, 30}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "story " << c.story << " aspect " << c.aspect);
        Task task;
        task.isAnimatedStory = c.story;
        const auto areas = TaskAreasLayout::WithDefaults(task, c.aspect);
        std::vector<float> heights;
        for (const auto& area : areas)
            heights.push_back(area.rect.height);
        EXPECT_EQ(heights, c.heights);
        EXPECT_EQ(areas[0].areaType, Task::AreaType::Title);
    }

    Task bubbleOnly;
    bubbleOnly.areas = {Area(Task::AreaType::Unknown, "bubble", 20)};
    const auto areas = TaskAreasLayout::WithDefaults(bubbleOnly, 1.0f);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].areaType, Task::AreaType::Title);
    EXPECT_EQ(areas[1].name, "work");
    EXPECT_FLOAT_EQ(areas[1].rect.height, 70.0f);
}

// A screen's own split of a task without areas keeps the defaults' bubble (or the task's own
// lone bubble) and gives "work" its share and "work2" the rest of the filled height, never
// less than 10 %.
TEST(TaskAreasLayoutTest, ADefaultSplitKeepsTheBubbleAndSharesTheRest)
{
    struct Case
    {
        const char* name;
        std::vector<Task::Area> own;
        float work;
        std::vector<float> heights;
    };
    const Case cases[] = {
        {"no areas", {}, 22.0f, {14, 22, 52}},
        {"a lone bubble", {Area(Task::AreaType::Unknown, "bubble", 12)}, 37.0f, {12, 37, 39}},
        {"a share leaving little", {}, 70.0f, {14, 70, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Task task;
        task.areas = c.own;
        const auto areas = TaskAreasLayout::WithDefaultSplit(task, 16.0f / 9.0f, 88.0f, c.work);
        ASSERT_EQ(areas.size(), 3u);
        std::vector<float> heights;
        for (const auto& area : areas)
            heights.push_back(area.rect.height);
        EXPECT_EQ(heights, c.heights);
        EXPECT_EQ(areas[0].areaType, Task::AreaType::Title);
        EXPECT_EQ(areas[1].name, "work");
        EXPECT_EQ(areas[2].name, "work2");
        EXPECT_EQ(areas[2].areaType, Task::AreaType::Work);
    }
}

TEST(TaskAreasLayoutTest, AreasStackFromTheTopWithNamedWorkAreas)
{
    std::vector<Task::Area> areas{Area(Task::AreaType::Title, "bubble", 14),
                                  Area(Task::AreaType::Work, "a", 30), Area(Task::AreaType::Work, "b", 20),
                                  Area(Task::AreaType::Work, "c", 10)};
    TaskAreasLayout::ToSceneUnits(areas, 720.0f);
    const auto result = TaskAreasLayout::Compute(areas, {}, Screen(11.7f));
    ASSERT_EQ(result.placements.size(), 4u);
    EXPECT_FALSE(result.squeezed);
    // The title starts below the answer strip; each area below the previous one.
    EXPECT_FLOAT_EQ(result.placements[0].top, 360.0f - 11.7f);
    EXPECT_FLOAT_EQ(result.placements[0].height, 100.8f);
    EXPECT_FLOAT_EQ(result.placements[1].top, 360.0f - 11.7f - 100.8f);
    EXPECT_FLOAT_EQ(result.workAreaTopYpos, result.placements[1].top);
    EXPECT_EQ(result.placements[1].objectName, "workArea");
    EXPECT_EQ(result.placements[2].objectName, "workArea2");
    EXPECT_EQ(result.placements[3].objectName, "workArea3");
    EXPECT_EQ(areas[2].name, "work2");
    EXPECT_EQ(result.bubleAreaSize, engine::Vec2(1280.0f, 100.8f));
}

TEST(TaskAreasLayoutTest, AFirstBlankSmallerThanTheStripTakesNoRoom)
{
    std::vector<Task::Area> areas{Area(Task::AreaType::Blank, "gap", 1), Area(Task::AreaType::Work, "w", 30)};
    TaskAreasLayout::ToSceneUnits(areas, 720.0f);
    const auto result = TaskAreasLayout::Compute(areas, {}, Screen(11.7f));
    ASSERT_EQ(result.placements.size(), 2u);
    EXPECT_FLOAT_EQ(result.placements[1].top, 360.0f - 11.7f);
}

TEST(TaskAreasLayoutTest, SqueezingTakesTheStripFromLaterAreas)
{
    // 14 + 40 + 40 percent, a strip of 11.7 and a bar of 90 do not fit 720: l = A / n.
    std::vector<Task::Area> areas{Area(Task::AreaType::Title, "bubble", 14),
                                  Area(Task::AreaType::Work, "w", 40), Area(Task::AreaType::Work, "w2", 40)};
    TaskAreasLayout::ToSceneUnits(areas, 720.0f);
    const auto result = TaskAreasLayout::Compute(areas, {false, true, false}, Screen(11.7f));
    EXPECT_TRUE(result.squeezed);
    const float l = 11.7f / 3.0f;
    EXPECT_FLOAT_EQ(result.placements[0].height, 100.8f - l);
    // A work area with a picture loses l too; a plain one keeps its full height.
    EXPECT_FLOAT_EQ(result.placements[1].height, 288.0f - l);
    EXPECT_FLOAT_EQ(result.placements[2].height, 288.0f);
}

// With blank areas a squeeze takes l from every later blank; the title and work areas lose it only
// while the layout has fewer than two blanks. 720 high, strip 11.7: never enough room here.
TEST(TaskAreasLayoutTest, SqueezingWithBlankAreas)
{
    using T = Task::AreaType;
    struct Case
    {
        const char* name;
        std::vector<Task::Area> areas;
        std::vector<bool> pictures;
        std::vector<float> heights; // built heights, in order
    };
    const float oneBlankLoss = 11.7f / 4.0f; // l = A / n with one blank after the title
    const float twoBlankLoss = 11.7f / 2.0f; // l = A / i with two blanks
    const Case cases[] = {
        {"OneBlank",
         {Area(T::Title, "bubble", 14), Area(T::Blank, "gap", 5), Area(T::Work, "w", 40),
          Area(T::Work, "w2", 40)},
         {false, false, true, false},
         {100.8f - oneBlankLoss, 36.0f - oneBlankLoss, 288.0f - oneBlankLoss, 288.0f}},
        {"TwoBlanks",
         {Area(T::Title, "bubble", 14), Area(T::Blank, "gap", 5), Area(T::Work, "w", 40),
          Area(T::Blank, "gap2", 5), Area(T::Work, "w2", 30)},
         {false, false, true, false, false},
         {100.8f, 36.0f - twoBlankLoss, 288.0f, 36.0f - twoBlankLoss, 216.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Task::Area> areas = c.areas;
        TaskAreasLayout::ToSceneUnits(areas, 720.0f);
        const auto result = TaskAreasLayout::Compute(areas, c.pictures, Screen(11.7f));
        EXPECT_TRUE(result.squeezed);
        std::vector<float> heights;
        for (const auto& place : result.placements)
            heights.push_back(place.height);
        ASSERT_EQ(heights.size(), c.heights.size());
        for (std::size_t k = 0; k < heights.size(); ++k)
            EXPECT_NEAR(heights[k], c.heights[k], 0.001f) << "area " << k;
    }
}

TEST(TaskAreasLayoutTest, PicturesFitTheirArea)
{
    struct Case
    {
        Fit fit;
        engine::Vec2 texture;
        engine::Vec2 expected;
    };
    const engine::Vec2 area{400, 200};
    const Case cases[] = {{Fit::Stretch, {100, 100}, {400, 200}}, {Fit::Width, {100, 50}, {400, 200}},
                          {Fit::Height, {100, 50}, {400, 200}},   {Fit::Best, {800, 800}, {200, 200}},
                          {Fit::Best, {100, 50}, {100, 50}},      {Fit::Best, {1000, 100}, {400, 40}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.fit) << " " << c.texture.x << "x" << c.texture.y);
        EXPECT_EQ(TaskAreasLayout::FitPicture(c.fit, area, c.texture, "1536"), c.expected);
    }
}

// One drawing at the pixel sizes of its resolution folders, as a portrait window (720 wide)
// and a landscape one (1280 x 720) load it: both show it as large as the widest folder's copy.
TEST(TaskAreasLayoutTest, APictureShowsAsLargeWhicheverFolderTheWindowChose)
{
    struct Case
    {
        const char* folder;
        engine::Vec2 pixels;
    };
    const Case cases[] = {{"1536", {761, 411}},
                          {"1024", {507, 274}},
                          {"768", {381, 206}},
                          {"640", {317, 172}},
                          {"320", {159, 86}}};
    struct Area
    {
        const char* name;
        engine::Vec2 size;
        engine::Vec2 expected;
    };
    // The widest copy keeps its own size where it fits and shrinks to the narrow area's width.
    const Area areas[] = {{"landscape", {1280, 446}, {761, 411}},
                          {"portrait", {720, 794}, {720, 720.0f * 411 / 761}},
                          {"roomy", {2000, 2000}, {761, 411}}};
    for (const Area& area : areas)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << area.name << " " << c.folder);
            const engine::Vec2 shown = TaskAreasLayout::FitPicture(Fit::Best, area.size, c.pixels, c.folder);
            // The smaller copies are rounded to whole pixels.
            EXPECT_NEAR(shown.x, area.expected.x, 5.0f);
            EXPECT_NEAR(shown.y, area.expected.y, 5.0f);
        }
}

TEST(TaskAreasLayoutTest, AnUnknownFolderCountsPixelsAsSceneUnits)
{
    for (const char* folder : {"", "raster", "0", "-768"})
    {
        SCOPED_TRACE(folder);
        EXPECT_EQ(TaskAreasLayout::FitPicture(Fit::Best, {1280, 446}, {381, 206}, folder),
                  engine::Vec2(381, 206));
    }
}

} // namespace
} // namespace pelluvia::test

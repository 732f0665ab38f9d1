#include "tasks/choice/TaskImageScript.h"

#include "app/PelluviaController.h"
#include "content/TaskImageResult.h"
#include "tasks/framework/CrystalScrt.h"
#include "tasks/toolkit/SpineLoader.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tests/support/LogCapture.h"
#include "ui/drawing/SlicedSizing.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "tests/support/SourceDir.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "tests/support/app/TestScreen.h"

#include "engine/core/Object.h"
#include "engine/text/Utf.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/SlicedSprite.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <string>

namespace pelluvia::test
{
namespace
{

// A picture of width x height pixels of a plain cream ground, with rows [from, to) (counted from
// the top) painted as a drawing, or a sky graded from top to bottom when `sky` is set.
std::unique_ptr<engine::Texture> Picture(int width, int height, int from, int to, bool sky = false)
{
    auto texture = std::make_unique<engine::Texture>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int row = height - 1 - y;
            const bool drawn = row >= from && row < to && x > width / 4 && x < 3 * width / 4;
            const auto shade = static_cast<std::uint8_t>(90 + 160 * row / height);
            texture->SetPixel32(x, y,
                                sky     ? engine::Color32{shade, 170, 230, 255}
                                : drawn ? engine::Color32{250, 200, 40, 255}
                                        : engine::Color32{250, 244, 220, 255});
        }
    return texture;
}

std::string PictureBytes(const engine::Texture& texture)
{
    const std::vector<std::uint8_t> bytes = engine::ImageCodec::EncodePng(texture);
    return {bytes.begin(), bytes.end()};
}

TEST(TaskImageInkRowsTest, FindsTheRowsThatDifferFromTheGround)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<engine::Texture> texture;
        engine::Vec2 rows;
    };
    const Case cases[] = {
        {"a drawing in the upper half", Picture(64, 100, 10, 60), {0.1f, 0.6f}},
        {"all ground", Picture(64, 100, 0, 0), {1.0f, 0.0f}},
        {"a sky reaching both edges", Picture(64, 100, 0, 0, true), {0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const engine::Vec2 rows = TaskImageScript::InkRows(*c.texture);
        EXPECT_NEAR(rows.x, c.rows.x, 0.06f);
        EXPECT_NEAR(rows.y, c.rows.y, 0.01f);
    }
}

class TaskImageTest : public ChoiceTaskTest
{
protected:
    TaskImageScript& StartImage()
    {
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        document["tasks"] = engine::Json::array({engine::Json::parse(
            R"({"id": 1, "type": "image", "points": 1, "data": {"title": "Look", "spines": []}})")});
        EXPECT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        PlayTask(1);
        engine::Object& obj = driver.world.CreateObject("TaskImage", taskObject);
        auto& screen = obj.AddComponent<TaskImageScript>();
        Run(1.0);
        screen.RunTaskSafe();
        return screen;
    }

    // A second screen of the task, started over a stored result of the given status.
    TaskImageScript& StartAgainWithStored(TaskResult::Status status)
    {
        StartImage();
        auto stored = std::make_unique<TaskImageResult>(task->taskId);
        stored->lesson = lesson;
        stored->SetStatus(status);
        LessonResult::AddTaskResult(task, std::move(stored), true);
        engine::Object& obj = driver.world.CreateObject("TaskImage", taskObject);
        auto& again = obj.AddComponent<TaskImageScript>();
        Run(1.0);
        again.RunTaskSafe();
        return again;
    }
};

TEST_F(TaskImageTest, TheCountdownEndFinishesTheTaskAndPausedTimeDoesNotCount)
{
    TaskImageScript& screen = StartImage();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_NE(screen.HeaderArea(), nullptr);
    Run(10.0);
    screen.SetPause(true);
    Run(10.0);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Opened) << "10 s shown, 10 s paused";
    screen.SetPause(false);
    Run(6.0);
    EXPECT_TRUE(screen.isCorrectAllAnswers);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
}

TEST_F(TaskImageTest, TheTitleSitsInsideItsHeaderStrip)
{
    TaskImageScript& screen = StartImage();
    ASSERT_NE(screen.HeaderArea(), nullptr);
    const engine::Object* bubble = screen.HeaderArea()->FindChild("titleObjUI");
    ASSERT_NE(bubble, nullptr);
    // The strip hangs from the top edge below the answer stars' strip; its title is centred in
    // it, not on that edge.
    const float top = PelluviaController::ScreenHeight / 2.0f - screen.AnswerAreaHeight();
    const float height = screen.rectHeaderArea.height;
    ASSERT_GT(height, 0.0f);
    EXPECT_NEAR(bubble->Position().y, top - height / 2.0f, 0.5f);

    // Its plate covers the whole strip with the small corners of the other titles' plates: a
    // smaller band with round ends left the strip's grey rim round a thin pill.
    const engine::Object* band = bubble->FindChild("titleBand");
    ASSERT_NE(band, nullptr);
    const auto* plate = band->GetComponent<engine::SlicedSprite>();
    ASSERT_NE(plate, nullptr);
    EXPECT_NEAR(plate->Size().x, screen.rectHeaderArea.width, 0.5f);
    EXPECT_NEAR(plate->Size().y, height, 0.5f);
    EXPECT_NEAR(SlicedSizing::Corner(*plate), TaskImageScript::titleCorner, 0.5f);
}

// A picture as wide as the screen when that fits between the title strip and the navigation bar,
// else as tall as that room; centred in the room, never under the title or the bar.
TEST(TaskImageShownPictureTest, FillsTheWidthOrTheRoomBelowTheTitle)
{
    struct Case
    {
        engine::Vec2 pixels;
        float screenWidth, roomTop, roomBottom;
        engine::Rect shown;
    };
    const Case cases[] = {
        // 1024 x 2048 on a screen 500 wide with room enough: 500 x 1000.
        {{1024, 2048}, 500, 600, -600, {-250, -500, 500, 1000}},
        // A square picture in landscape: as tall as the 560 units of room, centred in it.
        {{512, 512}, 1280, 262, -298, {-280, -298, 560, 560}},
        // A wide picture that fits: the screen's width, its centre the room's.
        {{1280, 320}, 1280, 262, -298, {-640, -178, 1280, 320}},
        {{0, 512}, 1280, 262, -298, {}},
    };
    for (const Case& c : cases)
    {
        const engine::Rect shown =
            TaskImageScript::ShownPicture(c.pixels, c.screenWidth, c.roomTop, c.roomBottom);
        EXPECT_NEAR(shown.x, c.shown.x, 0.01f);
        EXPECT_NEAR(shown.y, c.shown.y, 0.01f);
        EXPECT_NEAR(shown.width, c.shown.width, 0.01f);
        EXPECT_NEAR(shown.height, c.shown.height, 0.01f);
    }
}

// A task's own skeletons follow the picture's height; the packed scenes, laid out on a square,
// keep within a picture narrower than tall (their sea spans the square's width).
TEST(TaskImageSkeletonScaleTest, PackedScenesStayWithinANarrowPicture)
{
    struct Case
    {
        engine::Rect shown;
        bool packedScene;
        float scale;
    };
    const Case cases[] = {
        {{-250, -500, 500, 1000}, false, 1000.0f / 2048.0f},
        {{-210, -280, 420, 560}, true, 420.0f / 2048.0f},
        {{-640, -178, 1280, 320}, true, 320.0f / 2048.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TaskImageScript::SkeletonScale(c.shown, c.packedScene), c.scale, 1e-5f);
}

TEST_F(TaskImageTest, ADoneTaskStaysDoneAfterItsCountdown)
{
    TaskImageScript& again = StartAgainWithStored(TaskResult::Status::Done);
    EXPECT_TRUE(scene->Has("forwardTimer(15,0)"));
    Run(20.0);
    EXPECT_EQ(again.currStatus, TaskResult::Status::Done);
}

TEST_F(TaskImageTest, OnlyAViewedTaskSkipsTheCountdownOnItsNextVisit)
{
    for (const auto& [status, countdown] : {std::pair{TaskResult::Status::Opened, true},
                                            {TaskResult::Status::FullyViewed, false},
                                            {TaskResult::Status::Done, true}})
    {
        SCOPED_TRACE(static_cast<int>(status));
        StartImage();
        auto stored = std::make_unique<TaskImageResult>(task->taskId);
        stored->lesson = lesson;
        stored->SetStatus(status);
        LessonResult::AddTaskResult(task, std::move(stored), true);
        const auto count = [this](const char* name)
        {
            const std::vector<std::string> names = scene->Names();
            return std::count(names.begin(), names.end(), name);
        };
        const auto countdowns = count("forwardTimer(15,0)");
        const auto enabled = count("forwardTimer(-1,0)");
        engine::Object& obj = driver.world.CreateObject("TaskImage", taskObject);
        obj.AddComponent<TaskImageScript>();
        Run(1.0);
        EXPECT_EQ(count("forwardTimer(15,0)") - countdowns, countdown ? 1 : 0);
        EXPECT_EQ(count("forwardTimer(-1,0)") - enabled, countdown ? 0 : 1)
            << "a viewed task only has its forward button enabled";
    }
}

TEST_F(TaskImageTest, AViewedTaskRunsNoCountdown)
{
    TaskImageScript& again = StartAgainWithStored(TaskResult::Status::FullyViewed);
    Run(20.0);
    EXPECT_EQ(again.currStatus, TaskResult::Status::FullyViewed);
    EXPECT_FALSE(again.isCorrectAllAnswers);
}

// An image task whose `spines` are given, on a screen that carries the skeleton loader as its
// template does, with the child's pointer.
class TaskImageSkeletonsTest : public ChoiceTaskTest
{
protected:
    void SetUp() override
    {
        ChoiceTaskTest::SetUp();
        driver.world.CreateObject("Input").AddComponent<InputS>();
    }

    void UseImage(const std::string& title, const engine::Json& spines, const std::string& picture = "")
    {
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        engine::Json json = {
            {"id", 1}, {"type", "image"}, {"points", 1}, {"data", {{"title", title}, {"spines", spines}}}};
        if (!picture.empty()) json["data"]["image"] = {{"raster", picture}};
        document["tasks"] = engine::Json::array({json});
        ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        ASSERT_NO_FATAL_FAILURE(PlayTask(1));
        image = dynamic_cast<TaskImage*>(task);
        ASSERT_NE(image, nullptr);
        if (!picture.empty()) WriteData(image->imagePath, ::test::ResourceText("Spine/meadow/skeleton.png"));
        for (const SpineM& spine : image->Spines)
            WriteData(spine.atlasPaths.front(), ::test::ResourceText("Spine/sheep/skeleton.png"));
    }

    TaskImageScript& Start()
    {
        engine::Object& obj = driver.world.CreateObject("TaskImage", taskObject);
        obj.AddComponent<SpineLoader>();
        auto& screen = obj.AddComponent<TaskImageScript>();
        Run(1.0);
        screen.RunTaskSafe();
        Run(0.5);
        return screen;
    }

    // The sample sheep as the task's own skeleton: its atlas text and document in the task (its
    // page goes to the data folder).
    engine::Json Sheep()
    {
        std::string atlas = ::test::ResourceText("Spine/sheep/skeleton_atlas.txt");
        atlas.replace(0, atlas.find('\n'), "sheep.png");
        return engine::Json::array({{{"spine",
                                      {{"name", "sheep"},
                                       {"textures", {"sheep.png"}},
                                       {"data", atlas},
                                       {"json", ::test::ResourceText("Spine/sheep/skeleton_json.json")},
                                       {"animation_names", {"idle", "jump"}}}}}});
    }

    void TapArea(const engine::Object& figure, const std::string& box)
    {
        const engine::Object* area = figure.FindChild(box);
        const auto* follower = area ? area->GetComponent<engine::BoundingBoxFollower>() : nullptr;
        const auto* collider = follower ? follower->CurrentCollider() : nullptr;
        ASSERT_NE(collider, nullptr) << box;
        const engine::Vec3 at = collider->Bounds().center;
        driver.world.GetInput().InjectMouseMove({at.x + 640.0f, at.y + 360.0f});
        driver.Step(frame);
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step(frame);
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step(frame);
    }

    TaskImage* image = nullptr;

    // The drawn size of the picture quad.
    static engine::Vec2 Shown(const engine::Object& picture)
    {
        const auto* renderer = picture.GetComponentInChildren<engine::MeshRenderer>();
        if (!renderer || !renderer->mesh) return engine::Vec2(0.0f);
        const engine::Vec3 size = renderer->mesh->GetBounds().Size();
        return {size.x, size.y};
    }

    static std::string Playing(const engine::Object& figure)
    {
        const auto* animation = figure.GetComponent<engine::SkeletonAnimation>();
        const auto entry = animation ? animation->GetState()->GetCurrent(0) : nullptr;
        return entry && entry->trackTime > 0.0f ? entry->GetAnimation().name : std::string();
    }
};

TEST_F(TaskImageSkeletonsTest, ItsOwnSkeletonTakesATapOnlyOnAFreeTrack)
{
    ASSERT_NO_FATAL_FAILURE(UseImage("Look", Sheep()));
    TaskImageScript& screen = Start();
    ASSERT_FALSE(screen.bLocal) << "the task's own skeletons win";
    ASSERT_EQ(screen.goAnims.size(), 1u);
    engine::Object* sheep = screen.goAnims.front().Get();
    ASSERT_NE(sheep, nullptr);
    EXPECT_EQ(Playing(*sheep), "") << "frozen until tapped";
    TapArea(*sheep, "area_sheep");
    Run(0.2);
    EXPECT_EQ(Playing(*sheep), "idle");
    TapArea(*sheep, "area_sheep");
    Run(0.2);
    EXPECT_EQ(Playing(*sheep), "idle") << "a playing figure keeps its animation";
    // Taps are never forced: the animation that ended holds its last pose on the track, which
    // keeps the track busy for the control.
    Run(3.0);
    TapArea(*sheep, "area_sheep");
    Run(0.2);
    EXPECT_EQ(Playing(*sheep), "idle") << "an ended animation still holds the figure";
}

TEST_F(TaskImageSkeletonsTest, ATapFliesTheCrystalHiddenAtTheFigureAndBringsItBack)
{
    ASSERT_NO_FATAL_FAILURE(UseImage("Look", Sheep()));
    TaskImageScript& screen = Start();
    engine::Object* sheep = screen.goAnims.front().Get();
    ASSERT_NE(sheep, nullptr);
    engine::Object& almaz = driver.world.CreateObject("almaz", sheep);
    CrystalScrt* crystal = TaskUtils::CreateCrystalObj(&almaz, false);
    ASSERT_NE(crystal, nullptr);
    crystal->GetObject().SetLocalPosition({0.0f, 0.0f, -400.0f});
    TapArea(*sheep, "area_sheep");
    Run(1.7);
    EXPECT_TRUE(crystal->isVisible());
    EXPECT_NEAR(std::abs(crystal->GetObject().Position().x), 1280.0f / 2.0f + 50.0f, 1.0f)
        << "off the screen";
    Run(5.0);
    EXPECT_EQ(crystal->GetObject().LocalPosition(), engine::Vec3(0.0f, 0.0f, -400.0f)) << "and back";
}

TEST_F(TaskImageSkeletonsTest, TheCrystalsSparksAreThickInFlightAndThinOnceItArrives)
{
    ASSERT_NO_FATAL_FAILURE(UseImage("Look", Sheep()));
    TaskImageScript& screen = Start();
    engine::Object* sheep = screen.goAnims.front().Get();
    ASSERT_NE(sheep, nullptr);
    engine::Object& almaz = driver.world.CreateObject("almaz", sheep);
    auto& sparks = driver.world.CreateObject("sparks", &almaz).AddComponent<engine::ParticleEmitter>();
    sparks.rateOverTime = 0.0f;
    ASSERT_NE(TaskUtils::CreateCrystalObj(&almaz, false), nullptr);
    TapArea(*sheep, "area_sheep");
    Run(0.2);
    EXPECT_FLOAT_EQ(sparks.rateOverTime, 50.0f);
    Run(1.5);
    EXPECT_FLOAT_EQ(sparks.rateOverTime, 5.0f);
}

// A picture of 256 x 128 pixels is limited by the room's height in landscape and by the
// screen's width in portrait: either way it lies whole on its card, and the card keeps sky
// between it and the window's sides, the title strip and the navigation bar.
TEST_F(TaskImageSkeletonsTest, ThePictureLiesOnACardClearOfTheEdgesTheTitleAndTheBar)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
        ::test::TestScreen::UseMetrics(window);
        ASSERT_NO_FATAL_FAILURE(UseImage("4 Look", engine::Json::array(), "field.png"));
        TaskImageScript& screen = Start();
        Run(1.0);
        ASSERT_NE(screen.PictureArea(), nullptr);
        ASSERT_NE(screen.HeaderArea(), nullptr);
        const engine::Vec2 shown = Shown(*screen.PictureArea());
        const engine::Vec3 centre = screen.PictureArea()->Position();
        const engine::Object* card = screen.GetObject().FindChild("pictureCard");
        ASSERT_NE(card, nullptr);
        const auto* face = card->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(face, nullptr);
        const engine::Vec2 half = face->Size() / 2.0f;
        const engine::Vec3 at = card->Position();
        EXPECT_LT(at.z, 0.0f) << "in front of the lesson's background";
        EXPECT_FLOAT_EQ(face->color.a, 1.0f)
            << "a background holding the same picture would show through as a second figure";
        EXPECT_GT(at.z, centre.z) << "behind the picture";
        EXPECT_LE(shown.x / 2.0f, half.x - 0.5f);
        EXPECT_LE(shown.y / 2.0f, half.y - 0.5f);
        EXPECT_NEAR(at.y, centre.y, 0.5f);
        const float p = PelluviaController::padding;
        const float stripBottom = PelluviaController::ScreenHeight / 2.0f - screen.AnswerAreaHeight() -
                                  screen.rectHeaderArea.height;
        EXPECT_LE(at.x + half.x, PelluviaController::ScreenWidth / 2.0f - p);
        EXPECT_GE(at.x - half.x, -PelluviaController::ScreenWidth / 2.0f + p);
        EXPECT_LE(at.y + half.y, stripBottom - 2.0f * p + 0.5f) << "a margin of sky below the title";
        EXPECT_GE(at.y - half.y, PelluviaController::NaviBarTopYPos() + p - 0.5f);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// The boat scene's sea spans the width of its 2048-unit square: over a picture half as wide as
// tall it is scaled by the picture's width, or it would run out over the card on both sides.
TEST_F(TaskImageSkeletonsTest, APackedSceneOverANarrowPictureTakesItsWidth)
{
    ::test::TestScreen::UseMetrics({1280.0f, 720.0f});
    ASSERT_NO_FATAL_FAILURE(UseImage("1 The morning sun", engine::Json::array(), "tall.png"));
    WriteData(image->imagePath, PictureBytes(*Picture(256, 512, 0, 0, true)));
    TaskImageScript& screen = Start();
    Run(1.0);
    ASSERT_NE(screen.PictureArea(), nullptr);
    const engine::Vec2 shown = Shown(*screen.PictureArea());
    EXPECT_NEAR(shown.y, 2.0f * shown.x, 0.5f) << "the picture keeps its shape";
    EXPECT_FLOAT_EQ(screen.mScaleForAnimation, shown.x / 2048.0f);
    ASSERT_EQ(screen.goAnims.size(), 3u);
}

TEST_F(TaskImageSkeletonsTest, WithoutSkeletonsOfItsOwnTheTitleNamesThePackedScene)
{
    {
        engine::LogCapture capture;
        ASSERT_NO_FATAL_FAILURE(UseImage("4 Look", engine::Json::array()));
        TaskImageScript& screen = Start();
        EXPECT_TRUE(screen.bLocal);
        EXPECT_TRUE(screen.goAnims.empty());
        EXPECT_TRUE(capture.Mentions("skeletons == null   return"));
        EXPECT_TRUE(screen.IsTaskSet()) << "the picture is still shown";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
    // A picture of 256 x 128 pixels: 1280 wide it would be 640 units tall, more than the room
    // under the title strip, so it is shown as tall as that room and scales the figures by its
    // shown height over 2048.
    ASSERT_NO_FATAL_FAILURE(UseImage("2 The sower", engine::Json::array(), "field.png"));
    TaskImageScript& screen = Start();
    Run(1.0);
    ASSERT_NE(screen.PictureArea(), nullptr);
    // The lesson's background picture lies 0.4 units in front of the task's plane: the task's
    // picture comes before it.
    EXPECT_LT(screen.PictureArea()->LocalPosition().z, -0.4f);
    const engine::Vec2 shown = Shown(*screen.PictureArea());
    EXPECT_NEAR(shown.x, 2.0f * shown.y, 0.5f) << "the picture keeps its shape";
    EXPECT_FLOAT_EQ(screen.mScaleForAnimation, shown.y / 2048.0f);
    ASSERT_EQ(screen.goAnims.size(), 5u);
    engine::Object* bird = screen.goAnims[3].Get();
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->Name(), "bird");
    EXPECT_FLOAT_EQ(bird->LocalPosition().y, screen.PictureArea()->LocalPosition().y)
        << "the figures stand on the picture where it is shown";
    TapArea(*bird, "area_bird");
    Run(0.2);
    EXPECT_EQ(Playing(*bird), "anim bird");
    EXPECT_EQ(TaskImageScript::LocalScene(u"2 The sower").size(), 5u);
    EXPECT_EQ(TaskImageScript::LocalScene(u"3 Children").front().animations.size(), 4u);
    EXPECT_TRUE(TaskImageScript::LocalScene(u"").empty());
    EXPECT_EQ(TaskImageScript::LocalScene(u"\u0661 \u0634\u0645\u0633").size(), 3u) << "an Arabic one";
}

// The digit that picks a packed scene is not read as part of the title, and the picture stands
// clear of the title strip.
TEST_F(TaskImageSkeletonsTest, TheTitleLeavesOutTheSceneDigitAndThePictureStandsClearOfIt)
{
    ::test::TestScreen::UseMetrics({1280.0f, 720.0f});
    ASSERT_NO_FATAL_FAILURE(UseImage("1 The morning sun", engine::Json::array(), "tall.png"));
    WriteData(image->imagePath, PictureBytes(*Picture(256, 512, 0, 0, true)));
    TaskImageScript& screen = Start();
    Run(1.0);
    ASSERT_NE(screen.HeaderArea(), nullptr);
    // A picture as tall as its room keeps a margin of sky under the title, as at the sides.
    const engine::Object* card = screen.GetObject().FindChild("pictureCard");
    const auto* face = card ? card->GetComponent<engine::SlicedSprite>() : nullptr;
    ASSERT_NE(face, nullptr);
    const float stripBottom =
        PelluviaController::ScreenHeight / 2.0f - screen.AnswerAreaHeight() - screen.rectHeaderArea.height;
    EXPECT_LE(card->Position().y + face->Size().y / 2.0f,
              stripBottom - 2.0f * PelluviaController::padding + 0.5f);
    const engine::Object* title = screen.HeaderArea()->FindChild("titleObjUI");
    const auto* bubble = title ? title->GetComponent<BubbleUI_Script>() : nullptr;
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(bubble->TitleTextMesh(), nullptr);
    EXPECT_EQ(bubble->TitleTextMesh()->Text(), u"The morning sun");
    EXPECT_EQ(screen.goAnims.size(), 3u) << "the digit still picks the boat scene";

    const struct
    {
        std::u16string_view title;
        bool packedScene;
        std::u16string_view shown;
    } cases[] = {{u"\u0661 \u0634\u0645\u0633", true, u"\u0634\u0645\u0633"},
                 {u"1 Samuel", false, u"1 Samuel"},
                 {u"4 Look", true, u"4 Look"},
                 {u"12 apostles", true, u"12 apostles"},
                 {u"1 ", true, u"1 "}};
    for (const auto& c : cases)
        EXPECT_EQ(TaskImageScript::ShownTitle(c.title, c.packedScene), c.shown)
            << engine::Utf::ToUtf8(c.title);
}

// A picture drawn in its upper part over a plain ground, under the boat scene, left the lower
// half of its card empty: the plain bands beyond the drawing and the figures are cut, and what is
// left stands larger in the middle of the room, the figures going along and still on the card.
TEST_F(TaskImageSkeletonsTest, APictureDrawnInItsUpperPartIsCutToItsDrawingAndFigures)
{
    for (const auto& orientation : ::test::TestScreen::LandscapeAndPortrait())
    {
        SCOPED_TRACE(orientation.name);
        ::test::TestScreen::UseOrientation(orientation);
        for (const char* title : {"4 The morning sun", "1 The morning sun"})
        {
            SCOPED_TRACE(title);
            ASSERT_NO_FATAL_FAILURE(UseImage(title, engine::Json::array(), "sun.png"));
            WriteData(image->imagePath, PictureBytes(*Picture(384, 512, 60, 250)));
            TaskImageScript& screen = Start();
            Run(1.0);
            ASSERT_NE(screen.PictureArea(), nullptr);
            const engine::Vec2 shown = Shown(*screen.PictureArea());
            const float centre = screen.PictureArea()->Position().y;
            const engine::Object* card = screen.GetObject().FindChild("pictureCard");
            ASSERT_NE(card, nullptr);
            EXPECT_NEAR(card->Position().y, centre, 0.5f);
            EXPECT_NEAR(card->GetComponent<engine::SlicedSprite>()->Size().y,
                        shown.y + 2.0f * PelluviaController::padding, 0.5f);
            EXPECT_LT(shown.y, 0.9f * shown.x * 512.0f / 384.0f) << "the plain lower part is cut";
            const float stripBottom = PelluviaController::ScreenHeight / 2.0f - screen.AnswerAreaHeight() -
                                      screen.rectHeaderArea.height;
            const float roomMiddle = (stripBottom + PelluviaController::NaviBarTopYPos()) / 2.0f;
            EXPECT_NEAR(centre, roomMiddle, 0.5f * PelluviaController::padding);
            // A screen left standing would outlive the task the next case replaces under it.
            if (!screen.goAnims.empty())
            {
                float low = 1e9f;
                float high = -1e9f;
                for (const auto& go : screen.goAnims)
                {
                    const engine::Object* figure = go.Get();
                    ASSERT_NE(figure, nullptr);
                    EXPECT_NEAR(screen.mScaleForAnimation * figure->LocalScale().x, shown.x / 2048.0f, 1e-4f)
                        << "the scene takes the picture's width as it is shown";
                    engine::DrawList list;
                    engine::DrawBuilder builder(list);
                    builder.SetLocalToWorld(figure->LocalToWorldMatrix());
                    figure->GetComponent<engine::SkeletonAnimation>()->Build(builder);
                    for (const engine::DrawVertex& vertex : list.vertices)
                    {
                        low = std::min(low, vertex.position.y);
                        high = std::max(high, vertex.position.y);
                    }
                }
                ASSERT_LT(low, high);
                EXPECT_GE(low, centre - shown.y / 2.0f - 0.5f) << "the figures stay on the picture";
                EXPECT_LE(high, centre + shown.y / 2.0f + 0.5f);
            }
            driver.world.Destroy(screen.GetObject());
            Run(0.1);
        }
        // A picture of plain ground alone, with no drawing and no figures, stays whole.
        ASSERT_NO_FATAL_FAILURE(UseImage("4 The morning sun", engine::Json::array(), "sun.png"));
        WriteData(image->imagePath, PictureBytes(*Picture(384, 512, 0, 0)));
        TaskImageScript& plain = Start();
        Run(1.0);
        ASSERT_NE(plain.PictureArea(), nullptr);
        const engine::Vec2 whole = Shown(*plain.PictureArea());
        EXPECT_NEAR(whole.y, whole.x * 512.0f / 384.0f, 1.0f) << "nothing to cut it to";
        driver.world.Destroy(plain.GetObject());
        Run(0.1);
    }
}

} // namespace
} // namespace pelluvia::test

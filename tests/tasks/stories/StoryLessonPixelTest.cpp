#include "tasks/stories/TaskAnimatedStoryScript.h"
#include "tasks/stories/TaskMapScript.h"

#include "content/tasks/BackgroundImage.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "settings/Settings.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/stories/StoriesWiring.h"
#include "tasks/stories/Visibility.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "tasks/toolkit/SpineAnimControl.h"
#include "ui/widgets/BubbleUI_Script.h"

#include "tests/support/LogCapture.h"
#include "tests/support/SourceDir.h"
#include "tests/tasks/choice/SamplePixelFixture.h"

#include "engine/core/Object.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

// A lesson written from the lesson document's field descriptions alone: viewports and objects
// placed from the canvas's top-left corner, a figure with timed animations on two tracks, a
// clickable blinking picture, a bounding-box tap object, a sound on "task_started" and a map
// with two answer pictures. Its pictures are flat colours, so what is on screen can be told.
class StoryLessonPixelTest : public SampleTaskPixelTest
{
protected:
    static constexpr engine::Color field{0.1f, 0.7f, 0.2f, 1.0f};
    static constexpr engine::Color title{0.9f, 0.1f, 0.1f, 1.0f};
    static constexpr engine::Color apple{0.95f, 0.8f, 0.1f, 1.0f};

    void OpenLesson(int taskId)
    {
        ASSERT_TRUE(lesson->UpdateFromJson(::test::FixtureText("stories", "lesson-stories.json"),
                                           Lesson::TaskParsing::FullTaskParsing));
        const std::string folder = lesson->rasterImagesPath;
        WritePng(folder + "field.png", field);
        WritePng(folder + "apple.png", apple);
        WritePng(folder + "stone.png", {0.5f, 0.5f, 0.5f, 1.0f});
        WritePng(lesson->imagePath, title);
        for (const char* file : {"skeleton.png", "skeleton_atlas.txt", "skeleton_json.json"})
            WriteData(folder + "hero/" + file, ::test::ResourceText(std::string("Spine/shepherd/") + file));
        ASSERT_NO_FATAL_FAILURE(PlayTask(taskId));
        // The lesson's picture stands behind every task until a screen replaces it.
        background.bgPath = lesson->imagePath;
        background.fit = "stretch";
        BackgroundImageScript::Instance().InitWithTask(&background, taskObject->LocalPosition());
    }

    void WritePng(const std::string& path, engine::Color colour)
    {
        engine::Texture picture(16, 16);
        picture.Fill(colour);
        const std::vector<std::uint8_t> bytes = engine::ImageCodec::EncodePng(picture);
        WriteData(path, std::string(bytes.begin(), bytes.end()));
    }

    static bool Near(engine::Color32 seen, engine::Color wanted)
    {
        const auto near = [](std::uint8_t a, float b) { return std::abs(a - b * 255.0f) < 40.0f; };
        return near(seen.r, wanted.r) && near(seen.g, wanted.g) && near(seen.b, wanted.b);
    }

    template <class Screen>
    Screen& Start(::test::PixelShot& shot, const char* name)
    {
        StoriesWiring::Connect(driver.world.CreateObject("wiring"));
        engine::Object& obj = driver.world.CreateObject(name, taskObject);
        auto& screen = obj.AddComponent<Screen>();
        shot.Steps(60);
        screen.RunTaskSafe();
        return screen;
    }

    BackgroundImage background{nullptr};
};

// The story shows its own canvas (not the lesson's picture), its figure in place of its
// object, its subtitle; at the pause after the first mega frame the forward step goes on, and
// the story ends Done with the navigation bar back.
TEST_F(StoryLessonPixelTest, AStoryPlacedFromTheTopLeftIsDrawnAndPlaysToItsEnd)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenLesson(1));
    auto& screen = Start<TaskAnimatedStoryScript>(shot, "TaskAnimatedStory");
    shot.Steps(30);
    EXPECT_FALSE(BackgroundImageScript::IsInstance()) << "the story's canvas replaces the lesson's picture";
    ASSERT_EQ(screen.SkeletonObjs().size(), 1u);
    ASSERT_NE(screen.SkeletonObjs()[0].Get(), nullptr);
    EXPECT_TRUE(screen.IsCamClickable());
    EXPECT_EQ(screen.CurFrameIdx(), 0);
    EXPECT_EQ(screen.PhrText(), u"A man went out for a walk.");
    // The first viewport is the whole canvas: the field fills the screen's corners.
    EXPECT_TRUE(Near(shot.At({-620.0f, 0.0f}), field)) << "the field at the left edge";
    EXPECT_TRUE(Near(shot.At({620.0f, 0.0f}), field)) << "the field at the right edge";
    // The apple stands right of the centre (1500..1700 of 2000 across), drawn where it stands.
    ASSERT_EQ(screen.Images().size(), 4u);
    const engine::Vec3 at = screen.Images()[2].Get()->Position();
    EXPECT_GT(at.x, 300.0f);
    EXPECT_TRUE(Near(shot.At({at.x, at.y}), apple));
    engine::Object* walker = screen.SkeletonObjs()[0].Get();
    EXPECT_EQ(walker->Parent(), screen.Images()[1].Get()) << "the figure stands in for its object";
    EXPECT_LT(walker->Position().x, -300.0f) << "at the left, where its object is";
    EXPECT_FALSE(shot.Save("stories-lesson-story-start").empty());

    // The pause at the end of the first mega frame: a forward step continues.
    shot.Steps(60 * 5);
    EXPECT_TRUE(screen.IsPausedMoving());
    EXPECT_EQ(screen.CurMegaFrameIdx(), 0);
    ASSERT_NE(screen.TitleBubble(), nullptr);
    EXPECT_EQ(screen.TitleBubble()->GetTitleText(), u"He saw an apple.") << "subtitles run in the header";
    EXPECT_GT(screen.TitleBubble()->GetObject().Position().y, 250.0f);
    EXPECT_FALSE(shot.Save("stories-lesson-story-pause").empty());
    // Nothing to show a child who watches; the automatic test is shown the forward button.
    EXPECT_TRUE(screen.AnimHelper());
    EXPECT_FALSE(scene->Has("pointAtForward(0)"));
    Settings::SetAutoTest(true);
    EXPECT_TRUE(screen.AnimHelper());
    Settings::SetAutoTest(false);
    EXPECT_TRUE(scene->Has("pointAtForward(0)"));
    EXPECT_TRUE(screen.NextSlide());
    shot.Steps(60 * 2);
    EXPECT_FALSE(screen.IsPausedMoving());
    EXPECT_EQ(screen.CurMegaFrameIdx(), 1);
    EXPECT_EQ(screen.PhrText(), u"And he went home.");
    shot.Steps(60 * 5);
    EXPECT_TRUE(screen.EndPlay());
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
    EXPECT_FALSE(shot.Save("stories-lesson-story-end").empty());
}

// On a tall window the wide first viewport fills the width and leaves bands above and below
// the canvas: the field goes on into them up to the header and the progress bar, and the
// canvas's middle is the field as before.
TEST_F(StoryLessonPixelTest, OnATallWindowTheScenesBackdropFillsTheBandsBesideTheCanvas)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, 720, 1280)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenLesson(1));
    auto& screen = Start<TaskAnimatedStoryScript>(shot, "TaskAnimatedStory");
    shot.Steps(30);
    ASSERT_EQ(screen.CurFrameIdx(), 0);
    // The whole 2000 x 1000 canvas across 720 units: 360 high, so its edges at y +-180.
    for (const engine::Vec2 at :
         {engine::Vec2{0.0f, 0.0f}, engine::Vec2{0.0f, 420.0f}, engine::Vec2{-340.0f, 300.0f},
          engine::Vec2{340.0f, -300.0f}, engine::Vec2{0.0f, -420.0f}})
        EXPECT_TRUE(Near(shot.At(at), field)) << "the field at " << at.x << ", " << at.y;
    EXPECT_FALSE(shot.Save("stories-lesson-story-tall").empty());
}

// The tap object names its figure's skeleton by the skeleton's id or by its place among the
// story's skeletons: either way the figure's box "area_body" stands for it.
TEST_F(StoryLessonPixelTest, ABoundingBoxObjectFindsItsFigureByIdOrByPlace)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenLesson(1));
    for (const int skeleton : {7, 0})
    {
        SCOPED_TRACE(skeleton);
        auto* story = dynamic_cast<TaskAnimatedStory*>(task);
        ASSERT_NE(story, nullptr);
        story->storyImages[3].bboxSpineId = skeleton;
        engine::LogCapture logged;
        auto& screen = Start<TaskAnimatedStoryScript>(shot, "TaskAnimatedStory");
        shot.Steps(10);
        ASSERT_EQ(screen.SkeletonObjs().size(), 1u);
        engine::Object* area = screen.SkeletonObjs()[0].Get()->FindChild("area_body");
        ASSERT_NE(area, nullptr);
        ASSERT_NE(area->GetComponent<Visibility>(), nullptr);
        EXPECT_EQ(area->GetComponent<Visibility>()->storyItemIdx, 3);
        EXPECT_FALSE(logged.Mentions("No slot name found"));
        driver.world.DestroyImmediate(screen.GetObject());
    }
}

// The map's answer pictures are on screen and a tap on the right one, once the story has
// paused, makes the task done.
TEST_F(StoryLessonPixelTest, TheMapShowsItsAnswerPicturesAndTakesTheRightOne)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenLesson(2));
    auto& screen = Start<TaskMapScript>(shot, "TaskMap");
    shot.Steps(60 * 3);
    ASSERT_EQ(screen.Images().size(), 3u);
    // The whole canvas on screen: 300..600 of 2000 across and 400..700 of 1000 down, at 0.64
    // screen units per canvas unit.
    EXPECT_TRUE(Near(shot.At({(450.0f - 1000.0f) * 0.64f, (500.0f - 550.0f) * 0.64f}), apple));
    EXPECT_FALSE(shot.Save("stories-lesson-map").empty());
    ASSERT_TRUE(screen.IsPausedMoving());
    ASSERT_NE(screen.Images()[1].Get(), nullptr);
    auto* answer = screen.Images()[1].Get()->GetComponent<Visibility>();
    ASSERT_NE(answer, nullptr);
    answer->SetIsDone(true);
    shot.Steps(30);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
}

// In an automatic test the hand presses the map's right answer once the story has paused, and
// that makes the task done.
TEST_F(StoryLessonPixelTest, TheAutomaticTestsHandPressesTheMapsRightAnswer)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenLesson(2));
    auto& screen = Start<TaskMapScript>(shot, "TaskMap");
    shot.Steps(60 * 3);
    ASSERT_TRUE(screen.IsPausedMoving());
    ASSERT_EQ(screen.AnswerForTheHand(), 1);
    HandHelper::ResetForTests();
    Settings::SetAutoTest(true);
    HandHelper::Instance()->OnceSetAutoTest();
    EXPECT_TRUE(screen.AnimHelper());
    for (int second = 0; second < 5 && screen.currStatus != TaskResult::Status::Done; ++second)
        shot.Steps(60);
    Settings::SetAutoTest(false);
    EXPECT_TRUE(screen.IsAnswersCorrect());
    EXPECT_FALSE(screen.SelectionRes().empty()) << "the answer was chosen";
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
}

} // namespace
} // namespace pelluvia::test

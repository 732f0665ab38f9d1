/*
 * Reads named cases of simple.json into the smaller task models and compares the resulting fields,
 * including for cases that lack part of their data. ReadAs takes a case through type lookup, model
 * creation and the JSON readers, then hands the model over under its own class. The log collects
 * messages for a whole test, so a message count also covers the reads made earlier in that test.
 */
#include "tests/content/tasks/TaskTestSupport.h"

#include "content/tasks/TaskBubble.h"
#include "content/tasks/TaskDummy.h"
#include "content/tasks/TaskFinalScreen.h"
#include "content/tasks/TaskImage.h"
#include "content/tasks/TaskMiniGame.h"
#include "content/tasks/TaskVideo.h"

namespace pelluvia::test
{
namespace
{

using TaskSimpleModelsTest = TaskTest;
using Files = TaskDummy::FileTypes;

TEST_F(TaskSimpleModelsTest, VideoHasNoStarsNoMusicAndAlwaysCorrectStars)
{
    for (std::string_view name : {"video", "video_without_data"})
    {
        SCOPED_TRACE(std::string(name));
        auto video = ReadAs<TaskVideo>("simple.json", name);
        // ReadAs records a failed read and then returns null, so the test has to end here before
        // the lines below use the pointer.
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->AnswerStarsCount(), 0);
        EXPECT_FALSE(video->isAllowBgMusic);
        EXPECT_TRUE(video->isDoneButtonStarsAlwaysCorrect);
        EXPECT_FALSE(video->videoPath.empty());
    }
    auto video = ReadAs<TaskVideo>("simple.json", "video");
    EXPECT_EQ(video->videoPath, "https://v.example/a.mp4");
    EXPECT_TRUE(video->toFitWidth);
    EXPECT_TRUE(video->forceLandscapeOnStart);
}

TEST_F(TaskSimpleModelsTest, BubbleTextStaysAsWritten)
{
    auto bubble = ReadAs<TaskBubble>("simple.json", "bubble");
    EXPECT_EQ(bubble->text, u"Hello - you");
    EXPECT_FLOAT_EQ(bubble->tailTop, 0.75f);
    EXPECT_EQ(bubble->imagePath, Raster("face.png"));
}

TEST_F(TaskSimpleModelsTest, ImageReadsItsSkeletalScenes)
{
    auto image = ReadAs<TaskImage>("simple.json", "image");
    EXPECT_EQ(image->imagePath, Raster("scene.png"));
    ASSERT_EQ(image->Spines.size(), 1u);
    const SpineM& fox = image->Spines[0];
    EXPECT_EQ(fox.task, image.get());
    EXPECT_EQ(fox.name, "fox");
    EXPECT_EQ(fox.data, "fox.atlas");
    EXPECT_EQ(fox.sjson, "fox.json");
    EXPECT_EQ(fox.animation_names, std::vector<std::string>{"idle"});
    // Atlas paths get the lesson's raster folder in front, while data and sjson stay bare file
    // names.
    EXPECT_EQ(fox.atlasPaths, std::vector<std::string>{Raster("fox.png")});

    auto bare = ReadAs<TaskImage>("simple.json", "image_without_spines");
    EXPECT_TRUE(bare->Spines.empty());
    EXPECT_EQ(log.Containing("No Spines found for task #0, quitting.").size(), 1u);
}

TEST_F(TaskSimpleModelsTest, DummyFilesKeepTheFirstEntryOfAKey)
{
    auto dummy = ReadAs<TaskDummy>("simple.json", "dummy");
    EXPECT_EQ(dummy->GetFileByKey(Files::text, "game_text"), "First \u2013 text");
    EXPECT_EQ(dummy->GetFileByKey(Files::audio, "theme"), "theme.ogg");
    EXPECT_EQ(dummy->GetFileByKey(Files::image, "game_image"), "g.png");
    EXPECT_EQ(dummy->GetFileByKey(Files::bynary, "android"), "https://b.example/game.bundle");
    EXPECT_EQ(dummy->GetFileByKey(Files::bynary, "ios"), "");
    // A file type with nothing stored gives an empty string here but a null list below, so callers
    // of GetFilesByType must test the pointer.
    EXPECT_EQ(dummy->GetFileByKey(static_cast<Files>(9), "game_text"), "");
    EXPECT_EQ(dummy->GetFilesByType(static_cast<Files>(9)), nullptr);
    EXPECT_EQ(dummy->GetFilesByType(Files::text)->size(), 1u);
    EXPECT_EQ(dummy->AnswerStarsCount(), 0);
    EXPECT_TRUE(dummy->isDoneButtonStarsAlwaysCorrect);

    auto bare = ReadAs<TaskDummy>("simple.json", "dummy_without_data");
    // Missing data does not fail the read: the model keeps one star, where the case above ends
    // with none.
    EXPECT_EQ(bare->AnswerStarsCount(), 1);
    EXPECT_FALSE(bare->isDoneButtonStarsAlwaysCorrect);
}

TEST_F(TaskSimpleModelsTest, MiniGameNamesItsGame)
{
    EXPECT_EQ(ReadAs<TaskMiniGame>("simple.json", "mini_game")->miniGameNameStr, "Runner");
    EXPECT_EQ(log.Containing("TaskMiniGame game name: Runner").size(), 1u);
    // A missing name leaves the string empty and still yields a model; the temporary lives until
    // the comparison is done.
    EXPECT_EQ(ReadAs<TaskMiniGame>("simple.json", "mini_game_without_additional")->miniGameNameStr, "");
}

TEST_F(TaskSimpleModelsTest, FinalScreenTextIsPreprocessed)
{
    // The expected text ends in the single character U+2026, not in three full stops.
    EXPECT_EQ(ReadAs<TaskFinalScreen>("simple.json", "final_screen")->text, u"Bye\u2026");
}

} // namespace
} // namespace pelluvia::test

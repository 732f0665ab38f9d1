#include "tasks/media/reading/TaskTextReaderScript.h"
#include "tasks/reading/TextViewer.h"
#include "ui/widgets/ButtonS_UI.h"
#include "tests/tasks/choice/SamplePixelFixture.h"

#include "engine/core/Object.h"

#include <string>

namespace pelluvia::test
{
namespace
{

// The reading task of the built sample lesson 195 on its screen, with a word of the voice-over
// lit and a mark of the child's.
class TaskTextReaderPixelTest : public SampleTaskPixelTest
{
protected:
    void Shoot(const std::string& language)
    {
        ::test::PixelShot shot(driver);
        if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
        ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(195, root / "data", lesson, language));
        ASSERT_NO_FATAL_FAILURE(PlayTask(4));
        engine::Object& obj = driver.world.CreateObject("TaskTextReader", taskObject);
        auto& screen = obj.AddComponent<TaskTextReaderScript>();
        shot.Steps(90);
        screen.RunTaskSafe();
        shot.Steps(30);
        ASSERT_NE(screen.textViewer, nullptr);
        ASSERT_GE(screen.timeStamps.size(), 3u);
        ASSERT_NE(screen.voBtn.Get(), nullptr) << "the task has a voice-over: its play/pause button is shown";

        // The third spoken word, with the two before it still in the trail.
        for (int i = 0; i < 3; ++i)
        {
            const auto& stamp = screen.timeStamps[static_cast<std::size_t>(i)];
            screen.HighlightTimestampWord(0.5f * (stamp.startTime + stamp.endTime));
            shot.Steps(6);
        }
        auto& paragraphs = screen.textViewer->ParagraphsList();
        ASSERT_GT(paragraphs.size(), 3u);
        screen.textViewer->SelectWords(paragraphs[3], 2, 3);
        shot.Steps(10);
        EXPECT_FALSE(shot.Save("media-text-reader-" + language.substr(0, 2)).empty());
    }
};

TEST_F(TaskTextReaderPixelTest, TheTextReaderWithALitWordAndAMarkInEnglish)
{
    Shoot("en-us");
}

TEST_F(TaskTextReaderPixelTest, TheTextReaderWithALitWordAndAMarkInRussian)
{
    Shoot("ru-ru");
}

} // namespace
} // namespace pelluvia::test

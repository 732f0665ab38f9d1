#include "tasks/media/reading/TaskTextReaderScript.h"
#include "app/PelluviaController.h"
#include "tasks/reading/TextViewer.h"
#include "ui/widgets/ButtonS_UI.h"
#include "tests/tasks/choice/SamplePixelFixture.h"

#include "engine/core/Object.h"

#include <cstdlib>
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

        // The button's strip and the navigation bar's band below it show the page beside the
        // button, and no line of the text (which runs on below the screen) shows through.
        const float H = PelluviaController::ScreenHeight;
        const float W = PelluviaController::ScreenWidth;
        const float bandTop =
            screen.contentBottomExtend - 25.0f + PelluviaController::padding / 2.0f - H / 2.0f;
        const engine::Color32 page = shot.At({-0.45f * W, bandTop - 4.0f});
        const engine::Object* cue = screen.GetObject().FindChild("moreTextCue");
        ASSERT_NE(cue, nullptr);
        EXPECT_TRUE(cue->ActiveInHierarchy()) << "the text runs on below the screen";
        const float cueHalf = TaskTextReaderScript::moreTextCueHalf + 2.0f;
        int inked = 0;
        for (float y = -H / 2.0f + 2.0f; y < bandTop - 2.0f; y += 3.0f)
            for (float x = -0.4f * W; x < 0.4f * W; x += 3.0f)
            {
                if (std::abs(x) < 40.0f) continue; // the button
                // The arrow saying the text goes on below.
                if (cue && std::abs(x - cue->Position().x) < cueHalf &&
                    std::abs(y - cue->Position().y) < cueHalf)
                    continue;
                const engine::Color32 c = shot.At({x, y});
                if (std::abs(c.r - page.r) + std::abs(c.g - page.g) + std::abs(c.b - page.b) > 90) ++inked;
            }
        EXPECT_EQ(inked, 0) << "text drawn in the bottom band";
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

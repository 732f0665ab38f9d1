/*
 * Plays eleven word tasks of the sample lesson to their end, in English and then in Russian, and
 * checks that the stored result solves each task when its screen starts again. A table pairs a
 * task id with a callable that starts the matching script type, so one loop serves screens of
 * different classes. Each pass opens the task, plays it, leaves the screen, reads the stored
 * result and starts the screen anew on the same task.
 */
#include "tasks/words/TaskCrosswordScript.h"
#include "tasks/words/TaskFindWordsScript.h"
#include "tasks/words/TaskMarkWordsColorizeScript.h"
#include "tasks/words/TaskMarkWordsScript.h"
#include "tasks/words/TaskMemorizeKeyVerseArrowScript.h"
#include "tasks/words/TaskMemorizeKeyVersePhraseScript.h"
#include "tasks/words/TaskMemorizeKeyVerseScript.h"
#include "tasks/words/TaskRevealTextScript.h"

#include "content/LessonResult.h"
#include "tests/tasks/words/WordsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pelluvia::test
{
namespace
{

// Every word task of the sample lesson: its task id and a start of its screen.
struct Screen
{
    int taskId;
    const char* name;
    std::function<TaskScript&(WordsTest&)> start;
};

class WordScreensTest : public WordsTest
{
public:
    template <class S>
    static std::function<TaskScript&(WordsTest&)> Of()
    {
        // The downcast holds because the test body passes its own fixture, which derives from
        // WordScreensTest.
        return [](WordsTest& test) -> TaskScript& { return static_cast<WordScreensTest&>(test).Start<S>(); };
    }
};

const Screen screens[] = {
    {1, "crossword on the on-screen keyboard", WordScreensTest::Of<TaskCrosswordScript>()},
    {2, "crossword on the system keyboard", WordScreensTest::Of<TaskCrosswordScript>()},
    {3, "word search", WordScreensTest::Of<TaskFindWordsScript>()},
    {4, "angled word search", WordScreensTest::Of<TaskFindWordsScript>()},
    {5, "reveal text", WordScreensTest::Of<TaskRevealTextScript>()},
    {6, "mark words", WordScreensTest::Of<TaskMarkWordsScript>()},
    {7, "mark words in colours", WordScreensTest::Of<TaskMarkWordsColorizeScript>()},
    {8, "memorising on the coloured keyboard", WordScreensTest::Of<TaskMemorizeKeyVerseScript>()},
    {9, "memorising by directions", WordScreensTest::Of<TaskMemorizeKeyVerseArrowScript>()},
    {10, "memorising in the letter grid", WordScreensTest::Of<TaskMemorizeKeyVersePhraseScript>()},
    {11, "key phrase", WordScreensTest::Of<TaskMemorizeKeyVersePhraseScript>()},
};

TEST_F(WordScreensTest, TheHandSolvesEveryTaskAndTheSolutionIsRestored)
{
    for (const char* language : {"en", "ru"})
        for (const Screen& s : screens)
        {
            SCOPED_TRACE(std::string(language) + ": " + s.name);
            ASSERT_NO_FATAL_FAILURE(OpenWordTask(s.taskId, language));
            // The fatal check above matters here: starting a screen on a task that failed to open
            // would test the wrong thing.
            TaskScript& screen = s.start(*this);
            ASSERT_TRUE(screen.IsTaskSet());
            EXPECT_FALSE(IsDone(screen));
            PlayByHand(screen);
            EXPECT_TRUE(IsDone(screen));
            Leave(screen);
            // With the automatic test off, the second start has to be solved by the stored answer.
            Settings::SetAutoTest(false);
            const TaskResult* stored = LessonResult::GetTaskResult(task);
            ASSERT_NE(stored, nullptr);
            EXPECT_TRUE(stored->IsDone());
            TaskScript& again = s.start(*this);
            EXPECT_TRUE(IsDone(again)) << "the stored answer solves the task again";
            Leave(again);
        }
}

} // namespace
} // namespace pelluvia::test

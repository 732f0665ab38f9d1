#include "tasks/words/TaskCrosswordScript.h"

#include "content/LessonResult.h"
#include "content/TaskCrosswordResult.h"
#include "content/tasks/TaskCrossword.h"
#include "scores/Scores.h"
#include "tasks/words/CrosswordKeys.h"
#include "tasks/words/WordTiles.h"
#include "tests/support/LogCapture.h"
#include "tests/tasks/words/WordsFixture.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

// The sample crosswords: task 1 on the on-screen keyboard (ARK, FISH across, RAIN, SEA down;
// КИТ, ЗНАК, ИОНА, АМИНЬ in Russian), task 2 on the system keyboard (DOVE, OLIVE).
class CrosswordScreenTest : public WordsTest
{
protected:
    TaskCrosswordScript& Open(int taskId, const std::string& language = "en")
    {
        OpenWordTask(taskId, language);
        return Start<TaskCrosswordScript>();
    }

    engine::Vec3 CellOf(const TaskCrosswordScript& screen, int word, int place)
    {
        return screen
            .LetterObj(
                screen.Grid().Words()[static_cast<std::size_t>(word)].cells[static_cast<std::size_t>(place)])
            ->Position();
    }

    engine::Object* Key(const TaskCrosswordScript& screen, std::u16string_view letter)
    {
        for (engine::Object* key : CrosswordKeys::Keys(*screen.KeyboardObject()))
            if (key && CrosswordKeys::KeyLetter(*key) == letter) return key;
        return nullptr;
    }

    static void SetLanguageDiamonds(int diamonds)
    {
        Scores::LangScores(Settings::Language()).SetCurrentLangTotalAdditionalScore(diamonds);
        Scores::currLangScores = &Scores::LangScores(Settings::Language());
    }
};

TEST_F(CrosswordScreenTest, ATapSelectsAWordAndShowsItsClue)
{
    TaskCrosswordScript& screen = Open(1);
    EXPECT_EQ(screen.SelectedWord(), -1);
    Tap(CellOf(screen, 2, 1)); // RAIN's A: a letter of RAIN only
    EXPECT_EQ(screen.SelectedWord(), 2);
    EXPECT_EQ(screen.CursorPlace(), 1);
    EXPECT_EQ(screen.ClueShown(), u"Water from the sky");
    Tap(CellOf(screen, 0, 0));
    EXPECT_EQ(screen.SelectedWord(), 0);
    EXPECT_EQ(screen.ClueShown(), u"Noah's big boat");
}

TEST_F(CrosswordScreenTest, TheChildTypesOnBothKeyboardsInEnglishAndRussian)
{
    const struct Case
    {
        int taskId;
        const char* language;
        bool onScreen;
    } cases[] = {{1, "en", true}, {1, "ru", true}, {2, "en", false}, {2, "ru", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.language) + (c.onScreen ? " on-screen keys" : " system keyboard"));
        TaskCrosswordScript& screen = Open(c.taskId, c.language);
        ASSERT_EQ(screen.IsCustomKeyboard(), c.onScreen);
        ASSERT_EQ(screen.KeyboardObject() != nullptr, c.onScreen);
        const CrosswordGrid::Word& first = screen.Grid().Words()[0];
        Tap(CellOf(screen, 0, 0));
        for (char16_t letter : first.text)
        {
            if (c.onScreen)
            {
                engine::Object* key = Key(screen, std::u16string(1, letter));
                ASSERT_NE(key, nullptr);
                Tap(key->Position());
            }
            else
                Type(std::u16string(1, letter));
        }
        EXPECT_TRUE(screen.Grid().WordCorrect(0));
        EXPECT_EQ(screen.LetterObj(first.cells[0])->Name(), "lt_");
        // One diamond per right letter but the last, five for the word.
        EXPECT_EQ(screen.TaskAdditionalScore(), static_cast<int>(first.text.size()) - 1 + 5);
        Run(1.0);
        EXPECT_GE(screen.SelectedWord(), 0) << "the next word is selected";
        EXPECT_NE(screen.SelectedWord(), 0);
        Leave(screen);
        const auto* stored = dynamic_cast<const TaskCrosswordResult*>(LessonResult::GetTaskResult(task));
        ASSERT_NE(stored, nullptr);
        ASSERT_NE(stored->GetWord(0), nullptr);
        EXPECT_EQ(stored->GetWord(0)->word, first.text);
    }
}

TEST_F(CrosswordScreenTest, SeveralCharactersOfOneFrameAreTypedOneByOne)
{
    TaskCrosswordScript& screen = Open(2);
    Tap(CellOf(screen, 0, 0));
    Type(u"dove"); // lower case, one frame
    EXPECT_TRUE(screen.Grid().WordCorrect(0));
    EXPECT_EQ(screen.Grid().Entered(0), u"DOVE");
}

TEST_F(CrosswordScreenTest, AWrongLetterStaysUntilBackspaceAndEarnsNothing)
{
    TaskCrosswordScript& screen = Open(2);
    Tap(CellOf(screen, 0, 0));
    Type(u"X");
    EXPECT_EQ(screen.Grid().Entered(0), u"X   ");
    EXPECT_EQ(WordTiles::Text(*screen.LetterObj(screen.Grid().Words()[0].cells[0])), u"X");
    EXPECT_EQ(screen.CursorPlace(), 1);
    Type(u"\b");
    EXPECT_EQ(screen.Grid().Entered(0), u"    ");
    EXPECT_EQ(screen.CursorPlace(), 0);
    EXPECT_EQ(screen.TaskAdditionalScore(), 0);
}

TEST_F(CrosswordScreenTest, TheFindButtonIsOfferedOnlyWhenTheDiamondsCanPayAndItsLetterEarnsNothing)
{
    const struct Case
    {
        int taskId;
        int diamonds;
        bool offered;
        int price;
    } cases[] = {{2, 4, false, 5}, {2, 5, true, 5}, {1, 2, false, 3}, {1, 3, true, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("task " + std::to_string(c.taskId) + " with " + std::to_string(c.diamonds) +
                     " diamonds");
        TaskCrosswordScript& screen = Open(c.taskId);
        SetLanguageDiamonds(c.diamonds);
        Tap(CellOf(screen, 0, 0));
        EXPECT_EQ(screen.FindOffered(), c.offered);
        Tap(screen.FindButton()->Position());
        Run(0.2);
        if (c.offered)
        {
            EXPECT_EQ(screen.Grid().At(screen.Grid().Words()[0].cells[0]).right, true)
                << "the letter is revealed";
            EXPECT_EQ(screen.TaskAdditionalScore(), -c.price) << "the revealed letter pays nothing";
        }
        else
        {
            EXPECT_EQ(screen.Grid().Entered(0).front(), u' ');
            EXPECT_EQ(screen.TaskAdditionalScore(), 0);
        }
        Leave(screen);
        LessonResult::CreateNewLessonResult(110, nullptr, nullptr, u"");
    }
}

TEST_F(CrosswordScreenTest, TheLettersHintShowsTheFirstLettersForFiveSeconds)
{
    TaskCrosswordScript& screen = Open(2);
    Tap(CellOf(screen, 0, 0));
    Type(u"DOVE");
    Run(1.0);
    screen.StartTaskHintsEffect();
    Run(1.0);
    EXPECT_TRUE(screen.IsFirstLettersShown());
    const int oliveFirst = screen.Grid().Words()[1].cells[0];
    EXPECT_EQ(WordTiles::Text(*screen.LetterObj(oliveFirst)), u"O") << "shared with DOVE, already right";
    Run(5.0);
    EXPECT_FALSE(screen.IsFirstLettersShown());
    EXPECT_EQ(screen.Grid().Entered(1), u"O    ") << "the hint typed nothing";
}

TEST_F(CrosswordScreenTest, ARestoredWordShowsItsLettersAndAWordOutsideTheGridRefusesTheTask)
{
    {
        OpenWordTask(1);
        auto stored = std::make_unique<TaskCrosswordResult>(task->taskId);
        stored->lesson = lesson;
        stored->AddWord(0, u"ARK");
        stored->AddWord(2, u"RX  ");
        LessonResult::AddTaskResult(task, std::move(stored), true);
        TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
        EXPECT_TRUE(screen.Grid().WordCorrect(0));
        EXPECT_EQ(screen.Grid().Entered(2), u"RX  ");
        EXPECT_EQ(screen.LetterObj(screen.Grid().Words()[0].cells[2])->Name(), "lt_");
        EXPECT_EQ(screen.SelectedAnswCount(), 1);
        Leave(screen);
    }
    OpenWordTask(1);
    auto* model = dynamic_cast<TaskCrossword*>(task);
    ASSERT_NE(model, nullptr);
    model->hcwData[0].iRow = 9; // ARK below the five rows the down words span
    engine::LogCapture log;
    TaskCrosswordScript& screen = Start<TaskCrosswordScript>();
    EXPECT_FALSE(screen.IsTaskSet());
    EXPECT_TRUE(log.Mentions("runs outside the grid"));
}

} // namespace
} // namespace pelluvia::test

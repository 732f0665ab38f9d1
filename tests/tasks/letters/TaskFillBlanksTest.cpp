#include "tasks/letters/TaskFillBlanksScript.h"

#include "content/TaskFillBlanksResult.h"
#include "content/tasks/TaskFillBlanks.h"
#include "settings/Settings.h"
#include "tests/tasks/letters/LettersFixture.h"
#include "ui/ItemAnim.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Two blanks (love twice would be one item); "hope" is a picture word no blank wants.
constexpr const char* fillTask = R"({"id": 1, "type": "fill_blanks", "points": 2, "data": {
    "title": "Fill in", "text": "God is [love]. We [(pr)ay] to him.",
    "images": [{"word": "hope"}],
    "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 30}, {"name": "work", "height": 40}]}})";

using Screen = TaskFillBlanksScript;

TEST(TaskFillBlanksText, BlanksAreCutOutWithTheirRevealedLetters)
{
    const Screen::Parsed parsed = Screen::ParseText(u"A [big boat] and [(Je)sus] [] x[y");
    ASSERT_EQ(parsed.blanks.size(), 2u);
    EXPECT_EQ(parsed.blanks[0].correctText, u"big\u00A0boat");
    EXPECT_EQ(parsed.blanks[1].correctText, u"Jesus");
    EXPECT_EQ(parsed.blanks[1].revealed, u"Je");
    EXPECT_EQ(parsed.stretches, (std::vector<std::u16string>{u"A ", u" and ", u" [] x[y"}));
    EXPECT_TRUE(Screen::SameWord(u"Big boat", u"big\u00A0BOAT"));
    EXPECT_TRUE(Screen::ParseText(u"No blanks here").blanks.empty());
}

class TaskFillBlanksTest : public LettersTest
{
protected:
    void SetUp() override
    {
        LettersTest::SetUp();
        UseTask(fillTask);
    }

    engine::Object& Item(Screen& screen, std::u16string_view word)
    {
        for (engine::Object* icon : screen.oIcons)
            if (icon->GetComponent<ItemAnim>()->text == word) return *icon;
        ADD_FAILURE() << "no item";
        return *screen.oIcons.front();
    }

    void DragItem(Screen& screen, std::u16string_view word, int blank)
    {
        Drag(Item(screen, word).Position(), screen.blanks[static_cast<std::size_t>(blank)].box->Position());
        Run(0.3);
    }
};

TEST_F(TaskFillBlanksTest, OneItemPerWordAndEachBlankIsAStar)
{
    auto& screen = Start<Screen>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.blanks.size(), 2u);
    EXPECT_EQ(screen.oIcons.size(), 3u) << "love, pray and the picture word hope";
    EXPECT_EQ(task->AnswerStarsCount(), 2);
    EXPECT_GT(Item(screen, u"love").Position().y, screen.blanks[0].box->Position().y)
        << "the items stand over the text";
}

TEST_F(TaskFillBlanksTest, DropsFillBlanksAndPayTheirDiamondsByMode)
{
    struct Case
    {
        const char* name;
        bool onlyRight;
        std::vector<std::pair<std::u16string, int>> drops;
        std::u16string blank0;
        int score0;
        int diamonds;
        bool done;
    };
    const Case cases[] = {
        {"right words at once: three diamonds each",
         false,
         {{u"love", 0}, {u"pray", 1}},
         u"love",
         0,
         6,
         true},
        {"a wrong word stays and costs the blank's diamonds", false, {{u"hope", 0}}, u"hope", 0, 0, false},
        {"the right word pushes the wrong one out",
         false,
         {{u"hope", 0}, {u"love", 0}, {u"pray", 1}},
         u"love",
         0,
         3,
         true},
        {"only right answers: a wrong word goes back and costs one", true, {{u"hope", 0}}, u"", 2, 0, false},
        {"only right answers: then the right one pays two",
         true,
         {{u"hope", 0}, {u"love", 0}},
         u"love",
         0,
         2,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        Settings::SetLevelOfDifficulty(1);
        task->lesson = lesson;
        dynamic_cast<TaskFillBlanks*>(task)->onlyRightAnswersLevelUpTo = c.onlyRight ? 3 : -1;
        auto& screen = Start<Screen>();
        for (const auto& [word, blank] : c.drops)
            DragItem(screen, word, blank);
        EXPECT_EQ(screen.blanks[0].currentText, c.blank0);
        EXPECT_EQ(screen.blanks[0].score, c.score0);
        EXPECT_EQ(screen.TaskAdditionalScore(), c.diamonds);
        EXPECT_EQ(IsDone(screen), c.done);
        const bool loveLeft = Item(screen, u"love").ActiveSelf();
        EXPECT_EQ(loveLeft, !screen.blanks[0].isDone) << "a word no longer wanted leaves the row";
        Leave(screen);
        const auto* stored = Stored<TaskFillBlanksResult>();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->fills.front(), c.blank0);
        EXPECT_EQ(stored->rewards.front(), c.score0);
    }
}

TEST_F(TaskFillBlanksTest, AStoredFillComesBackAndAWrongOneOnlyWhereWrongIsAllowed)
{
    for (const bool onlyRight : {false, true})
    {
        SCOPED_TRACE(onlyRight);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        dynamic_cast<TaskFillBlanks*>(task)->onlyRightAnswersLevelUpTo = onlyRight ? 99 : -1;
        auto stored = std::make_unique<TaskFillBlanksResult>(task->taskId);
        stored->fills = {u"hope", u"pray"};
        stored->rewards = {0, 1};
        Store(std::move(stored));
        auto& screen = Start<Screen>();
        EXPECT_TRUE(screen.blanks[1].isDone);
        EXPECT_EQ(screen.blanks[1].score, 1);
        EXPECT_EQ(screen.blanks[0].currentText, onlyRight ? u"" : u"hope");
        EXPECT_EQ(screen.SelectedAnswCount(), 1);
        EXPECT_FALSE(Item(screen, u"pray").ActiveSelf());
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskFillBlanksTest, ATextWithoutBlanksIsDoneOnceShown)
{
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "Read", "text": "God made the world."}})");
    auto& screen = Start<Screen>();
    Run(0.2);
    EXPECT_TRUE(IsDone(screen));
}

TEST_F(TaskFillBlanksTest, TheHandSolvesTheTaskInAnAutomaticTest)
{
    auto& screen = Start<Screen>();
    SolveByHand(screen, 30.0);
    EXPECT_TRUE(screen.blanks[0].isDone);
    EXPECT_TRUE(screen.blanks[1].isDone);
    EXPECT_TRUE(IsDone(screen));
}

} // namespace
} // namespace pelluvia::test

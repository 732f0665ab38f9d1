/*
 * Drives a row of answer stars through its public calls and checks the state, display mode, scale
 * and tint of its stars. Tests build a row, mostly through the fixture's helper, report answers or
 * completion, and then step the driver, because much of the change plays out over frames, at 60
 * steps to the second. What a star has earned (its state) and how it is drawn (its mode) are
 * checked separately, since one can change without the other. The current task and the navigation
 * flag are static and shared with the row, so a test that depends on one sets it before acting on
 * the row.
 */
#include "tasks/toolkit/AnswerItems.h"

#include "app/PelluviaController.h"
#include "content/tasks/Task.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/ResultStarBase.h"
#include "tasks/toolkit/SpriteWithMask.h"
#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace pelluvia::test
{
namespace
{

using Mode = AnswerItemPoint::Mode;
using State = AnswerItemPoint::State;

class AnswerItemsTest : public ScreenWorldTest
{
protected:
    // A minCount of -1 means no minimum: every star then shows Full. The row is made without a
    // parent, and its count is set before it is handed back.
    AnswerItems& Row(int count, int minCount = -1, bool invisible = false)
    {
        AnswerItems* row = AnswerItems::CreateNewObj(nullptr, {400, 120}, {0, 0, 0});
        row->SetAnswerCount(count, minCount, invisible);
        return *row;
    }

    static std::vector<Mode> Modes(const AnswerItems& row)
    {
        std::vector<Mode> modes;
        for (const AnswerItemPoint& point : row.Points())
            modes.push_back(point.DisplayMode());
        return modes;
    }
    static std::vector<State> States(const AnswerItems& row)
    {
        std::vector<State> states;
        for (const AnswerItemPoint& point : row.Points())
            states.push_back(point.ItemState());
        return states;
    }
    // Counts lines of stars as distinct local heights. Heights are rounded to whole units first,
    // so tiny float differences cannot split one line in two.
    static std::size_t Rows(const AnswerItems& row)
    {
        std::set<int> ys;
        for (const engine::Object* star : row.StarObjects())
            ys.insert(static_cast<int>(std::lround(star->LocalPosition().y)));
        return ys.size();
    }
};

TEST_F(AnswerItemsTest, UpToFiveStarsMakeOneRowAndMoreMakeTwo)
{
    struct Case
    {
        int count;
        std::size_t rows;
    };
    // The cases sit on both sides of the break: 5 is the last count on one line, 6 the first on
    // two, and 9 still needs no third.
    for (const Case c : {Case{1, 1}, Case{5, 1}, Case{6, 2}, Case{8, 2}, Case{9, 2}})
    {
        SCOPED_TRACE(c.count);
        AnswerItems& row = Row(c.count);
        EXPECT_EQ(row.StarObjects().size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(Rows(row), c.rows);
        EXPECT_EQ(States(row), std::vector<State>(static_cast<std::size_t>(c.count), State::Blank));
    }
}

TEST_F(AnswerItemsTest, NoStarsForACountOfZero)
{
    AnswerItems& row = Row(4);
    row.SetAnswerCount(0);
    driver.Step();
    EXPECT_TRUE(row.StarObjects().empty());
    // Selecting answers in an emptied row must neither fail nor bring stars back; half a second of
    // steps gives any delayed work time to show.
    row.SetAnswerSelected(2);
    driver.Steps(30);
    EXPECT_TRUE(row.Points().empty());
}

TEST_F(AnswerItemsTest, TheMinimumCountMarksTheStarsThatCount)
{
    AnswerItems& row = Row(5, 2);
    // With a minimum of 2, the two needed stars and one beyond them show Full, and the rest are
    // Hidden.
    EXPECT_EQ(Modes(row),
              (std::vector<Mode>{Mode::Full, Mode::Full, Mode::Full, Mode::Hidden, Mode::Hidden}));
    row.SetAnswerSelected(1, 2);
    driver.Steps(12);
    EXPECT_EQ(States(row),
              (std::vector<State>{State::Gold, State::Blank, State::Blank, State::Blank, State::Blank}));
    // Once an answer is in, the star just past the minimum (index 2) drops from Full to Half,
    // while index 1 is still needed and stays Full.
    EXPECT_EQ(Modes(row),
              (std::vector<Mode>{Mode::Full, Mode::Full, Mode::Half, Mode::Hidden, Mode::Hidden}));
}

TEST_F(AnswerItemsTest, AnswersNotCorrectShowGreyStarsOneByOne)
{
    Task answering;
    // The one-by-one reveal needs a current task that is not all correct; without one the stars
    // would change together.
    Task::SetCurrentTask(&answering);
    AnswerItems& row = Row(5);
    row.SetAnswerSelected(3, -1, false);
    // The first star waits a tenth of a second.
    EXPECT_EQ(row.Points()[0].ItemState(), State::Blank);
    // Eight steps are about 0.13 s, just past the first star's wait but too early for the third.
    // The 20 further steps bring it to about 0.47 s, enough for all three.
    driver.Steps(8);
    EXPECT_EQ(row.Points()[0].ItemState(), State::Gray);
    EXPECT_EQ(row.Points()[2].ItemState(), State::Blank);
    driver.Steps(20);
    EXPECT_EQ(States(row),
              (std::vector<State>{State::Gray, State::Gray, State::Gray, State::Blank, State::Blank}));
    EXPECT_EQ(Modes(row), std::vector<Mode>(5, Mode::Full));
    // The task is a local, so the static pointer to it is cleared before it goes out of scope.
    Task::SetCurrentTask(nullptr);
}

// Stars of a task that is all correct, or shown without a task (a thumbnail, the done button),
// light up together.
TEST_F(AnswerItemsTest, AnsweredStarsShowAtOnceWithoutATaskBeingAnswered)
{
    Task done;
    done.isAllCorrect = true;
    // The cast gives both list entries the type Task*, which a bare nullptr would not.
    for (Task* current : {&done, static_cast<Task*>(nullptr)})
    {
        SCOPED_TRACE(current ? "all correct" : "no task");
        Task::SetCurrentTask(current);
        AnswerItems& row = Row(4);
        row.SetAnswerSelected(3);
        // A single step is shorter than the tenth of a second a staggered first star waits, so
        // three gold stars here prove there was no stagger.
        driver.Step();
        EXPECT_EQ(States(row), (std::vector<State>{State::Gold, State::Gold, State::Gold, State::Blank}));
    }
    Task::SetCurrentTask(nullptr);
}

// The next star to earn pulses, tinted grey while it does; a half star, or the star of a row of
// one, does not.
TEST_F(AnswerItemsTest, TheNextStarToEarnPulsesWhenItShowsFull)
{
    struct Case
    {
        int count;
        int minCount;
        int answered;
        bool correct;
        int pulsing; // -1: none
    };
    // The candidate is the star whose index equals the number answered. With minimum 2 and 1
    // answered, star 1 is Full and pulses; with 2 answered, star 2 is only Half, so none does.
    const Case cases[] = {
        {5, 2, 1, true, 1},
        {5, -1, 3, false, 3},
        {5, 2, 2, true, -1},
        {1, -1, 0, true, -1},
    };
    const engine::Color grey{0.4f, 0.4f, 0.4f, 1.0f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.count << " stars, min " << c.minCount << ", " << c.answered << " answered");
        AnswerItems& row = Row(c.count, c.minCount);
        row.SetAnswerSelected(c.answered, c.minCount, c.correct);
        driver.Steps(3);
        for (int i = 0; i < c.count; ++i)
        {
            const auto* star = row.StarObjects()[static_cast<std::size_t>(i)]->GetComponent<SpriteWithMask>();
            ASSERT_NE(star->Material(), nullptr);
            // Checks both directions: the pulsing star must be grey and the others must not. With
            // -1 no index matches, so a single grey star fails the case.
            EXPECT_EQ(star->Material()->color == grey, i == c.pulsing) << "star " << i;
        }
        World().DestroyImmediate(row.GetObject());
    }
}

TEST_F(AnswerItemsTest, InvisibleRowsKeepTheirStarsHidden)
{
    AnswerItems& row = Row(3, 1, true);
    EXPECT_EQ(Modes(row), std::vector<Mode>(3, Mode::Hidden));
    row.SetAnswerSelected(2);
    driver.Steps(30);
    EXPECT_EQ(Modes(row), std::vector<Mode>(3, Mode::Hidden));
    // Hiding affects only the drawing: the answers still turn the star gold underneath.
    EXPECT_EQ(row.Points()[0].ItemState(), State::Gold);
    EXPECT_EQ(row.StarObjects()[0]->GetComponent<SpriteWithMask>()->CurrentDisplayMode(),
              SpriteWithMask::DisplayMode::Hidden);
}

TEST_F(AnswerItemsTest, ADoneTaskTurnsEveryStarGold)
{
    // A minimum of 1 leaves the last two of four stars hidden at first, so completion has to
    // reveal them as well as colour them.
    AnswerItems& row = Row(4, 1);
    row.AnimToCorrectAnswer();
    driver.Steps(60);
    EXPECT_EQ(States(row), std::vector<State>(4, State::Gold));
    EXPECT_EQ(Modes(row), std::vector<Mode>(4, Mode::Full));
    EXPECT_NEAR(row.StarObjects()[3]->LocalScale().x, 1.0f, 1e-3f);
}

// What the lesson player hands the row: a result star that records its fills.
class FakeResultStar final : public ResultStarBase
{
public:
    // Keeps the values in call order, so a test can check the whole sequence and not just the
    // final fill.
    void SetFill(float value) override { fills.push_back(value); }
    std::vector<float> fills;
};

TEST_F(AnswerItemsTest, InTheNewStyleTheStarsFlyIntoTheResultStarWhichFliesOn)
{
    PelluviaController::IsNewNavi = true;
    engine::Object& owner = World().CreateObject("player");
    engine::Handle<FakeResultStar> star;
    // The row asks for its result star through this event, and the subscriber answers by filling
    // in the handle passed by reference. The test keeps its own handle to watch the star's
    // lifetime.
    TaskScreenEvents::resultStarRequested.Subscribe(
        owner,
        [&](engine::Handle<ResultStarBase>& made)
        {
            star = &World().CreateObject("ResultStar").AddComponent<FakeResultStar>();
            made = star;
        });
    AnswerItems& row = Row(3);
    row.AnimToCorrectAnswer();
    driver.Step();
    ASSERT_TRUE(star);
    EXPECT_FLOAT_EQ(star->GetObject().LocalPosition().y, PelluviaController::doneStarPosY);

    driver.Steps(60); // 1 s: the first star has arrived, the second is on its way
    const std::vector<engine::Object*> stars = row.StarObjects();
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_LT(stars[0]->LocalScale().x, 1e-3f) << "an arrived star vanishes";
    EXPECT_NEAR(stars[0]->Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(stars[0]->Position().y, PelluviaController::doneStarPosY, 1e-3f);
    EXPECT_GT(stars[2]->LocalScale().x, 0.5f) << "the last star waits its turn";
    // The fill starts at 0 and grows by arrivals over count, so one of three stars gives 1/3. The
    // vectors are compared exactly, without a tolerance.
    EXPECT_EQ(star->fills, (std::vector<float>{0.0f, 1.0f / 3.0f}));

    driver.Steps(60); // 2 s: every star is in, the result star rests before it flies
    EXPECT_EQ(star->fills, (std::vector<float>{0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
    ASSERT_TRUE(star);
    EXPECT_NEAR(star->GetObject().LocalScale().x, 1.0f, 1e-3f);

    driver.Steps(90); // 3.5 s: it flew to the star score panel and is gone
    // The handle tests false once its object has been destroyed, so no dangling pointer is read
    // here.
    EXPECT_FALSE(star);
}

TEST_F(AnswerItemsTest, TheOldStyleAsksForNoResultStar)
{
    // The flag is static, so the old style is set explicitly and does not depend on which test ran
    // before.
    PelluviaController::IsNewNavi = false;
    engine::Object& owner = World().CreateObject("player");
    int asked = 0;
    TaskScreenEvents::resultStarRequested.Subscribe(owner, [&](engine::Handle<ResultStarBase>&) { ++asked; });
    AnswerItems& row = Row(2);
    row.AnimToCorrectAnswer();
    driver.Steps(180);
    EXPECT_EQ(asked, 0);
    EXPECT_NEAR(row.StarObjects()[1]->LocalScale().x, 1.0f, 1e-3f) << "the stars stay in their row";
}

} // namespace
} // namespace pelluvia::test

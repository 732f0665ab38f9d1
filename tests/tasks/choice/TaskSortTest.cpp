/*
 * Starts the sort screen in a simulated world, moves its plates with a test pointer and checks
 * their order, geometry, colours, stored results and helper hand. A test puts a task in place with
 * UseTask, may store an earlier result, starts the screen, and then reads the arrangement back
 * from the plates' heights through Order. Stored results outlive a screen, so loops that need a
 * known start make a new lesson result for each case, and loops that build several screens destroy
 * each one and step a frame before the next. One fixture plays choose_answers tasks with the sort
 * view; the other plays the separate sort type, whose items become answers and whose arrangement
 * is kept in a result type of its own.
 */
#include "tasks/choice/TaskSortScript.h"

#include "app/ColorUtils.h"
#include "content/TaskSortResult.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "content/tasks/TaskSort.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/choice/ChoiceWiring.h"

#include "tests/support/LogCapture.h"
#include "tests/support/app/TestScreen.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ItemAnim.h"
#include "app/PelluviaController.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Text.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Answers A, B, C in this order; their ids (11..13) differ from their positions (0..2), which
// the sort view stores.
constexpr const char* sortTask = R"({"id": 1, "type": "choose_answers", "points": 2, "data": {
    "title": "Put them in order", "view": "sort", "choice": "multiple",
    "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 70}],
    "answers": [{"id": 11, "text": "A", "is_correct": true}, {"id": 12, "text": "B", "is_correct": true},
                {"id": 13, "text": "C", "is_correct": true}]}})";

// The same answers with ids equal to their positions; B links to task 5.
constexpr const char* sortTaskIdsArePositions = R"({"id": 1, "type": "choose_answers", "points": 2, "data": {
    "title": "Put them in order", "view": "sort", "choice": "multiple",
    "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 70}],
    "answers": [{"id": 0, "text": "A", "is_correct": true},
                {"id": 1, "text": "B", "is_correct": true, "goto_task_id": 5},
                {"id": 2, "text": "C", "is_correct": true}]}})";

// Each test begins with the task whose ids differ from its positions, so an id mistaken for a
// position shows up at once. A test that needs other answers calls UseTask again before it starts
// a screen.
class TaskSortTest : public ChoiceViewTest
{
protected:
    void SetUp() override
    {
        ChoiceViewTest::SetUp();
        UseTask(sortTask);
    }

    // The answer positions the plates show, from the top.
    static std::vector<int> Order(const TaskSortScript& screen)
    {
        // With answers A, B, C the result {1, 0, 2} means B on top, then A, then C, and {0, 1, 2}
        // is the right order. It is read from where the plates stand, so a plate still sliding or
        // held by the finger counts at its height of that moment.
        std::vector<int> order;
        for (const engine::Object* plate : TaskSortScript::SortObjByYPos(screen.answerObjects))
            order.push_back(plate->GetComponent<ItemAnim>()->itemId);
        return order;
    }

    // The plates are sorted anew on each call, so the index names the plate that stands there now.
    // A test that follows one plate through a drag has to take its reference before the drag. The
    // index is not checked: fromTop must be below the number of plates.
    static engine::Object& PlateAt(const TaskSortScript& screen, int fromTop)
    {
        return *TaskSortScript::SortObjByYPos(screen.answerObjects)[static_cast<std::size_t>(fromTop)];
    }

    // Lays the task out in a 720x1280 window, then gives the controller back its own size.
    TaskSortScript& StartInATallWindow()
    {
        // The size is static and shared by all tests, so it is saved and put back. A test that
        // reads ScreenHeight after this call gets the old size again; bounds for the tall layout
        // therefore come from the work area or from fixed numbers.
        const float width = PelluviaController::ScreenWidth;
        const float height = PelluviaController::ScreenHeight;
        PelluviaController::ScreenWidth = 720.0f;
        PelluviaController::ScreenHeight = 1280.0f;
        TaskSortScript& screen = Start<TaskSortScript>();
        PelluviaController::ScreenWidth = width;
        PelluviaController::ScreenHeight = height;
        return screen;
    }

    // Reads the live status of the screen, not the stored result, so it can be asked before the
    // screen is left.
    static bool IsDone(const TaskSortScript& screen) { return screen.currStatus == TaskResult::Status::Done; }
};

// One build proves little: a plain shuffle of three answers would give the document order once in
// six, and a single build would miss that five times in six. Eight builds miss it with a chance of
// about 0.23.
TEST_F(TaskSortTest, TheFirstArrangementIsNeverTheDocumentOrderAndEachPlateShowsItsAnswer)
{
    for (int build = 0; build < 8; ++build)
    {
        SCOPED_TRACE(build);
        TaskSortScript& screen = Start<TaskSortScript>();
        ASSERT_EQ(screen.answerObjects.size(), 3u);
        const std::vector<int> order = Order(screen);
        EXPECT_NE(order, (std::vector<int>{0, 1, 2}));
        // Together with the size of three asserted above, equal sets mean that no position is
        // missing and none appears twice.
        EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2}));
        for (const engine::Object* plate : screen.answerObjects)
        {
            const auto* anim = plate->GetComponent<ItemAnim>();
            // A plate carries both numbers: for B itemId is the position 1 and idMark the id 12.
            // The position leads to the answer, whose id and text must then be the ones on the
            // plate.
            EXPECT_EQ(anim->idMark, choose->answers[static_cast<std::size_t>(anim->itemId)].id);
            EXPECT_EQ(anim->text, choose->answers[static_cast<std::size_t>(anim->itemId)].text);
        }
        EXPECT_FALSE(IsDone(screen));
        // The old screen goes away before the next build, so that two screens never take part in
        // the same frames.
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Every plate's text reads on it: the theme's plates are white, on which the white text meant for
// coloured plates vanished, and a lesson's own plate colour may be light or dark.
TEST_F(TaskSortTest, EveryPlatesTextReadsOnThePlate)
{
    // The second colour is a light yellow and the third a dark navy. Their contrast is about 13 to
    // 1, less than 4.5 times 4.5, so no single text colour can reach 4.5 against both: the text
    // has to be chosen from the plate's colour.
    for (const char* plate : {"", "255,235,59,255", "0,0,128,255"})
    {
        SCOPED_TRACE(plate);
        for (Answer& answer : choose->answers)
            answer.itemBgColor = plate;
        TaskSortScript& screen = Start<TaskSortScript>();
        ASSERT_EQ(screen.answerObjects.size(), 3u);
        for (const engine::Object* item : screen.answerObjects)
        {
            const auto* sprite = item->GetComponent<engine::SlicedSprite>();
            IPelText* label = item->GetComponentInChildren<IPelText>();
            ASSERT_NE(sprite, nullptr);
            ASSERT_NE(label, nullptr);
            EXPECT_GE(ColorUtils::ContrastRatio(label->Color(), sprite->GetColor()), 4.5f);
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Each case stores B, A, C so that the start is known instead of shuffled. The finger then goes
// straight down the column, and the size of its step decides how many plates get to swap before it
// stops.
TEST_F(TaskSortTest, DraggingSwapsThePlatesPassedAndTheDropChecksTheOrder)
{
    struct Case
    {
        const char* name;
        int dragTo; // the plate (from the top) whose place the finger ends on
        float step; // units per frame
        // The order expected after the drop, from the top. Only {0, 1, 2} makes the task done, so
        // the last case finishes although the finger went on to C's place.
        std::vector<int> order;
    };
    // B, A, C at the start; B is dragged down from the top.
    const Case cases[] = {
        {"slowly over A: A slides up, B lands in its place", 1, 2.0f, {0, 1, 2}},
        {"slowly over A and C: both slide up in turn", 2, 2.0f, {0, 2, 1}},
        {"fast over A and C: C cannot swap while A slides", 2, 200.0f, {0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first case ends as done. Without a new lesson result that outcome could reach the
        // next case, which has to start unfinished.
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreResult({1, 0, 2});
        TaskSortScript& screen = Start<TaskSortScript>();
        ASSERT_EQ(Order(screen), (std::vector<int>{1, 0, 2}));
        // Both references are taken before the drag, since afterwards PlateAt(screen, 0) would be
        // another plate.
        engine::Object& b = PlateAt(screen, 0);
        engine::Object& a = PlateAt(screen, 1);
        // Home places are compared in local coordinates, as startPosition is, while the finger
        // moves in world coordinates; hence both are kept for B.
        const engine::Vec3 bHome = b.LocalPosition();
        const engine::Vec3 from = b.Position();
        const engine::Vec3 to = PlateAt(screen, c.dragTo).Position();
        Press(from);
        EXPECT_EQ(screen.dragObj, &b);
        DragTo(from, {from.x, to.y, from.z}, c.step);
        // A slide lasts 0.2 s, so 0.25 s lets A arrive while the finger still holds B. In the case
        // that passes two plates it is C that moves to A's old place, so A is expected in B's
        // first place in all three cases.
        Run(0.25);
        EXPECT_FLOAT_EQ(a.LocalPosition().y, bHome.y) << "A has slid into B's home place";
        EXPECT_FLOAT_EQ(a.GetComponent<ItemAnim>()->startPosition.y, bHome.y) << "and made it its home";
        Release();
        // The release starts B's own way to its home, and the order is checked only when it lands.
        // Reading the order or the status straight after Release would be too early.
        Run(0.3);
        EXPECT_EQ(Order(screen), c.order);
        const bool right = c.order == std::vector<int>{0, 1, 2};
        EXPECT_EQ(IsDone(screen), right);
        EXPECT_FLOAT_EQ(b.LocalPosition().y, b.GetComponent<ItemAnim>()->startPosition.y) << "B landed";
        Run(1.1);
        const float alpha = b.GetComponent<engine::SlicedSprite>()->color.a;
        if (right)
            EXPECT_FLOAT_EQ(alpha, 0.0f) << "the plates fade out in 1 s";
        else
            EXPECT_GT(alpha, 0.0f);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Looks at the way between the two home places, which the drag test skips: the sliding plate
// shrinks to about nine tenths and is back at full size when it arrives.
TEST_F(TaskSortTest, ASlidingPlateSqueezesOnTheWay)
{
    StoreResult({1, 0, 2});
    TaskSortScript& screen = Start<TaskSortScript>();
    engine::Object& a = PlateAt(screen, 1);
    const engine::Vec3 from = PlateAt(screen, 0).Position();
    Press(from);
    DragTo(from, {from.x, a.Position().y, from.z}, 200.0f);
    float smallest = 1.0f;
    // Frames are stepped one at a time because the smallest scale occurs in the middle of the
    // slide, and a single longer run would show only the plate at rest. The 15 frames outlast the
    // slide, so the last scale read is the final one.
    for (int k = 0; k < 15; ++k)
    {
        driver.Step(frame);
        smallest = std::min(smallest, a.LocalScale().x);
    }
    // The tolerance is there because frames fall at fixed moments and need not hit the exact
    // minimum.
    EXPECT_NEAR(smallest, 0.9f, 0.02f);
    EXPECT_FLOAT_EQ(a.LocalScale().x, 1.0f) << "back after 0.2 s";
}

TEST_F(TaskSortTest, APlateReleasedOutsideTheWorkAreaReturnsHomeAndTheCheckRuns)
{
    StoreResult({1, 0, 2});
    TaskSortScript& screen = Start<TaskSortScript>();
    engine::Object& b = PlateAt(screen, 0);
    const engine::Vec3 home = b.LocalPosition();
    const engine::Vec3 from = b.Position();
    Press(from);
    // The finger moves sideways at B's own height, so it passes no other plate. The order stays B,
    // A, C and the task must stay unfinished.
    DragTo(from, {from.x + 600.0f, from.y, from.z}, 40.0f);
    EXPECT_GT(b.Position().x, from.x + 500.0f) << "the plate follows the finger";
    // The list is emptied as a marker, since the check fills it again. Still empty right after the
    // release and three entries after 0.3 s together show that the check ran, and that it ran
    // after the landing.
    screen.sortedObjs.clear();
    Release();
    EXPECT_TRUE(screen.sortedObjs.empty()) << "the check waits for the landing";
    Run(0.3);
    EXPECT_FLOAT_EQ(b.LocalPosition().x, home.x);
    EXPECT_FLOAT_EQ(b.LocalPosition().y, home.y);
    EXPECT_EQ(screen.sortedObjs.size(), 3u);
    EXPECT_FALSE(IsDone(screen));
}

// Positions, not ids, go into answerIds: C, A, B is stored as {2, 0, 1} and not as {13, 11, 12}.
TEST_F(TaskSortTest, TheArrangementIsSavedAsPositionsAndComesBack)
{
    // The two arrangements are each other's inverse. In C, A, B answer A stands at place 1, B at 2
    // and C at 0, which gives {1, 2, 0}. A save that wrote the place of each answer instead of the
    // answer at each place would thus turn one into the other and fail here.
    const std::vector<std::int32_t> arrangements[] = {{2, 0, 1}, {1, 2, 0}};
    for (const auto& arrangement : arrangements)
    {
        SCOPED_TRACE(std::to_string(arrangement[0]) + std::to_string(arrangement[1]));
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreResult(arrangement);
        Leave(Start<TaskSortScript>());
        ASSERT_NE(Stored(), nullptr);
        ASSERT_TRUE(Stored()->answerIds.has_value());
        EXPECT_EQ(*Stored()->answerIds, arrangement);
        TaskSortScript& again = Start<TaskSortScript>();
        EXPECT_EQ(Order(again), std::vector<int>(arrangement.begin(), arrangement.end()));
        driver.world.Destroy(again.GetObject());
        driver.Step(frame);
    }
}

// A damaged result must still give a full column with each answer once, whatever the stored list
// holds: a position out of range, a repeated one, a negative one or one entry too many.
TEST_F(TaskSortTest, BadStoredPositionsAreDroppedWithAWarning)
{
    struct Case
    {
        std::vector<std::int32_t> stored;
        std::vector<int> order;
    };
    // A good entry keeps its slot and the answers left over fill the gaps. {2, 9, 0} loses 9 and
    // the missing 1 takes the middle. {1, 1, 0} loses the second 1 and gets 2 there. In {-1, 0, 2,
    // 1} the top slot is free and the 1 stands in a fourth slot that three plates do not have, so
    // 1 ends up on top. The 3 in the last case is the first value out of range for three answers.
    const Case cases[] = {
        {{2, 9, 0}, {2, 1, 0}},
        {{1, 1, 0}, {1, 2, 0}},
        {{-1, 0, 2, 1}, {1, 0, 2}},
        {{0, 3, 1}, {0, 2, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreResult(c.stored);
        // The capture has to exist before the screen starts, because the stored positions are read
        // and reported while it starts.
        engine::LogCapture captured;
        TaskSortScript& screen = Start<TaskSortScript>();
        EXPECT_EQ(Order(screen), c.order);
        EXPECT_TRUE(captured.Mentions("stored position")) << "the dropped entry is reported";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskSortTest, StoredPositionsAreNotTakenForAnswerIds)
{
    struct Case
    {
        const char* name;
        const char* taskJson;
    };
    // Taken for ids, the positions would fail differently in each task. In the first none of 0, 1,
    // 2 is an id, so the entries would be dropped. In the second each is a valid id, and 1 is B
    // with its link to task 5, so the mistake would show in answerGotoTaskId rather than in the
    // log.
    const Case cases[] = {
        {"ids apart from the positions", sortTask},
        {"ids equal to the positions, one of them a link", sortTaskIdsArePositions},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseTask(c.taskJson);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreResult({2, 0, 1});
        engine::LogCapture captured;
        TaskSortScript& screen = Start<TaskSortScript>();
        EXPECT_EQ(Order(screen), (std::vector<int>{2, 0, 1}));
        EXPECT_FALSE(captured.Mentions("dropped"));
        // With ids equal to positions, reading the stored 1 as a chosen answer would put 5 here.
        EXPECT_EQ(screen.answerGotoTaskId, -1) << "a position links nowhere";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A task without areas of its own gets the default title and two work areas: in a wide window the
// upper one alone left four text plates as thin strips under the title with the lower half of the
// screen empty; the plates take both work areas when they need the room.
TEST_F(TaskSortTest, PlatesOfATaskWithoutAreasShareTheWholeColumn)
{
    for (int count : {2, 4, 6})
    {
        SCOPED_TRACE(count);
        engine::Json document = engine::Json::parse(
            R"({"id": 1, "type": "choose_answers", "points": 1, "data": {"title": "Days", "view": "sort"}})");
        // The ids start at 1, so they are one ahead of the positions. No answer is marked correct,
        // which the layout does not need.
        for (int i = 0; i < count; ++i)
            document["data"]["answers"].push_back({{"id", i + 1}, {"text", "Day " + std::to_string(i + 1)}});
        UseTask(document.dump());
        TaskSortScript& screen = Start<TaskSortScript>();
        ASSERT_EQ(screen.answerObjects.size(), static_cast<std::size_t>(count));
        const float screenHeight = PelluviaController::ScreenHeight;
        // Starts a whole screen height above the middle, higher than a plate's lower edge can be,
        // so the first plate replaces it.
        float lowest = screenHeight;
        for (const engine::Object* plate : screen.answerObjects)
        {
            const auto* sprite = plate->GetComponent<engine::SlicedSprite>();
            IPelText* label = plate->GetComponentInChildren<IPelText>();
            ASSERT_NE(sprite, nullptr);
            ASSERT_NE(label, nullptr);
            // The bounds are shares of the window's height: at 720 a plate is at least 54 units
            // high and its text at least 28.8.
            EXPECT_GE(sprite->Size().y, 0.075f * screenHeight);
            EXPECT_GE(label->GetFontSize(), 0.04f * screenHeight);
            lowest = std::min(lowest, plate->Position().y - sprite->Size().y / 2.0f);
        }
        // The column reaches well into the lower half of the screen.
        if (count >= 4)
        {
            // The origin is the middle of the screen and y grows upwards, so at a height of 720
            // some plate has to reach more than 108 below the middle. Two plates are left out, as
            // they need not come that far down.
            EXPECT_LT(lowest, -0.15f * screenHeight);
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// The plates share their column: few plates stand a plate's height apart in its middle, many
// split its height, all in one column; not strips of a tenth of the area at its top.
TEST_F(TaskSortTest, ThePlatesShareTheirColumn)
{
    // The counts cover both ways a plate can get its height: a few plates may meet the upper
    // limit, while many are held by their share of the area.
    for (int count : {2, 3, 5, 8})
    {
        SCOPED_TRACE(count);
        engine::Json document = engine::Json::parse(R"({"id": 1, "type": "choose_answers", "points": 1,
            "data": {"title": "Days", "view": "sort",
                     "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 70}]}})");
        for (int i = 0; i < count; ++i)
            document["data"]["answers"].push_back({{"id", i + 1}, {"text", "Day " + std::to_string(i + 1)}});
        UseTask(document.dump());
        TaskSortScript& screen = Start<TaskSortScript>();
        ASSERT_EQ(screen.answerObjects.size(), static_cast<std::size_t>(count));
        // The plates are children of the work area, and the area's collider gives the size they
        // are laid out in.
        const engine::Object& area = *screen.answerObjects.front()->Parent();
        const float areaHeight = engine::BoxCollider::SizeXY(&area).y;
        const float p = PelluviaController::padding;
        // A column of n plates has n + 1 gaps, counting those above the first and below the last.
        // With an area of 500, a padding of 10 and 5 plates this gives (500 - 60) / 5 = 88.
        const float share = (areaHeight - p * static_cast<float>(count + 1)) / static_cast<float>(count);
        // Beyond the limit the plates stop growing and the rest of the height stays free above and
        // below the column, which is why the centring is checked further down.
        const float expected = std::min(share, TaskSortScript::PlateHeightLimit());
        const std::vector<engine::Object*> column = TaskSortScript::SortObjByYPos(screen.answerObjects);
        // The two values start far outside the screen on the wrong sides, so the first plate
        // replaces both.
        float top = -1e9f;
        float bottom = 1e9f;
        for (const engine::Object* plate : column)
        {
            const float height = plate->GetComponent<engine::SlicedSprite>()->Size().y;
            EXPECT_NEAR(height, expected, 2.0f * p);
            EXPECT_NEAR(plate->Position().x, column.front()->Position().x, 0.5f) << "one column";
            const float width = plate->GetComponent<engine::SlicedSprite>()->Size().x;
            EXPECT_NEAR(width, 0.9f * engine::BoxCollider::SizeXY(&area).x, 1.0f)
                << "nine tenths of the area";
            EXPECT_NEAR(plate->GetComponent<engine::BoxCollider>()->size.x, width, 1.0f)
                << "taken where drawn";
            EXPECT_NEAR(plate->Position().x, area.Position().x, 0.5f) << "centred";
            // Swaps and landings send a plate to its startPosition. Were it different from where
            // the layout put the plate, a plate dropped without a swap would jump.
            EXPECT_FLOAT_EQ(plate->GetComponent<ItemAnim>()->startPosition.y, plate->LocalPosition().y);
            top = std::max(top, plate->Position().y + height / 2.0f);
            bottom = std::min(bottom, plate->Position().y - height / 2.0f);
        }
        // The free space above the highest edge is compared with that below the lowest one, so the
        // check holds whether or not the limit cut the plates short.
        const float areaTop = area.Position().y + areaHeight / 2.0f;
        const float areaBottom = area.Position().y - areaHeight / 2.0f;
        EXPECT_NEAR(areaTop - top, bottom - areaBottom, 2.0f * p) << "the column stands in the middle";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// In a tall window a few plates take taller rows, still inside the work area: rows of a
// landscape's height stood as a short block in the middle of a portrait screen's long column.
TEST_F(TaskSortTest, ATallWindowsFewPlatesGrowWithinTheWorkArea)
{
    // Only the start runs at 720x1280, so the bounds below use the area's own size rather than
    // ScreenHeight, which is back at its old value.
    TaskSortScript& screen = StartInATallWindow();
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    const engine::Object& area = *screen.answerObjects.front()->Parent();
    const float areaHeight = engine::BoxCollider::SizeXY(&area).y;
    for (const engine::Object* plate : screen.answerObjects)
    {
        const float g = plate->GetComponent<engine::SlicedSprite>()->Size().y;
        EXPECT_GE(g, 150.0f);
        // The distance between the centres plus half the plate covers the upper and the lower edge
        // in one comparison. In an area of 800 a plate of 160 whose centre is 300 away reaches
        // 380, within the 400 available.
        EXPECT_LE(std::abs(plate->Position().y - area.Position().y) + g / 2.0f, areaHeight / 2.0f + 0.5f)
            << "inside the work area";
    }
}

// Two or three plates fill most of their column, whether the lesson sets the areas or not and
// in a wide window as in a tall one: at a share of the window's height two plates stood as strips
// over a mostly empty screen, or as a short block in a long portrait column.
TEST_F(TaskSortTest, AFewPlatesFillMostOfTheirColumn)
{
    // Two windows, with and without areas, and two counts make eight layouts. The trace names all
    // three choices, since a failure would otherwise not tell which layout it came from.
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
        for (const bool withAreas : {true, false})
            for (const int count : {2, 3})
            {
                SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + "x" +
                             std::to_string(static_cast<int>(window.y)) +
                             (withAreas ? ", the lesson's areas, " : ", default areas, ") +
                             std::to_string(count) + " plates");
                ::test::TestScreen::UseMetrics(window);
                // The document has no areas to begin with; they are added only for the cases that
                // set them, so the others get the default ones.
                engine::Json document = engine::Json::parse(
                    R"({"id": 1, "type": "choose_answers", "points": 1, "data": {"title": "Days", "view": "sort"}})");
                if (withAreas)
                    document["data"]["areas"] = engine::Json::parse(
                        R"([{"name": "bubble", "height": 14}, {"name": "work", "height": 70}])");
                for (int i = 0; i < count; ++i)
                    document["data"]["answers"].push_back(
                        {{"id", i + 1}, {"text", "Day " + std::to_string(i + 1)}});
                UseTask(document.dump());
                TaskSortScript& screen = Start<TaskSortScript>();
                ASSERT_EQ(screen.answerObjects.size(), static_cast<std::size_t>(count));
                const engine::Object& area = *screen.answerObjects.front()->Parent();
                float top = -1e9f;
                float bottom = 1e9f;
                for (const engine::Object* plate : screen.answerObjects)
                {
                    const float height = plate->GetComponent<engine::SlicedSprite>()->Size().y;
                    top = std::max(top, plate->Position().y + height / 2.0f);
                    bottom = std::min(bottom, plate->Position().y - height / 2.0f);
                }
                const float areaHeight = engine::BoxCollider::SizeXY(&area).y;
                // The span runs from the highest edge to the lowest and so includes the gaps
                // between the plates. In an area of 700 it has to be at least 420.
                EXPECT_GE(top - bottom, 0.6f * areaHeight) << "most of the column";
                EXPECT_LE(top - bottom, areaHeight) << "inside it";
                driver.world.Destroy(screen.GetObject());
                driver.Step(frame);
            }
}

// A short list's words grow with their tall plates, all to one size that the longest fits in:
// at the bubbles' usual largest size they stood small on them.
TEST_F(TaskSortTest, AShortListsWordsGrowWithTheirPlatesToOneSize)
{
    // The two texts differ greatly in length: sized alone, the short one could be drawn far larger
    // than the long one, so equal sizes show that one was chosen for both.
    UseTask(R"({"id": 1, "type": "choose_answers", "points": 1, "data": {"title": "Days", "view": "sort",
        "answers": [{"id": 1, "text": "one"}, {"id": 2, "text": "two and a few more words"}]}})");
    TaskSortScript& screen = Start<TaskSortScript>();
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    std::vector<float> sizes;
    for (const engine::Object* plate : screen.answerObjects)
    {
        const auto* bubble = plate->GetComponentInChildren<BubbleUI_Script>();
        ASSERT_NE(bubble, nullptr);
        IPelText* words = bubble->TitleTextMesh();
        ASSERT_NE(words, nullptr);
        sizes.push_back(words->GetFontSize());
        const float plateWidth = plate->GetComponent<engine::SlicedSprite>()->Size().x;
        EXPECT_LE(words->RenderedWidth(), plateWidth) << "the words fit across their plate";
        // The height limits the size as well as the width does: the words may take only the given
        // share of their plate, with half a unit for rounding.
        EXPECT_LE(words->GetFontSize(),
                  TaskSortScript::wordsShareOfPlate * engine::BoxCollider::SizeXY(plate).y + 0.5f);
    }
    EXPECT_FLOAT_EQ(sizes[0], sizes[1]) << "one size";
    EXPECT_GT(sizes[0], 45.0f) << "larger than a bubble's usual largest";
}

// Arabic words drawn from their own face stand taller than the line height of the plates' face:
// wrapped, their lines ran into each other. Each two lines keep an eighth of the size between
// their ink, and the words stay within their plate.
TEST_F(TaskSortTest, WrappedArabicWordsKeepTheirLinesApartOnThePlate)
{
    // The texts range from two words to five, so that at least the longest has to wrap on a narrow
    // plate.
    UseTask(R"({"id": 1, "type": "choose_answers", "points": 1, "data": {"title": "رتب", "view": "sort",
        "answers": [{"id": 1, "text": "المطر ينزل"}, {"id": 2, "text": "قوس قزح يلمع في السماء"},
                    {"id": 3, "text": "نوح يبني الفلك الكبير للحيوانات"}]}})");
    TaskSortScript& screen = StartInATallWindow();
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    // The spacing checks run only for wrapped texts. Counting those keeps the test from passing
    // when each text fits on one line and nothing was measured.
    int wrapped = 0;
    for (const engine::Object* plate : screen.answerObjects)
    {
        const auto* bubble = plate->GetComponentInChildren<BubbleUI_Script>();
        ASSERT_NE(bubble, nullptr);
        IPelText* words = bubble->TitleTextMesh();
        ASSERT_NE(words, nullptr);
        // The measuring needs the laid out characters with their line numbers, which the engine's
        // text component gives.
        auto* text = words->Object().GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        const engine::TextLayout& layout = text->Layout();
        EXPECT_TRUE(layout.fits) << "all lines within the words' box";
        EXPECT_LE(words->RenderedHeight(), engine::BoxCollider::SizeXY(plate).y) << "within the plate";
        const std::size_t lines = layout.lines.size();
        if (lines < 2) continue;
        ++wrapped;
        // One highest and one lowest ink edge for each line, starting from values that the first
        // drawn character replaces.
        std::vector<float> top(lines, -1e9f), bottom(lines, 1e9f);
        for (const engine::TextLayout::Character& c : layout.characters)
        {
            // Characters without ink, such as spaces, have empty bounds. Counted, they could
            // stretch a line's edges to where nothing is drawn.
            if (c.bounds.width <= 0.0f || c.bounds.height <= 0.0f) continue;
            const auto line = static_cast<std::size_t>(c.line);
            top[line] = std::max(top[line], c.bounds.YMax());
            bottom[line] = std::min(bottom[line], c.bounds.y);
        }
        // Line i stands below line i - 1 and y grows upwards, so the gap is the upper line's
        // lowest ink minus the lower line's highest. At a size of 40 it has to be 5 units, less
        // 0.01 for rounding; lines that run into each other give a negative gap.
        for (std::size_t i = 1; i < lines; ++i)
            EXPECT_GE(bottom[i - 1] - top[i], layout.fontSize / 8.0f - 0.01f) << "between lines " << i;
    }
    EXPECT_GE(wrapped, 1) << "the long words wrap";
}

TEST_F(TaskSortTest, APlateIsPickedUpAnywhereOnIt)
{
    // The plates are as wide as the work area: a press near either end takes the plate.
    struct Case
    {
        const char* name;
        float side; // -1 left end, +1 right end
    };
    const Case cases[] = {{"near its left end", -1.0f}, {"near its right end", 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreResult({1, 0, 2});
        TaskSortScript& screen = Start<TaskSortScript>();
        engine::Object& plate = PlateAt(screen, 0);
        const float halfWidth = plate.GetComponent<engine::SlicedSprite>()->Size().x / 2.0f;
        // The press lands 10 units inside the end. On a narrow plate that would be close to the
        // middle and would not show that the ends can be taken.
        ASSERT_GT(halfWidth, 100.0f);
        const engine::Vec3 centre = plate.Position();
        // With a half width of 300 the finger goes down 290 to the left or right of the centre, at
        // the plate's own height.
        Press({centre.x + c.side * (halfWidth - 10.0f), centre.y, centre.z});
        EXPECT_EQ(screen.dragObj, &plate);
        Release();
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A restored result has to end like a finishing drop: done without any input, plates faded out,
// and no further dragging.
TEST_F(TaskSortTest, AStoredRightOrderIsDoneAtOnceFadedAndLocked)
{
    StoreResult({0, 1, 2}, TaskResult::Status::Done);
    TaskSortScript& screen = Start<TaskSortScript>();
    EXPECT_TRUE(IsDone(screen));
    // The fade takes 1 s, and it runs after a restore too.
    Run(1.1);
    for (const engine::Object* plate : screen.answerObjects)
    {
        EXPECT_FLOAT_EQ(plate->GetComponent<engine::SlicedSprite>()->color.a, 0.0f);
        // The text left on the lesson's picture keeps a light rim that it reads on.
        const auto* text = plate->GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->settings.outline.enabled);
        EXPECT_GE(ColorUtils::ContrastRatio(text->GetColor(), text->settings.outline.color), 4.5f);
        EXPECT_GE(text->settings.outline.distance.x, 2.0f);
    }
    engine::Object& top = PlateAt(screen, 0);
    const engine::Vec3 from = top.Position();
    Press(from);
    DragTo(from, {from.x, from.y - 200.0f, from.z}, 10.0f);
    // Checked while the finger is still down: after the release nothing is held in any case, and
    // the check would prove nothing.
    EXPECT_EQ(screen.dragObj, nullptr);
    EXPECT_FLOAT_EQ(top.Position().y, from.y) << "a done sort cannot be dragged";
    Release();
}

// Faded out, the plates leave the sorted words on one light plate under the whole column rather
// than on the lesson's picture; it is made once, by the drop that finishes or by the restore.
TEST_F(TaskSortTest, TheFinishedListStandsOnOneLightPlateBehindItsWords)
{
    // Both ways to a finished list are played, as each has to make the plate, and each only once.
    for (const bool restored : {true, false})
    {
        SCOPED_TRACE(restored ? "restored as done" : "sorted by a drop");
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        // The restored case starts right and done. The other starts as B, A, C and unfinished, and
        // is then sorted by the drag below.
        StoreResult(restored ? std::vector<std::int32_t>{0, 1, 2} : std::vector<std::int32_t>{1, 0, 2},
                    restored ? TaskResult::Status::Done : TaskResult::Status::Opened);
        TaskSortScript& screen = Start<TaskSortScript>();
        if (!restored)
        {
            const engine::Vec3 from = PlateAt(screen, 0).Position();
            const engine::Vec3 to = PlateAt(screen, 1).Position();
            Press(from);
            DragTo(from, {from.x, to.y, from.z}, 2.0f);
            // The finger holds still until A has finished its slide; after the release B needs
            // time to land, because the task becomes done only then.
            Run(0.25);
            Release();
            Run(0.3);
            ASSERT_TRUE(IsDone(screen));
        }
        Run(1.1);
        engine::Object* parent = screen.answerObjects.front()->Parent();
        ASSERT_NE(parent, nullptr);
        // The children are counted by name because FindChild returns a single match and would hide
        // a second plate.
        int lists = 0;
        for (const auto& child : parent->Children())
            lists += child->Name() == TaskSortScript::listPlateName ? 1 : 0;
        EXPECT_EQ(lists, 1);
        const engine::Object* list = parent->FindChild(TaskSortScript::listPlateName);
        ASSERT_NE(list, nullptr);
        const auto* sprite = list->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_NEAR(sprite->color.a, TaskSortScript::listPlateAlpha, 1e-3f);
        const engine::Vec2 half = sprite->Size() / 2.0f;
        for (const engine::Object* plate : screen.answerObjects)
        {
            EXPECT_FLOAT_EQ(plate->GetComponent<engine::SlicedSprite>()->color.a, 0.0f);
            const auto* box = plate->GetComponent<engine::BoxCollider>();
            // The list plate and the answers share one parent, so their local positions can be
            // subtracted directly.
            const engine::Vec3 at = plate->LocalPosition() - list->LocalPosition();
            // The answer's centre distance plus half its collider must stay within half the list
            // plate, on both axes. This holds for each answer, so the one plate lies under the
            // whole column.
            EXPECT_LE(std::abs(at.x) + box->size.x / 2.0f, half.x + 0.5f);
            EXPECT_LE(std::abs(at.y) + box->size.y / 2.0f, half.y + 0.5f);
            // A smaller z is nearer the viewer.
            EXPECT_LT(plate->LocalPosition().z, list->LocalPosition().z) << "the words in front of it";
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A target of -1 lets the screen look for the first wrong place itself; any other value names the
// place to fill.
TEST_F(TaskSortTest, TheHandPointsFromTheRightPlateToItsPlace)
{
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> arrangement;
        int target;
        bool result;
    };
    // In B, A, C the top place is the first wrong one and its plate, A, stands below it, so the
    // hand can pull it up. For target 1 the plate is B, which already stands above that place. Of
    // these cases only the right order returns false.
    const Case cases[] = {
        {"the first wrong place is searched", {1, 0, 2}, -1, true},
        {"a right order shows no hand", {0, 1, 2}, -1, false},
        {"a target whose plate is above it stops the hand", {1, 0, 2}, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreResult(c.arrangement);
        TaskSortScript& screen = Start<TaskSortScript>();
        EXPECT_EQ(screen.AnimHelperT(c.target), c.result);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskSortTest, TheDemonstrationDragsTheRightPlateUpAndBackAndAnInterruptSendsItHome)
{
    struct Case
    {
        const char* name;
        bool interrupt;
    };
    const Case cases[] = {{"played to its end", false}, {"interrupted while dragging", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        // The hand's state is not part of the screen and survives its destruction, so the second
        // case would otherwise start with what the first left behind.
        HandHelper::ResetForTests();
        StoreResult({1, 0, 2});
        TaskSortScript& screen = Start<TaskSortScript>();
        engine::Object& a = PlateAt(screen, 1);
        const float topY = PlateAt(screen, 0).Position().y;
        const engine::Vec3 aHome = a.LocalPosition();
        ASSERT_TRUE(screen.AnimHelperT(-1));
        float highest = a.Position().y;
        bool pressed = false;
        // The interrupted case leaves the loop once A is held and has come within 20 units of the
        // top plate's place, which puts the interrupt in the middle of the drag. The other case
        // runs all 720 frames, so the whole demonstration is played.
        for (int k = 0; k < 720 && !(c.interrupt && pressed && highest > topY - 20.0f); ++k)
        {
            driver.Step(frame);
            // Remembered once seen, because the demonstration lets go of A again and dragObj is
            // empty by the end of the loop.
            pressed = pressed || screen.dragObj == &a;
            highest = std::max(highest, a.Position().y);
        }
        EXPECT_TRUE(pressed) << "the hand presses A, second from the top";
        EXPECT_GT(highest, topY - 20.0f) << "and drags it up to the top plate's place";
        if (c.interrupt) screen.OnSimulationInterrupt();
        Run(c.interrupt ? 0.25 : 1.0);
        EXPECT_EQ(screen.dragObj, nullptr);
        EXPECT_FLOAT_EQ(a.LocalScale().x, 1.0f);
        // On its way up A may have swapped with B, which changes its home. The height is therefore
        // compared with the current startPosition and not with the place noted at the start; only
        // x, the same for the whole column, is compared with that.
        if (c.interrupt)
            EXPECT_FLOAT_EQ(a.LocalPosition().y, a.GetComponent<ItemAnim>()->startPosition.y) << "home again";
        else
            EXPECT_EQ(Order(screen), (std::vector<int>{1, 0, 2}))
                << "a demonstration releases A where it was";
        EXPECT_FLOAT_EQ(aHome.x, a.LocalPosition().x);
        EXPECT_FALSE(IsDone(screen));
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskSortTest, TheHandSortsThePlatesInAnAutomaticTest)
{
    // C, A, B: the hand lifts A to the top, then B to the middle.
    StoreResult({2, 0, 1});
    task->isShowHandHelper = true;
    Settings::SetAutoTest(true);
    TaskSortScript& screen = Start<TaskSortScript>();
    screen.StartAutoTestByHelper();
    // Waits in steps of a simulated second and ends as soon as the task is done. If the hand gets
    // stuck, the loop stops after 30 and the checks below fail instead of the test hanging.
    for (int second = 0; second < 30 && !IsDone(screen); ++second)
        Run(1.0);
    EXPECT_EQ(Order(screen), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(IsDone(screen));
}

// A task of the separate type "sort": items instead of answers.
constexpr const char* sortTypeTask = R"({"id": 1, "type": "sort", "points": 1, "data": {
    "title": "Sort the items",
    "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 70}],
    "items": [{"text": "one"}, {"text": "two"}, {"text": "three"}]}})";

// Plays the same screen class with a task that has items and no answers. The arrangement is kept
// in a TaskSortResult, so this fixture needs its own way to store and read it.
class TaskSortTypeTest : public PointerTaskTest
{
protected:
    void SetUp() override
    {
        PointerTaskTest::SetUp();
        UseTask(sortTypeTask);
    }

    // Puts an earlier arrangement in place for the current task. It has to be called before the
    // screen starts, since the screen restores it then.
    void StoreSortResult(std::vector<std::int32_t> answers, TaskResult::Status status)
    {
        auto stored = std::make_unique<TaskSortResult>(task->taskId);
        stored->answers = std::move(answers);
        stored->lesson = lesson;
        stored->SetStatus(status);
        // The lesson result takes ownership and stored is empty afterwards, so the answers, the
        // lesson and the status have to be set before this line.
        LessonResult::AddTaskResult(task, std::move(stored), true);
    }

    // Null when the task has no result and also when the result is of another type, so a test for
    // null checks the type as well. The lesson result keeps the ownership.
    const TaskSortResult* StoredSort() const
    {
        return dynamic_cast<const TaskSortResult*>(LessonResult::GetTaskResult(task));
    }

    // itemId is the item's position in the document, so {0, 1, 2} is the right order here too.
    static std::vector<int> Order(const TaskSortScript& screen)
    {
        std::vector<int> order;
        for (const engine::Object* plate : TaskSortScript::SortObjByYPos(screen.answerObjects))
            order.push_back(plate->GetComponent<ItemAnim>()->itemId);
        return order;
    }
};

// The task's template carries the sort screen, which lays the items out as plates out of order.
TEST_F(TaskSortTypeTest, TheTemplatePlaysTheItemsAsPlatesOutOfOrder)
{
    // The wiring comes first: it registers the template that is looked up below. The screen is
    // then made from that template instead of by Start, so the test also shows that the template
    // carries a TaskSortScript.
    ChoiceWiring::Connect(driver.world.CreateObject("ChoiceWiring"));
    auto& templates = driver.world.GetOrAddSystem<engine::Templates>();
    ASSERT_TRUE(templates.Has(ChoiceTemplates::sortScreenPath));
    engine::Object* screenObj = templates.Instantiate(ChoiceTemplates::sortScreenPath, nullptr);
    ASSERT_NE(screenObj, nullptr);
    screenObj->SetParent(taskObject, false);
    Run(1.0);
    auto* screen = screenObj->GetComponent<TaskSortScript>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsTaskSet());
    ASSERT_EQ(screen->answerObjects.size(), 3u);
    EXPECT_NE(Order(*screen), (std::vector<int>{0, 1, 2}));
    const std::u16string items[] = {u"one", u"two", u"three"};
    for (const engine::Object* plate : screen->answerObjects)
    {
        const auto* anim = plate->GetComponent<ItemAnim>();
        // itemId leads back to the item, so a plate may stand anywhere but must show the text of
        // the item it stands for.
        EXPECT_EQ(anim->text, items[static_cast<std::size_t>(anim->itemId)]);
    }
}

// An item's picture goes with its answer; an item without one shows its text alone.
TEST_F(TaskSortTypeTest, AnItemsPictureBecomesItsAnswersPicture)
{
    // The cast to a reference throws if the task is not a TaskSort, which fails the test here
    // instead of further down.
    auto& sort = dynamic_cast<TaskSort&>(*task);
    // The paths run parallel to the items: the first belongs to "one". The second item must come
    // out with an empty list of pictures, not with a list of one path that leads nowhere.
    sort.imagesPath = {sort.RasterPath("x.png"), sort.RasterPath(""), sort.RasterPath("")};
    const std::unique_ptr<TaskChooseAnswers> items = TaskSortScript::ItemsModel(sort);
    ASSERT_EQ(items->answers.size(), 3u);
    EXPECT_EQ(items->answers[0].imagePaths, std::vector<std::string>{sort.RasterPath("x.png")});
    EXPECT_TRUE(items->answers[1].imagePaths.empty());
    EXPECT_EQ(items->answers[2].text, u"three");
    EXPECT_EQ(items->view, TaskChooseAnswers::View::Sort);
    EXPECT_EQ(items->taskId, sort.taskId);
}

// The arrangement is kept as the task's own result ("answers", positions from the top) and comes
// back; a stored right order is done at once.
TEST_F(TaskSortTypeTest, TheArrangementIsKeptAsTheSortResult)
{
    struct Case
    {
        std::vector<std::int32_t> stored;
        TaskResult::Status status;
        bool done;
    };
    // The first two arrangements are inverses of each other, so mixing up places and items would
    // turn one into the other. The third is right and stored as done, and must be done without a
    // drag.
    const Case cases[] = {
        {{2, 0, 1}, TaskResult::Status::FullyViewed, false},
        {{1, 2, 0}, TaskResult::Status::FullyViewed, false},
        {{0, 1, 2}, TaskResult::Status::Done, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        StoreSortResult(c.stored, c.status);
        TaskSortScript& screen = Start<TaskSortScript>();
        EXPECT_EQ(Order(screen), std::vector<int>(c.stored.begin(), c.stored.end()));
        EXPECT_EQ(IsDone(screen), c.done);
        Leave(screen);
        // Not null means that the screen wrote a TaskSortResult on leaving, or kept the one it
        // had, and did not replace it with the result type of a choose_answers task.
        ASSERT_NE(StoredSort(), nullptr);
        EXPECT_EQ(StoredSort()->answers, c.stored);
    }
}

} // namespace
} // namespace pelluvia::test

#include "tasks/choice/TaskChooseAnswersDefaultScript.h"

#include "content/LessonResult.h"
#include "content/TaskChooseAnswersResult.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "tasks/choice/PlateRim.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "settings/Settings.h"
#include "ui/drawing/SlicedSizing.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "tests/support/LogCapture.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Lesson 12's task 1 ("Who made the world?": God correct, Noah not; single choice) on the
// default plates, tapped through the engine's pointer.
class TaskChooseAnswersDefaultTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        driver.world.CreateObject("Input").AddComponent<InputS>();
        choose = dynamic_cast<TaskChooseAnswers*>(task);
        ASSERT_NE(choose, nullptr);
        // Pictures would come from a server the fixture does not have; the plates show texts.
        for (Answer& answer : choose->answers)
            answer.imagePaths.clear();
    }

    // More answers like the last one, each with words of its own, until there are `count`.
    void AddAnswersUpTo(std::size_t count)
    {
        while (choose->answers.size() < count)
        {
            Answer more = choose->answers.back();
            more.id += 10;
            more.text = u"More " + std::u16string(1, static_cast<char16_t>(u'A' + choose->answers.size()));
            choose->answers.push_back(more);
        }
    }

    void TearDown() override
    {
        Settings::SetAutoTest(false);
        FrameworkTest::TearDown();
    }

    TaskChooseAnswersDefaultScript& Start()
    {
        engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers", taskObject);
        auto& screen = obj.AddComponent<TaskChooseAnswersDefaultScript>();
        Run(1.0);
        // As the lesson player does once the screen is set.
        screen.RunTaskSafe();
        Run(0.5);
        return screen;
    }

    void Tap(const engine::Object& item)
    {
        const engine::Vec3 at = item.Position();
        const engine::Vec2 screen{at.x + 640.0f, at.y + 360.0f};
        driver.world.GetInput().InjectMouseMove(screen);
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step(frame);
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step(frame);
        driver.Step(frame);
    }

    TaskChooseAnswers* choose = nullptr;
};

TEST_F(TaskChooseAnswersDefaultTest, BuildsOnePlatePerAnswerAndIsSet)
{
    TaskChooseAnswersDefaultScript& screen = Start();
    ASSERT_EQ(screen.texShortNames.size(), 2u);
    ASSERT_NE(screen.WorkArea(), nullptr);
    EXPECT_GT(screen.prefSize.x, 0.0f);
    EXPECT_GT(screen.parentSize.x, 0.0f);
    EXPECT_GT(screen.columnCount, 0);
    EXPECT_GT(screen.rowCount, 0);
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const auto* anim = screen.answerObjects[i]->GetComponent<ItemAnim>();
        EXPECT_EQ(anim->itemId, i);
        EXPECT_EQ(anim->idMark, choose->answers[i].id);
        EXPECT_TRUE(screen.answerObjects[i]->CompareTag("item"));
    }
    EXPECT_TRUE(screen.isSelectOnUpButton);
}

// Answers that do not fill the grid's last row: the grid's cells beyond the answers are gone,
// where they stood as blank cards, and the short row stands centred under the full ones, square
// plates of either row at most four paddings apart.
TEST_F(TaskChooseAnswersDefaultTest, TheGridShowsOnePlatePerAnswerWhenTheLastRowIsNotFull)
{
    choose->itemType = TaskChooseAnswers::ItemType::Square;
    for (const std::size_t count : {3u, 5u, 7u})
    {
        SCOPED_TRACE(count);
        AddAnswersUpTo(count);
        TaskChooseAnswersDefaultScript& screen = Start();
        ASSERT_EQ(screen.answerObjects.size(), count);
        const engine::Object* grid = screen.answerObjects.front()->Parent();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->ChildCount(), count) << screen.columnCount << " x " << screen.rowCount << " cells";
        std::map<int, std::vector<engine::Bounds>> rows;
        for (const engine::Object* plate : screen.answerObjects)
        {
            const engine::Bounds box = plate->GetComponent<engine::BoxCollider>()->Bounds();
            rows[static_cast<int>(std::lround(box.center.y))].push_back(box);
        }
        const float p = PelluviaController::padding;
        const float middle = grid->Position().x;
        for (auto& [y, row] : rows)
        {
            SCOPED_TRACE("row at " + std::to_string(y));
            std::sort(row.begin(), row.end(),
                      [](const engine::Bounds& a, const engine::Bounds& b)
                      { return a.center.x < b.center.x; });
            EXPECT_NEAR((row.front().Min().x + row.back().Max().x) / 2.0f, middle, 0.5f) << "centred";
            for (std::size_t i = 1; i < row.size(); ++i)
                EXPECT_LE(row[i].Min().x - row[i - 1].Max().x, 4.0f * p + 1e-3f) << "together";
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Answers without colours of their own: the plate shows its cell colour until chosen, then the
// light plate with its rim (not a grey slab), its text still dark, in the plate looks that the
// plates' sprite set holds.
TEST_F(TaskChooseAnswersDefaultTest, APlateIsVisibleUnchosenAndRimmedWhenChosen)
{
    engine::LogCapture captured;
    TaskChooseAnswersDefaultScript& screen = Start();
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    Tap(*screen.answerObjects[0]);
    const auto* chosen = screen.answerObjects[0]->GetComponent<engine::SlicedSprite>();
    const auto* other = screen.answerObjects[1]->GetComponent<engine::SlicedSprite>();
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_GT(chosen->GetColor().r, 0.9f);
    EXPECT_FLOAT_EQ(chosen->GetColor().a, 1.0f);
    ASSERT_NE(chosen->GetSprite(), nullptr);
    EXPECT_EQ(chosen->GetSprite()->name, "texture_ylw_stroke1");
    const IPelText* label = screen.answerObjects[0]->GetComponentInChildren<IPelText>();
    ASSERT_NE(label, nullptr);
    EXPECT_GE(ColorUtils::ContrastRatio(label->Color(), chosen->GetColor()), 4.5f);
    screen.SetColorTextPlate(0, false);
    EXPECT_EQ(chosen->GetSprite()->name, "texture_stroke1") << "unchosen again, the plate loses its rim";
    EXPECT_GT(other->GetColor().a, 0.5f) << "an unchosen plate is not see-through";
    EXPECT_GT(other->GetColor().r, 0.9f);
    EXPECT_FALSE(captured.Mentions("not found")) << "every plate look is in the plates' sprite set";
}

// Plates without pictures, two or five of them: each plate's words stand in its middle, not a
// padding and a half in from its left edge as beside a picture.
TEST_F(TaskChooseAnswersDefaultTest, WithoutAPictureThePlatesWordsStandInItsMiddle)
{
    for (const std::size_t count : {2u, 5u})
    {
        SCOPED_TRACE(count);
        AddAnswersUpTo(count);
        TaskChooseAnswersDefaultScript& screen = Start();
        ASSERT_EQ(screen.answerObjects.size(), count);
        for (const engine::Object* plate : screen.answerObjects)
        {
            const engine::Object* words = plate->FindChild(
                "BubblePlaceholder_" + std::to_string(plate->GetComponent<ItemAnim>()->itemId));
            ASSERT_NE(words, nullptr);
            EXPECT_NEAR(words->LocalPosition().x, 0.0f, 0.5f);
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// On a pale lesson background a white plate had no edge: every plate stands on a darker rim a
// rim's width larger all round, behind it, with corners round its own, chosen or not.
TEST_F(TaskChooseAnswersDefaultTest, EveryPlateStandsOnARimJustLargerThanIt)
{
    TaskChooseAnswersDefaultScript& screen = Start();
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    Tap(*screen.answerObjects[0]);
    for (const engine::Object* item : screen.answerObjects)
    {
        SCOPED_TRACE(item->Name());
        const auto* plate = item->GetComponent<engine::SlicedSprite>();
        const engine::Object* rimObject = item->FindChild("plateRim");
        ASSERT_NE(plate, nullptr);
        ASSERT_NE(rimObject, nullptr);
        const auto* rim = rimObject->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(rim, nullptr);
        const float w = PlateRim::width;
        EXPECT_NEAR(rim->Size().x, plate->Size().x + 2.0f * w, 0.5f);
        EXPECT_NEAR(rim->Size().y, plate->Size().y + 2.0f * w, 0.5f);
        EXPECT_NEAR(SlicedSizing::Corner(*rim), SlicedSizing::Corner(*plate) + w, 0.5f);
        EXPECT_GT(rimObject->LocalPosition().z, 0.0f) << "behind the plate";
        EXPECT_LT(ColorUtils::ToHsv(rim->GetColor()).z, 0.85f) << "darker than a white plate";
    }
}

// The answer's own colours: with one, the chosen plate is it brightened (value up, hue on by
// 0.05); with two or more, the first is the unchosen stroke and the second the chosen one.
TEST_F(TaskChooseAnswersDefaultTest, TheAnswersColoursGiveTheUnchosenAndChosenStroke)
{
    using C = engine::Color;
    struct Case
    {
        const char* name;
        const char* spec;
        C unchosen, chosen;
    };
    const Case cases[] = {
        {"one colour", "255,0,0,255", C(1.0f, 0.0f, 0.0f, 1.0f), C(1.0f, 0.3f, 0.0f, 1.0f)},
        {"two colours", "255,0,0,255;0,0,255,255", C(1.0f, 0.0f, 0.0f, 1.0f), C(0.0f, 0.0f, 1.0f, 1.0f)},
        {"three colours, the third fills the cell", "255,0,0,255;0,0,255,255;0,255,0,255",
         C(1.0f, 0.0f, 0.0f, 1.0f), C(0.0f, 0.0f, 1.0f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        choose->answers[0].itemBgColor = c.spec;
        TaskChooseAnswersDefaultScript& screen = Start();
        const auto* sprite = screen.answerObjects[0]->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(sprite, nullptr);
        for (const bool chosen : {false, true})
        {
            SCOPED_TRACE(chosen);
            screen.SetColorTextPlate(0, chosen);
            const C want = chosen ? c.chosen : c.unchosen;
            EXPECT_NEAR(sprite->GetColor().r, want.r, 0.02f);
            EXPECT_NEAR(sprite->GetColor().g, want.g, 0.02f);
            EXPECT_NEAR(sprite->GetColor().b, want.b, 0.02f);
            EXPECT_NEAR(sprite->GetColor().a, want.a, 0.02f);
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A plate in a light colour of the lesson's (yellow, pale blue, white) keeps its text readable
// chosen and unchosen: the light chosen text turns dark where it would vanish on the plate.
TEST_F(TaskChooseAnswersDefaultTest, TheTextReadsOnTheAnswersOwnPlateColour)
{
    for (const char* spec : {"255,235,59,255", "179,229,252,255", "255,255,255,255", "0,0,128,255"})
    {
        SCOPED_TRACE(spec);
        choose->answers[0].itemBgColor = spec;
        TaskChooseAnswersDefaultScript& screen = Start();
        const auto* sprite = screen.answerObjects[0]->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(sprite, nullptr);
        IPelText* label = screen.answerObjects[0]->GetComponentInChildren<IPelText>();
        ASSERT_NE(label, nullptr);
        for (const bool chosen : {false, true})
        {
            SCOPED_TRACE(chosen);
            screen.SetColorTextPlate(0, chosen);
            EXPECT_GE(ColorUtils::ContrastRatio(label->Color(), sprite->GetColor()), 4.5f);
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Without areas of its own the task gets the default bubble and two work areas; the plates take
// both work areas, the task's own areas stay as given.
TEST_F(TaskChooseAnswersDefaultTest, WithDefaultAreasThePlatesTakeTheRoomDownToTheNavigationBar)
{
    struct Case
    {
        const char* name;
        bool ownAreas;
    };
    for (const Case c : {Case{"default areas", false}, Case{"the task's areas", true}})
    {
        SCOPED_TRACE(c.name);
        choose->areas.clear();
        if (c.ownAreas)
        {
            Task::Area bubble;
            bubble.name = "bubble";
            bubble.areaType = Task::AreaType::Title;
            bubble.rect.height = 14.0f;
            Task::Area work;
            work.name = "work";
            work.areaType = Task::AreaType::Work;
            work.rect.height = 30.0f;
            choose->areas = {bubble, work, work};
        }
        TaskChooseAnswersDefaultScript& screen = Start();
        const engine::Object* work = screen.WorkArea();
        const engine::Object* work2 = screen.WorkArea2();
        ASSERT_NE(work, nullptr);
        const auto* box = work->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const float screenHeight = PelluviaController::ScreenHeight;
        const float top = work->Position().y + box->size.y / 2.0f;
        const float bottom = work->Position().y - box->size.y / 2.0f;
        if (c.ownAreas)
            EXPECT_NEAR(box->size.y, 0.3f * screenHeight, 0.02f * screenHeight);
        else
        {
            // Under the title down to a margin above the navigation bar, no empty band between.
            EXPECT_NEAR(top, (0.5f - 0.14f) * screenHeight, 0.02f * screenHeight);
            EXPECT_NEAR(bottom, PelluviaController::NaviBarTopYPos() + 3.0f * PelluviaController::padding,
                        1.0f);
        }
        ASSERT_NE(work2, nullptr);
        EXPECT_EQ(work2->ActiveSelf(), c.ownAreas);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// The plates keep a margin from the window's sides and from the navigation bar: across the whole
// window they ran edge to edge, the lowest row on the bar.
TEST_F(TaskChooseAnswersDefaultTest, ThePlatesStandClearOfTheWindowsSidesAndTheBar)
{
    choose->areas.clear();
    Answer third = choose->answers.back();
    third.id += 10;
    third.text = u"Houses";
    choose->answers.push_back(third);
    TaskChooseAnswersDefaultScript& screen = Start();
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    const float p = PelluviaController::padding;
    const float side = 0.45f * PelluviaController::ScreenWidth;
    for (const engine::Object* plate : screen.answerObjects)
    {
        const engine::Bounds box = plate->GetComponent<engine::BoxCollider>()->Bounds();
        EXPECT_GE(box.Min().x, -side - 0.5f);
        EXPECT_LE(box.Max().x, side + 0.5f);
        EXPECT_GE(box.Min().y, PelluviaController::NaviBarTopYPos() + 3.0f * p - 0.5f) << "clear of the bar";
    }
}

// In the older navigation style the done panel rises over the lower quarter of the screen, so
// the merged default area keeps its own lower edge there: stretched to the bar, the lower row of
// plates stood under the panel, its words under the panel's own.
TEST_F(TaskChooseAnswersDefaultTest, InTheOlderStyleThePlatesEndAboveTheDonePanel)
{
    choose->areas.clear();
    PelluviaController::IsNewNavi = false;
    TaskChooseAnswersDefaultScript& screen = Start();
    const engine::Object* work = screen.WorkArea();
    ASSERT_NE(work, nullptr);
    const auto* box = work->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const float screenHeight = PelluviaController::ScreenHeight;
    const float bottom = work->Position().y - box->size.y / 2.0f;
    PelluviaController::IsNewNavi = true;
    EXPECT_GE(bottom, -0.5f * screenHeight + 0.24f * screenHeight) << "clear of the old done panel";
    EXPECT_NEAR(bottom, (0.5f - 0.74f) * screenHeight, 0.02f * screenHeight) << "the default areas' end";
}

TEST_F(TaskChooseAnswersDefaultTest, ATapChoosesOnReleaseAndTheCheckFollows)
{
    struct Case
    {
        int item;
        bool complete;
    };
    const Case cases[] = {{1, false}, {0, true}};
    TaskChooseAnswersDefaultScript& screen = Start();
    ASSERT_TRUE(screen.IsLoaded());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        Tap(*screen.answerObjects[c.item]);
        EXPECT_TRUE(screen.answerObjects[c.item]->GetComponent<ItemAnim>()->isSelected);
        EXPECT_FALSE(screen.answerObjects[1 - c.item]->GetComponent<ItemAnim>()->isSelected)
            << "single choice";
        EXPECT_EQ(screen.isCorrectAllAnswers, c.complete);
        EXPECT_EQ(screen.answerText, u"- " + choose->answers[c.item].text);
    }
}

TEST_F(TaskChooseAnswersDefaultTest, TheChosenIdIsSavedAndRestored)
{
    {
        TaskChooseAnswersDefaultScript& screen = Start();
        Tap(*screen.answerObjects[0]);
        screen.SaveResult();
        auto* saved = dynamic_cast<TaskChooseAnswersResult*>(LessonResult::GetTaskResult(task));
        ASSERT_NE(saved, nullptr);
        ASSERT_TRUE(saved->answerIds.has_value());
        EXPECT_EQ(*saved->answerIds, std::vector<std::int32_t>{1});
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
    TaskChooseAnswersDefaultScript& again = Start();
    ASSERT_EQ(again.answerObjects.size(), 2u);
    EXPECT_TRUE(again.answerObjects[0]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_FALSE(again.answerObjects[1]->GetComponent<ItemAnim>()->isSelected);
}

TEST_F(TaskChooseAnswersDefaultTest, MultipleChoiceRulesDecideCompleteness)
{
    struct Case
    {
        const char* name;
        Task::AnswType type;
        int minimum, maximum;
        // Wrong answers first: a complete choice locks the screen.
        std::vector<int> chosen;
        bool complete;
    };
    // Answer 0 is correct, answer 1 is not.
    const Case cases[] = {
        {"any correct: enough chosen", Task::AnswType::MultiAnyCorrect, 1, 2, {1}, true},
        {"any correct: too few", Task::AnswType::MultiAnyCorrect, 2, 2, {0}, false},
        {"only correct: a wrong one chosen", Task::AnswType::MultiOnlyCorrect, 1, 2, {1, 0}, false},
        {"only correct: right only", Task::AnswType::MultiOnlyCorrect, 1, 2, {0}, true},
        {"limit: a wrong one chosen", Task::AnswType::MultyLimitCorrect, 0, 2, {1, 0}, false},
        {"limit: within the limits", Task::AnswType::MultyLimitCorrect, 1, 1, {0}, true},
    };
    choose->choice = TaskChooseAnswers::Choice::Multiple;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        choose->answType = c.type;
        choose->minCorrectAnswers = c.minimum;
        choose->maxCorrectAnswers = c.maximum;
        TaskChooseAnswersDefaultScript& screen = Start();
        for (int item : c.chosen)
            Tap(*screen.answerObjects[item]);
        EXPECT_EQ(screen.buttonsSelectedCount, static_cast<int>(c.chosen.size()));
        EXPECT_EQ(screen.isCorrectAllAnswers, c.complete);
        EXPECT_EQ(screen.CurrStatusFromResult() == TaskResult::Status::Done, c.complete);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A tapped answer's link is kept only when the lesson has the task it names: a link to a
// missing task (the largest id) would send the forward button to the lesson's information
// screen. Multiple choice follows the single-choice rule.
TEST_F(TaskChooseAnswersDefaultTest, ATappedAnswerLinkingToAMissingTaskLinksNowhere)
{
    choose->choice = TaskChooseAnswers::Choice::Multiple;
    choose->answType = Task::AnswType::MultiOnlyCorrect;
    choose->minCorrectAnswers = choose->maxCorrectAnswers = 2;
    const int existing = lesson->tasks->back()->taskId;
    for (const auto& [link, kept] : {std::pair{2147483647, -1}, std::pair{existing, existing}})
    {
        SCOPED_TRACE(link);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        choose->answers[1].gotoTaskId = link;
        TaskChooseAnswersDefaultScript& screen = Start();
        Tap(*screen.answerObjects[1]);
        ASSERT_EQ(screen.buttonsSelectedCount, 1);
        EXPECT_EQ(screen.answerGotoTaskId, kept);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskChooseAnswersDefaultTest, AThirdChoiceOverTheMaximumDropsTheFirst)
{
    choose->choice = TaskChooseAnswers::Choice::Multiple;
    choose->answType = Task::AnswType::MultiAnyCorrect;
    choose->minCorrectAnswers = 2;
    choose->maxCorrectAnswers = 1;
    TaskChooseAnswersDefaultScript& screen = Start();
    Tap(*screen.answerObjects[1]);
    Tap(*screen.answerObjects[0]);
    EXPECT_FALSE(screen.answerObjects[1]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_TRUE(screen.answerObjects[0]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_EQ(screen.buttonsSelectedCount, 1);
    EXPECT_EQ(screen.answerText, u"\n- God") << "the bubble lists the remaining answer";
}

// With the edition switch on, a wrong choice is left out of the saved result, and the check
// mark takes it back so that the right one left is checked again once the done panel hides.
TEST_F(TaskChooseAnswersDefaultTest, WithTheSwitchOnWrongChoicesAreNotSavedAndGoAtTheCheckMark)
{
    const bool before = AppConfig::isNotSaveWrongResultInChooseAnswers;
    AppConfig::isNotSaveWrongResultInChooseAnswers = true;
    choose->isShowCheckMarkButton = true;
    choose->choice = TaskChooseAnswers::Choice::Multiple;
    choose->answType = Task::AnswType::MultiOnlyCorrect;
    choose->minCorrectAnswers = 1;
    choose->maxCorrectAnswers = 2;
    TaskChooseAnswersDefaultScript& screen = Start();
    Tap(*screen.answerObjects[1]);
    Tap(*screen.answerObjects[0]);
    ASSERT_EQ(screen.buttonsSelectedCount, 2);
    EXPECT_FALSE(screen.isCorrectAllAnswers);

    screen.SaveResult();
    const auto* saved = dynamic_cast<TaskChooseAnswersResult*>(LessonResult::GetTaskResult(task));
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->answerIds.has_value());
    EXPECT_EQ(*saved->answerIds, (std::vector<std::int32_t>{choose->answers[0].id, -1}));
    EXPECT_EQ(saved->answerInxs, (std::vector<std::int32_t>{0, -1}));

    screen.OnClickCheckMarkBtn();
    EXPECT_FALSE(screen.answerObjects[1]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_TRUE(screen.answerObjects[0]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_EQ(screen.buttonsSelectedCount, 1);
    EXPECT_TRUE(screen.isAllCorrectWhenUnselectIncorrect);
    EXPECT_FALSE(screen.isCorrectAllAnswers) << "checked again only when the done panel hides";
    screen.OnDonePanelHidden();
    driver.Step(frame);
    EXPECT_FALSE(screen.isAllCorrectWhenUnselectIncorrect);
    EXPECT_TRUE(screen.isCorrectAllAnswers);
    AppConfig::isNotSaveWrongResultInChooseAnswers = before;
}

// A stored right answer is restored in every case; the head of a task group is checked only
// when it was done.
TEST_F(TaskChooseAnswersDefaultTest, AStoredAnswerOfAGroupHeadIsCheckedOnlyWhenItWasDone)
{
    struct Case
    {
        const char* name;
        bool head;
        TaskResult::Status stored;
        bool checked;
    };
    const Case cases[] = {
        {"a task of no group", false, TaskResult::Status::FullyViewed, true},
        {"a group head not done", true, TaskResult::Status::FullyViewed, false},
        {"a group head done", true, TaskResult::Status::Done, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        choose->belongsToGroupId = c.head ? choose->taskId : -1;
        auto stored = std::make_unique<TaskChooseAnswersResult>(
            task->taskId, std::vector<std::int32_t>{choose->answers[0].id});
        stored->lesson = lesson;
        stored->SetStatus(c.stored);
        LessonResult::AddTaskResult(task, std::move(stored), true);
        TaskChooseAnswersDefaultScript& screen = Start();
        EXPECT_TRUE(screen.answerObjects[0]->GetComponent<ItemAnim>()->isSelected);
        EXPECT_EQ(screen.isCorrectAllAnswers, c.checked);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// The plates choose on release: a press slid off its plate before the release leaves the choice
// as it was.
TEST_F(TaskChooseAnswersDefaultTest, APressReleasedOffThePlateKeepsTheChoice)
{
    TaskChooseAnswersDefaultScript& screen = Start();
    Tap(*screen.answerObjects[1]);
    ASSERT_TRUE(screen.answerObjects[1]->GetComponent<ItemAnim>()->isSelected);
    const engine::Vec3 at = screen.answerObjects[0]->Position();
    driver.world.GetInput().InjectMouseMove({at.x + 640.0f, at.y + 360.0f});
    driver.world.GetInput().InjectMouseButton(0, true);
    driver.Step(frame);
    driver.world.GetInput().InjectMouseMove({1.0f, 1.0f});
    driver.Step(frame);
    driver.world.GetInput().InjectMouseButton(0, false);
    driver.Step(frame);
    driver.Step(frame);
    EXPECT_FALSE(screen.answerObjects[0]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_TRUE(screen.answerObjects[1]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_EQ(screen.answerText, u"- Noah");
    EXPECT_EQ(screen.dragObj, nullptr);
}

TEST_F(TaskChooseAnswersDefaultTest, TheHandSolvesTheTaskInAnAutomaticTest)
{
    task->isShowHandHelper = true;
    Settings::SetAutoTest(true);
    TaskChooseAnswersDefaultScript& screen = Start();
    screen.StartAutoTestByHelper();
    Run(6.0);
    EXPECT_TRUE(screen.answerObjects[0]->GetComponent<ItemAnim>()->isSelected) << "the correct answer";
    EXPECT_TRUE(screen.isCorrectAllAnswers);
}

} // namespace
} // namespace pelluvia::test

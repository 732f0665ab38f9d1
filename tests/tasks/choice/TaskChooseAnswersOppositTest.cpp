#include "tasks/choice/TaskChooseAnswersOppositScript.h"

#include "app/PelluviaController.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/choice/ChoiceWiring.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/physics/BoxCollider.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Three cards: the first with both captions, the second with its front caption only, the
// third with an empty one (no caption bubble); the first and third are right.
std::string OppositesTask(const std::string& choice)
{
    return R"({"id": 1, "type": "choose_answers", "points": 2,
        "data": {"title": "Turn the cards", "view": "opposites", "choice": ")" +
           choice + R"(",
        "choice_options": {"min_correct_answers": 2, "max_correct_answers": 2},
        "answers": [{"id": 1, "is_correct": true, "text": "The sun",
                     "images": [{"text": "Day"}, {"text": "Night"}]},
                    {"id": 2, "is_correct": false, "text": "The fish", "images": [{"text": "Swims"}]},
                    {"id": 5, "is_correct": true, "text": "The tree"}]}})";
}

class TaskChooseAnswersOppositTest : public ChoiceViewTest
{
protected:
    TaskChooseAnswersOppositScript& StartCards(const std::string& choice)
    {
        UseTask(OppositesTask(choice));
        return Start<TaskChooseAnswersOppositScript>();
    }

    void Tap(const engine::Object& card)
    {
        Press(card.Position());
        Release();
        driver.Step(frame);
    }

    static std::u16string CaptionOf(const engine::Object& card, std::string_view name)
    {
        const engine::Object* bubble = card.FindChild("shortBubble");
        const engine::Object* text = bubble ? bubble->FindChild(name) : nullptr;
        const IPelText* caption = text ? text->GetComponent<IPelText>() : nullptr;
        return caption ? caption->Text() : u"<none>";
    }
};

TEST_F(TaskChooseAnswersOppositTest, EachCardCarriesItsFrontAndBackCaptions)
{
    struct Case
    {
        int card;
        std::u16string front, back;
    };
    const Case cases[] = {{0, u"Day", u"Night"}, {1, u"Swims", u"opposit1"}, {2, u"<none>", u"<none>"}};
    TaskChooseAnswersOppositScript& screen = StartCards("single");
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.card);
        const engine::Object& card = *screen.answerObjects[c.card];
        EXPECT_EQ(CaptionOf(card, "TextMesh"), c.front);
        EXPECT_EQ(CaptionOf(card, "TextMeshO"), c.back);
        EXPECT_TRUE(card.CompareTag("item"));
        EXPECT_EQ(card.GetComponent<ItemAnim>()->idMark, choose->answers[c.card].id);
        EXPECT_TRUE(screen.IsFrontUp(c.card));
    }
}

TEST_F(TaskChooseAnswersOppositTest, ATapTurnsTheCardAndChoosesIt)
{
    // Single choice: a second card takes the choice, the first stays turned over; tapping the
    // chosen card again keeps it chosen but turns it front up.
    TaskChooseAnswersOppositScript& single = StartCards("single");
    Tap(*single.answerObjects[1]);
    EXPECT_TRUE(single.answerObjects[1]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_FALSE(single.IsFrontUp(1));
    EXPECT_FALSE(single.isCorrectAllAnswers);
    Tap(*single.answerObjects[0]);
    EXPECT_FALSE(single.answerObjects[1]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_FALSE(single.IsFrontUp(1)) << "the first card stays turned over";
    EXPECT_TRUE(single.isCorrectAllAnswers);
    EXPECT_EQ(single.answerText, u"- The sun");
    Leave(single);
    LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");

    // Multiple choice: tapping a chosen (wrong, so the task stays open) card takes it back and
    // turns it front up.
    TaskChooseAnswersOppositScript& multiple = StartCards("multiple");
    Tap(*multiple.answerObjects[1]);
    EXPECT_TRUE(multiple.answerObjects[1]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_FALSE(multiple.IsFrontUp(1));
    Tap(*multiple.answerObjects[1]);
    EXPECT_FALSE(multiple.answerObjects[1]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_TRUE(multiple.IsFrontUp(1));
    EXPECT_FALSE(multiple.isCorrectAllAnswers);
}

// The selection contour moves with each turn to the side that then faces the child: behind the
// card's plane while it rests front up (local z +15 faces the child once turned), in front when
// it turns back.
TEST_F(TaskChooseAnswersOppositTest, TheContourMovesToTheSideFacingTheChild)
{
    TaskChooseAnswersOppositScript& screen = StartCards("multiple");
    const engine::Object* contour = screen.answerObjects[1]->FindChild(ChoiceTemplates::contourName);
    ASSERT_NE(contour, nullptr);
    Tap(*screen.answerObjects[1]);
    ASSERT_FALSE(screen.IsFrontUp(1));
    EXPECT_FLOAT_EQ(contour->LocalPosition().z, 15.0f);
    Tap(*screen.answerObjects[1]);
    ASSERT_TRUE(screen.IsFrontUp(1));
    EXPECT_FLOAT_EQ(contour->LocalPosition().z, -15.0f);
}

TEST_F(TaskChooseAnswersOppositTest, TwoStoredCardsComeBackTurnedOver)
{
    {
        TaskChooseAnswersOppositScript& screen = StartCards("multiple");
        Tap(*screen.answerObjects[1]);
        Tap(*screen.answerObjects[0]);
        EXPECT_FALSE(screen.isCorrectAllAnswers) << "only the two right cards complete it";
        Leave(screen);
    }
    ASSERT_NE(Stored(), nullptr);
    ASSERT_TRUE(Stored()->answerIds.has_value());
    EXPECT_EQ(*Stored()->answerIds, (std::vector<std::int32_t>{1, 2}));
    TaskChooseAnswersOppositScript& again = Start<TaskChooseAnswersOppositScript>();
    const bool chosen[] = {true, true, false};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(again.answerObjects[i]->GetComponent<ItemAnim>()->isSelected, chosen[i]);
        EXPECT_EQ(again.IsFrontUp(i), !chosen[i]);
    }
}

TEST_F(TaskChooseAnswersOppositTest, NothingChosenSavesNoIds)
{
    TaskChooseAnswersOppositScript& screen = StartCards("multiple");
    Leave(screen);
    ASSERT_NE(Stored(), nullptr);
    EXPECT_FALSE(Stored()->answerIds.has_value());
}

// The task has no areas of its own: the cards take both default work areas, standing in the
// middle of the space under the title rather than in a row at the top of it.
TEST_F(TaskChooseAnswersOppositTest, WithTheDefaultAreasTheCardsTakeBothWorkAreas)
{
    TaskChooseAnswersOppositScript& screen = StartCards("single");
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_NE(screen.WorkArea(), nullptr);
    ASSERT_NE(screen.WorkArea2(), nullptr);
    EXPECT_FALSE(screen.WorkArea2()->ActiveSelf());
    const engine::Object& work = *screen.WorkArea();
    EXPECT_NEAR(engine::BoxCollider::SizeXY(&work).y, 0.6f * PelluviaController::ScreenHeight, 1.0f);
    for (const engine::Object* card : screen.answerObjects)
        EXPECT_NEAR(card->Position().y, work.Position().y, 1.0f);
}

// The cards take the grid in which they grow largest: three stand in a row across a wide window,
// and down a tall one two stand over the third, which stands in the middle under them, where a
// column of three left each card a third of the area's height.
TEST_F(TaskChooseAnswersOppositTest, TheCardsGrowAsLargeAsTheWorkAreaLets)
{
    struct Case
    {
        const char* name;
        float width, height;
        int columns, rows;
    };
    for (const Case& c : {Case{"landscape", 1280.0f, 720.0f, 3, 1}, Case{"portrait", 720.0f, 1280.0f, 2, 2}})
    {
        SCOPED_TRACE(c.name);
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        TaskChooseAnswersOppositScript& screen = StartCards("single");
        ASSERT_EQ(screen.answerObjects.size(), 3u);
        const engine::Object& work = *screen.WorkArea();
        const engine::Vec2 area = engine::BoxCollider::SizeXY(&work);
        std::vector<float> ys;
        for (const engine::Object* card : screen.answerObjects)
        {
            const float side = card->GetComponent<engine::BoxCollider>()->size.x * card->LossyScale().x;
            const float most =
                std::min(area.x / static_cast<float>(c.columns), area.y / static_cast<float>(c.rows));
            EXPECT_GT(side, 0.75f * most) << "the card fills its share of the area";
            if (std::find_if(ys.begin(), ys.end(),
                             [&](float y) { return std::abs(y - card->Position().y) < 1.0f; }) == ys.end())
                ys.push_back(card->Position().y);
        }
        EXPECT_EQ(ys.size(), static_cast<std::size_t>(c.rows));
        if (c.rows == 2)
        {
            EXPECT_NEAR(screen.answerObjects[2]->Position().x, work.Position().x, 1.0f)
                << "the third in the middle";
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
    PelluviaController::ScreenWidth = 1280.0f;
    PelluviaController::ScreenHeight = 720.0f;
}

// The behaviour builds the screen from its template: the wiring registers it.
TEST_F(TaskChooseAnswersOppositTest, TheScreenTemplateBuildsTheCards)
{
    UseTask(OppositesTask("single"));
    ChoiceWiring::Connect(driver.world.CreateObject("ChoiceWiring"));
    auto& templates = driver.world.GetOrAddSystem<engine::Templates>();
    ASSERT_TRUE(templates.Has(ChoiceTemplates::oppositesScreenPath));
    engine::Object* screenObj = templates.Instantiate(ChoiceTemplates::oppositesScreenPath, nullptr);
    ASSERT_NE(screenObj, nullptr);
    screenObj->SetParent(taskObject, false);
    Run(1.0);
    auto* screen = screenObj->GetComponent<TaskChooseAnswersOppositScript>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsTaskSet());
    EXPECT_EQ(screen->answerObjects.size(), 3u);
}

TEST_F(TaskChooseAnswersOppositTest, TheHandSolvesTheCardsInAnAutomaticTest)
{
    UseTask(OppositesTask("single"));
    task->isShowHandHelper = true;
    Settings::SetAutoTest(true);
    TaskChooseAnswersOppositScript& screen = Start<TaskChooseAnswersOppositScript>();
    screen.StartAutoTestByHelper();
    Run(6.0);
    EXPECT_TRUE(screen.isCorrectAllAnswers);
    EXPECT_TRUE(screen.answerObjects[0]->GetComponent<ItemAnim>()->isSelected);
}

} // namespace
} // namespace pelluvia::test

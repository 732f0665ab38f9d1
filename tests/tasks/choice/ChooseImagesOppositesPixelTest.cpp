#include "tasks/choice/TaskChooseAnswersImagesScript.h"
#include "tasks/choice/TaskChooseAnswersOppositScript.h"

#include "content/tasks/TaskChooseAnswers.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <vector>

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// Sample lesson 104's tasks of the given view on their screens.
class ChooseImagesOppositesPixelTest : public SampleTaskPixelTest
{
protected:
    void OpenSampleTask(int taskId, TaskChooseAnswers::View view)
    {
        ASSERT_NO_FATAL_FAILURE(SampleTaskPixelTest::OpenSampleTask(taskId));
        const auto* choose = dynamic_cast<TaskChooseAnswers*>(task);
        ASSERT_NE(choose, nullptr);
        ASSERT_EQ(choose->view, view);
    }

    static void Choose(TaskChooseAnswersScript& screen, int idx)
    {
        screen.SelectButton(idx, false);
        screen.ClickUpItemEffect(idx, false);
    }

    // The pixels over the upper part of a card's picture, above its caption, on a grid.
    static std::vector<engine::Color32> CardPixels(::test::PixelShot& shot, const engine::Object& card)
    {
        const engine::Bounds box = card.GetComponent<engine::BoxCollider>()->Bounds();
        const engine::Vec3 c = box.center;
        const float r = 0.75f * box.Extents().x;
        std::vector<engine::Color32> pixels;
        for (int i = -16; i <= 16; ++i)
            for (int j = 0; j <= 16; ++j)
            {
                const engine::Vec2 at{r * i / 16.0f, r * j / 16.0f};
                if (glm::length(at) <= r) pixels.push_back(shot.At({c.x + at.x, c.y + at.y}));
            }
        return pixels;
    }

    // A card's two pictures, front first.
    static std::vector<engine::Object*> Faces(const engine::Object& card)
    {
        std::vector<engine::Object*> faces;
        for (const auto& child : card.Children())
            if (child->Name() == "circleTex") faces.push_back(child.get());
        return faces;
    }

    // The share of a card's pixels that change when `face` is taken off.
    static float ChangedWithout(::test::PixelShot& shot, const engine::Object& card, engine::Object& face)
    {
        shot.Steps(1, 0.0);
        const std::vector<engine::Color32> with = CardPixels(shot, card);
        face.SetActive(false);
        shot.Steps(1, 0.0);
        const std::vector<engine::Color32> without = CardPixels(shot, card);
        face.SetActive(true);
        int changed = 0;
        for (std::size_t i = 0; i < with.size(); ++i)
            if (!(with[i] == without[i])) ++changed;
        return with.empty() ? 0.0f : static_cast<float>(changed) / static_cast<float>(with.size());
    }
};

// "Who lives in the water?": six square tiles, the whale and the dolphin chosen.
TEST_F(ChooseImagesOppositesPixelTest, TheSquareTiles)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(2, TaskChooseAnswers::View::Images);
    auto& screen = StartIn<TaskChooseAnswersImagesScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answerObjects.size(), 6u);
    // The frame's fallback caption colour is white, as the tiles are: the work area gives its own.
    const engine::Color caption = screen.itemFontColorDef;
    EXPECT_GT(caption.a, 0.0f);
    EXPECT_LT(caption.r + caption.g + caption.b, 1.5f);
    // Six tiles in two rows fill the screen below the question instead of one short band.
    EXPECT_NE(screen.answerObjects[0]->GetComponent<ItemAnim>()->startPosition.y,
              screen.answerObjects[5]->GetComponent<ItemAnim>()->startPosition.y);
    Choose(screen, 2);
    Choose(screen, 4);
    shot.Steps(30);
    EXPECT_TRUE(screen.answerObjects[2]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_TRUE(screen.answerObjects[4]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_FALSE(shot.Save("choose-images").empty());
}

// "Turn the card that shines in the day": three cards, the sun card turned to the night.
TEST_F(ChooseImagesOppositesPixelTest, TheOppositeCards)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(3, TaskChooseAnswers::View::Opposites);
    auto& screen = StartIn<TaskChooseAnswersOppositScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    Choose(screen, 0);
    shot.Steps(90);
    EXPECT_FALSE(screen.IsFrontUp(0));
    EXPECT_TRUE(screen.isCorrectAllAnswers);
    EXPECT_FALSE(shot.Save("choose-opposites").empty());
}

// A card shows the picture facing the child, and nothing of the one on its other side shows
// through where that picture is transparent (round the sun's rays, the fish's fins): on the cards
// resting front up and on the chosen card, turned over with its ring round it.
TEST_F(ChooseImagesOppositesPixelTest, ACardShowsOnlyThePictureFacingTheChild)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(3, TaskChooseAnswers::View::Opposites);
    auto& screen = StartIn<TaskChooseAnswersOppositScript>(shot);
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    Choose(screen, 0);
    shot.Steps(90);
    ASSERT_FALSE(screen.IsFrontUp(0));
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const engine::Object& card = *screen.answerObjects[i];
        const std::vector<engine::Object*> faces = Faces(card);
        ASSERT_EQ(faces.size(), 2u) << "a front and a back picture";
        const bool frontUp = screen.IsFrontUp(i);
        EXPECT_EQ(ChangedWithout(shot, card, *faces[frontUp ? 1 : 0]), 0.0f)
            << "the other side shows through";
        EXPECT_GT(ChangedWithout(shot, card, *faces[frontUp ? 0 : 1]), 0.5f) << "the facing picture is seen";
        const engine::Object* bubble = card.FindChild("shortBubble");
        ASSERT_NE(bubble, nullptr);
        EXPECT_LT(bubble->Position().z, faces[frontUp ? 0 : 1]->Position().z)
            << "the caption before the picture";
    }
}

} // namespace
} // namespace pelluvia::test

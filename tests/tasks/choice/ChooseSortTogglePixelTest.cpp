#include "tasks/choice/TaskChooseAnswersToggleScript.h"
#include "tasks/choice/TaskSortScript.h"

#include "content/tasks/TaskChooseAnswers.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "tests/support/WorldBox.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/ToggleS.h"

#include "engine/core/Object.h"
#include "engine/render/DepthMask.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Text.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// Sample lesson 104's sort and toggle tasks in play.
using ChooseSortTogglePixelTest = SampleTaskPixelTest;

// "Put the days of creation in order": the four plates with their pictures, mixed up.
TEST_F(ChooseSortTogglePixelTest, TheSortPlates)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(6);
    ASSERT_EQ(dynamic_cast<TaskChooseAnswers*>(task)->view, TaskChooseAnswers::View::Sort);
    auto& screen = StartIn<TaskSortScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answerObjects.size(), 4u);
    const auto sorted = TaskSortScript::SortObjByYPos(screen.answerObjects);
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_GT(sorted[i - 1]->Position().y, sorted[i]->Position().y) << "one column, no overlap";
    EXPECT_FALSE(shot.Save("choose-sort").empty());
}

// Put in order, the plates fade out and their words stand on the lesson's picture, each with a
// light rim that it reads on.
TEST_F(ChooseSortTogglePixelTest, TheSortedPlatesFadeAndTheirWordsKeepARim)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(6);
    auto& screen = StartIn<TaskSortScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    screen.DoneEffect();
    shot.Steps(80);
    for (const engine::Object* plate : screen.answerObjects)
    {
        EXPECT_FLOAT_EQ(plate->GetComponent<engine::SlicedSprite>()->color.a, 0.0f);
        const engine::Text* text = plate->GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->settings.outline.enabled);
    }
    EXPECT_FALSE(shot.Save("choose-sort-done").empty());
}

// "True or not?": the first statement set to yes, the second to no, the rest untouched.
TEST_F(ChooseSortTogglePixelTest, TheToggleRows)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(7);
    ASSERT_EQ(dynamic_cast<TaskChooseAnswers*>(task)->view, TaskChooseAnswers::View::Toggle);
    auto& screen = StartIn<TaskChooseAnswersToggleScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answerObjects.size(), 4u);
    // A plate with a picture is at least its picture and a padding unit high; the tall boat fits
    // the same square as the others, and the four rows fit the work area: none is cut by the
    // bottom bar.
    const float p = PelluviaController::padding;
    const engine::Object* boat = screen.answerObjects[0]->FindChild("icon");
    ASSERT_NE(boat, nullptr);
    const float boatHeight = boat->GetComponent<PelSprite>()->Size().y;
    EXPECT_LE(boatHeight, 128.0f + 0.01f);
    EXPECT_GE(screen.answerObjects[0]->GetComponent<engine::SlicedSprite>()->Size().y,
              boatHeight + p - 0.01f);
    const engine::Vec4 area = ::test::WorldBox(*screen.WorkArea());
    const engine::Object& last = *screen.answerObjects[3];
    EXPECT_GE(last.Position().y - 0.5f * last.GetComponent<engine::SlicedSprite>()->Size().y, area.y - 1.0f);
    for (std::size_t i = 0; i < 4; ++i)
    {
        // Statements read at body size in dark grey, and the hint hand on a switch's knob (about
        // 115 units right of its fingertip) stays inside the screen.
        const IPelText* text = screen.answerObjects[i]->GetComponentInChildren<IPelText>(true);
        ASSERT_NE(text, nullptr);
        EXPECT_GE(text->GetFontSize(), 28.0f) << i;
        EXPECT_LE(text->Color().r, 0.3f) << i;
        const ToggleS* toggle = screen.ToggleAt(static_cast<int>(i));
        const float knob = toggle->GetObject().Position().x;
        EXPECT_LE(knob + 0.55f * 0.5f * toggle->Size().x + 115.0f, PelluviaController::ScreenWidth / 2.0f)
            << i;
    }
    EXPECT_NE(screen.answerObjects[3]->FindChild("icon"), nullptr)
        << "the rain statement has its picture too";
    // The list's top mask reaches up over the title: the title bubble lies in front of it.
    const engine::Object* header = screen.HeaderArea();
    ASSERT_NE(header, nullptr);
    const auto* list = screen.GetObject().GetComponentInChildren<ScrollingHelper>();
    ASSERT_TRUE(list && list->TopMask());
    const float surface = list->TopMask()->GetObject().Position().z - list->TopMask()->depth;
    for (const engine::Drawable* part : header->GetComponentsInChildren<engine::Drawable>())
        EXPECT_LT(part->GetObject().Position().z, surface) << part->GetObject().Name();
    screen.ToggleAt(0)->SetState(ToggleS::States::On, 0.0f);
    screen.ToggleAt(1)->SetState(ToggleS::States::Off, 0.0f);
    shot.Steps(30);
    EXPECT_FALSE(shot.Save("choose-toggle").empty());
}

} // namespace
} // namespace pelluvia::test

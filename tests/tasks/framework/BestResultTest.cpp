#include "tasks/framework/BestResult.h"

#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class BestResultTest : public FrameworkTest
{
};

TEST_F(BestResultTest, FlagsChooseTheParts)
{
    BestResult* widget = BestResult::Init("12", "Best: 20", BestResult::None);
    ASSERT_NE(widget, nullptr);
    EXPECT_LT(widget->CounterHolder()->LocalScale().x, 1e-3f);
    EXPECT_LT(widget->BestResultHolder()->LocalScale().x, 1e-3f);
    // Only the round background is left, at its smallest height.
    EXPECT_FLOAT_EQ(widget->Size().y, 40.0f);
    widget->SetFlags(BestResult::CounterDefault | BestResult::ShowBestResult);
    EXPECT_FLOAT_EQ(widget->CounterHolder()->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(widget->BestResultHolder()->LocalScale().x, 1.0f);
    EXPECT_GE(widget->Size().y, 40.0f);
    EXPECT_LE(widget->Size().y, 200.0f);
}

TEST_F(BestResultTest, ALongBestResultWidensTheBackground)
{
    BestResult* widget = BestResult::Init("1", "The best result of all the games so far",
                                          BestResult::ShowCounter | BestResult::ShowBestResult);
    ASSERT_NE(widget, nullptr);
    const float p = PelluviaController::padding;
    EXPECT_GT(widget->Size().x, 2 * p + BestResult::diamondSize.x);
}

// A counter that grows from a number to a sentence ("New record! 29") stays one line high: its
// background keeps the height of the number it had.
TEST_F(BestResultTest, ALongerCounterTextStaysOnOneLine)
{
    BestResult* widget = BestResult::Init("0", "", BestResult::CounterDefault);
    ASSERT_NE(widget, nullptr);
    const float oneLine = widget->Size().y;
    const float narrow = widget->Size().x;
    widget->SetCounterText("New record! 29");
    EXPECT_FLOAT_EQ(widget->Size().y, oneLine);
    EXPECT_GT(widget->Size().x, narrow);
    EXPECT_FLOAT_EQ(widget->Counter()->TextContainerSize().y, widget->Counter()->PreferredHeight());
}

TEST_F(BestResultTest, ACountStoppedLeavesTheTextSetAfterIt)
{
    BestResult* widget = BestResult::Init("0", "", BestResult::CounterDefault);
    ASSERT_NE(widget, nullptr);
    widget->IncreaseCounter(0, 7, 1.0f);
    driver.Step(frame);
    widget->StopCounting();
    widget->SetCounterText("Done");
    Run(1.2);
    EXPECT_EQ(widget->Counter()->Text(), u"Done");
}

TEST_F(BestResultTest, CountingRoundsUpAndEndsOnTheTarget)
{
    BestResult* widget = BestResult::Init("0", "", BestResult::CounterDefault);
    ASSERT_NE(widget, nullptr);
    driver.Step(frame);
    widget->IncreaseCounter(0, 7, 1.0f);
    driver.Step(frame);
    EXPECT_EQ(widget->Counter()->Text(), u"1");
    Run(1.2);
    EXPECT_EQ(widget->Counter()->Text(), u"7");
    widget->IncreaseCounter(3, 4, 1.0f);
    driver.Step(frame);
    EXPECT_EQ(widget->Counter()->Text(), u"4");
}

TEST_F(BestResultTest, ATapShrinksTheWidgetLikeAButtonAndReportsTheFlags)
{
    std::vector<int> taps;
    BestResult* widget =
        BestResult::Init("3", "", BestResult::CounterDefault, [&taps](int flags) { taps.push_back(flags); });
    ASSERT_NE(widget, nullptr);
    auto* button = widget->GetObject().GetComponent<ButtonS>();
    ASSERT_NE(button, nullptr);
    driver.Step(frame);
    const float before = widget->GetObject().LocalScale().x;
    button->OnMouseDownS();
    Run(0.2);
    EXPECT_NE(widget->GetObject().LocalScale().x, before) << "the press shows";
    button->OnMouseUpAsButtonS();
    button->OnMouseUpS();
    EXPECT_EQ(taps, std::vector<int>{BestResult::CounterDefault});
}

} // namespace
} // namespace pelluvia::test

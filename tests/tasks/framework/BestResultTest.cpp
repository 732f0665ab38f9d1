#include "tasks/framework/BestResult.h"

#include "app/ColorUtils.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/text/Utf.h"
#include "engine/render/Text.h"

#include <gtest/gtest.h>

#include <utility>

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

// At rest the widget shows its best-result line alone: one line high, so that, hung just under
// the task's title, it does not reach up over it.
TEST_F(BestResultTest, TheBestResultAloneIsOneLineHigh)
{
    for (const char* line : {"Best result: 0", "Лучший результат: 0"})
    {
        SCOPED_TRACE(line);
        BestResult* widget = BestResult::Init("0", line, BestResult::ShowBestResult);
        ASSERT_NE(widget, nullptr);
        EXPECT_LE(widget->Size().y, 2.0f * BestResult::brFontSize + PelluviaController::padding);
        driver.world.DestroyImmediate(widget->GetObject());
    }
}

// The task gives the counter's colours; on a background of nearly the text's colour both texts
// still read, on their own rim. On a clear background (a white counter over a white work area)
// the counter reads on a rim of its own colour.
TEST_F(BestResultTest, OnAColouredBackgroundTheTextsReadOnTheirRims)
{
    BestResult* widget =
        BestResult::Init("1", "Best: 3", BestResult::CounterDefault | BestResult::ShowBestResult);
    ASSERT_NE(widget, nullptr);
    const auto outline = [](const IPelText& text)
    { return text.Object().GetComponent<engine::Text>()->settings.outline; };
    widget->SetCounterColor({1.0f, 1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(outline(*widget->Counter()).enabled) << "a white counter on a clear background";
    EXPECT_GE(ColorUtils::ContrastRatio(widget->Counter()->Color(), outline(*widget->Counter()).color), 4.5f);
    const engine::Color pale{0.89f, 0.93f, 0.97f, 1.0f};
    widget->SetBackColor(pale);
    widget->SetBestResultColor({1.0f, 1.0f, 1.0f, 0.8f});
    const IPelText* best = widget->BestResultHolder()->GetComponentInChildren<IPelText>();
    ASSERT_NE(best, nullptr);
    for (const IPelText* text : {static_cast<const IPelText*>(widget->Counter()), best})
    {
        ASSERT_TRUE(outline(*text).enabled);
        EXPECT_GE(ColorUtils::ContrastRatio(text->Color(), outline(*text).color), 4.5f);
    }
}

// A caption given a translucent dark grey reads on a yellow plate at 4.5:1 as drawn; on a
// plate it reads on as given, the given colour shows.
TEST_F(BestResultTest, OnAPlateTheTextsReadAtFourAndAHalfToOne)
{
    BestResult* widget =
        BestResult::Init("1", "Best result: 0", BestResult::CounterDefault | BestResult::ShowBestResult);
    ASSERT_NE(widget, nullptr);
    const engine::Color grey{0.25f, 0.25f, 0.25f, 0.75f};
    const struct Case
    {
        const char* what;
        engine::Color plate;
        bool keepsGiven;
    } cases[] = {{"yellow", {0.94f, 0.71f, 0.01f, 1.0f}, false}, {"white", {1.0f, 1.0f, 1.0f, 1.0f}, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        widget->SetBackColor(c.plate);
        widget->SetCounterColor(grey);
        widget->SetBestResultColor(grey);
        for (const engine::Color shown : {widget->CounterColor(), widget->BestResultColor()})
        {
            EXPECT_GE(ColorUtils::ContrastRatio(ColorUtils::Over(shown, c.plate), c.plate), 4.5f);
            EXPECT_EQ(shown == grey, c.keepsGiven);
        }
    }
}

TEST_F(BestResultTest, ALongBestResultWidensTheBackground)
{
    BestResult* widget = BestResult::Init("1", "The best result of all the games so far",
                                          BestResult::ShowCounter | BestResult::ShowBestResult);
    ASSERT_NE(widget, nullptr);
    const float p = PelluviaController::padding;
    EXPECT_GT(widget->Size().x, 2 * p + BestResult::diamondSize.x);
}

// Beside the number, a caption broken over two lines is taller than the number: the plate
// grows to hold it with a margin, at the widget's own size and at a larger one a task sets.
TEST_F(BestResultTest, ATwoLineCaptionBesideTheNumberStaysOnItsPlate)
{
    for (const float font : {BestResult::brFontSize, 40.0f})
    {
        SCOPED_TRACE(font);
        BestResult* widget = BestResult::Init("0", "Best\nresult: 0", 15);
        ASSERT_NE(widget, nullptr);
        widget->SetBestResultFontSize(font);
        IPelText* best = widget->BestResultHolder()->GetComponentInChildren<IPelText>();
        ASSERT_NE(best, nullptr);
        EXPECT_GE(widget->Size().y, best->PreferredHeight() + 0.9f * PelluviaController::padding);
        EXPECT_GE(widget->Size().y,
                  widget->Counter()->PreferredHeight() + 0.9f * PelluviaController::padding);
        driver.world.DestroyImmediate(widget->GetObject());
    }
}

// Stacked or side by side, every text keeps a margin inside its plate instead of running from
// rim to rim, and the separator is at least a pixel thick on a phone's 360-pixel side (two
// units), where a thinner line drew as broken dashes.
TEST_F(BestResultTest, TheTextsKeepAMarginInsideThePlateAndTheSeparatorShows)
{
    struct Case
    {
        int flags;
        bool vertical;
        const char* caption;
    };
    const int both = BestResult::CounterDefault | BestResult::ShowBestResult;
    const Case cases[] = {{both, false, "Best result: 0"},
                          {both, false, "Лучший результат: 0"},
                          {both | BestResult::BestResultAtSide, true, "Best\nresult: 0"},
                          {both | BestResult::BestResultAtSide, true, "أفضل نتيجة: 0"}};
    const float margin = 0.35f * PelluviaController::padding;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.caption);
        BestResult* widget = BestResult::Init("8", c.caption, c.flags);
        ASSERT_NE(widget, nullptr);
        const engine::Vec2 plate = widget->Size() / 2.0f;
        IPelText* best = widget->BestResultHolder()->GetComponentInChildren<IPelText>();
        ASSERT_NE(best, nullptr);
        const std::pair<engine::Object*, IPelText*> texts[] = {{widget->CounterHolder(), widget->Counter()},
                                                               {widget->BestResultHolder(), best}};
        for (const auto& [holder, text] : texts)
        {
            const engine::Vec3 at = holder->LocalPosition() + text->Object().LocalPosition();
            const engine::Vec2 half = text->TextContainerSize() / 2.0f;
            EXPECT_LE(at.x + half.x, plate.x - margin) << engine::Utf::ToUtf8(text->Text());
            EXPECT_GE(at.x - half.x, margin - plate.x) << engine::Utf::ToUtf8(text->Text());
            EXPECT_LE(at.y + half.y, plate.y - margin) << engine::Utf::ToUtf8(text->Text());
            EXPECT_GE(at.y - half.y, margin - plate.y) << engine::Utf::ToUtf8(text->Text());
        }
        engine::Object* line = widget->GetObject().FindChild("Line");
        ASSERT_NE(line, nullptr);
        const engine::Vec2 drawn = line->GetComponent<PelSprite>()->Size();
        EXPECT_GE(c.vertical ? drawn.x : drawn.y, 2.0f);
        if (c.vertical)
        {
            // Beside the number the line keeps a padding from the caption's first letter and
            // from the diamond's tip.
            const float captionLeft =
                widget->BestResultHolder()->LocalPosition().x - best->TextContainerSize().x / 2.0f;
            EXPECT_GE(captionLeft - line->LocalPosition().x, 0.9f * PelluviaController::padding);
            engine::Object* diamond = widget->CounterHolder()->FindChild("Diamond");
            ASSERT_NE(diamond, nullptr);
            const float diamondRight = widget->CounterHolder()->LocalPosition().x +
                                       diamond->LocalPosition().x +
                                       diamond->GetComponent<PelSprite>()->Size().x / 2.0f;
            EXPECT_GE(line->LocalPosition().x - diamondRight, 0.9f * PelluviaController::padding);
        }
        driver.world.DestroyImmediate(widget->GetObject());
    }
}

// Stacked, a caption about as wide as the number's group keeps a padding at either side: the
// numbers step across the caption's width, so one of them stands just wider than it.
TEST_F(BestResultTest, AStackedCaptionKeepsAPaddingAtEitherSide)
{
    const float p = PelluviaController::padding;
    for (const char* number : {"1", "12", "123", "1234", "12345", "123456", "1234567"})
    {
        SCOPED_TRACE(number);
        BestResult* widget = BestResult::Init(number, "Best result: 0",
                                              BestResult::CounterDefault | BestResult::ShowBestResult);
        ASSERT_NE(widget, nullptr);
        IPelText* best = widget->BestResultHolder()->GetComponentInChildren<IPelText>();
        ASSERT_NE(best, nullptr);
        EXPECT_GE(widget->Size().x - best->TextContainerSize().x, 1.9f * p);
        driver.world.DestroyImmediate(widget->GetObject());
    }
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

TEST_F(BestResultTest, ACountOverNoTimeShowsTheTargetAtOnce)
{
    BestResult* widget = BestResult::Init("0", "", BestResult::CounterDefault);
    ASSERT_NE(widget, nullptr);
    widget->IncreaseCounter(2, 9, 0.0f);
    driver.Step(frame);
    EXPECT_EQ(widget->Counter()->Text(), u"9");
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

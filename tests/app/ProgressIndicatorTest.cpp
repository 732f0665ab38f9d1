/*
 * Checks a progress bar through its public state: the sizes and colours of its sprites, the stored
 * percent and the width of the mask over the part not yet reached. The fixture builds each bar
 * under a shared panel, and Expected gives the mask width that both the immediate and the animated
 * paths must reach. Animated cases move only when the test steps the driver, so their timing is
 * fixed by the step counts.
 */
#include "app/ProgressIndicator.h"

#include "shell/AppTemplates.h"
#include "tests/app/AppTestFixture.h"

#include "engine/core/Object.h"
#include "engine/render/SlicedSprite.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

class ProgressIndicatorTest : public test::AppTest
{
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        AppTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
        // Set after the base set-up, which resets the app's static state and could otherwise
        // overwrite it.
        PelluviaController::padding = 1.0f;
        parent = &driver.world.CreateObject("Panel");
    }
    // The first colour ends up on the fill and the second on the border, so red and blue reveal a
    // swap.
    ProgressIndicator* Make(bool simple, engine::Vec3 position = {1.0f, 2.0f, 3.0f})
    {
        return ProgressIndicator::CreateNewObj(parent, {100.0f, 10.0f}, position, {1, 0, 0, 1}, {0, 0, 1, 1},
                                               simple);
    }
    // The mask width of an immediately set percent on a bar 100 x 10: (100 - p) x (5 + 100) / 100.
    static float Expected(float percent) { return (100.0f - percent) * 1.05f; }

    engine::Object* parent = nullptr;
};

TEST_F(ProgressIndicatorTest, TheBarIsBuiltToItsSize)
{
    for (bool simple : {false, true})
    {
        SCOPED_TRACE(simple ? "simple" : "framed");
        ProgressIndicator* bar = Make(simple);
        ASSERT_NE(bar, nullptr);
        const auto* border = bar->GetObject().GetComponent<engine::SlicedSprite>();
        ASSERT_NE(border, nullptr);
        EXPECT_NEAR(border->Size().x, 100.0f, 1e-3f);
        EXPECT_NEAR(border->Size().y, 10.0f, 1e-3f);
        EXPECT_EQ(border->color, (engine::Color{0, 0, 1, 1}));
        engine::Object* fill = bar->GetObject().FindChild("Indicator");
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->GetComponent<engine::SlicedSprite>()->color, (engine::Color{1, 0, 0, 1}));
        // The framed fill gives up half the bar's height: 100 - 10 / 2 = 95. It sits at minus half
        // its own width, -47.5, against -50 for the simple bar.
        EXPECT_NEAR(fill->GetComponent<engine::SlicedSprite>()->Size().x, simple ? 100.0f : 95.0f, 1e-3f);
        EXPECT_NEAR(fill->LocalPosition().x, simple ? -50.0f : -47.5f, 1e-3f);
        EXPECT_EQ(bar->GetObject().LocalPosition(), (engine::Vec3{1.0f, 2.0f, 3.0f}));
        EXPECT_EQ(bar->GetObject().FindChild("IndicatorHighlight") != nullptr, simple);
    }
    // A position of exactly zero is replaced by a default offset, so a bar can't be placed at the
    // origin this way.
    EXPECT_EQ(Make(true, engine::Vec3(0.0f))->GetObject().LocalPosition(),
              (engine::Vec3{0.0f, -2.0f, -2.0f}));
}

TEST_F(ProgressIndicatorTest, PercentsAreClampedAndShownAtOnce)
{
    ProgressIndicator* bar = Make(true);
    struct Case
    {
        float asked;
        float stored;
    };
    const Case cases[] = {{150.0f, 100.0f}, {-10.0f, 0.0f}, {40.0f, 40.0f}, {100.0f, 100.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asked);
        bar->SetProgress(c.asked, false);
        EXPECT_EQ(bar->ProgressValue(), c.stored);
        EXPECT_EQ(bar->ProgressValueLast(), c.stored);
        EXPECT_NEAR(bar->MaskWidth(), Expected(c.stored), 1e-3f);
    }
}

TEST_F(ProgressIndicatorTest, PartsTruncateToWholePercents)
{
    ProgressIndicator* bar = Make(true);
    bar->SetSetPartsCount(3);
    bar->SetProgressInPart(1, false);
    // 1 of 3 parts is 33.33 percent, cut to 33, hence the exact comparison.
    EXPECT_EQ(bar->ProgressValue(), 33.0f);
    bar->SetProgressInPart(3, false);
    EXPECT_EQ(bar->ProgressValue(), 100.0f);
    bar->SetSetPartsCount(0);
    bar->SetProgressInPart(1, false);
    EXPECT_EQ(bar->ProgressValue(), 100.0f);
}

TEST_F(ProgressIndicatorTest, AnAnimationEndsWhereTheImmediateFormWould)
{
    ProgressIndicator* bar = Make(false);
    bar->SetProgress(0.0f, false);
    bar->SetProgress(60.0f, true);
    EXPECT_TRUE(bar->IsAnimating());
    const float full = bar->MaskWidth();
    driver.Step(0.02);
    const float firstStep = full - bar->MaskWidth();
    // The mask goes from 105 to 42, so the first 0.02 s step must cover 63 / 16 = 3.94.
    EXPECT_NEAR(firstStep, (Expected(0.0f) - Expected(60.0f)) / 16.0f, 1e-3f);
    float previous = bar->MaskWidth();
    for (int i = 0; i < 40; ++i)
    {
        driver.Step(0.02);
        // The mask may only shrink and must not pass its target; the small slack absorbs float
        // rounding.
        EXPECT_GE(previous + 1e-4f, bar->MaskWidth());
        EXPECT_GE(bar->MaskWidth() + 1e-4f, Expected(60.0f));
        previous = bar->MaskWidth();
    }
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_NEAR(bar->MaskWidth(), Expected(60.0f), 1e-4f);
    EXPECT_EQ(bar->ProgressValueLast(), 60.0f);
}

TEST_F(ProgressIndicatorTest, ANewAnimationReplacesTheRunningOne)
{
    ProgressIndicator* bar = Make(true);
    bar->SetProgress(80.0f, true);
    driver.Steps(3, 0.02);
    // Starts after 0.06 s of the first run. Were that run still alive, it would pull the mask
    // towards 21 instead of 84.
    bar->SetProgress(20.0f, true);
    driver.Steps(40, 0.02);
    EXPECT_NEAR(bar->MaskWidth(), Expected(20.0f), 1e-4f);
}

TEST_F(ProgressIndicatorTest, ResizingKeepsTheHiddenShare)
{
    ProgressIndicator* bar = Make(true);
    bar->SetProgress(50.0f, false);
    const float before = bar->MaskWidth();
    bar->SetWidth(200.0f);
    EXPECT_EQ(bar->Width(), 200.0f);
    // The mask is scaled by the width ratio, 52.5 to 105. Putting 200 into the formula of Expected
    // would give 102.5.
    EXPECT_NEAR(bar->MaskWidth(), before * 2.0f, 1e-3f);
    EXPECT_NEAR(bar->GetObject().GetComponent<engine::SlicedSprite>()->Size().x, 200.0f, 1e-3f);
}

} // namespace
} // namespace pelluvia

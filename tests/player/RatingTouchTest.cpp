#include "player/Rating.h"

#include "tests/ui/PointerFixture.h"

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// A row of five stars 270 wide at the screen centre, touched through the real pointer.
class RatingTouchTest : public PointerFixture
{
protected:
    void SetUp() override
    {
        PointerFixture::SetUp();
        driver.world.GetOrAddSystem<engine::Physics>();
        engine::Object& parent = driver.world.CreateObject("Parent");
        row = Rating::Create(&parent, {270.0f, 49.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 5);
        ASSERT_NE(row, nullptr);
        driver.Step(frame);
    }
    // The world x at a fraction of the row's width from its left edge.
    static float At(float fraction) { return -135.0f + 270.0f * fraction; }

    Rating* row = nullptr;
};

// A short tap sets whole fifths by where it lands; the margin left of the first star changes
// nothing.
TEST_F(RatingTouchTest, ATapSetsAWholeFifth)
{
    struct Case
    {
        float fraction;
        float value;
    };
    const Case cases[] = {{0.5f, 0.6f}, {0.9f, 1.0f}, {0.15f, 0.2f},
                          {0.3f, 0.4f}, {0.7f, 0.8f}, {0.005f, 0.8f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fraction);
        Tap({At(c.fraction), 0.0f});
        EXPECT_FLOAT_EQ(row->RatingValue(), c.value);
    }
}

// Held longer than 0.2 s, the value is the finger's place over the width, afresh in every
// gesture: nothing of an earlier drag carries into the next one.
TEST_F(RatingTouchTest, AHeldPressFollowsTheFingerAndEachGestureStartsAfresh)
{
    Press({At(0.5f), 0.0f});
    Wait(0.3);
    MoveTo({At(0.25f), 0.0f});
    EXPECT_NEAR(row->RatingValue(), 0.25f, 1e-3f);
    MoveTo({At(0.9f), 0.0f});
    EXPECT_NEAR(row->RatingValue(), 0.9f, 1e-3f);
    Release({At(0.9f), 0.0f});
    EXPECT_NEAR(row->RatingValue(), 0.9f, 1e-3f);

    Press({At(0.005f), 0.0f});
    EXPECT_NEAR(row->RatingValue(), 0.9f, 1e-3f) << "the margin keeps the value but starts a drag";
    Wait(0.3);
    MoveTo({At(0.5f), 0.0f});
    EXPECT_NEAR(row->RatingValue(), 0.5f, 1e-3f);
    Release({At(0.5f), 0.0f});

    // A press that began elsewhere never drags the row.
    Press({At(0.5f), 200.0f});
    Wait(0.3);
    MoveTo({At(0.1f), 0.0f});
    EXPECT_NEAR(row->RatingValue(), 0.5f, 1e-3f);
    Release({At(0.1f), 0.0f});
}

} // namespace
} // namespace pelluvia::test

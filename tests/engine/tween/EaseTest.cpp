/*
 * Checks the easing curves at their ends, at known points in between and under changed shape
 * parameters. Properties expected of all listed curves run as parameterized tests over one list of
 * eases; values and symmetries that belong to some curves stand in tables and loops of their own.
 * Comparisons with expected values allow a small tolerance because the curves are computed in
 * float.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using engine::Ease;
using engine::EaseValue;

// A curve missing here skips the checks of both ends and of clamping. The position in the list
// also names the test, so inserting in the middle renames those after it.
constexpr Ease kAllEases[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

class EaseTest : public ::testing::TestWithParam<Ease>
{
};

TEST_P(EaseTest, StartsAtZeroAndEndsAtOne)
{
    EXPECT_NEAR(EaseValue(GetParam(), 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(GetParam(), 1.0f), 1.0f, 1e-6f);
}

TEST_P(EaseTest, ClampsProgressOutsideTheUnitRange)
{
    // An unclamped linear curve would give -0.5 and 1.5 here.
    EXPECT_NEAR(EaseValue(GetParam(), -0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(GetParam(), 1.5f), 1.0f, 1e-6f);
}

// Test names may hold only letters, digits and underscores, so the index serves: InOutSine is test
// 3.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseTest, ::testing::ValuesIn(kAllEases),
                         [](const ::testing::TestParamInfo<Ease>& param)
                         { return std::to_string(param.index); });

struct Midpoint
{
    Ease ease;
    float t;
    float expected;
};

TEST(EaseValueTest, MatchesTheCurvesAtKnownPoints)
{
    // An Out curve is its In curve turned about the middle, 1 - In(1 - t): InBack gives -0.0876975
    // at 0.5, so OutBack gives 1.0876975.
    const Midpoint cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},   {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::OutBounce, 0.25f, 0.4726563f},
    };
    for (const Midpoint& c : cases)
    {
        // The trace shows the ease as its enum number together with t, since one ease can have two
        // rows.
        SCOPED_TRACE("ease " + std::to_string(static_cast<int>(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseValueTest, InOutCurvesPassTheMiddleAtHalfTime)
{
    for (Ease ease :
         {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce})
    {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_NEAR(EaseValue(ease, 0.5f), 0.5f, 1e-5f);
        // Point symmetry about the middle.
        EXPECT_NEAR(EaseValue(ease, 0.2f) + EaseValue(ease, 0.8f), 1.0f, 1e-5f);
    }
}

TEST(EaseValueTest, ShapeParametersChangeBackAndElasticCurves)
{
    // No overshoot leaves the cubic part of the back curve.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0.0f, 0.0f), 0.875f, 1e-6f);
    // The usual back formula gives 0.875 + s / 8 at half time: 1.25 for an overshoot of 3, about
    // 1.088 for the default.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.5f, 3.0f, 0.0f), EaseValue(Ease::OutBack, 0.5f));
    // The defaults spelled out give the same curve; a longer period swings less often.
    EXPECT_NEAR(EaseValue(Ease::OutElastic, 0.5f, 1.0f, 0.3f), EaseValue(Ease::OutElastic, 0.5f), 1e-6f);
    EXPECT_NE(EaseValue(Ease::OutElastic, 0.5f, 1.0f, 0.6f), EaseValue(Ease::OutElastic, 0.5f));
    // Curves without a shape ignore the parameters.
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f, 5.0f, 2.0f), EaseValue(Ease::OutQuad, 0.5f));
}

} // namespace

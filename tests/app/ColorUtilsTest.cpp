/*
 * Checks the colour tables and colour arithmetic: which colours each edition and style writes, how
 * colour texts are parsed, and how hue, contrast and blending are worked out. The tables, the
 * edition and the style switch are process-wide, so a theme test sets the switches, calls
 * UpdateColorTheme and then reads the tables. Most table checks compare hex text, which passes
 * through the two helpers at the top. Parsing tests also watch the log and the analytics events,
 * since a bad text is reported there and still yields a colour.
 */
#include "app/ColorUtils.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/PelluviaController.h"
#include "platform/AnalyticsClient.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <variant>

namespace pelluvia
{
namespace
{

using P = PelluviaColors;

// Rounds to the nearest byte, because a channel stored as a fraction of 255 can come back slightly
// low and truncation would then lose one. For example 0.5 gives 127.5 and becomes 128. Channels
// must lie between 0 and 1 to fit a byte.
engine::Color32 Bytes(const engine::Color& color)
{
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

// Gives eight digits in the order red, green, blue, alpha, with no number sign.
std::string Hex(const engine::Color& color)
{
    return ColorUtils::ColorToHex(Bytes(color), false);
}

// The reset on both sides keeps a theme chosen in one test from reaching the next.
class ColorUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override { ::test::ResetAppState(); }
    void TearDown() override { ::test::ResetAppState(); }

    // Both switches have to be set before the update, which reads them to choose what it writes.
    static void Theme(AppFlavor flavor, bool isNew)
    {
        AppConfig::flavor = flavor;
        PelluviaController::IsNewNavi = isNew;
        ColorUtils::UpdateColorTheme();
    }
};

TEST_F(ColorUtilsTest, InitialTablesHoldEveryRoleButTheResultStarBorder)
{
    EXPECT_EQ(Hex(ColorUtils::pelluviaColors.at(P::Yellow)), "FFCE00FF");
    // The last two digits are the alpha: 80 is 128 of 255, about half opaque.
    EXPECT_EQ(Hex(ColorUtils::pelluviaColors.at(P::DragHandle)), "85654E80");
    EXPECT_EQ(ColorUtils::pelluviaColors.count(P::ResultStarBorder), 0u);
    EXPECT_EQ(Hex(ColorUtils::dsColors.at(DifficultySelectorColors::SwipeButton)), "85654E80");
    EXPECT_EQ(Hex(ColorUtils::scoreColors.at(ScoreColors::ColdGray)), "8EA3ACFF");
    EXPECT_EQ(Hex(ColorUtils::buttonColors.at(ButtonColors::Brown)), "85654EFF");
}

TEST_F(ColorUtilsTest, ThemeReadsTheTableAndWhiteForARoleItLacks)
{
    EXPECT_EQ(Hex(ColorUtils::Theme(P::Yellow)), "FFCE00FF");
    EXPECT_EQ(ColorUtils::Theme(P::ResultStarBorder), ColorUtils::white)
        << "not in the table before the first update";
    // This is the fixture's helper that changes the theme, not the ColorUtils::Theme lookup used
    // in the checks around it.
    Theme(AppFlavor::Tovenka, true);
    EXPECT_EQ(Hex(ColorUtils::Theme(P::Yellow)), "FFD145FF") << "reads the table as last rewritten";
    // The role is in the table by now, and white is this edition's own value for it, as the column
    // cases below confirm.
    EXPECT_EQ(Hex(ColorUtils::Theme(P::ResultStarBorder)), "FFFFFFFF");
}

TEST_F(ColorUtilsTest, OnlyTransparentBlackIsClear)
{
    EXPECT_TRUE(ColorUtils::IsClear({0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(ColorUtils::IsClear(ColorUtils::GetColorFromRGBAstr(""))) << "an empty colour text";
    EXPECT_FALSE(ColorUtils::IsClear({0.0f, 0.0f, 0.0f, 1.0f}));
    // White with zero alpha does not show either, but it is not clear: the colour channels have to
    // be 0 as well.
    EXPECT_FALSE(ColorUtils::IsClear({1.0f, 1.0f, 1.0f, 0.0f}));
}

// One cell of the theme table: edition and style choose the column, the role chooses the row, and
// hex is the value expected there.
struct ThemeCase
{
    AppFlavor flavor;
    bool isNew;
    P role;
    const char* hex;
};

// Each case runs as a test of its own with the inherited reset around it, so no column is written
// over the remains of another.
class ColorThemeTest : public ColorUtilsTest, public ::testing::WithParamInterface<ThemeCase>
{
};

TEST_P(ColorThemeTest, UpdateWritesTheColumnOfEditionAndStyle)
{
    const ThemeCase& c = GetParam();
    Theme(c.flavor, c.isNew);
    EXPECT_EQ(Hex(ColorUtils::pelluviaColors.at(c.role)), c.hex);
    // A second pass with the same switches changes nothing.
    ColorUtils::UpdateColorTheme();
    EXPECT_EQ(Hex(ColorUtils::pelluviaColors.at(c.role)), c.hex);
}

// Several roles appear under more than one column, so that a mix-up of edition or style shows.
// TextDefault, for instance, is 85654EFF for Pelluvia in the new style, 333333FF in its old style
// and 2A5183FF for Tovenka in the new style.
INSTANTIATE_TEST_SUITE_P(
    Columns, ColorThemeTest,
    ::testing::Values(ThemeCase{AppFlavor::Pelluvia, true, P::TextDefault, "85654EFF"},
                      ThemeCase{AppFlavor::Pelluvia, false, P::TextDefault, "333333FF"},
                      ThemeCase{AppFlavor::Tovenka, true, P::TextDefault, "2A5183FF"},
                      ThemeCase{AppFlavor::Quillora, true, P::Blue, "00ACA9FF"},
                      ThemeCase{AppFlavor::Pelluvia, true, P::ProgressIndicator, "00ACA9FF"},
                      // The old style copies the ThumbSelectedBorder written just before it.
                      ThemeCase{AppFlavor::Pelluvia, false, P::ProgressIndicator, "3EB3DFFF"},
                      ThemeCase{AppFlavor::Tovenka, false, P::ProgressIndicator, "FB1853FF"},
                      ThemeCase{AppFlavor::Tovenka, false, P::ThumbSelectedBorder, "FB1853FF"},
                      ThemeCase{AppFlavor::Tovenka, false, P::TextDisabled, "2A5183FF"},
                      ThemeCase{AppFlavor::Tovenka, false, P::ProgressBack, "2A5183FF"},
                      ThemeCase{AppFlavor::Pelluvia, true, P::ProgressBack, "85654EFF"},
                      ThemeCase{AppFlavor::Pelluvia, true, P::ThumbSelectedBorder, "FFFFFFFF"},
                      ThemeCase{AppFlavor::Pelluvia, true, P::ResultStarBorder, "FCEAC8FF"},
                      ThemeCase{AppFlavor::Tovenka, true, P::ResultStarBorder, "FFFFFFFF"},
                      ThemeCase{AppFlavor::Pelluvia, false, P::TaskDone, "FFB000FF"},
                      ThemeCase{AppFlavor::Tovenka, false, P::TaskDone, "FFD145FF"},
                      ThemeCase{AppFlavor::Pelluvia, false, P::TaskClosed, "87827B4D"},
                      ThemeCase{AppFlavor::Pelluvia, false, P::DragHandle, "87827B54"},
                      ThemeCase{AppFlavor::Pelluvia, true, P::TextAlternative, "897971FF"},
                      ThemeCase{AppFlavor::Pelluvia, false, P::TextAlternative, "87827BFF"},
                      ThemeCase{AppFlavor::Tovenka, true, P::DefaultBackground, "36A7DFFF"},
                      ThemeCase{AppFlavor::Pelluvia, false, P::InputTextDefaultBack, "E6E6E64D"}));

// The selector's colours have to follow each theme change. SwipeButton ends as 87827B54, the same
// value DragHandle has in that column, just as the two share 85654E80 in the initial tables.
TEST_F(ColorUtilsTest, DifficultySelectorReadsTheRewrittenTheme)
{
    Theme(AppFlavor::Tovenka, true);
    EXPECT_EQ(Hex(ColorUtils::dsColors.at(DifficultySelectorColors::PanelText)), "2A5183FF");
    EXPECT_EQ(Hex(ColorUtils::dsColors.at(DifficultySelectorColors::LevelTextSelected)), "FFD145FF");
    Theme(AppFlavor::Pelluvia, false);
    EXPECT_EQ(Hex(ColorUtils::dsColors.at(DifficultySelectorColors::LevelBack)), "00000000");
    EXPECT_EQ(Hex(ColorUtils::dsColors.at(DifficultySelectorColors::SwipeButton)), "87827B54");
    EXPECT_EQ(Hex(ColorUtils::buttonColors.at(ButtonColors::Red)), "E06934FF");
}

// The warns field tells whether exactly one log line with the task id is expected, or none.
struct HexCase
{
    const char* text;
    engine::Color32 expected;
    bool warns;
};

TEST_F(ColorUtilsTest, HexTextsReadAsTheirBytesOrWarn)
{
    // Six digits get full alpha, and eight carry their own, so 80 reads as 128. Seven digits pass
    // without a warning, and the lone last digit does not become an alpha of 15. Number signs are
    // dropped wherever they stand, so "#12#34#56" reads as 123456. Too few digits or a letter that
    // is not hex gives transparent black and a warning, while an empty text gives the same colour
    // silently.
    const HexCase cases[] = {
        {"#FF000080", {255, 0, 0, 128}, false},
        {"ff0000", {255, 0, 0, 255}, false},
        {"#fffffff", {255, 255, 255, 255}, false},
        {"FFC786", {255, 199, 134, 255}, false},
        {"#FFF", {0, 0, 0, 0}, true},
        {"#12345", {0, 0, 0, 0}, true},
        {"#GG0000", {0, 0, 0, 0}, true},
        {"", {0, 0, 0, 0}, false},
        {"#12#34#56", {0x12, 0x34, 0x56, 255}, false},
    };
    for (const HexCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A new capture for each case keeps the count to the lines of that case.
        engine::LogCapture log;
        EXPECT_EQ(ColorUtils::HexToColor32(c.text, "17"), c.expected);
        EXPECT_EQ(log.Containing("' taskId = 17").size(), c.warns ? 1u : 0u);
    }
}

TEST_F(ColorUtilsTest, AWarningNamesAndKeysTheTextWithoutItsNumberSigns)
{
    // Warning events are only recorded once the session has started, and this test reads one.
    AppRoot::session.didStart = true;
    engine::LogCapture log;
    // Without its signs the text is FFF, three digits, which is too short. The log line and the
    // event key both carry that shortened form.
    EXPECT_EQ(ColorUtils::HexToColor32("#FF#F", "17"), (engine::Color32{0, 0, 0, 0}));
    EXPECT_EQ(log.Containing("HexToColor32 : string is not html Color! = 'FFF' taskId = 17").size(), 1u);
    ASSERT_EQ(AnalyticsClient::Instance().Events().size(), 1u);
    const AnalyticsClient::Event& event = AnalyticsClient::Instance().Events().front();
    EXPECT_EQ(event.name, "warning");
    // Finds text values only, so a number under the same key would read as absent. The marker also
    // tells a missing property from an empty text.
    const auto property = [&event](std::string_view key)
    {
        for (const auto& [name, value] : event.properties)
            if (const auto* text = std::get_if<std::string>(&value); text && name == key) return *text;
        return std::string("<absent>");
    };
    EXPECT_EQ(property("text"), "strNotHtmlColor");
    EXPECT_EQ(property("key"), "FFF");
}

TEST_F(ColorUtilsTest, FourPiecesReadAsClampedIntegers)
{
    EXPECT_EQ(Bytes(ColorUtils::GetColorFromRGBAstr("255,0,0,128")), (engine::Color32{255, 0, 0, 128}));
    // Each piece is read by itself: 300 is clamped to 255, -5 to 0, and x, which is no number,
    // counts as 255 without spoiling the rest.
    EXPECT_EQ(Bytes(ColorUtils::GetColorFromRGBAstr("300,-5,x,255")), (engine::Color32{255, 0, 255, 255}));
    EXPECT_EQ(Bytes(ColorUtils::GetColorFromRGBAstr("")), (engine::Color32{0, 0, 0, 0}));
    engine::LogCapture log;
    // Three pieces do not make a colour here: the result is transparent black, and the warning
    // logged is the one of the hex reader.
    EXPECT_EQ(Bytes(ColorUtils::GetColorFromRGBAstr("255,0,0", "t")), (engine::Color32{0, 0, 0, 0}));
    EXPECT_EQ(log.Containing("HexToColor32").size(), 1u);
}

TEST_F(ColorUtilsTest, FormatsAndPacks)
{
    EXPECT_EQ(ColorUtils::ColorToHex({255, 0, 0, 255}), "#FF0000FF");
    EXPECT_EQ(ColorUtils::ColorToHex({255, 255, 255, 255}, false), "FFFFFFFF");
    // The first argument lands in the highest byte and the last in the lowest.
    EXPECT_EQ(ColorUtils::argb(1, 2, 3, 4), 0x01020304);
    EXPECT_TRUE(ColorUtils::OnlyHexInString("00aaFF"));
    // An empty text is refused although it contains no wrong character, so a caller need not test
    // for it separately.
    EXPECT_FALSE(ColorUtils::OnlyHexInString(""));
    EXPECT_FALSE(ColorUtils::OnlyHexInString("00 aa"));
}

TEST_F(ColorUtilsTest, RainbowWalksTheHueAndDropsAlpha)
{
    // Hue is a fraction of a full turn, so 0.9 moved by 0.3 gives 1.2 and wraps to 0.2. Saturation
    // and value stay as they were.
    const engine::Color from = ColorUtils::FromHsv(0.9f, 0.5f, 0.8f);
    const engine::Vec3 next =
        ColorUtils::ToHsv(ColorUtils::RainbowColor({from.r, from.g, from.b, 0.3f}, 0.3f));
    EXPECT_NEAR(next.x, 0.2f, 1e-4f);
    EXPECT_NEAR(next.y, 0.5f, 1e-4f);
    EXPECT_NEAR(next.z, 0.8f, 1e-4f);
    // The input alpha of 0.3 above is not carried over; the result is opaque. A step of 2.0 is two
    // whole turns and brings back the hue 0.9.
    EXPECT_EQ(ColorUtils::RainbowColor(from, 2.0f).a, 1.0f);
    EXPECT_NEAR(ColorUtils::ToHsv(ColorUtils::RainbowColor(from, 2.0f)).x, 0.9f, 1e-4f);
}

TEST_F(ColorUtilsTest, RandomColoursStayInTheirRanges)
{
    // The draws are random, so the ranges are tested over 50 of them. The slack of 1e-4 absorbs
    // the rounding on the way from HSV to RGB and back.
    for (int i = 0; i < 50; ++i)
    {
        const engine::Vec3 hsv = ColorUtils::ToHsv(ColorUtils::RandomColor({0.2f, 0.3f}));
        EXPECT_GE(hsv.x, 0.2f - 1e-4f);
        EXPECT_LE(hsv.x, 0.3f + 1e-4f);
        EXPECT_NEAR(hsv.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hsv.z, 1.0f, 1e-4f);
        // Alpha does not come from the ranges: with all of those passed at zero the colour is
        // still opaque.
        const engine::Color any = ColorUtils::RandomColor({0, 0}, {0, 0}, {0, 0});
        EXPECT_EQ(any.a, 1.0f);
    }
}

// A letter reads on its rim on any body, including one of nearly its own colour, light or dark.
TEST_F(ColorUtilsTest, ARimReadsAgainstItsLetterOnAnyBody)
{
    // In the last two cases letter and body are nearly or exactly alike, so a rim that merely
    // copied the body would have a contrast close to 1 and fail.
    const struct
    {
        const char* what;
        engine::Color letter;
        engine::Color body;
    } cases[] = {
        {"white on yellow", {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.8f, 0.0f, 1.0f}},
        {"brown on red", {0.43f, 0.19f, 0.0f, 1.0f}, {0.75f, 0.14f, 0.09f, 1.0f}},
        {"dark on mid blue", {0.16f, 0.16f, 0.16f, 1.0f}, {0.16f, 0.43f, 0.78f, 1.0f}},
        {"cream on white", {1.0f, 1.0f, 0.9f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"black on black", {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const engine::Color rim = ColorUtils::RimOf(c.letter, c.body);
        EXPECT_EQ(rim.a, 1.0f);
        EXPECT_GE(ColorUtils::ContrastRatio(c.letter, rim), 4.5f);
    }
}

// A text is judged as it is drawn: a translucent grey that would read on a pale place when
// opaque shows paler through its alpha and gives way; an opaque one that reads is kept.
TEST_F(ColorUtilsTest, ATranslucentTextIsJudgedAsItShowsOnItsBackground)
{
    // The mid grey at 0.85 shows a red channel of 0.4 * 0.85 + 0.84 * 0.15 = 0.466 on this
    // background, paler than its own 0.4, and that is enough to have it replaced. Black at 0.9
    // shows only 0.084 there and is kept.
    const engine::Color paleBlue{0.84f, 0.91f, 0.98f, 1.0f};
    const struct
    {
        const char* what;
        engine::Color text;
        bool kept;
    } cases[] = {
        {"opaque mid grey", {0.4f, 0.4f, 0.4f, 1.0f}, true},
        {"mid grey at 0.85", {0.4f, 0.4f, 0.4f, 0.85f}, false},
        {"black at 0.9", {0.0f, 0.0f, 0.0f, 0.9f}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const engine::Color shown = ColorUtils::ReadableOn(c.text, paleBlue);
        EXPECT_EQ(shown == c.text, c.kept);
        // The contrast is taken from the blended colour, because the returned text may still be
        // translucent, as the kept black is.
        EXPECT_GE(ColorUtils::ContrastRatio(ColorUtils::Over(shown, paleBlue), paleBlue), 4.5f);
    }
    // Half of black and half of white give 0.5, and the result over an opaque background is opaque
    // itself.
    const engine::Color half = ColorUtils::Over({0.0f, 0.0f, 0.0f, 0.5f}, {1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_NEAR(half.r, 0.5f, 1e-5f);
    EXPECT_EQ(half.a, 1.0f);
}

} // namespace
} // namespace pelluvia

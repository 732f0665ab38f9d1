/*
 * Draws the dialogs, the letter board and the wheel through PixelShot, steps until they have
 * settled and saves a picture of each. Where a rule can be put in numbers, a test also reads
 * single pixels or object positions. The fixture sets the screen metrics to the design size and
 * puts a sprite behind the dialogs; its tests are skipped when no shot can be opened. The last
 * test does its own setup, because it opens one shot for each window size and compares the
 * pictures on a grid.
 */
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"

#include "app/AppCamera.h"
#include "app/PelluviaController.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/DialogM.h"
#include "ui/widgets/MKVLetterScript.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/TextByLetters.h"
#include "ui/widgets/WheelAiming.h"
#include "app/TextUtils.h"
#include "ui/text/IPelText.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Text.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

using engine::Color32;

// The pixel checks use this as the colour that must not show where a panel is expected.
constexpr Color32 appBackground{252, 250, 242, 255};

// The dialogs, the letter board and the wheel as the app draws them at the design size.
class DialogsScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        // A skip in SetUp() leaves the function here and keeps the test body from running, but
        // TearDown() still runs.
        if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
        PelluviaController::ScreenWidth = static_cast<float>(::test::PixelShot::designWidth);
        PelluviaController::ScreenHeight = static_cast<float>(::test::PixelShot::designHeight);
        PelluviaController::ScreenHeightUnSafe = PelluviaController::ScreenHeight;
        // The padding follows from the height set above: 720 gives 9.
        PelluviaController::padding = 0.0125f * PelluviaController::ScreenHeight;
        // A screen behind the dialogs, so the overlay shows.
        backdrop = PelSprite::CreateSpriteFromTexture("screen", nullptr, {1280.0f, 720.0f}, "Textures/splash",
                                                      false, false, engine::Vec4(0.0f), false,
                                                      engine::Anchor::MiddleCenter, false);
    }
    void TearDown() override { ::test::ResetAppState(); }

    ::test::PixelShot shot;
    PelSprite* backdrop = nullptr;
};

TEST_F(DialogsScreenTest, TheStandardDialog)
{
    // One step draws the backdrop alone, so the colour near the top left corner can be taken
    // before the overlay covers it.
    shot.Steps(1);
    const Color32 uncovered = shot.At({-600.0f, 340.0f});
    DialogM::Show("warning", "Clear the downloads?",
                  "More than 23 lessons take 100 MB on this device. Clear some of them to make room?",
                  {"YES", "NO"}, true);
    shot.Steps(60);
    EXPECT_NE(shot.At({0.0f, 0.0f}), appBackground);
    EXPECT_NE(shot.At({-600.0f, 340.0f}), shot.At({0.0f, 0.0f}))
        << "the overlay dims the screen around the panel";
    const Color32 dimmed = shot.At({-600.0f, 340.0f});
    // The sum of the channels has to fall by more than a quarter, for instance from 600 to below
    // 450. The inequality above would hold for a brighter point as well.
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 0.75f * (uncovered.r + uncovered.g + uncovered.b))
        << "the overlay dims the screen around the panel";
    shot.Save("dialogs-default");
}

// The framework's error dialog: one button, which must lie on the panel, centred under the text.
TEST_F(DialogsScreenTest, TheStandardDialogInArabicReadsFromTheRight)
{
    // The preprocessing works on UTF-16 while Show() takes UTF-8, so the text is converted after
    // it has been prepared for Arabic.
    const auto arabic = [](std::u16string_view text)
    { return engine::Utf::ToUtf8(TextUtils::PreprocessText(text, "ar")); };
    DialogM::Show("warning", arabic(u"مسح التنزيلات؟"),
                  arabic(u"أكثر من 23 درسا تأخذ 100 ميغابايت على هذا الجهاز. هل تريد مسح بعضها لإفساح "
                         u"المجال؟ (التكوين 1:3)"),
                  {arabic(u"نعم"), arabic(u"لا")}, true);
    shot.Steps(60);
    shot.Save("dialogs-default-ar");
    for (const char* name : {"Title", "Description"})
    {
        SCOPED_TRACE(name);
        // The text may lie under any root of the world, so the roots are searched in turn and the
        // first match is kept.
        IPelText* text = nullptr;
        for (const auto& root : shot.World().Roots())
            if (!text) text = IPelText::FindIn(*root, name);
        ASSERT_NE(text, nullptr);
        engine::Text* drawn = text->Object().GetComponent<engine::Text>();
        ASSERT_NE(drawn, nullptr);
        // The description mixes Arabic with numbers such as 23, 100 and 1:3, and these must not
        // turn their line to left-to-right.
        for (const engine::TextLayout::Line& line : drawn->Layout().lines)
            EXPECT_TRUE(line.rightToLeft);
    }
}

TEST_F(DialogsScreenTest, TheErrorDialogWithItsOneButton)
{
    DialogM::Show("warning", "Oops", "Something went wrong.", {"OK"}, true);
    shot.Steps(60);
    const engine::Object* dialog = DialogM::DialogObject();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(DialogM::Buttons().size(), 1u);
    const engine::Vec3 top = dialog->Position();
    // The dialog's position is the middle of its top edge, so its lower edge lies one full height
    // further down.
    const float panelBottom = top.y - dialog->GetComponent<PelSprite>()->Size().y;
    const engine::Vec3 button = DialogM::Buttons().front().Get()->GetObject().Position();
    EXPECT_NEAR(button.x, 0.0f, 0.5f);
    // The button's position is its centre, and 30 is half of its height of 60.
    EXPECT_GT(button.y - 30.0f, panelBottom) << "the button ends above the panel's lower edge";
    // A point 100 to the left is still inside the button, whose half width is 115, and clear of
    // the short caption in the middle.
    const Color32 body = shot.At({button.x - 100.0f, button.y + 10.0f});
    EXPECT_GT(body.b, body.r) << "the blue button is drawn";
    // Both points lie 4 above the panel's lower edge, one under the button and one far to its
    // left. Equal colours mean that the button does not reach down there.
    EXPECT_EQ(shot.At({0.0f, panelBottom + 4.0f}), shot.At({-400.0f, panelBottom + 4.0f}))
        << "the white panel below the button";
    shot.Save("dialogs-one-button");
}

TEST_F(DialogsScreenTest, ThePopup)
{
    DialogM::CreatePopup(nullptr, {520.0f, 140.0f}, "You are signed in.", 3.0f, nullptr);
    shot.Steps(30);
    // The popup rests at 0.14 x 720 = 100.8, and its time of 3.0 keeps it up beyond these 30
    // steps.
    EXPECT_NE(shot.At({0.0f, 0.14f * 720.0f}), appBackground);
    shot.Save("dialogs-popup");
}

TEST_F(DialogsScreenTest, TheCheckBoxDialog)
{
    // Two items start checked although no toggle handler is given, so creating the dialog has to
    // work without one.
    DialogM::CreateCheckBoxDialog(
        nullptr, {{"music", "Music", true}, {"voice", "Voice", false}, {"texts", "Texts", true}}, nullptr,
        nullptr);
    shot.Steps(40);
    shot.Save("dialogs-checkbox");
}

TEST_F(DialogsScreenTest, TheRatingDialog)
{
    // Two rows standing in for rating widgets: five star places each.
    std::vector<engine::Object*> rows;
    for (int r = 0; r < 2; ++r)
    {
        engine::Object& row = shot.World().CreateObject("rating" + std::to_string(r));
        // The five stars fit into this size: their centres run from -170 to 170, and 32 more on
        // each side make 404 of the 420.
        row.AddComponent<engine::BoxCollider>().size = {420.0f, 70.0f, 1.0f};
        for (int i = 0; i < 5; ++i)
        {
            PelSprite* star = PelSprite::CreateSpriteFromTexture(
                "star", &row, {64.0f, 64.0f}, "Textures/Stars/star_yellow_border2", false, false,
                engine::Vec4(0.0f), false, engine::Anchor::MiddleCenter, false);
            star->GetObject().SetLocalPosition({-170.0f + 85.0f * i, 0.0f, -1.0f});
        }
        rows.push_back(&row);
    }
    ASSERT_TRUE(DialogM::CreateRating(nullptr, rows, {"The story", "The songs"}, "How did you like it?",
                                      false, 0.0f));
    shot.Steps(40);
    shot.Save("dialogs-rating");
}

TEST_F(DialogsScreenTest, TheLetterBoard)
{
    engine::Object& area = shot.World().CreateObject("area");
    area.SetLocalPosition({0.0f, 60.0f, 0.0f});
    TextByLetters::VColors colors;
    colors.textPhCorrectHex = {0.99f, 0.85f, 0.35f, 1.0f};
    colors.textPhIncorrectHex = {0.85f, 0.88f, 0.95f, 1.0f};
    colors.verseHighlightedColor = {0.45f, 0.75f, 1.0f, 1.0f};
    colors.bubbleColor = {1.0f, 1.0f, 1.0f, 1.0f};
    TextByLetters* board = TextByLetters::CreateInstance(
        &area, u"For God so loved the world, that he gave his only Son.", true, {1000.0f, 360.0f},
        {PelluviaController::padding, PelluviaController::padding}, 4, colors, u"", u"",
        TextByLetters::viewDefault, nullptr, engine::Vec3(0.0f));
    ASSERT_NE(board, nullptr);
    board->InitLettersObjs({}, false, {3.0f, 5.0f}, 0.75f, false);
    // The first words answered: one unit per visible cell, "_" for the rest.
    std::u16string earlier;
    // Spaces have no cell and are skipped, so the 13 units kept are the letters of "For God so
    // loved": 3 + 3 + 2 + 5.
    for (char16_t c : board->VerseFormattedStr())
        if (c != u' ') earlier += earlier.size() < 13 ? c : u'_';
    // The answers are stored before the letter objects are processed, so that the processing finds
    // them.
    board->resultChars = earlier;
    board->PreProcessingLetterObjects();
    board->EnableCursor(true);
    shot.Steps(30);
    shot.Save("dialogs-letter-board");
}

TEST_F(DialogsScreenTest, TheWheel)
{
    auto material = engine::Material::Create("Default");
    material->color = {0.93f, 0.86f, 0.7f, 1.0f};
    WheelAiming* wheel = WheelAiming::CreateNewInstance("wheelAge", nullptr, {260.0f, 200.0f, 260.0f},
                                                        engine::Vec3(0.0f), true, true, material, true);
    ASSERT_NE(wheel, nullptr);
    std::vector<std::u16string> ages;
    // Builds each number from its digits: 7 gives "7", and 12 gives "1" followed by '0' + 2. The
    // leading digit is fixed at 1, so this works up to 19.
    for (int age = 3; age <= 12; ++age)
        ages.push_back(std::u16string(u"") + (age >= 10 ? u"1" : u"") +
                       static_cast<char16_t>(u'0' + age % 10));
    wheel->CreatePointsW(8, ages, {0.2f, 0.2f, 0.3f, 1.0f}, 60.0f, false, {}, 1.3f, true);
    shot.Steps(30);
    shot.Save("dialogs-wheel");
}

// The standard dialog over a screen at window sizes from a phone's 640x360 to 2560x1440: the
// scene has the same units whatever the pixels, so each window shows the same picture, only
// sharper or coarser. Compared on a grid of points at the same places relative to the window.
TEST(DialogsAtEveryWindowSizeTest, LookAlikeAtEveryWindowSize)
{
    struct Size
    {
        int width;
        int height;
    };
    constexpr int columns = 48;
    constexpr int rows = 27;
    std::vector<Color32> reference;
    // 1280x720 has to come first, as the first picture becomes the reference. All four sizes have
    // the ratio 16:9, without which the pictures could not match point by point.
    for (const Size size : {Size{1280, 720}, Size{640, 360}, Size{1920, 1080}, Size{2560, 1440}})
    {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        ::test::ResetAppState();
        ::test::PixelShot shot;
        // A skip returns from the whole test, so the sizes after this one are not tried either.
        if (!shot.Open(size.width, size.height)) GTEST_SKIP() << shot.SkipReason();
        // The height comes first because the width and the padding are derived from it: at 16:9 a
        // height of 720 gives a width of 1280 and a padding of 9.
        PelluviaController::ScreenHeight = AppCamera::SceneHeight(size.width, size.height);
        PelluviaController::ScreenWidth = PelluviaController::ScreenHeight * static_cast<float>(size.width) /
                                          static_cast<float>(size.height);
        PelluviaController::ScreenHeightUnSafe = PelluviaController::ScreenHeight;
        PelluviaController::padding = 0.0125f * PelluviaController::ScreenHeight;
        PelSprite::CreateSpriteFromTexture("screen", nullptr, {1280.0f, 720.0f}, "Textures/splash", false,
                                           false, engine::Vec4(0.0f), false, engine::Anchor::MiddleCenter,
                                           false);
        DialogM::Show("warning", "Clear the downloads?",
                      "More than 23 lessons take 100 MB on this device. Clear some of them to make room?",
                      {"YES", "NO"}, true);
        shot.Steps(60);
        shot.Save("dialogs-default-" + name);

        std::vector<Color32> samples;
        // Takes the middle of each of 48 x 27 = 1296 equal cells. Column 0 falls on pixel 1280 /
        // 96 = 13 in the reference and on 640 / 96 = 6 in the smallest window. Multiplying before
        // dividing keeps the rounding below one pixel.
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                samples.push_back(shot.Pixel((2 * column + 1) * size.width / (2 * columns),
                                             (2 * row + 1) * size.height / (2 * rows)));
        if (reference.empty())
        {
            reference = samples;
            continue;
        }
        // Edges of letters and of the panel fall on a point at one size and beside it at
        // another; everything else must match.
        int differing = 0;
        // A point counts as differing when its three channel differences add up to more than 90,
        // so a shift of 30 in each channel still passes.
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (std::abs(samples[i].r - reference[i].r) + std::abs(samples[i].g - reference[i].g) +
                    std::abs(samples[i].b - reference[i].b) >
                90)
                ++differing;
        // 1296 / 25 is 51 in whole numbers, so at most 50 points, just under 4%, may differ.
        EXPECT_LT(differing, static_cast<int>(samples.size()) / 25)
            << differing << " of " << samples.size() << " points differ from the 1280x720 picture";
        ::test::ResetAppState();
    }
}

} // namespace
} // namespace pelluvia

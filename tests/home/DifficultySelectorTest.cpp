/*
 * Drives the difficulty selector in a test world through its settings, its layout in the top bar
 * and its info bubble. Most tests put the settings in place first, build the selector on a bar,
 * call its handlers directly and step frames until an animation has run before reading the result.
 * The selector is reached through one shared instance, so tests that build several in a row
 * destroy it between passes. Levels are counted from zero in the settings and handlers but shown
 * from one.
 */
#include "tests/home/IconWorld.h"

#include "app/ColorUtils.h"
#include "app/TextUtils.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"

#include "engine/font/FontLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Text.h"
#include "engine/render/TextSystem.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace
{

using pelluvia::DifficultySelector;

// Narrows each UTF-16 unit to one char, so only ASCII text comes through unchanged. A null text
// becomes a readable marker, which lets a comparison fail with a message instead of crashing.
std::string Shown(pelluvia::IPelText* text)
{
    if (!text) return "<none>";
    const std::u16string value = text->Text();
    return std::string(value.begin(), value.end());
}

class DifficultySelectorTest : public test::IconWorld
{
protected:
    // The level count is set before the instance is fetched and initialised, so that the numbers
    // are built for that many levels. Settings a test wants to see in the fresh selector must
    // likewise be stored before this call.
    DifficultySelector& Make(int levels, float width = 130.0f)
    {
        pelluvia::Features::difficultyLevels = levels;
        topBar = &driver->world.CreateObject("TopBar");
        DifficultySelector* selector = DifficultySelector::Instance();
        selector->Init(*topBar, {0.0f, 30.0f, -10.0f}, {width, 60.0f});
        return *selector;
    }
    // Turns seconds into whole frames at 60 a second; the added half rounds to the nearest frame
    // instead of cutting off. 0.05 s gives 3 frames and 0.35 s gives 21.
    void Seconds(double s) { driver->Steps(static_cast<int>(s * 60.0 + 0.5)); }

    engine::Object* topBar = nullptr;
};

struct WidthCase
{
    int levels;
    float asked;
    float stored;
};

// The base fixture already brings the GoogleTest test class, so only the parameter interface is
// added; TestWithParam would bring that class in a second time.
class DifficultySelectorWidthTest : public DifficultySelectorTest,
                                    public ::testing::WithParamInterface<WidthCase>
{
};

TEST_P(DifficultySelectorWidthTest, TheWidthIsClampedToFiftyAndEightyPerLevel)
{
    DifficultySelector& selector = Make(GetParam().levels);
    selector.SetWidth(GetParam().asked);
    EXPECT_FLOAT_EQ(selector.Width(), GetParam().stored);
    // The panel's sprite must follow the clamped width too, or the stored number and the drawn
    // plate would part.
    EXPECT_FLOAT_EQ(selector.ButtonsPanel()->GetComponent<pelluvia::PelSprite>()->Size().x,
                    GetParam().stored);
}

// The upper limit grows with the levels: 5 x 80 = 400 cuts 500, and 2 x 80 = 160 cuts 200. The
// lower limit is a flat 50, which lifts 40, while 130 lies between the limits and is kept.
INSTANTIATE_TEST_SUITE_P(Widths, DifficultySelectorWidthTest,
                         ::testing::Values(WidthCase{5, 130.0f, 130.0f}, WidthCase{5, 500.0f, 400.0f},
                                           WidthCase{2, 200.0f, 160.0f}, WidthCase{4, 40.0f, 50.0f}));

// An empty header stands for the translated "Level" caption, which the test looks up itself, so
// that the table holds no text that depends on the language.
struct HeaderCase
{
    int server;
    int mode;
    std::string temp;
    std::string header;
};

// The header is computed from the arguments of a static function, so this suite needs neither the
// icon world nor a selector.
class DifficultySelectorHeaderTest : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(DifficultySelectorHeaderTest, OffProductionTheHeaderNamesServerAndApi)
{
    const HeaderCase& c = GetParam();
    const std::string expected = c.header.empty() ? pelluvia::Localization::Translate("Level") : c.header;
    EXPECT_EQ(DifficultySelector::HeaderTextFor(c.server, c.mode, c.temp), expected);
}

// Server and mode are named independently: 1 with 1 gives STG and DEV, 2 with 0 gives TST and PRD.
// Numbers outside the known ones, such as 7 and 5, become UNK. A non-empty temp replaces the
// server's name and brings the header up even for server 0 with mode 0, which otherwise shows the
// plain caption.
INSTANTIATE_TEST_SUITE_P(Servers, DifficultySelectorHeaderTest,
                         ::testing::Values(HeaderCase{0, 0, "", ""},
                                           HeaderCase{1, 1, "", "Server:STG, API:DEV"},
                                           HeaderCase{2, 0, "", "Server:TST, API:PRD"},
                                           HeaderCase{3, 0, "", "Server:TMP, API:PRD"},
                                           HeaderCase{4, 1, "", "Server:LOC, API:DEV"},
                                           HeaderCase{7, 5, "", "Server:UNK, API:UNK"},
                                           HeaderCase{0, 0, "qa.example", "Server:qa.example, API:PRD"}));

TEST_F(DifficultySelectorTest, OffProductionThePanelIsRed)
{
    // Stored before the selector is built, because the header and the panel colour are read right
    // afterwards without a refresh.
    pelluvia::Settings::SetApiServer(1);
    DifficultySelector& selector = Make(4);
    EXPECT_EQ(Shown(selector.HeaderTxt()), "Server:STG, API:PRD");
    const auto red = pelluvia::ColorUtils::pelluviaColors.find(pelluvia::PelluviaColors::Red);
    // The colour is compared only if the palette holds a red entry; without one the test still
    // checks the header.
    if (red != pelluvia::ColorUtils::pelluviaColors.end())
    {
        EXPECT_EQ(selector.ButtonsPanel()->GetComponent<pelluvia::PelSprite>()->Color(), red->second);
    }
    // The server setting is static and would carry over into later tests, so it goes back to 0.
    pelluvia::Settings::SetApiServer(0);
}

TEST_F(DifficultySelectorTest, TheNumbersRunFromOneAndTheStoredLevelIsHighlighted)
{
    pelluvia::Settings::SetLevelOfDifficulty(2);
    DifficultySelector& selector = Make(4);
    ASSERT_EQ(selector.LevelCount(), 4);
    for (int idx = 0; idx < 4; ++idx)
    {
        EXPECT_EQ(Shown(selector.LevelLabel(idx)), std::to_string(idx + 1));
        // GetTextColor takes the selected level first and the number's own index second. With
        // level 2 stored, the number shown as 3 is the highlighted one.
        EXPECT_EQ(selector.LevelLabel(idx)->Color(), selector.GetTextColor(2, idx));
    }
}

// The numbers are small (20 units at least): the yellow of the selected level and the white of
// the others, and the header, read in bold on an outline of their own in either navigation style.
TEST_F(DifficultySelectorTest, TheHeaderAndEveryNumberReadOnTheirOutline)
{
    // The navigation style is shared by the whole program, so it is remembered here and put back,
    // with its theme, after both passes.
    const bool wasNew = pelluvia::PelluviaController::IsNewNavi;
    for (const bool isNew : {true, false})
    {
        SCOPED_TRACE(isNew ? "new navigation" : "old navigation");
        // The style, the theme and the stored level all come before Make, so that the texts are
        // built under the look being checked.
        pelluvia::PelluviaController::IsNewNavi = isNew;
        pelluvia::ColorUtils::UpdateColorTheme();
        pelluvia::Settings::SetLevelOfDifficulty(1);
        DifficultySelector& selector = Make(4);
        std::vector<pelluvia::IPelText*> texts{selector.HeaderTxt()};
        for (int idx = 0; idx < 4; ++idx)
            texts.push_back(selector.LevelLabel(idx));
        for (pelluvia::IPelText* text : texts)
        {
            ASSERT_NE(text, nullptr);
            SCOPED_TRACE(Shown(text));
            const auto* drawn = text->Object().GetComponent<engine::Text>();
            ASSERT_NE(drawn, nullptr);
            ASSERT_TRUE(drawn->settings.outline.enabled);
            // Thin regular strokes blur into the rim at these sizes on a phone.
            EXPECT_EQ(text->FontStyle(), engine::FontStyle::Bold);
            EXPECT_GE(pelluvia::ColorUtils::ContrastRatio(text->Color(), drawn->settings.outline.color),
                      4.5f);
            // The outline is read by only where it is wide: 2 units and over a twelfth of the em.
            const float scale = text->Object().LossyScale().y;
            // The outline's distance is in the text's own units, so it is scaled to world units
            // before it is measured. The smaller of the two axes counts, because a rim that is
            // wide in one direction only still leaves strokes bare in the other.
            const float rim = std::min(std::abs(drawn->settings.outline.distance.x),
                                       std::abs(drawn->settings.outline.distance.y)) *
                              scale;
            // The two limits meet at a scaled font size of 24: at 20 a twelfth is only about 1.7,
            // so the 2 units rule, while at 36 the rim must be 3.
            EXPECT_GE(rim, std::max(2.0f, drawn->settings.fontSize * scale / 12.0f));
        }
        // Without this the next pass would be given the same selector, still built in the first
        // style.
        DifficultySelector::DestroyInstance();
    }
    pelluvia::PelluviaController::IsNewNavi = wasNew;
    pelluvia::ColorUtils::UpdateColorTheme();
}

// A digit uses no descender and no line gap: fitted by its line box alone, a landscape bar's
// numbers would stop at their least size with their ink a third of the bar. Both rows stand at a
// size a phone reads, one above the other inside the bar, each number over an 80-unit column.
TEST_F(DifficultySelectorTest, TheHeaderAndNumbersReadOneAboveTheOtherInTheBar)
{
    // Besides the least readable height, the bars are 6 x 9 = 54 and 5.2 x 16 = 83.2 units high.
    for (const float barHeight : {DifficultySelector::readableHeight, 6.0f * 9.0f, 5.2f * 16.0f})
    {
        SCOPED_TRACE(barHeight);
        pelluvia::Features::difficultyLevels = 4;
        engine::Object& bar = driver->world.CreateObject("TopBar");
        DifficultySelector* selector = DifficultySelector::Instance();
        selector->Init(bar, {0.0f, 30.0f, -10.0f}, {130.0f, barHeight});
        // The 130 units given to Init would leave four levels 32.5 each, too narrow for the full
        // column that the tap area is checked against below.
        selector->SetWidth(4.0f * DifficultySelector::widthPerLevel);
        // Measured as drawn: a text's layout before its frame may place it elsewhere.
        driver->Step();
        pelluvia::IPelText* header = selector->HeaderTxt();
        ASSERT_NE(header, nullptr);
        EXPECT_GE(header->GetFontSize(), DifficultySelector::headerMinSize);
        // The span's first value is the lower edge of the ink and its second the upper one. Both
        // are held against half the bar's height on either side of zero, so a 54-unit bar allows
        // ink from -27 to 27.
        const auto headerInk = pelluvia::IPelText::InkSpan(*header);
        ASSERT_TRUE(headerInk.has_value());
        EXPECT_LE(headerInk->second, barHeight / 2.0f) << "the header stays inside the bar";
        for (int idx = 0; idx < 4; ++idx)
        {
            pelluvia::IPelText* number = selector->LevelLabel(idx);
            ASSERT_NE(number, nullptr);
            EXPECT_GE(number->GetFontSize(), DifficultySelector::numberReadableSize) << "number " << idx + 1;
            const auto ink = pelluvia::IPelText::InkSpan(*number);
            ASSERT_TRUE(ink.has_value());
            // The share of the bar is asked for only when the size lies strictly between its
            // limits. At either limit the size is held by that limit and not by the bar, so the
            // ink may fill less. In the 54-unit bar a freely fitted number needs at least 24.3
            // units of ink.
            if (number->GetFontSize() < DifficultySelector::numberMaxSize - 0.01f &&
                number->GetFontSize() > DifficultySelector::numberReadableSize + 0.01f)
            {
                EXPECT_GE(ink->second - ink->first, 0.45f * barHeight) << "number " << idx + 1;
            }
            EXPECT_LT(ink->second, headerInk->first) << "number " << idx + 1;
            EXPECT_GE(ink->first, -barHeight / 2.0f) << "number " << idx + 1 << " stays inside the bar";
            const auto* area = number->Object().GetComponent<engine::BoxCollider>();
            ASSERT_NE(area, nullptr);
            const engine::Bounds tap = area->Bounds();
            EXPECT_GE(tap.size.x, DifficultySelector::widthPerLevel - 0.01f) << "number " << idx + 1;
            // The tap area is centred on the selector, although the digit itself is drawn lower,
            // beneath the header.
            EXPECT_NEAR(tap.center.y, selector->GetObject().Position().y, 0.01f)
                << "number " << idx + 1 << " is tapped over the whole bar";
        }
        DifficultySelector::DestroyInstance();
        driver->Step();
    }
}

// A Cyrillic or Arabic header hangs its tails below its line, and at its least size its rows
// fill a landscape bar, whose top is the window's top edge: the header keeps its margin below the
// bar's top (the old navigation's bar), or the least margin where the rows are taller than the
// bar (the new one's), and the plate reaches below the bar to hold the numbers.
TEST_F(DifficultySelectorTest, ATailedHeaderKeepsItsMarginBelowTheWindowsTopEdge)
{
    // The captions below need Cyrillic and Arabic glyphs, so the system fonts join the library
    // before any text is laid out.
    driver->world.GetSystem<engine::TextSystem>()->Library().AddSystemFonts();
    const bool wasNew = pelluvia::PelluviaController::IsNewNavi;
    struct BarCase
    {
        bool isNew;
        float height;
    };
    // The landscape bars at 1280x720: six paddings, and the least readable height.
    for (const BarCase bar : {BarCase{false, 6.0f * 9.6f}, BarCase{true, DifficultySelector::readableHeight}})
        for (const std::u16string_view caption :
             {std::u16string_view(u"Уровень"), std::u16string_view(u"المستوى")})
        {
            SCOPED_TRACE(std::string(bar.isNew ? "new" : "old") + " navigation, " +
                         engine::Utf::ToUtf8(caption));
            pelluvia::PelluviaController::IsNewNavi = bar.isNew;
            pelluvia::ColorUtils::UpdateColorTheme();
            pelluvia::Features::difficultyLevels = 4;
            engine::Object& plainBar = driver->world.CreateObject("TopBar");
            DifficultySelector* selector = DifficultySelector::Instance();
            selector->Init(plainBar, {0.0f, 30.0f, -10.0f}, {130.0f, bar.height});
            pelluvia::IPelText* header = selector->HeaderTxt();
            ASSERT_NE(header, nullptr);
            // The language follows from the first letter: Arabic begins at U+0600, and the
            // Cyrillic capital lies below it. The caption replaces the header's own text before
            // SetWidth and the step, so that everything measured afterwards belongs to it.
            header->SetText(
                pelluvia::TextUtils::PreprocessText(caption, caption[0] >= u'\u0600' ? "ar" : "ru"));
            selector->SetWidth(4.0f * DifficultySelector::widthPerLevel);
            driver->Step();
            const auto headerInk = pelluvia::IPelText::InkSpan(*header);
            ASSERT_TRUE(headerInk.has_value());
            const float top = bar.height / 2.0f;
            const float margin =
                std::max(DifficultySelector::rowMargin, DifficultySelector::rowMarginShare * bar.height);
            // Finds the lower edge of the lowest number, starting from the bar's top so that the
            // first ink found lowers it. A number without ink is reported and skipped, since its
            // empty span must not be read; an ASSERT cannot stand here because it returns no value
            // from a lambda that yields a float.
            const float numbersBottom = [&]
            {
                float lowest = top;
                for (int idx = 0; idx < 4; ++idx)
                {
                    pelluvia::IPelText* number = selector->LevelLabel(idx);
                    const auto ink = number ? pelluvia::IPelText::InkSpan(*number) : std::nullopt;
                    EXPECT_TRUE(ink.has_value()) << "number " << idx + 1;
                    if (!ink) continue;
                    EXPECT_GE(headerInk->first - ink->second, DifficultySelector::rowGap - 0.01f)
                        << "number " << idx + 1 << " stays clear below the header";
                    lowest = std::min(lowest, ink->first);
                }
                return lowest;
            }();
            const float rows = headerInk->second - numbersBottom;
            // The rows reach from the header's top to the lowest number. If they fit, the top
            // margin is the wanted one or whatever room is left, whichever is less: rows of 50 in
            // the 57.6 bar leave 7.6, so a wish for 10 would be cut to that and the numbers would
            // stand on the bottom edge. If they do not fit, only the least margin is asked for and
            // the numbers may pass below the bar.
            if (rows <= bar.height)
            {
                // The bar's room goes to the top margin first.
                const float topMargin =
                    std::min(std::max(DifficultySelector::edgeMargin, margin), bar.height - rows);
                EXPECT_LE(headerInk->second, top - topMargin + 0.01f)
                    << "the header keeps its margin below the bar's top";
                EXPECT_GE(numbersBottom, -top - 0.01f) << "the numbers stay inside the bar";
            }
            else
            {
                EXPECT_LE(headerInk->second, top - DifficultySelector::rowMargin + 0.01f)
                    << "the header keeps the least margin below the bar's top";
            }
            const auto* plate = selector->ButtonsPanel();
            ASSERT_NE(plate, nullptr);
            const float plateHeight = plate->GetComponent<pelluvia::PelSprite>()->Size().y;
            // The plate's position is its centre, so half the height on either side gives its
            // edges. Only the top edge is tied to the bar; the bottom must follow the numbers even
            // where they leave it.
            const float plateBottom = plate->LocalPosition().y - plateHeight / 2.0f;
            EXPECT_LE(plate->LocalPosition().y + plateHeight / 2.0f, top + 0.01f)
                << "the plate's top in the bar";
            EXPECT_LE(plateBottom, numbersBottom - DifficultySelector::rowMargin + 0.01f)
                << "the plate holds the numbers";
            // In either look the numbers stand on a tab, not on the bar's grain.
            EXPECT_GE(plate->GetComponent<pelluvia::PelSprite>()->Color().a, 0.99f) << "the plate is drawn";
            DifficultySelector::DestroyInstance();
            driver->Step();
        }
    pelluvia::PelluviaController::IsNewNavi = wasNew;
    pelluvia::ColorUtils::UpdateColorTheme();
}

TEST_F(DifficultySelectorTest, TheArrowsHideAtTheEndsOfTheLevels)
{
    DifficultySelector& selector = Make(4);
    // Opens at the first level, not as an introduction. The arrows hide by shrinking, not by being
    // switched off, so the test waits for the animation and then reads their scale.
    selector.ShowInfoBubble(0, false);
    Seconds(0.3);
    EXPECT_LT(selector.PrevButton()->GetObject().LocalScale().x, 0.01f) << "no level before the first";
    EXPECT_FLOAT_EQ(selector.NextButton()->GetObject().LocalScale().x, 1.0f);
    // Three steps lead from level 0 to 3, the last index of four levels; the fourth step further
    // down must change nothing.
    selector.OnPrevNextBtn(1);
    selector.OnPrevNextBtn(1);
    selector.OnPrevNextBtn(1);
    Seconds(0.3);
    EXPECT_EQ(selector.SelectedLevel(), 3);
    EXPECT_FLOAT_EQ(selector.PrevButton()->GetObject().LocalScale().x, 1.0f);
    EXPECT_LT(selector.NextButton()->GetObject().LocalScale().x, 0.01f) << "no level after the last";
    selector.OnPrevNextBtn(1);
    EXPECT_EQ(selector.SelectedLevel(), 3) << "clamped";
}

TEST_F(DifficultySelectorTest, TheBubbleCannotCloseWhileItOpens)
{
    DifficultySelector& selector = Make(4);
    selector.OnLevelButton(1);
    ASSERT_NE(selector.InfoBubble(), nullptr);
    Seconds(0.05);
    // Only 3 frames after the press the bubble is still opening, so this request is dropped, not
    // kept for later: the bubble is still there to be closed by the second call.
    selector.DestroyBubble();
    EXPECT_NE(selector.InfoBubble(), nullptr);
    Seconds(0.2);
    ASSERT_TRUE(selector.AllowDestroy());
    selector.DestroyBubble();
    // Closing has two stages: the bubble's pointer is null at once, while IsShowBubble stays true
    // during the fade. Code that waits for the screen to be free must ask the latter.
    EXPECT_EQ(selector.InfoBubble(), nullptr);
    EXPECT_TRUE(selector.IsShowBubble()) << "until the overlay has faded";
    Seconds(0.4);
    EXPECT_FALSE(selector.IsShowBubble());
}

TEST_F(DifficultySelectorTest, ConfirmingTheStoredLevelOnlyCloses)
{
    pelluvia::Settings::SetLevelOfDifficulty(1);
    DifficultySelector& selector = Make(4);
    selector.ShowInfoBubble(1, false);
    Seconds(0.2);
    EXPECT_FALSE(selector.ConfirmButton()->Enabled()) << "the stored level needs no confirming";
    // The handler is called directly, past the disabled button, to show that it copes with the
    // stored level on its own: the setting stays and the bubble closes.
    selector.OnConfirmBtn(1);
    EXPECT_EQ(pelluvia::Settings::LevelOfDifficulty(), 1);
    EXPECT_EQ(selector.InfoBubble(), nullptr);
}

TEST_F(DifficultySelectorTest, ConfirmingAnotherLevelStoresIt)
{
    pelluvia::Settings::SetLevelOfDifficulty(0);
    DifficultySelector& selector = Make(4);
    selector.ShowInfoBubble(0, false);
    Seconds(0.2);
    // Two steps from level 0 select level 2. Browsing in the bubble stores nothing by itself; the
    // setting changes with the confirm below.
    selector.OnPrevNextBtn(1);
    selector.OnPrevNextBtn(1);
    Seconds(0.35);
    EXPECT_TRUE(selector.ConfirmButton()->Enabled());
    selector.OnConfirmBtn(1);
    EXPECT_EQ(pelluvia::Settings::LevelOfDifficulty(), 2);
    // The numbers in the bar are recoloured by the confirm itself, without a refresh: the new
    // level takes the highlight and the old one loses it.
    EXPECT_EQ(selector.LevelLabel(2)->Color(), selector.GetTextColor(2, 2));
    EXPECT_EQ(selector.LevelLabel(0)->Color(), selector.GetTextColor(2, 0));
}

TEST_F(DifficultySelectorTest, AConfirmWhileTheBubbleOpensStoresTheLevelAndLeavesItOpen)
{
    pelluvia::Settings::SetLevelOfDifficulty(0);
    DifficultySelector& selector = Make(4);
    selector.ShowInfoBubble(2, false);
    Seconds(0.05);
    // Makes sure that the bubble is still opening; once closing is allowed, the confirm would take
    // the ordinary path and the case would not be tested.
    ASSERT_FALSE(selector.AllowDestroy());
    selector.OnConfirmBtn(1);
    EXPECT_EQ(pelluvia::Settings::LevelOfDifficulty(), 2) << "the child's choice is taken";
    EXPECT_EQ(selector.LevelLabel(2)->Color(), selector.GetTextColor(2, 2));
    EXPECT_NE(selector.InfoBubble(), nullptr) << "only the closing waits for the bubble to open";
}

TEST_F(DifficultySelectorTest, TheIntroductionHidesTheArrowsAndConfirmsWithOk)
{
    pelluvia::Settings::SetLevelOfDifficulty(1);
    DifficultySelector& selector = Make(4);
    // The introduction presents level 2 while level 1 is stored, so the two can be told apart in
    // every check that follows.
    selector.ShowInfoBubble(2, true);
    Seconds(0.2);
    EXPECT_TRUE(selector.ShowIntro());
    EXPECT_LT(selector.PrevButton()->GetObject().LocalScale().x, 0.01f);
    EXPECT_LT(selector.NextButton()->GetObject().LocalScale().x, 0.01f);
    // The confirm button carries id 0 here, where the ordinary confirm passes 1 to the handler. It
    // is also enabled without any choice having been made.
    EXPECT_EQ(selector.ConfirmButton()->Id(), 0);
    EXPECT_TRUE(selector.ConfirmButton()->Enabled());
    EXPECT_EQ(Shown(selector.ProgressStatsTxt()), pelluvia::Localization::Translate("Level") + ": 3");
    selector.OnConfirmBtn(0);
    EXPECT_FALSE(selector.ShowIntro());
    // Closing the introduction returns the selection from the presented level 2 to the stored
    // level 1.
    EXPECT_EQ(selector.SelectedLevel(), 1);
    EXPECT_EQ(pelluvia::Settings::LevelOfDifficulty(), 1) << "the introduction stores nothing";
}

TEST_F(DifficultySelectorTest, ARefreshRebuildsTheNumbersWhenTheLevelCountChanges)
{
    DifficultySelector& selector = Make(4);
    // The mode alone is not relied on to change the row of numbers; each switch is followed by a
    // Refresh, which compares and rebuilds it.
    pelluvia::Settings::SetDeveloperMode(true);
    selector.Refresh();
    EXPECT_EQ(selector.LevelCount(), 5) << "the universal level joins";
    EXPECT_EQ(Shown(selector.LevelLabel(4)), "5");
    pelluvia::Settings::SetDeveloperMode(false);
    selector.Refresh();
    EXPECT_EQ(selector.LevelCount(), 4);
    // After shrinking to four levels, index 4 is out of range and yields null, so no label of the
    // removed level can still be reached.
    EXPECT_EQ(selector.LevelLabel(4), nullptr);
}

} // namespace

#include "tasks/words/WordTiles.h"

#include "app/ColorUtils.h"
#include "app/PelluviaColors.h"
#include "tests/ui/ScreenWorldTest.h"
#include "ui/text/IPelText.h"

#include "engine/core/Object.h"
#include "engine/render/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

const engine::Text* Letter(const engine::Object& tile)
{
    const engine::Object* label = tile.FindChild("letterT");
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

struct TileColours
{
    const char* what;
    engine::Color letter;
    engine::Color tile;
};

class WordTilesTest : public ScreenWorldTest
{
};

// The grids' letters keep their colours and read on the tiles' word colours, light and mid
// tones alike, through their rim: the screen check takes a text's own outline as its nearest
// background.
TEST_F(WordTilesTest, ALetterReadsOnItsRimWhateverTheTilesColour)
{
    const engine::Color white = ColorUtils::Theme(PelluviaColors::White);
    const engine::Color dark = ColorUtils::Theme(PelluviaColors::TextDefault);
    const TileColours cases[] = {
        {"white on the found yellow", white, ColorUtils::Theme(PelluviaColors::Yellow)},
        {"white on brown", white, ColorUtils::Theme(PelluviaColors::Brown)},
        {"dark on coral", dark, ColorUtils::HexToColor("#F27359FF")},
        {"dark on mid blue", dark, ColorUtils::HexToColor("#668CF2FF")},
        {"dark on cream", dark, ColorUtils::HexToColor("#F5E8CCFF")},
    };
    engine::Object& parent = World().CreateObject("grid");
    for (const TileColours& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Built in the resting colour, then lit as the child finds a word.
        engine::Object* tile = WordTiles::Tile(parent, "letter_0", {60.0f, 60.0f}, u"A",
                                               ColorUtils::Theme(PelluviaColors::Brown), c.letter, 0.0f);
        ASSERT_NE(tile, nullptr);
        WordTiles::SetColor(*tile, c.tile);
        const engine::Text* letter = Letter(*tile);
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(WordTiles::TextColor(*tile), c.letter) << "the letter keeps its colour";
        ASSERT_TRUE(letter->settings.outline.enabled);
        EXPECT_GE(ColorUtils::ContrastRatio(c.letter, letter->settings.outline.color), 4.5f);
        // A rim is read as the letter's background only from a twelfth of its em.
        if (ColorUtils::ContrastRatio(c.letter, c.tile) < 4.5f)
        {
            EXPECT_GE(letter->settings.outline.distance.x, letter->settings.fontSize / 12.0f);
        }
        World().DestroyImmediate(*tile);
    }
}

// A letter that changes its colour on a tile (the letters hint) takes the rim of its new colour.
// A bold letter that reads on its tile by itself stands solid, without a rim; on a tile it does
// not read on alone it keeps the rim it is read by.
TEST_F(WordTilesTest, ABoldLetterThatReadsOnItsTileStandsWithoutARim)
{
    const engine::Color dark{0.1f, 0.07f, 0.05f, 1.0f};
    const engine::Color coral = ColorUtils::HexToColor("#F27359FF");
    engine::Object& parent = World().CreateObject("grid");
    engine::Object* tile = WordTiles::Tile(parent, "letter_0", {60.0f, 60.0f}, u"A", coral, dark, 0.0f);
    ASSERT_NE(tile, nullptr);
    const engine::Text* letter = Letter(*tile);
    ASSERT_NE(letter, nullptr);
    WordTiles::SetBold(*tile);
    EXPECT_FALSE(letter->settings.outline.enabled) << "dark on coral";
    WordTiles::SetColor(*tile, ColorUtils::Theme(PelluviaColors::Brown));
    ASSERT_TRUE(letter->settings.outline.enabled) << "dark on brown";
    EXPECT_GE(letter->settings.outline.distance.x, letter->settings.fontSize / 12.0f);
    WordTiles::SetColor(*tile, coral);
    EXPECT_FALSE(letter->settings.outline.enabled) << "dark on coral again";
    World().DestroyImmediate(*tile);
}

TEST_F(WordTilesTest, ALetterTakesTheRimOfItsNewColour)
{
    engine::Object& parent = World().CreateObject("grid");
    const engine::Color cream = ColorUtils::HexToColor("#F5E8CCFF");
    engine::Object* tile = WordTiles::Tile(parent, "letter_0", {60.0f, 60.0f}, u"A", cream,
                                           ColorUtils::Theme(PelluviaColors::TextDefault), 0.0f);
    ASSERT_NE(tile, nullptr);
    const engine::Color white = ColorUtils::Theme(PelluviaColors::White);
    WordTiles::SetTextColor(*tile, white);
    const engine::Text* letter = Letter(*tile);
    ASSERT_NE(letter, nullptr);
    EXPECT_GE(ColorUtils::ContrastRatio(white, letter->settings.outline.color), 4.5f);
}

// A letter stands in the middle of its tile by what it covers. Arabic letters come from a
// fallback font whose bowls and tails hang well below the text font's baseline: centred by the
// font's line box they would sit low and spill over the tile's lower edge. A Latin letter keeps the
// line box, so a row of its tiles shares one baseline.
TEST_F(WordTilesTest, AnArabicLetterStandsInTheMiddleOfItsTile)
{
    engine::Object& parent = World().CreateObject("grid");
    const engine::Color cream = ColorUtils::HexToColor("#F5E8CCFF");
    const engine::Color dark = ColorUtils::Theme(PelluviaColors::TextDefault);
    const float side = 80.0f;
    // waw, meem, hah, ain, sad, alef and a word on a word tile.
    for (const std::u16string_view text :
         {u"\u0648", u"\u0645", u"\u062D", u"\u0639", u"\u0635", u"\u0627", u"\u0631\u0627\u0639\u064A"})
    {
        SCOPED_TRACE(static_cast<int>(text.front()));
        engine::Object* tile = WordTiles::Tile(parent, "letter_0", {side, side}, text, cream, dark,
                                               text.size() == 1 ? 0.0f : 40.0f);
        ASSERT_NE(tile, nullptr);
        const IPelText* label = IPelText::FindIn(*tile, "letterT");
        ASSERT_NE(label, nullptr);
        const auto ink = IPelText::InkSpan(*label);
        ASSERT_TRUE(ink.has_value());
        EXPECT_NEAR(0.5f * (ink->first + ink->second), 0.0f, 0.03f * side);
        EXPECT_GT(ink->first, -side / 2.0f) << "the letter stays above the tile's lower edge";
        World().DestroyImmediate(*tile);
    }
    engine::Object* latin = WordTiles::Tile(parent, "letter_0", {side, side}, u"g", cream, dark, 0.0f);
    ASSERT_NE(latin, nullptr);
    IPelText* label = IPelText::FindIn(*latin, "letterT");
    ASSERT_NE(label, nullptr);
    const auto onTheLine = IPelText::InkSpan(*label);
    label->SetAlignByGeometry(false);
    EXPECT_EQ(IPelText::InkSpan(*label), onTheLine);
}

} // namespace
} // namespace pelluvia::test

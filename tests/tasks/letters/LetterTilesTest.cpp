#include "tasks/letters/LetterTiles.h"

#include "tests/ui/ScreenWorldTest.h"
#include "ui/text/IPelText.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

class LetterTilesTest : public ScreenWorldTest
{
};

// A letter or word tile's Arabic text stands in the middle of its face, by what it covers: centred
// by the font's line box, a waw, meem or hah sat low and ran over the face's lower edge. A Latin
// letter keeps its line.
TEST_F(LetterTilesTest, AnArabicTextStandsInTheMiddleOfItsFace)
{
    engine::Object& parent = World().CreateObject("row");
    const float side = 80.0f;
    const LetterTiles::Look look;
    for (const std::u16string_view letter : {u"\u0648", u"\u0645", u"\u062D", u"\u0627"})
    {
        SCOPED_TRACE(static_cast<int>(letter.front()));
        engine::Object& tile = LetterTiles::Create(parent, "letter", letter, {side, side}, look);
        const IPelText* text = LetterTiles::Text(tile);
        ASSERT_NE(text, nullptr);
        const auto ink = IPelText::InkSpan(*text);
        ASSERT_TRUE(ink.has_value());
        EXPECT_NEAR(0.5f * (ink->first + ink->second), 0.0f, 0.03f * side);
        EXPECT_GT(ink->first, -side / 2.0f) << "the letter stays on its face";
    }
    // A word tile: "shepherd".
    engine::Object& word =
        LetterTiles::CreateWord(parent, "word", u"\u0631\u0627\u0639\u064A", side, 40.0f, 10.0f, look);
    const IPelText* text = LetterTiles::Text(word);
    ASSERT_NE(text, nullptr);
    const auto ink = IPelText::InkSpan(*text);
    ASSERT_TRUE(ink.has_value());
    EXPECT_NEAR(0.5f * (ink->first + ink->second), 0.0f, 0.03f * side);

    engine::Object& latin = LetterTiles::Create(parent, "latin", u"g", {side, side}, look);
    IPelText* label = LetterTiles::Text(latin);
    ASSERT_NE(label, nullptr);
    const auto onTheLine = IPelText::InkSpan(*label);
    label->SetAlignByGeometry(false);
    EXPECT_EQ(IPelText::InkSpan(*label), onTheLine);
}

} // namespace
} // namespace pelluvia::test

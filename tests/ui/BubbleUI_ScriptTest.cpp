/*
 * Checks how speech bubbles split, size, place and fade their texts, by building real bubbles in a
 * test world and reading back the resulting objects. The fixture first registers the text
 * template, then a helper creates a bubble with a margin of 20 on each side, and the test bodies
 * update it and compare fonts, positions and colours. Expected sizes follow from that margin: a
 * bubble 500 wide leaves 460 for text. Fades need the driver to be stepped before their result can
 * be read. Screen dimensions are static values, so tests that depend on them set them before
 * laying anything out.
 */
#include "tests/ui/TextTestWorld.h"

#include "app/ColorUtils.h"
#include "ui/text/AddUiText.h"
#include "ui/widgets/BubbleTexts.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/Bubble_Script.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using pelluvia::BubbleUI_Script;
using pelluvia::IPelText;

// Bubbles whose texts use the fixed-advance test font (letters s / 2 wide at size s).
class BubbleUI_ScriptTest : public test::TextTestWorld
{
protected:
    // Registration happens in the constructor so that the template exists before a test body
    // creates its first bubble.
    BubbleUI_ScriptTest()
    {
        auto& templates = driver.world.GetOrAddSystem<engine::Templates>();
        templates.Register("Prefabs/Common/TextUI",
                           [](engine::World& world, engine::Object* parent) -> engine::Object&
                           {
                               engine::Object& object = world.CreateObject("TextUI", parent);
                               // With a starting size of 60 and letters half as wide as the size,
                               // a five-letter word measures 150, so layouts can be worked out by
                               // hand.
                               pelluvia::AddUiText::Values values;
                               values.fontSize = 60;
                               values.fontSizeDef = 60;
                               values.isCanvas = false;
                               values.lineSpacing = 1.0f;
                               object.AddComponent<pelluvia::AddUiText>(values);
                               auto& library = world.GetOrAddSystem<engine::TextSystem>().Library();
                               // The Text is looked up on the object after AddUiText has been
                               // added and is used without a check, so this order relies on that
                               // component bringing a Text with it.
                               object.GetComponent<engine::Text>()->settings.font = library.GetFont("Mono");
                               return object;
                           });
    }

    BubbleUI_Script& Make(std::u16string_view text, engine::Vec2 size, float tailYpos = 0.0f,
                          float tailXpos = 0.0f)
    {
        BubbleUI_Script* bubble =
            BubbleUI_Script::Create(text, size, "Bubble", nullptr, 0.0f, true, tailYpos, tailXpos,
                                    {20.0f, 20.0f, 20.0f, 20.0f}, "", {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1.0f});
        // An ASSERT cannot be used here, because it needs a function that returns void.
        EXPECT_NE(bubble, nullptr);
        return *bubble;
    }
};

TEST_F(BubbleUI_ScriptTest, TheBracketedReferenceBecomesTheSubTitle)
{
    BubbleUI_Script& bubble = Make(u"Who made it? [Gen 1:1]", {600.0f, 300.0f});
    // The split drops the brackets but leaves the blank before them in the title.
    EXPECT_EQ(bubble.GetTitleText(), u"Who made it? ");
    EXPECT_EQ(bubble.SubTitleText(), u"Gen 1:1");
    ASSERT_NE(bubble.SubTitleTextMesh(), nullptr);
    EXPECT_TRUE(bubble.SubTitleTextMesh()->Object().ActiveSelf());
    EXPECT_EQ(bubble.SubTitleTextMesh()->Object().Name(), "subTextUI");
    // The sub-title sits below the title.
    EXPECT_LT(bubble.SubTitleTextMesh()->Object().LocalPosition().y,
              bubble.TitleTextMesh()->Object().LocalPosition().y);

    // A text that is bracketed from end to end stays the title, brackets included. The sub-title
    // object from the first text is kept and only deactivated, which is why its mesh can still be
    // read below.
    bubble.BubbleAllUpdate(u"[All title]", u"");
    EXPECT_EQ(bubble.GetTitleText(), u"[All title]");
    EXPECT_FALSE(bubble.SubTitleTextMesh()->Object().ActiveSelf());
}

// A sub-title of its own colour (the lesson info's title bubble takes one from the lesson)
// stands on the same picture as the title: it wears the title's shadow, and keeps its colour.
TEST_F(BubbleUI_ScriptTest, TheSubTitleWearsTheTitlesShadowInItsOwnColour)
{
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    // Create is called directly because Make does not pass on the trailing arguments, among them
    // the shadow colour and the sub-title's hex colour.
    BubbleUI_Script* bubble = BubbleUI_Script::Create(
        u"Mark words [Second catalogue]", {600.0f, 300.0f}, "Bubble", nullptr, 0.0f, false, 0.0f, 0.0f,
        {20.0f, 20.0f, 20.0f, 0.0f}, "", {1, 1, 1, 0}, {0.1f, 0.14f, 0.5f, 1.0f}, white, false, 7, "#3949AB");
    ASSERT_NE(bubble, nullptr);
    for (IPelText* text : {bubble->TitleTextMesh(), bubble->SubTitleTextMesh()})
    {
        ASSERT_NE(text, nullptr);
        SCOPED_TRACE(text->Object().Name());
        const auto* drawn = text->Object().GetComponent<engine::Text>();
        ASSERT_NE(drawn, nullptr);
        EXPECT_TRUE(drawn->settings.shadow.enabled);
        EXPECT_EQ(drawn->settings.shadow.color, white);
    }
    // The hex colour has to survive the shadow being applied, so text colour and shadow colour are
    // checked separately.
    EXPECT_EQ(bubble->SubTitleTextMesh()->Color(), pelluvia::ColorUtils::HexToColor("#3949AB"));
}

TEST_F(BubbleUI_ScriptTest, TailSideFollowsItsHeightAndNoTailWithoutAnX)
{
    // The rows pin the boundary: a height of 50 still gives the bottom tail and 51 the top one. An
    // x of exactly 0 means no tail, even at height 80.
    const struct
    {
        float y;
        float x;
        const char* tail;
    } cases[] = {{50.0f, 10.0f, "tailB"}, {51.0f, 10.0f, "tailT"}, {80.0f, 0.0f, nullptr}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.y);
        BubbleUI_Script& bubble = Make(u"Hello", {400.0f, 200.0f}, row.y, row.x);
        // Both tail objects are looked up in each row, since the bubble holds the two as children
        // and shows at most one. Without a tail both must be inactive.
        engine::Object* top = bubble.GetObject().FindChild("tailT");
        engine::Object* bottom = bubble.GetObject().FindChild("tailB");
        if (!row.tail)
        {
            EXPECT_EQ(bubble.Tail(), nullptr);
            EXPECT_FALSE(top->ActiveSelf());
            EXPECT_FALSE(bottom->ActiveSelf());
            continue;
        }
        ASSERT_NE(bubble.Tail(), nullptr);
        EXPECT_EQ(bubble.Tail()->Name(), row.tail);
        // Wrapping the name in std::string compares the characters; two plain char pointers would
        // compare addresses.
        EXPECT_EQ(bubble.IsTailTop(), std::string(row.tail) == "tailT");
        EXPECT_FLOAT_EQ(bubble.Tail()->LocalPosition().x, row.x);
        // Against the bubble: half the bubble and half the tail away from its centre.
        const float offset = 100.0f + bubble.Tail()->GetComponent<engine::SpriteRenderer>()->size.y / 2.0f;
        // The 100 is half the bubble's height of 200. Taking the absolute value lets one check
        // serve a tail above the centre and one below it.
        EXPECT_FLOAT_EQ(std::abs(bubble.Tail()->LocalPosition().y), offset);
    }
}

TEST_F(BubbleUI_ScriptTest, ABubbleWithoutTitleKeepsTheBlankHeight)
{
    BubbleUI_Script& bubble = Make(u"", {300.0f, 400.0f});
    // The width is kept as asked, while the requested height of 400 gives way to 115 because there
    // is no title.
    EXPECT_EQ(bubble.BubbleSize(), engine::Vec2(300.0f, 115.0f));
}

TEST_F(BubbleUI_ScriptTest, AZeroSizeUsesTheSetUpSizeForTheTextArea)
{
    BubbleUI_Script& bubble = Make(u"Hello there", {500.0f, 200.0f});
    // No size is passed here, so the 500 by 200 from Make has to remain in force.
    bubble.BubbleAllUpdate(u"Another title", u"An answer");
    EXPECT_EQ(bubble.BubbleSize(), engine::Vec2(500.0f, 200.0f));
    IPelText* answer = bubble.AnswerTextMesh();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->Object().Name(), "answText");
    EXPECT_EQ(bubble.GetAnswerText(), u"An answer");
    // 500 less the margins of 20 on the left and right.
    EXPECT_FLOAT_EQ(answer->TextContainerSize().x, 460.0f);
    EXPECT_LT(answer->Object().LocalPosition().y, bubble.TitleTextMesh()->Object().LocalPosition().y);
}

// An answer's leading line feed is dropped (its lines keep theirs); an empty answer hides the
// answer text made before.
TEST_F(BubbleUI_ScriptTest, AnAnswerLosesItsLeadingLineFeedAndAnEmptyOneHidesIt)
{
    BubbleUI_Script& bubble = Make(u"Who?", {600.0f, 400.0f});
    bubble.BubbleAllUpdate(u"Who?", u"\nNoah\nMoses");
    // Just the first line feed goes; the one between the two names stays.
    EXPECT_EQ(bubble.GetAnswerText(), u"Noah\nMoses");
    IPelText* answer = bubble.AnswerTextMesh();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->Text(), u"Noah\nMoses");
    bubble.BubbleAllUpdate(u"Who?", u"");
    // The pointer was taken before the update, so this also relies on the answer object being
    // deactivated rather than destroyed.
    EXPECT_FALSE(answer->Object().ActiveSelf());
}

// The chosen answers listed a line each under the title of a wide, low bubble (a memory game's
// found cards) would crowd the title below a readable size; they run on in one paragraph
// instead, and title and list read at 15 px of a 720 px high screen. A short list keeps its lines.
TEST_F(BubbleUI_ScriptTest, AListOfAnswersTooLongForItsLinesRunsOnInOneParagraph)
{
    // Set before the bubbles are made, so that the font sizes below are judged for a screen of
    // 1280 by 720.
    pelluvia::PelluviaController::ScreenWidth = 1280.0f;
    pelluvia::PelluviaController::ScreenHeight = 720.0f;
    const struct
    {
        const char16_t* answer;
        bool runsOn;
    } cases[] = {
        {u"- day\n- day\n- hill\n- hill\n- ship\n- ship", true},
        {u"- day", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.runsOn);
        BubbleUI_Script& bubble = Make(u"Pairs of words", {1200.0f, 110.0f});
        bubble.BubbleAllUpdate(u"Pairs of words", c.answer);
        IPelText* answer = bubble.AnswerTextMesh();
        ASSERT_NE(answer, nullptr);
        // This holds for both rows: the long list has its line feeds replaced, and the single
        // entry never had one.
        EXPECT_EQ(bubble.GetAnswerText().find(u'\n') == std::u16string::npos, true);
        // The stored answer may differ from the one passed in only where the list is expected to
        // run on.
        EXPECT_EQ(bubble.GetAnswerText() != std::u16string(c.answer), c.runsOn);
        for (const IPelText* text :
             {static_cast<const IPelText*>(bubble.TitleTextMesh()), static_cast<const IPelText*>(answer)})
            EXPECT_GE(text->GetFontSize(), 15.0f);
        // Positions are taken as the centres of the text containers, so the title's foot is its y
        // less half its height, and the answer's top is its y plus half its height. The small
        // tolerance absorbs float rounding.
        const float titleFoot = bubble.TitleTextMesh()->Object().LocalPosition().y -
                                0.5f * bubble.TitleTextMesh()->TextContainerSize().y;
        EXPECT_LE(answer->Object().LocalPosition().y + 0.5f * answer->TextContainerSize().y,
                  titleFoot + 1e-3f)
            << "the list stands under the title";
        // Each row's bubble is removed before the next is built, so the pointers to its texts must
        // not be used past this point.
        driver.world.DestroyImmediate(bubble.GetObject());
    }
}

// Title sizes never go below 8 in the shrinking loops, however little room there is.
TEST_F(BubbleUI_ScriptTest, ATitleFarTooHighShrinksButNotBelowEight)
{
    const struct
    {
        engine::Vec2 size;
        float atMost;
    } cases[] = {
        // One line of 45 into a text area 15 high: 45 / (2/3 + 1) = 27 first, then by ones.
        {{2000.0f, 55.0f}, 27.0f},
        {{200.0f, 41.0f}, 8.0f},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.size.y);
        BubbleUI_Script& bubble = Make(u"Title words", row.size);
        EXPECT_LE(bubble.GetFontSize(), static_cast<int>(row.atMost));
        EXPECT_GE(bubble.GetFontSize(), 8);
    }
}

TEST_F(BubbleUI_ScriptTest, AnswerBubblesShrinkTogetherUntilTheColumnFits)
{
    BubbleUI_Script& bubble = Make(u"Title", {300.0f, 150.0f});
    bubble.ForceSetFontSize(40);
    const std::vector<std::u16string> answers = {u"first answer", u"second answer", u"third answer"};
    // The returned value is the height of the whole column, which has to fit the 150 passed in.
    const float total = bubble.BubbleAnswersUpdate(answers, {300.0f, 150.0f});
    ASSERT_EQ(bubble.SpriteBubbles().size(), 3u);
    // The names carry the index of the bubble; the check starts at the second one.
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_EQ(bubble.SpriteBubbles()[i]->Name(), "bubbleSprite_" + std::to_string(i));
    EXPECT_LE(total, 150.0f);
    // The column runs downward from the top of the area.
    EXPECT_GT(bubble.SpriteBubbles()[0]->LocalPosition().y, bubble.SpriteBubbles()[1]->LocalPosition().y);
    EXPECT_GT(bubble.SpriteBubbles()[1]->LocalPosition().y, bubble.SpriteBubbles()[2]->LocalPosition().y);

    // This also empties the list, so pointers taken from it earlier must not be used afterwards.
    bubble.DestroySpriteBubbles();
    EXPECT_TRUE(bubble.SpriteBubbles().empty());
}

TEST_F(BubbleUI_ScriptTest, FadeTakesImageAndTextsToTheEndAlpha)
{
    // The tail position is given so that there is a tail to fade: x is not 0, and a height of 20
    // selects the bottom one.
    BubbleUI_Script& bubble = Make(u"Fading [Ref]", {400.0f, 200.0f}, 20.0f, 30.0f);
    int done = 0;
    bubble.DoFade(0.0f, 0.3f, [&] { ++done; });
    // The 40 steps must together cover the fade's 0.3 seconds, so a step may not be shorter than
    // 7.5 ms.
    driver.Steps(40);
    // The callback runs once for the whole fade, not once for each of the faded parts.
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(bubble.TitleTextMesh()->Color().a, 0.0f);
    EXPECT_FLOAT_EQ(bubble.SubTitleTextMesh()->Color().a, 0.0f);
    EXPECT_FLOAT_EQ(
        bubble.GetObject().FindChild("bubbleSprite")->GetComponent<engine::SpriteRenderer>()->color.a, 0.0f);
    EXPECT_FLOAT_EQ(bubble.Tail()->GetComponent<engine::SpriteRenderer>()->color.a, 0.0f);
}

TEST_F(BubbleUI_ScriptTest, FadeMovesOnlyTheAlphaOfEachTextsOwnColour)
{
    BubbleUI_Script& bubble = Make(u"Fading [Ref]", {400.0f, 200.0f});
    // The answer text comes into being with this update. The title is repeated with its brackets,
    // because one without them would hide the sub-title.
    bubble.BubbleAllUpdate(u"Fading [Ref]", u"An answer");
    IPelText* title = bubble.TitleTextMesh();
    IPelText* sub = bubble.SubTitleTextMesh();
    IPelText* answer = bubble.AnswerTextMesh();
    ASSERT_TRUE(title && sub && answer);
    const engine::Color titleColour{0.1f, 0.2f, 0.3f, 1.0f};
    const engine::Color subColour{0.9f, 0.5f, 0.0f, 1.0f};
    const engine::Color answerColour{0.0f, 0.6f, 0.8f, 1.0f};
    // Three different colours are set before the fade starts, so a fade that wrote one shared
    // colour to the texts would show up. The title, for example, must end at 0.1, 0.2, 0.3 with
    // alpha 0.25.
    title->SetColor(titleColour);
    sub->SetColor(subColour);
    answer->SetColor(answerColour);

    bubble.DoFade(0.25f, 0.3f);
    driver.Steps(40);
    const struct
    {
        const char* name;
        IPelText* text;
        engine::Color colour;
    } rows[] = {
        {"title", title, titleColour}, {"sub-title", sub, subColour}, {"answer", answer, answerColour}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const engine::Color shown = row.text->Color();
        EXPECT_NEAR(shown.r, row.colour.r, 1e-4f);
        EXPECT_NEAR(shown.g, row.colour.g, 1e-4f);
        EXPECT_NEAR(shown.b, row.colour.b, 1e-4f);
        EXPECT_NEAR(shown.a, 0.25f, 1e-4f);
    }
}

// The older bubbles shrink their texts by an accelerating scale down to a tenth at most.
TEST(Bubble_ScriptTest, ShrinkScaleEndsWithinTheHeightOrAtATenth)
{
    const struct
    {
        float total;
        float maxHeight;
    } cases[] = {{200.0f, 100.0f}, {50.0f, 100.0f}, {1e6f, 1.0f}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.total);
        const float scale = pelluvia::Bubble_Script::ShrinkScale(1.0f, row.total, row.maxHeight);
        if (row.total <= row.maxHeight)
            EXPECT_FLOAT_EQ(scale, 1.0f);
        else if (row.total * 0.1f > row.maxHeight)
            EXPECT_LE(scale, 0.1f);
        else
            EXPECT_LE(row.total * scale, row.maxHeight);
        // The last step may carry the scale somewhat past a tenth, so the lower bound is set at
        // 0.05 instead of 0.1.
        EXPECT_GT(scale, 0.05f);
    }
}

TEST_F(BubbleUI_ScriptTest, QuestionAndAnswerBubbleSizesItsSpriteByTheScreen)
{
    pelluvia::PelluviaController::ScreenHeight = 700.0f;
    engine::Object& root = driver.world.CreateObject("QA");
    root.AddComponent<engine::SpriteRenderer>().size = {300.0f, 10.0f};
    // The two texts are created before BubbleTexts is added and are not handed to it, so the
    // component has to find them under its own object.
    IPelText* quest = pelluvia::UTextCreate::CreateUiTextGO(&root, "questText", false);
    IPelText* answer = pelluvia::UTextCreate::CreateUiTextGO(&root, "answerText", false);
    quest->Object().SetLocalPosition({0.0f, 40.0f, -1.0f});
    auto& texts = root.AddComponent<pelluvia::BubbleTexts>();
    const float alone = texts.SetTexts(u"Question", u"", false);
    // Without an answer the height is that of the question plus a fixed 200, and the screen plays
    // no part.
    EXPECT_NEAR(alone, quest->RenderedHeight() + 200.0f, 1e-3f);
    const float both = texts.SetTexts(u"Question", u"Answer", true);
    // An answer adds its own height and a fifteenth of the screen height, here about 46.67. The
    // rendered heights are read after SetTexts, so they belong to the new layout.
    EXPECT_NEAR(both, quest->RenderedHeight() + answer->RenderedHeight() + 200.0f + 700.0f / 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(quest->Object().LocalScale().y, 0.8f);
    // The answer is placed from the question's y of 40, down by the question's height and a gap of
    // 20. A question 50 high would put it at -30.
    EXPECT_NEAR(answer->Object().LocalPosition().y, 40.0f - quest->RenderedHeight() - 20.0f, 1e-3f);
    // The returned height is also the one written to the sprite, replacing the 10 it started with.
    EXPECT_FLOAT_EQ(root.GetComponent<engine::SpriteRenderer>()->size.y, both);
}

} // namespace

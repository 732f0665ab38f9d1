#include "tasks/words/TextWithMissingWords.h"

#include "app/ColorUtils.h"
#include "app/LetterForms.h"
#include "app/PelluviaController.h"
#include "app/TextUtils.h"
#include "tests/tasks/words/WordsFixture.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/IPelText.h"
#include "ui/text/TextBox.h"
#include "ui/text/UTextCreate.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Anchor.h"
#include "engine/render/Text.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

std::u16string Blank(std::size_t letters)
{
    return engine::Utf::ToUtf16(UTextCreate::ColorOpenTag()) + u"#00ff0000>" +
           std::u16string(letters, TextWithMissingWords::blankCharacter) +
           engine::Utf::ToUtf16(UTextCreate::ColorCloseTag());
}

TEST(TextWithMissingWordsTextTest, EachBracketBecomesATransparentDashRunOfItsWordsLength)
{
    const struct Case
    {
        const char* what;
        std::u16string text;
        std::u16string shown;
        std::vector<std::u16string> words;
    } cases[] = {
        {"two words, upper-cased",
         u"God so [loved] the [world] today",
         u"God so " + Blank(5) + u" the " + Blank(5) + u" today",
         {u"LOVED", u"WORLD"}},
        {"a closing bracket at the end gets a space",
         u"Love your [neighbour]",
         u"Love your " + Blank(9) + u" ",
         {u"NEIGHBOUR"}},
        {"apostrophes vanish and the glued letters are upper-cased",
         u"[God]'s grace",
         Blank(3) + u"S grace",
         {u"GOD"}},
        {"a bracket with a space or a hyphen is a blank too",
         u"the [Holy Spirit] and the [first-born].",
         u"the " + Blank(11) + u" and the " + Blank(10) + u".",
         {u"HOLY SPIRIT", u"FIRST-BORN"}},
        {"no brackets, no words", u"In the beginning.", u"In the beginning.", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TextWithMissingWords::Processed processed = TextWithMissingWords::ProcessMissingWords(c.text);
        EXPECT_EQ(processed.text, c.shown);
        EXPECT_EQ(processed.words, c.words);
    }
}

// The widget on an area of its own, 600 x 200 scene units at the origin.
class TextWithMissingWordsTest : public WordsTest
{
protected:
    TextWithMissingWords& Make(std::u16string_view text,
                               int alignment = static_cast<int>(engine::Anchor::UpperCenter),
                               bool firstLetter = false, bool wholeWords = false, float height = 200.0f)
    {
        engine::Object& area = driver.world.CreateObject("work2");
        area.AddComponent<engine::BoxCollider>().size = {600.0f, height, 1.0f};
        TextWithMissingWords* made = TextWithMissingWords::CreateInstance(
            &area, text, true, 8.0f, alignment, "", {0.0f, 0.0f, 0.0f, 0.0f}, firstLetter, wholeWords);
        EXPECT_NE(made, nullptr);
        return *made;
    }

    // Calls of the start and end handlers.
    int starts = 0;
    int ends = 0;
    void Listen(TextWithMissingWords& widget)
    {
        widget.SubscribOnStartTypeEffect(widget, [this] { ++starts; });
        widget.SubscribOnEndTypeEffect(widget, [this] { ++ends; });
    }
};

TEST_F(TextWithMissingWordsTest, TheBoxesShowDashesTheFirstLetterOrTheWholeWordAsAsked)
{
    const struct Case
    {
        const char* what;
        bool firstLetter;
        bool wholeWords;
        std::u16string boxes;
    } cases[] = {
        {"neither", false, false, u"-----"},
        {"the first letter", true, false, u"L----"},
        {"the whole word", false, true, u"LOVED"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TextWithMissingWords& widget = Make(u"God so [loved] us.", 7, c.firstLetter, c.wholeWords);
        ASSERT_EQ(widget.Words(), std::vector<std::u16string>{u"LOVED"});
        EXPECT_EQ(widget.BoxesText(0), c.boxes);
        EXPECT_FALSE(widget.IsTyped(0));
        driver.world.Destroy(*widget.GetObject().Parent());
        driver.Step(frame);
    }
}

// Each row of boxes covers its own blank and no more: it starts where the blank's dashes start
// and ends before the next word; a bracket holding a space is a blank too, and an em dash of the
// text is none.
// A Bible link in braces reads on the light page: without a colour from its area it takes the
// text's own colour (it was white, a pale smudge on the page); an area's colour is kept.
TEST_F(TextWithMissingWordsTest, ABibleLinkReadsInTheTextsColourUnlessItsAreaNamesOne)
{
    const struct Case
    {
        const char* what;
        const char* given;
        engine::Color text;
    } cases[] = {
        {"the default black text", "", {0.0f, 0.0f, 0.0f, 0.0f}},
        {"a brown text", "", {0.45f, 0.25f, 0.1f, 1.0f}},
        {"the area's colour", "#1565C0FF", {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::Object& area = driver.world.CreateObject("work2");
        area.AddComponent<engine::BoxCollider>().size = {600.0f, 200.0f, 1.0f};
        TextWithMissingWords* made = TextWithMissingWords::CreateInstance(
            &area, u"The Lord is my [shepherd]. {Psalm 23:1}", true, 8.0f,
            static_cast<int>(engine::Anchor::UpperCenter), c.given, c.text, false, false);
        ASSERT_NE(made, nullptr);
        ASSERT_NE(made->TextMesh(), nullptr);
        const engine::Color link = ColorUtils::HexToColor(made->TextMesh()->TextLinkColor());
        if (*c.given)
            EXPECT_EQ(made->TextMesh()->TextLinkColor(), c.given);
        else
            EXPECT_EQ(made->TextMesh()->TextLinkColor(),
                      ColorUtils::ColorToHex(engine::Color32::From(made->TextMesh()->Color()), true));
        EXPECT_GE(ColorUtils::ContrastRatio(link, {1.0f, 1.0f, 1.0f, 1.0f}), 4.5f) << "it reads on white";
        driver.world.DestroyImmediate(area);
    }
}

TEST_F(TextWithMissingWordsTest, EachRowOfBoxesStandsOverItsOwnBlank)
{
    TextWithMissingWords& widget =
        Make(u"The [Holy Spirit] came \u2014 on the [day]\u2014 of [Pentecost] to them.");
    IPelText* mesh = widget.TextMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(widget.Words().size(), 3u);
    const std::u16string shown = mesh->Text();
    const std::u16string blankColour = u"#00ff0000>";
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const std::size_t first = shown.find(blankColour, from) + blankColour.size();
        ASSERT_NE(first, std::u16string::npos);
        const std::size_t last = first + widget.Words()[static_cast<std::size_t>(i)].size() - 1;
        ASSERT_EQ(shown[last], TextWithMissingWords::blankCharacter);
        const TextBox blank = mesh->GetPhraseBounds(static_cast<int>(first), static_cast<int>(last));
        const engine::Object* holder = widget.WordHolder(i);
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(holder->Children().size(), widget.Words()[static_cast<std::size_t>(i)].size());
        const engine::Vec3 firstBox = holder->Children().front()->Position();
        const engine::Vec3 lastBox = holder->Children().back()->Position();
        const float pitch = (lastBox.x - firstBox.x) / static_cast<float>(holder->Children().size() - 1);
        const engine::Vec3 origin = widget.GetObject().Position();
        EXPECT_NEAR(firstBox.x - pitch / 2.0f, origin.x + blank.center.x - blank.size.x / 2.0f, 0.5f);
        EXPECT_LE(lastBox.x + pitch / 2.0f, origin.x + blank.center.x + blank.size.x / 2.0f + 0.5f);
        EXPECT_NEAR(firstBox.y, origin.y + blank.center.y - 0.05f * widget.ScaledFontSize(), 0.5f);
        from = last + 1;
    }
}

// A word's first letter stands where its reading starts: at the blank's left end in an English
// text, at its right end in an Arabic one, the row covering its blank either way.
TEST_F(TextWithMissingWordsTest, TheBoxesOfAWordRunInTheTextsReadingDirection)
{
    const struct Case
    {
        const char* what;
        std::u16string_view text;
        bool rightToLeft;
    } cases[] = {
        {"English", u"Look for [Noah] here.", false},
        {"Arabic", u"\u0627\u0628\u062d\u062b \u0639\u0646 [\u0646\u0648\u062d] \u0647\u0646\u0627.", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TextWithMissingWords& widget = Make(c.text, static_cast<int>(engine::Anchor::UpperCenter), true);
        IPelText* mesh = widget.TextMesh();
        ASSERT_NE(mesh, nullptr);
        const std::u16string shown = mesh->Text();
        const std::size_t first = shown.find(u"#00ff0000>") + 10;
        const std::size_t length = widget.Words().front().size();
        const TextBox blank =
            mesh->GetPhraseBounds(static_cast<int>(first), static_cast<int>(first + length - 1));
        const float origin = widget.GetObject().Position().x;
        const float left = origin + blank.center.x - blank.size.x / 2.0f;
        const float right = origin + blank.center.x + blank.size.x / 2.0f;
        const engine::Object* holder = widget.WordHolder(0);
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(holder->Children().size(), length);
        const auto* firstSprite = holder->Children().front()->GetComponent<PelSprite>();
        ASSERT_NE(firstSprite, nullptr);
        const float firstWidth = firstSprite->Size().x;
        for (std::size_t j = 0; j + 1 < length; ++j)
        {
            const float here = holder->Children()[j]->Position().x;
            const float next = holder->Children()[j + 1]->Position().x;
            EXPECT_EQ(next < here, c.rightToLeft) << "box " << j;
        }
        const float firstBox = holder->Children().front()->Position().x;
        EXPECT_NEAR(c.rightToLeft ? firstBox + firstWidth / 2.0f : firstBox - firstWidth / 2.0f,
                    c.rightToLeft ? right : left, 0.5f)
            << "the first letter's box starts the blank";
        EXPECT_EQ(widget.BoxesText(0).substr(0, 1), widget.Words().front().substr(0, 1));
        driver.world.Destroy(*widget.GetObject().Parent());
        driver.Step(frame);
    }
}

// An Arabic word keeps a box per letter, typed one after another, yet reads as one joined word:
// each box shows its letter in the form the word gives it (not standing alone), the boxes stand
// side by side as the letters do in the word, and a letter's join meets its neighbour's.
TEST_F(TextWithMissingWordsTest, AnArabicWordReadsJoinedAcrossItsBoxes)
{
    // "a shepherd [shepherd] grazes": reh and alef stand alone, ain and yeh join. The app's texts
    // arrive shaped; written letters join the same.
    const std::u16string written = u"\u0631\u0627\u0639 [\u0631\u0627\u0639\u064A] \u064A\u0631\u0639\u0649.";
    const std::u16string joined = u"\uFEAD\uFE8D\uFECB\uFEF2";
    const auto expectJoined = [&](const engine::Object& holder)
    {
        std::vector<std::pair<float, float>> ink;
        for (std::size_t j = 0; j < 4; ++j)
        {
            const engine::Object& box = *holder.Children()[j];
            const IPelText* letter = IPelText::FindIn(box, "letMesh");
            ASSERT_NE(letter, nullptr);
            EXPECT_EQ(letter->Text(), joined.substr(j, 1)) << "box " << j;
            const auto across = IPelText::InkSpanAcross(*letter);
            ASSERT_TRUE(across.has_value());
            ink.emplace_back(box.LocalPosition().x + across->first, box.LocalPosition().x + across->second);
            // The letter, tail and all, stands on its plate.
            const auto span = IPelText::InkSpan(*letter);
            ASSERT_TRUE(span.has_value());
            const float plate = box.GetComponent<PelSprite>()->Size().y;
            EXPECT_GE(span->first, -plate / 2.0f) << "box " << j;
            EXPECT_LE(span->second, plate / 2.0f) << "box " << j;
            if (j > 0)
            {
                const engine::Object& before = *holder.Children()[j - 1];
                const float edge =
                    before.LocalPosition().x - before.GetComponent<PelSprite>()->Size().x / 2.0f;
                EXPECT_NEAR(box.LocalPosition().x + box.GetComponent<PelSprite>()->Size().x / 2.0f, edge,
                            0.01f)
                    << "box " << j << " stands against the one before it";
            }
        }
        // The ain's join runs on into the yeh: no gap between their ink.
        EXPECT_LE(ink[2].first, ink[3].second + 0.5f);
        // One plate lies under the whole word, its ink included.
        const engine::Object& first = *holder.Children()[0];
        const engine::Object* plate = first.FindChild("wordPlate");
        ASSERT_NE(plate, nullptr);
        const float centre = first.LocalPosition().x + plate->LocalPosition().x;
        const float half = plate->GetComponent<PelSprite>()->Size().x / 2.0f;
        for (const auto& [inkLeft, inkRight] : ink)
        {
            EXPECT_GE(inkLeft, centre - half);
            EXPECT_LE(inkRight, centre + half);
        }
    };
    const struct Case
    {
        const char* what;
        std::u16string text;
        bool shown;
    } cases[] = {
        {"written, shown", written, true},
        {"shaped, shown", TextUtils::PreprocessText(written, "ar"), true},
        {"shaped, to find", TextUtils::PreprocessText(written, "ar"), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TextWithMissingWords& widget =
            Make(c.text, static_cast<int>(engine::Anchor::UpperCenter), false, c.shown);
        const engine::Object* holder = widget.WordHolder(0);
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(holder->Children().size(), 4u) << "a box per letter";
        if (c.shown)
        {
            expectJoined(*holder);
            EXPECT_EQ(widget.BoxesText(0), LetterForms::Base(widget.Words().front()));
        }
        else
        {
            // Still to find: a row of equal boxes of dashes, as for any word.
            EXPECT_EQ(widget.BoxesText(0), u"----");
            const float width = holder->Children()[0]->GetComponent<PelSprite>()->Size().x;
            for (const auto& box : holder->Children())
                EXPECT_EQ(box->GetComponent<PelSprite>()->Size().x, width);
        }
        // Typed in when found, letter by letter, each in its joined form.
        widget.SetWordDescriptions(0, false);
        Run(2.0f * TextWithMissingWords::typeStepSeconds * 5.0f + TextWithMissingWords::typeStepSeconds);
        ASSERT_TRUE(widget.IsTyped(0));
        expectJoined(*holder);
        driver.world.Destroy(*widget.GetObject().Parent());
        driver.Step(frame);
    }
}

TEST_F(TextWithMissingWordsTest, AFoundWordIsTypedLetterByLetterBetweenItsStartAndEnd)
{
    TextWithMissingWords& widget = Make(u"[Noah] built the [ark] and [Noah] prayed.");
    Listen(widget);
    const float step = TextWithMissingWords::typeStepSeconds;
    widget.SetWordDescriptions(0, false);
    EXPECT_EQ(starts, 1) << "the start is told at once";
    EXPECT_TRUE(widget.IsTyping());
    Run(step + 2.0f * step + step / 2.0f);
    EXPECT_EQ(widget.BoxesText(0), u"NO--");
    EXPECT_EQ(widget.BoxesText(2), u"NO--") << "the word's other blank is typed along";
    EXPECT_EQ(widget.BoxesText(1), u"---");
    EXPECT_EQ(ends, 0);
    // A word of 4 letters takes 0.28 x 4 + 0.28 s; each wait ends on a frame.
    Run(7.5f * step);
    EXPECT_FALSE(widget.IsTyping());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(widget.IsTyped(0));
    EXPECT_TRUE(widget.IsTyped(2));
    EXPECT_FALSE(widget.IsTyped(1));
    // A stored result types at once and tells nobody.
    widget.SetWordDescriptions(1, true);
    EXPECT_TRUE(widget.IsTyped(1));
    EXPECT_EQ(widget.BoxesText(1), u"ARK");
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    widget.SetWordDescriptions(7, false);
    EXPECT_EQ(starts, 1) << "an index out of range does nothing";
}

TEST_F(TextWithMissingWordsTest, ANullEndHandlerKeepsTheOneBefore)
{
    TextWithMissingWords& widget = Make(u"[Noah] built the [ark].");
    Listen(widget);
    widget.SubscribOnEndTypeEffect(widget, nullptr);
    widget.SetWordDescriptions(1, false);
    Run(2.0);
    EXPECT_EQ(ends, 1);
}

// The text takes the room of its window: a short sentence in a tall window reads larger, its
// boxes growing with it, and still fits whole; a text that fills its window keeps the least size,
// which still reads on a phone.
TEST_F(TextWithMissingWordsTest, TheTextGrowsToTheRoomOfItsWindowAndStillFitsIt)
{
    const std::u16string longText =
        u"In the [beginning] God created the heavens and the earth. The earth was formless and "
        u"[empty], darkness was over the surface of the deep, and the [Spirit] of God was "
        u"hovering over the waters.";
    const struct Case
    {
        const char* what;
        std::u16string text;
        float height;
        bool grows;
    } cases[] = {
        {"a short sentence, a tall window", u"God so [loved] us.", 200.0f, true},
        {"a long text, a low window", longText, 60.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TextWithMissingWords& widget =
            Make(c.text, static_cast<int>(engine::Anchor::UpperCenter), false, false, c.height);
        IPelText* mesh = widget.TextMesh();
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(widget.WordHolder(0), nullptr);
        const engine::Object* first = widget.WordHolder(0)->Children().front().get();
        const float side = first->GetComponent<PelSprite>()->Size().y;
        const IPelText* letter = IPelText::FindIn(*first, "letMesh");
        ASSERT_NE(letter, nullptr);
        if (c.grows)
        {
            EXPECT_GE(mesh->GetFontSize(), 1.3f * TextWithMissingWords::fontSize);
            EXPECT_GE(side, 1.2f * TextWithMissingWords::boxSize);
            EXPECT_LE(mesh->PreferredHeight() + PelluviaController::padding,
                      widget.WindowTop() - widget.WindowBottom());
        }
        else
        {
            // At its least size the text still reads on a phone: 16 px at 640x360.
            EXPECT_GE(mesh->GetFontSize(), 32.0f);
            EXPECT_FLOAT_EQ(mesh->GetFontSize(),
                            TextWithMissingWords::fontSize * TextWithMissingWords::minScale);
            EXPECT_LE(side, TextWithMissingWords::boxSize * TextWithMissingWords::minScale);
        }
        EXPECT_FLOAT_EQ(letter->GetFontSize(), mesh->GetFontSize());
        driver.world.Destroy(*widget.GetObject().Parent());
        driver.Step(frame);
    }
}

// A blank's shown orange letter stands on a deep rim of its colour, wide enough to be read by,
// so it reads darker than the orange alone on its tinted slot; a dash's rim is thin, since a
// wide one would round it into an "o".
TEST_F(TextWithMissingWordsTest, ABlanksLettersReadOnADeepRim)
{
    TextWithMissingWords& widget =
        Make(u"God so [loved] us.", static_cast<int>(engine::Anchor::UpperCenter), true);
    ASSERT_NE(widget.WordHolder(0), nullptr);
    int shown = 0;
    for (const auto& box : widget.WordHolder(0)->Children())
    {
        const engine::Object* letter = box->FindChild("letMesh");
        ASSERT_NE(letter, nullptr);
        const auto* glyphs = letter->GetComponent<engine::Text>();
        ASSERT_NE(glyphs, nullptr);
        if (letter->GetComponent<IPelText>()->Text() == u"-")
        {
            EXPECT_TRUE(glyphs->settings.outline.enabled) << "a dash";
            EXPECT_LT(glyphs->settings.outline.distance.x, glyphs->settings.fontSize / 20.0f) << "a thin rim";
            continue;
        }
        ++shown;
        ASSERT_TRUE(glyphs->settings.outline.enabled);
        EXPECT_GE(ColorUtils::ContrastRatio(glyphs->settings.color, glyphs->settings.outline.color), 3.0f);
        EXPECT_LT(ColorUtils::RelativeLuminance(glyphs->settings.outline.color),
                  ColorUtils::RelativeLuminance(glyphs->settings.color))
            << "a deep rim, not a light one";
        EXPECT_GE(glyphs->settings.outline.distance.x, glyphs->settings.fontSize / 12.0f);
    }
    EXPECT_EQ(shown, 1) << "the first letter";
}

// A blank is a slot that shows on a white page, and its letters, orange while missing and blue
// once typed, read on it; a joined Arabic word's plate is the same slot.
TEST_F(TextWithMissingWordsTest, ABlankIsASlotThatShowsOnAWhitePage)
{
    const engine::Color page = ColorUtils::white;
    const auto expectSlot = [&](const engine::Color& tile)
    {
        EXPECT_GE(ColorUtils::ContrastRatio(tile, page), 1.3f);
        EXPECT_GE(ColorUtils::ContrastRatio(tile, ColorUtils::HexToColor("#f15a24")), 2.0f);
        EXPECT_GE(ColorUtils::ContrastRatio(tile, ColorUtils::HexToColor("#448294")), 2.0f);
    };
    TextWithMissingWords& widget = Make(u"God so [loved] us.");
    ASSERT_NE(widget.WordHolder(0), nullptr);
    const engine::Object* box = widget.WordHolder(0)->Children().front().get();
    expectSlot(box->GetComponent<PelSprite>()->Color());
    driver.world.Destroy(*widget.GetObject().Parent());
    driver.Step(frame);
    TextWithMissingWords& arabic =
        Make(u"\u0631\u0627\u0639 [\u0631\u0627\u0639\u064A] \u064A\u0631\u0639\u0649.",
             static_cast<int>(engine::Anchor::UpperCenter), false, true);
    ASSERT_NE(arabic.WordHolder(0), nullptr);
    const engine::Object* first = arabic.WordHolder(0)->Children().front().get();
    const engine::Object* plate = first->FindChild("wordPlate");
    ASSERT_NE(plate, nullptr);
    expectSlot(plate->GetComponent<PelSprite>()->Color());
}

TEST_F(TextWithMissingWordsTest, AShortTextOfAMiddleAnchorSitsLowerInItsWindow)
{
    const float p = PelluviaController::padding;
    TextWithMissingWords& top = Make(u"God so [loved] us.", static_cast<int>(engine::Anchor::UpperCenter));
    ASSERT_NE(top.TextMesh(), nullptr);
    EXPECT_FLOAT_EQ(top.TextMesh()->Object().LocalPosition().y, 0.0f);
    driver.world.Destroy(*top.GetObject().Parent());
    driver.Step(frame);
    TextWithMissingWords& middle =
        Make(u"God so [loved] us.", static_cast<int>(engine::Anchor::MiddleCenter));
    IPelText* mesh = middle.TextMesh();
    ASSERT_NE(mesh, nullptr);
    const float window = middle.WindowTop() - middle.WindowBottom();
    EXPECT_FLOAT_EQ(window, 200.0f - p);
    EXPECT_NEAR(mesh->Object().LocalPosition().y, -((window - mesh->PreferredHeight()) / 2.0f - p), 0.5f);
}

// A text far taller than its window of 100 units: the found word below it is brought up until it
// stands a quarter box and 1 % of the screen above the window's bottom edge; once it is typed in,
// the first word still missing is brought back into view.
TEST_F(TextWithMissingWordsTest, TheWordBeingTypedOrElseAMissingOneIsScrolledIntoView)
{
    std::u16string text = u"[Noah] built it. ";
    for (int i = 0; i < 12; ++i)
        text += u"And the rain fell on the earth for forty days and forty nights. ";
    text += u"Then the [dove] came back.";
    TextWithMissingWords& widget =
        Make(text, static_cast<int>(engine::Anchor::UpperCenter), false, false, 100.0f);
    ASSERT_NE(widget.Scroller(), nullptr);
    const engine::Object* dove = widget.WordHolder(1);
    ASSERT_NE(dove, nullptr);
    ASSERT_LT(dove->Position().y, widget.WindowBottom()) << "the second word starts out of view";
    const float m = PelluviaController::ScreenHeight / 100.0f;
    widget.SetWordDescriptions(1, false);
    Run(1.0); // the scroll waits 0.2 s, then moves in 0.4 s
    EXPECT_NEAR(dove->Position().y - widget.BoxHeight(1) / 4.0f - m, widget.WindowBottom(), 0.5f);
    const engine::Object* noah = widget.WordHolder(0);
    ASSERT_NE(noah, nullptr);
    EXPECT_GT(noah->Position().y, widget.WindowTop()) << "the first word is now above the window";
    Run(2.0);
    widget.SetWordDescrPositionInVisibleArea();
    Run(1.0);
    EXPECT_NEAR(noah->Position().y + widget.BoxHeight(0) / 2.0f + m, widget.WindowTop(), 0.5f);
    EXPECT_GT(noah->Position().y, widget.WindowBottom()) << "the missing word is back in view";
    const float settled = noah->Position().y;
    widget.SetWordDescrPositionInVisibleArea();
    Run(1.0);
    EXPECT_FLOAT_EQ(noah->Position().y, settled) << "a missing word in view keeps the text still";
}

} // namespace
} // namespace pelluvia::test

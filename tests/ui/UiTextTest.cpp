#include "tests/ui/TextTestWorld.h"

#include "tests/support/LogCapture.h"

#include "app/PelluviaController.h"
#include "ui/text/AddUiText.h"
#include "ui/text/LetterSpacing.h"
#include "ui/text/StmText.h"
#include "ui/text/TextMarkup.h"
#include "ui/text/TextTemplates.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using pelluvia::UiText;
using pelluvia::UTextCreate;

class UiTextTest : public test::TextTestWorld
{
};

// ---- 7.201: the factory, the mark-up, fixed and range sizes, box changes ----

TEST_F(UiTextTest, FactoryMakesALiveTextFromTheDefaultTemplateAtZMinusOne)
{
    pelluvia::IPelText* text = UTextCreate::CreateUiTextGO(nullptr, "Title", true);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(dynamic_cast<UiText*>(text), nullptr);
    EXPECT_EQ(text->Object().Name(), "Title");
    EXPECT_EQ(text->Object().LocalPosition(), engine::Vec3(0.0f, 0.0f, -1.0f));
    EXPECT_TRUE(text->EnableCanvas());
    EXPECT_TRUE(text->CanvasOverrideSorting());
    EXPECT_EQ(UTextCreate::TextPrefName(), "TextUI");
    EXPECT_EQ(UTextCreate::ColorOpenTag(), "<color=");
    EXPECT_EQ(UTextCreate::ColorCloseTag(), "</color>");
    EXPECT_FALSE(UTextCreate::CreateUiTextGO(nullptr, "Plain", false)->EnableCanvas());
}

TEST_F(UiTextTest, DefaultTemplateUsesTheRoundedFaceAndAHindiLanguageGetsItsOwnTemplate)
{
    engine::FontLibrary& library = driver.world.GetOrAddSystem<engine::TextSystem>().Library();
    pelluvia::IPelText* first = UTextCreate::CreateUiTextGO(nullptr, "First", false);
    const engine::Font* rounded = library.GetFont("Quicksand");
    if (!rounded) GTEST_SKIP() << "fonts-quicksand is not installed";
    EXPECT_EQ(first->Object().GetComponent<engine::Text>()->settings.font, rounded);

    pelluvia::PelluviaController::SetCurrentFont("Siddhanta Orlev");
    pelluvia::PelluviaController::InitFontPref();
    pelluvia::IPelText* second = UTextCreate::CreateUiTextGO(nullptr, "Second", false);
    EXPECT_EQ(UTextCreate::TextPrefName(), "TextUiHindi");
    EXPECT_NE(second->Object().GetComponent<engine::Text>()->settings.font, rounded);
}

TEST_F(UiTextTest, ContentMarkupIsRewrittenToLineFeedsAndSizeTags)
{
    UiText& text = MakeText();
    text.SetText(std::u16string(u"A\uE001B\uE000\u0085C\uE002D\uE000"));
    EXPECT_EQ(text.Text(), u"A<size=72>B</size>\nC<size=78>D</size>");
    EXPECT_EQ(pelluvia::TextMarkup::RewriteContentMarkup(u"plain"), u"plain");
}

TEST_F(UiTextTest, TheSameTextCostsOneLayoutPassUnlessItHoldsRewrittenCharacters)
{
    UiText& text = MakeText();
    const int start = text.LayoutPasses();
    text.SetText(std::u16string(u"Hello"));
    text.SetText(std::u16string(u"Hello"));
    EXPECT_EQ(text.LayoutPasses() - start, 1);
    text.SetText(std::u16string(u"One\u0085Two"));
    text.SetText(std::u16string(u"One\u0085Two"));
    EXPECT_EQ(text.LayoutPasses() - start, 3);
    // The same box again at a fixed size: no new pass.
    text.FontSize(30.0f);
    text.SetTextContainerSize({200.0f, 50.0f});
    const int boxed = text.LayoutPasses();
    text.SetTextContainerSize({200.0f, 50.0f});
    EXPECT_EQ(text.LayoutPasses(), boxed);
    // With fitting on, the same text again costs nothing either.
    text.FontSize(40.0f, 20.0f);
    text.SetText(std::u16string(u"Hi"));
    const int fitted = text.LayoutPasses();
    text.SetText(std::u16string(u"Hi"));
    EXPECT_EQ(text.LayoutPasses(), fitted);
}

// A documented quirk, kept: a fixed size after a range leaves the same range ignored.
TEST_F(UiTextTest, RangeAgainAfterAFixedSizeStaysFixed)
{
    UiText& text = MakeText();
    text.SetTextContainerSize({300.0f, 100.0f});
    text.SetText(std::u16string(u"Hi"));
    text.FontSize(40.0f, 20.0f);
    EXPECT_TRUE(text.IsAutoSizing());
    text.FontSize(30.0f);
    text.FontSize(40.0f, 20.0f);
    EXPECT_FALSE(text.IsAutoSizing());
    EXPECT_FLOAT_EQ(text.GetFontSize(), 30.0f);
}

TEST_F(UiTextTest, InitFormsGiveARangeFitOrAFixedScale)
{
    UiText& fitted = MakeText("Fitted");
    fitted.Init({400.0f, 100.0f}, 10.0f, 30.0f, {1, 1, 1, 1}, u"Hi");
    EXPECT_TRUE(fitted.IsAutoSizing());
    EXPECT_FLOAT_EQ(fitted.GetFontSize(), 30.0f);

    UiText& fixed = MakeText("Fixed");
    fixed.Init({400.0f, 100.0f}, 25.0f, {1, 1, 1, 1}, u"Hi");
    EXPECT_FALSE(fixed.IsAutoSizing());
    EXPECT_FLOAT_EQ(fixed.FontScale(), 25.0f / 60.0f);
    EXPECT_FLOAT_EQ(fixed.GetObject().LocalScale().x, 25.0f / 60.0f);
    EXPECT_FLOAT_EQ(Engine(fixed).settings.width, 400.0f / (25.0f / 60.0f));
}

TEST_F(UiTextTest, AFreshTextKeepsItsRectangleUntilASizeIsSet)
{
    UiText& text = MakeText();
    const float width = Engine(text).settings.width;
    text.SetTextContainerSize({500.0f, 80.0f});
    EXPECT_FLOAT_EQ(Engine(text).settings.width, width);
    EXPECT_EQ(text.TextContainerSize(), engine::Vec2(500.0f, 80.0f));
    text.FontSize(30.0f);
    EXPECT_FLOAT_EQ(Engine(text).settings.width, 1000.0f);
}

TEST_F(UiTextTest, WithFittingOnATextSetBeforeTheBoxShowsOnlyOnceTheBoxIsSet)
{
    UiText& text = MakeText();
    text.FontSize(40.0f, 10.0f);
    text.SetText(std::u16string(u"Later"));
    EXPECT_EQ(text.Text(), u"");
    text.SetTextContainerSize({400.0f, 100.0f});
    EXPECT_EQ(text.Text(), u"Later");
}

TEST_F(UiTextTest, ShadowWithAZeroOffsetKeepsTheTemplateDistance)
{
    UiText& text = MakeText();
    const engine::Vec2 distance = Engine(text).settings.shadow.distance;
    text.SetShadow({0, 0, 0, 1});
    EXPECT_TRUE(Engine(text).settings.shadow.enabled);
    EXPECT_EQ(Engine(text).settings.shadow.distance, distance);
    text.SetShadow({0, 0, 0, 1}, {3.0f, -3.0f});
    EXPECT_EQ(Engine(text).settings.shadow.distance, engine::Vec2(3.0f, -3.0f));
}

TEST_F(UiTextTest, WordBoundsAreAlwaysEmpty)
{
    UiText& text = MakeText();
    text.SetText(std::u16string(u"two words"));
    for (int index : {-1, 0, 1, 7})
        EXPECT_TRUE(text.GetWordBounds(index).IsEmpty()) << index;
}

TEST_F(UiTextTest, ColourTweenEndsWithItsCallbackAndAKilledOneStaysWhereItIs)
{
    UiText& text = MakeText();
    text.SetColor({1, 1, 1, 1});
    int calls = 0;
    text.DoColor({1, 1, 1, 0}, 0.5f, [&] { ++calls; });
    driver.Steps(40);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(text.Color().a, 0.0f);

    text.DoColor({1, 1, 1, 1}, 1.0f, [&] { ++calls; });
    driver.Steps(20);
    text.DoColorKill();
    const float stopped = text.Color().a;
    driver.Steps(80);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(text.Color().a, stopped);
    EXPECT_GT(stopped, 0.0f);
    EXPECT_LT(stopped, 1.0f);
}

// Texts of users and peers can neither resize themselves nor forge links.
TEST_F(UiTextTest, UserTextsShowMarkupLiterallyAndTheirSizeTagsStayWithinTheBox)
{
    UiText& user = MakeText("User");
    user.SetTextContainerSize({300.0f, 60.0f});
    user.FontSize(30.0f);
    user.SetUserText(u"<size=400>{Gen 1:1}</size>");
    EXPECT_FALSE(user.RichText());
    EXPECT_TRUE(user.ForceNotCreateTextLink());
    EXPECT_FALSE(user.HasTextLinks());
    EXPECT_EQ(user.Text(), u"<size=400>{Gen 1:1}</size>");
    // Switched back on, the tag is clamped to the box height in engine units (60 / 0.5).
    user.SetRichText(true);
    user.SetText(std::u16string(u"<size=400>x</size>"));
    EXPECT_EQ(user.Text(), u"<size=120>x</size>");

    UiText& content = MakeText("Content");
    content.SetTextContainerSize({300.0f, 60.0f});
    content.FontSize(30.0f);
    content.SetText(std::u16string(u"{Gen 1:1} <size=400>x</size>"));
    EXPECT_TRUE(content.HasTextLinks());
    // The link is built from the text set: the reference shows in the link colour without braces.
    const std::string linkColor = content.TextLinkColor();
    EXPECT_EQ(content.Text(), u"<color=" + std::u16string(linkColor.begin(), linkColor.end()) +
                                  u">Gen\u00A01:1</color> <size=400>x</size>");
}

TEST(TextMarkupTest, TagsAreRemovedAndSizeTagsClamped)
{
    using pelluvia::TextMarkup;
    EXPECT_EQ(TextMarkup::RemoveTags(u"<color=#ff0000>red</color> and <b>bold</b>"), u"red and bold");
    EXPECT_EQ(TextMarkup::RemoveTags(u"a < b"), u"a < b");
    EXPECT_EQ(TextMarkup::ClampSizeTags(u"<size=80>a</size><size=20>b</size>", 50.5f),
              u"<size=50>a</size><size=20>b</size>");
    EXPECT_EQ(TextMarkup::ClampSizeTags(u"<size=big>a</size>", 10.0f), u"<size=big>a</size>");
}

// A position in a text as set finds its letter in the text as shown, whatever the text object
// put in or took out before it.
TEST(TextMarkupTest, APositionInTheTextAsSetFindsItsLetterAsShown)
{
    const struct
    {
        const char* name;
        std::u16string given;
        std::u16string shown;
        std::size_t index;
        char16_t letter;
    } cases[] = {
        {"the same text", u"God is love", u"God is love", 7, u'l'},
        {"a link's braces became colour tags", u"See {John 3} and love",
         u"See <color=#ffcc00>John\u00A03</color> and love", 17, u'l'},
        {"two links in one stretch", u"{A} {B} x", u"<color=#f00>A</color> <color=#f00>B</color> x", 8, u'x'},
        {"a soft hyphen dropped", u"lo\u00ADving x", u"loving x", 8, u'x'},
        {"a soft hyphen kept with a line feed after it", u"lo\u00ADving x", u"lo\u00AD\nving x", 8, u'x'},
        {"a size mark became a tag", u"\uE001A\uE000 x", u"<size=72>A</size> x", 4, u'x'},
        {"own tags pass through", u"<color=#00ff0000>ab</color> x", u"<color=#00ff0000>ab</color> x", 28,
         u'x'},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<int> at = pelluvia::TextMarkup::ShownPositions(c.given, c.shown);
        ASSERT_EQ(at.size(), c.given.size() + 1);
        ASSERT_EQ(c.given[c.index], c.letter);
        ASSERT_LT(static_cast<std::size_t>(at[c.index]), c.shown.size());
        EXPECT_EQ(c.shown[static_cast<std::size_t>(at[c.index])], c.letter);
        EXPECT_EQ(at.back(), static_cast<int>(c.shown.size()));
    }
}

// The shortening loop of the achievements lines ends at one character and the ellipsis.
TEST_F(UiTextTest, TruncateTextStopsAtOneCharacter)
{
    const struct
    {
        std::u16string text;
        float width;
        std::u16string shown;
    } cases[] = {
        {u"ABCDEFGHIJ", 0.0f, u"A\u2026"},
        {u"AB", 0.0f, u"AB"},
        {u"A", 0.0f, u"A"},
        {u"ABCDEFGHIJ", 10000.0f, u"ABCDEFGHIJ"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::string(row.text.begin(), row.text.end()));
        UiText& text = MakeText();
        text.SetHorizontalOverflow(1);
        text.FontSize(60.0f);
        text.SetText(row.text);
        pelluvia::TextMarkup::TruncateText(text, row.width);
        EXPECT_EQ(text.Text(), row.shown);
    }
}

// ---- 7.202: fitting, soft hyphens, hair spaces ----

struct FitCase
{
    const char* name;
    std::u16string text;
    engine::Vec2 box;
    float max;
    float min;
    pelluvia::PelTextBase::TextFitMode mode;
    float size;
    std::u16string shown;
};

class UiTextFitTest : public test::TextTestWorld, public ::testing::WithParamInterface<FitCase>
{
};

TEST_P(UiTextFitTest, FitsAtTheLargestSizeThatPasses)
{
    const FitCase& row = GetParam();
    UiText& text = MakeText();
    text.SetFitMode(row.mode);
    text.SetTextContainerSize(row.box);
    text.FontSize(row.max, row.min);
    text.SetText(row.text);
    EXPECT_NEAR(text.GetFontSize(), row.size, 1e-3f);
    EXPECT_EQ(text.Text(), row.shown);
    EXPECT_NEAR(text.GetObject().LocalScale().x, row.size / 60.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Fitting, UiTextFitTest,
    ::testing::Values(
        // 10 letters of s/2 must be narrower than 200 (strict): s < 40.
        FitCase{"LongWordByItsWidth",
                u"ABCDEFGHIJ",
                {200, 100},
                40,
                10,
                pelluvia::PelTextBase::TextFitMode::Default,
                39,
                u"ABCDEFGHIJ"},
        // Wrapped at 200/s letters a line: 3 lines of s must stay within 100, so s = 33.
        FitCase{"SentenceByItsHeight",
                u"AAAA BBBB CCCC",
                {100, 100},
                40,
                10,
                pelluvia::PelTextBase::TextFitMode::Default,
                33,
                u"AAAA BBBB CCCC"},
        // A range whose top is 5 or less walks in tenths: 10 letters narrower than 20, s < 4.
        FitCase{"SmallRangeInTenths",
                u"ABCDEFGHIJ",
                {20, 10},
                5,
                1.5f,
                pelluvia::PelTextBase::TextFitMode::Default,
                3.9f,
                u"ABCDEFGHIJ"},
        FitCase{"RangeInWholeSteps",
                u"ABCDEFGHIJ",
                {205, 100},
                40,
                10,
                pelluvia::PelTextBase::TextFitMode::Default,
                40,
                u"ABCDEFGHIJ"},
        // Any lines: the first line may wrap, the longest word decides.
        FitCase{"DefaultMayWrapAnyLine",
                u"AA BB\nCC",
                {101, 300},
                60,
                10,
                pelluvia::PelTextBase::TextFitMode::Default,
                60,
                u"AA BB\nCC"},
        // Two lines at most: "AA BB" must stay on one line, 5 x s/2 within 101.
        FitCase{"FitEachLineKeepsTheLines",
                u"AA BB\nCC",
                {101, 300},
                60,
                10,
                pelluvia::PelTextBase::TextFitMode::FitEachLine,
                40,
                u"AA BB\nCC"},
        // Nothing fits: the smallest size tried, the text unbroken.
        FitCase{"NoSizeFitsShowsTheSmallest",
                u"ABCDEFGHIJKLMNOPQRST",
                {20, 5},
                40,
                10,
                pelluvia::PelTextBase::TextFitMode::Default,
                10,
                u"ABCDEFGHIJKLMNOPQRST"},
        // Both hair spaces go where the text fits without them; nothing else is lost.
        FitCase{"HairSpacesRemovedWhereTheTextFits",
                u"AAAA\u200ABBBB\u200ACCCC",
                {400, 100},
                40,
                10,
                pelluvia::PelTextBase::TextFitMode::Default,
                40,
                u"AAAABBBBCCCC"},
        // Too narrow for the whole word: the hair space stays as a space and breaks the line.
        FitCase{"HairSpaceKeptAsABreak",
                u"AAAAAAAA\u200ABBBBBBBB",
                {100, 200},
                24,
                20,
                pelluvia::PelTextBase::TextFitMode::Default,
                24,
                u"AAAAAAAA BBBBBBBB"},
        // Without the hair space the one line would fill the box's height exactly: it must
        // stay below it, so the hair space stays as a space.
        FitCase{"HairSpaceKeptWhereTheTextWouldFillTheHeight",
                u"AAAA\u200ABBBB",
                {450, 60},
                60,
                50,
                pelluvia::PelTextBase::TextFitMode::Default,
                60,
                u"AAAA BBBB"},
        // A soft hyphen in a fitted word that stays on its line is dropped.
        FitCase{"SoftHyphenDroppedWhenTheWordFits",
                u"ABCD\u00ADEFGH",
                {400, 100},
                40,
                10,
                pelluvia::PelTextBase::TextFitMode::Default,
                40,
                u"ABCDEFGH"}),
    [](const ::testing::TestParamInfo<FitCase>& row) { return std::string(row.param.name); });

struct HyphenCase
{
    const char* name;
    std::u16string text;
    engine::Vec2 box;
    std::u16string shown;
};

class UiTextSoftHyphenTest : public test::TextTestWorld, public ::testing::WithParamInterface<HyphenCase>
{
};

// At the fixed size 60 letters are 30 wide.
TEST_P(UiTextSoftHyphenTest, BreaksAWordAtItsSoftHyphenOnlyWhenTheLayoutSplitsIt)
{
    const HyphenCase& row = GetParam();
    UiText& text = MakeText();
    text.FontSize(60.0f);
    text.SetTextContainerSize(row.box);
    text.SetText(row.text);
    EXPECT_EQ(text.Text(), row.shown);
}

INSTANTIATE_TEST_SUITE_P(
    SoftHyphens, UiTextSoftHyphenTest,
    ::testing::Values(
        HyphenCase{"WordFitsItsLine", u"ABCD\u00ADEFGH", {600, 200}, u"ABCDEFGH"},
        HyphenCase{"WordNarrowerBoxKeepsHyphenAndBreaks", u"ABCD\u00ADEFGH", {160, 400}, u"ABCD\u00AD\nEFGH"},
        HyphenCase{"SecondWordSplit", u"AB CDEF\u00ADGH", {170, 400}, u"AB CDEF\u00AD\nGH"},
        HyphenCase{"TrailingSoftHyphenStays", u"AB\u00AD", {600, 200}, u"AB\u00AD"},
        // Earlier soft hyphens of the same word stay as they are.
        HyphenCase{"OnlyTheLastOfAWordActs", u"AB\u00ADCD\u00ADEF", {600, 200}, u"AB\u00ADCDEF"},
        HyphenCase{"NoBoxNoPass", u"ABCD\u00ADEFGH", {0, 0}, u"ABCD\u00ADEFGH"}),
    [](const ::testing::TestParamInfo<HyphenCase>& row) { return std::string(row.param.name); });

// ---- 7.202: geometry ----

TEST_F(UiTextTest, PhraseBoundsAndCharPositionsFollowTheCursorsTagsIncluded)
{
    UiText& text = MakeText();
    text.FontSize(60.0f);
    text.SetTextContainerSize({300.0f, 100.0f});
    // Pivot at the centre: the rectangle runs from x -150 and its top is at y 50.
    text.SetText(std::u16string(u"<color=#ff0000>AB</color>C"));
    const struct
    {
        int first;
        int last;
        float centreX;
        float width;
    } cases[] = {
        {15, 15, -135.0f, 30.0f}, // "A", after a tag of no width
        {15, 16, -120.0f, 60.0f}, // "AB"
        {0, 15, -135.0f, 30.0f},  // from the tag's first unit, which sits where "A" starts
        {25, 25, -75.0f, 30.0f},  // "C" after the closing tag
        {26, 26, -60.0f, 0.0f},   // one entry past the end: the caret after the text
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.first);
        const pelluvia::TextBox box = text.GetPhraseBounds(row.first, row.last);
        EXPECT_NEAR(box.center.x, row.centreX, 1e-3f);
        EXPECT_NEAR(box.size.x, row.width, 1e-3f);
        EXPECT_NEAR(box.center.y, 50.0f - 40.0f, 1e-3f);
        EXPECT_NEAR(box.size.y, 60.0f, 1e-3f);
    }
    EXPECT_NEAR(text.GetCharPosition(25).y, 10.0f - 0.4f * 60.0f, 1e-3f);
    EXPECT_NEAR(text.GetCharPosition(25).x, -75.0f, 1e-3f);
}

TEST_F(UiTextTest, PhraseBoundsOfRightToLeftTextSpanItsLettersBoxes)
{
    UiText& text = MakeText();
    text.FontSize(60.0f);
    text.SetTextContainerSize({300.0f, 100.0f});
    // Hebrew alef, bet, gimel (the test font's missing-glyph box, 30 wide), a space and the
    // number 12, aligned right as a right-to-left paragraph; from the left: "12" at -30..30, the
    // space, gimel at 60..90, bet, alef at 120..150.
    text.SetText(std::u16string(u"\u05D0\u05D1\u05D2 12"));
    const struct
    {
        int first;
        int last;
        float centreX;
        float width;
    } cases[] = {
        {0, 0, 135.0f, 30.0f}, // alef, at the right
        {0, 2, 105.0f, 90.0f}, // the word, from gimel's left edge to alef's right edge
        {1, 2, 90.0f, 60.0f},  // bet and gimel
        {2, 5, 30.0f, 120.0f}, // gimel, the space and the number left of it
        {4, 5, 0.0f, 60.0f},   // "12", left to right at the left end
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.first);
        const pelluvia::TextBox box = text.GetPhraseBounds(row.first, row.last);
        EXPECT_NEAR(box.center.x, row.centreX, 1e-3f);
        EXPECT_NEAR(box.size.x, row.width, 1e-3f);
    }
    EXPECT_TRUE(text.IsRightToLeftAt(0));
    EXPECT_FALSE(text.IsRightToLeftAt(4));
    EXPECT_FALSE(text.IsRightToLeftAt(99));
}

TEST_F(UiTextTest, AlignmentPlacesTheInkOfEitherScriptInItsBox)
{
    // A 300 wide box from -150 to 150; the letters of a three-letter word (Latin, or Hebrew
    // drawn as the test font's missing-glyph boxes) stand centred in it, or at a side.
    // SetAlignment's left is the script's start; SetSideAlignment's left is the left.
    enum class Place
    {
        Left,
        Centre,
        Right
    };
    const struct
    {
        const char* name;
        std::u16string word;
        bool side;
        int alignment;
        Place place;
    } cases[] = {
        {"latin centre", u"ABC", false, 4, Place::Centre},
        {"latin left", u"ABC", false, 3, Place::Left},
        {"latin side left", u"ABC", true, 3, Place::Left},
        {"latin right", u"ABC", true, 5, Place::Right},
        {"hebrew centre", u"\u05D0\u05D1\u05D2", false, 4, Place::Centre},
        {"hebrew side centre", u"\u05D0\u05D1\u05D2", true, 4, Place::Centre},
        {"hebrew start", u"\u05D0\u05D1\u05D2", false, 3, Place::Right},
        {"hebrew side left", u"\u05D0\u05D1\u05D2", true, 3, Place::Left},
        {"hebrew side right", u"\u05D0\u05D1\u05D2", true, 5, Place::Right},
        {"hebrew upper side left", u"\u05D0\u05D1\u05D2", true, 0, Place::Left},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        UiText& text = MakeText();
        text.FontSize(60.0f);
        text.SetTextContainerSize({300.0f, 100.0f});
        if (row.side)
            text.SetSideAlignment(row.alignment);
        else
            text.SetAlignment(row.alignment);
        text.SetText(row.word);
        const pelluvia::TextBox word = text.GetPhraseBounds(0, 2);
        const float left = word.center.x - word.size.x / 2.0f;
        const float right = word.center.x + word.size.x / 2.0f;
        EXPECT_GT(word.size.x, 30.0f);
        EXPECT_LT(word.size.x, 150.0f);
        switch (row.place)
        {
        case Place::Left:
            EXPECT_NEAR(left, -150.0f, 0.01f);
            break;
        case Place::Centre:
            EXPECT_NEAR(word.center.x, 0.0f, 0.01f);
            break;
        case Place::Right:
            EXPECT_NEAR(right, 150.0f, 0.01f);
            break;
        }
    }

    // Alignment set the ordinary way again starts a right-to-left word at the right.
    UiText& text = MakeText();
    text.FontSize(60.0f);
    text.SetTextContainerSize({300.0f, 100.0f});
    text.SetText(std::u16string(u"\u05D0\u05D1\u05D2"));
    text.SetSideAlignment(3);
    const float leaning = text.GetPhraseBounds(0, 2).center.x;
    text.SetAlignment(3);
    EXPECT_LT(leaning, 0.0f);
    EXPECT_GT(text.GetPhraseBounds(0, 2).center.x, 0.0f);
}

TEST_F(UiTextTest, PhraseBoundsOutOfRangeWarnAndGiveTheEmptyBox)
{
    UiText& text = MakeText();
    text.FontSize(60.0f);
    text.SetTextContainerSize({300.0f, 100.0f});
    text.SetText(std::u16string(u"abc"));
    engine::LogCapture log;
    EXPECT_TRUE(text.GetPhraseBounds(5, 2).IsEmpty());
    EXPECT_TRUE(log.Mentions("GetPhraseBounds: firstCharacterIndex = 5 out of range !"));
    EXPECT_TRUE(text.GetPhraseBounds(0, 9).IsEmpty());
    EXPECT_TRUE(log.Mentions("GetPhraseBounds: lastCharacterIndex  = 9 out of range !"));
}

TEST_F(UiTextTest, HyphenedTextPutsLineFeedsAtTheAutomaticBreaks)
{
    UiText& text = MakeText();
    // The box first: a box set at the size 60 of a fresh text is only stored.
    text.SetTextContainerSize({150.0f, 400.0f});
    text.FontSize(60.0f);
    text.SetText(std::u16string(u"AAAA BBBB CCCC"));
    EXPECT_EQ(text.SetHyphenedText(), u"AAAA\nBBBB\nCCCC");
    EXPECT_EQ(text.Text(), u"AAAA BBBB CCCC");
    EXPECT_EQ(text.GetHyphenedText(), u"AAAA BBBB CCCC");
}

TEST_F(UiTextTest, HyphenedTextMovesTheBreakInFrontOfAColouredPassage)
{
    UiText& text = MakeText();
    // The box first: a box set at the size 60 of a fresh text is only stored.
    text.SetTextContainerSize({150.0f, 400.0f});
    text.FontSize(60.0f);
    // "BBCC" wraps as one word; its line starts after the opening tag, which ends at ">".
    text.SetText(std::u16string(u"AA <color=#ff0000>BB</color>CC"));
    EXPECT_EQ(text.SetHyphenedText(), u"AA\n<color=#ff0000>BB</color>CC");
    EXPECT_EQ(text.GetParsedText(), u"AA BBCC");
}

TEST_F(UiTextTest, BoxColliderIsAsWideAsTheTextAndAsHighAsTheBox)
{
    UiText& text = MakeText();
    text.FontSize(30.0f);
    text.SetTextContainerSize({300.0f, 100.0f});
    text.SetText(std::u16string(u"AB"));
    engine::BoxCollider* collider = text.AddBoxCollider();
    ASSERT_NE(collider, nullptr);
    EXPECT_NEAR(collider->size.x, 60.0f, 1e-3f);
    EXPECT_NEAR(collider->size.y, 200.0f, 1e-3f);
    EXPECT_EQ(collider, text.AddBoxCollider());
}

TEST_F(UiTextTest, CharsInfoHasOneEntryPerUnitAndPreferredValuesAreScaled)
{
    UiText& text = MakeText();
    text.FontSize(30.0f);
    text.SetTextContainerSize({300.0f, 100.0f});
    text.SetText(std::u16string(u"a\u2014b"));
    text.SetCharsInfo();
    ASSERT_EQ(text.TextInfo().characterCount, 3);
    EXPECT_EQ(text.TextInfo().characterInfo[1].character, u'\u2014');
    EXPECT_TRUE(text.TextInfo().wordInfo.empty());
    const engine::Vec2 probe = text.GetPreferredValues(u"jj");
    EXPECT_NEAR(probe.x, 30.0f, 1e-3f);
    EXPECT_NEAR(probe.y, 30.0f, 1e-3f);
}

TEST_F(UiTextTest, GlyphBoxCoversTheLettersInUnscaledUnits)
{
    UiText& text = MakeText();
    text.FontSize(30.0f);
    text.SetTextContainerSize({300.0f, 100.0f});
    text.SetText(std::u16string(u"ABC"));
    const pelluvia::TextBox box = text.GetPhraseBoundsFromVertex(0, 2);
    // Ink from 3 units into "A" to 3 before the end of "C" (84 x 42 at engine size 60), and the
    // quads carry a unit of padding around the ink.
    EXPECT_NEAR(box.size.x, 86.0f, 1.0f);
    EXPECT_NEAR(box.size.y, 44.0f, 1.0f);
    EXPECT_TRUE(text.GetPhraseBoundsFromVertex(0, 3).IsEmpty());
}

// ---- 7.205 ----

TEST_F(UiTextTest, AddUiTextOnAnObjectWithATextOnlySwitchesLetterSpacingOff)
{
    UiText& text = MakeText();
    auto* spacing = text.GetObject().GetComponent<pelluvia::LetterSpacing>();
    ASSERT_NE(spacing, nullptr);
    spacing->useSpacing = true;
    text.SetCharacterSpacing(4.0f);
    EXPECT_FLOAT_EQ(Engine(text).settings.letterSpacing, 4.0f);
    text.GetObject().AddComponent<pelluvia::AddUiText>();
    EXPECT_FALSE(spacing->useSpacing);
    EXPECT_EQ(text.GetObject().GetComponents<engine::Text>().size(), 1u);
}

TEST_F(UiTextTest, AddUiTextAssemblesAndRemovesTheTextComponents)
{
    engine::Object& object = driver.world.CreateObject("Stored");
    pelluvia::AddUiText::Values values;
    values.text = u"Hello";
    values.shadowEnable = true;
    values.enableAutoSizing = true;
    values.rectSize = {200.0f, 50.0f};
    auto& setup = object.AddComponent<pelluvia::AddUiText>(values);
    auto* engineText = object.GetComponent<engine::Text>();
    ASSERT_NE(engineText, nullptr);
    EXPECT_TRUE(engineText->settings.shadow.enabled);
    EXPECT_FALSE(engineText->settings.outline.enabled);
    EXPECT_FLOAT_EQ(engineText->settings.fontSize, 50.0f);
    ASSERT_NE(object.GetComponent<UiText>(), nullptr);
    EXPECT_TRUE(object.GetComponent<UiText>()->IsAutoSizing());
    EXPECT_NE(object.GetComponent<engine::Canvas>(), nullptr);

    setup.RemoveUiTextComponents();
    EXPECT_EQ(object.GetComponent<engine::Text>(), nullptr);
    EXPECT_EQ(object.GetComponent<UiText>(), nullptr);
    EXPECT_EQ(object.GetComponent<pelluvia::LetterSpacing>(), nullptr);
    EXPECT_EQ(object.GetComponent<engine::Canvas>(), nullptr);

    engine::Object& plain = driver.world.CreateObject("StoredWithoutCanvas");
    values.isCanvas = false;
    plain.AddComponent<pelluvia::AddUiText>(values);
    ASSERT_NE(plain.GetComponent<engine::Text>(), nullptr);
    EXPECT_EQ(plain.GetComponent<engine::Canvas>(), nullptr) << "drawn with its parent's canvas";
}

TEST_F(UiTextTest, TheDormantBackEndStoresButShowsNothing)
{
    UTextCreate::SetSTM(true);
    EXPECT_EQ(UTextCreate::ColorOpenTag(), "<c=");
    EXPECT_EQ(UTextCreate::ColorCloseTag(), "</c>");
    pelluvia::IPelText* made = UTextCreate::CreateUiTextGO(nullptr, "Dormant", true);
    auto* stm = dynamic_cast<pelluvia::StmText*>(made);
    ASSERT_NE(stm, nullptr);
    stm->SetText(std::u16string(u"stored"));
    EXPECT_EQ(stm->Text(), u"");
    EXPECT_EQ(stm->StoredText(), u"stored");
    stm->SetTextContainerSize({100.0f, 50.0f});
    EXPECT_NEAR(stm->TextContainerSize().x, 100.0f, 1e-4f);
    EXPECT_EQ(stm->Alignment(), 4);
    EXPECT_EQ(stm->HorizontalOverflow(), 1);
    EXPECT_FLOAT_EQ(stm->PreferredHeight(), 1.0f);
    EXPECT_FLOAT_EQ(stm->GetFontSize(), 50.0f);
    EXPECT_EQ(stm->AddBoxCollider(), nullptr);
}

// The dormant back end's colour tween changes nothing (its colour reads transparent black
// throughout) but still lasts its time and calls back; a killed one never calls back.
TEST_F(UiTextTest, TheDormantBackEndsColourTweenOnlyTakesItsTime)
{
    UTextCreate::SetSTM(true);
    auto* stm = dynamic_cast<pelluvia::StmText*>(UTextCreate::CreateUiTextGO(nullptr, "Dormant", false));
    ASSERT_NE(stm, nullptr);
    const engine::Color clear{0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(stm->Color(), clear);
    int done = 0;
    stm->DoColor({1.0f, 0.5f, 0.25f, 1.0f}, 0.2f, [&] { ++done; });
    driver.Steps(3);
    EXPECT_EQ(stm->Color(), clear);
    EXPECT_EQ(done, 0) << "not before its time";
    driver.Steps(20);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(stm->Color(), clear);

    stm->DoColor({1.0f, 1.0f, 1.0f, 1.0f}, 0.2f, [&] { ++done; });
    driver.Steps(3);
    stm->DoColorKill();
    driver.Steps(20);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(stm->Color(), clear);
}

} // namespace

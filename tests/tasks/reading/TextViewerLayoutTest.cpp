/*
 * Checks how TextViewer lays marked-up text out as headers, paragraphs, word boxes, verses and
 * inline objects. One test calls TypographTextProc directly; the others build viewers, through the
 * fixture's Make or through Create where Make fixes the argument in question, and read the result
 * at once without running another frame. No pointer events are sent, so viewers of one test may
 * lie on top of each other. The expected numbers rest on two fixture facts: a letter is half as
 * wide as its font size, so 13 at body size 26, and the padding p is 10.
 */
#include "tests/tasks/reading/TextViewerFixture.h"

#include "app/ColorUtils.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/text/Utf.h"

#include <cmath>

namespace pelluvia::test
{
namespace
{

using Viewer = TextViewer;

// UTF-16 to UTF-8: Make takes its text in this form, and a failed comparison then prints readable
// characters.
std::string Utf8(const std::u16string& s)
{
    return engine::Utf::ToUtf8(s);
}

// Adds nothing to the fixture but a suite name of its own. googletest builds a new object for each
// test, so each starts with a fresh world.
class TextViewerLayoutTest : public TextViewerFixture
{
};

TEST_F(TextViewerLayoutTest, EachLineKindGetsItsSizeAlignmentAndText)
{
    // Alignment is 0 left, 1 centre, 2 right. A leading > centres, a leading < aligns left and a
    // trailing > aligns right; these markers win over the header's own alignment, which is centre
    // for ### and left for # and **. Only markers at the ends of the line are dropped, so the >>
    // inside "Two >> kept" stays.
    const struct Case
    {
        const char* line;
        bool header;
        float size;
        int alignment;
        const char* shown;
    } cases[] = {
        {"# Title", true, 28.0f, 0, "Title"},
        {"### Title", true, 32.0f, 1, "Title"},
        {">### Title", true, 32.0f, 1, "Title"},
        {"<### Title", true, 32.0f, 0, "Title"},
        {"# Title #", true, 28.0f, 0, "Title"},
        {"** Word", true, 24.0f, 0, "Word"},
        {">Centred words", false, 26.0f, 1, "Centred words"},
        {"<Left words", false, 26.0f, 0, "Left words"},
        {"Right words>", false, 26.0f, 2, "Right words"},
        {"Plain words", false, 26.0f, 0, "Plain words"},
        {">Two >> kept", false, 26.0f, 1, "Two >> kept"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        Viewer& viewer = Make(c.line, Viewer::None);
        // The two lists are separate and a line lands in just one of them. Both sizes are asserted
        // first because front() on an empty list is undefined.
        ASSERT_EQ(viewer.HeadersList().size(), c.header ? 1u : 0u);
        ASSERT_EQ(viewer.ParagraphsList().size(), c.header ? 0u : 1u);
        IPelText& text = c.header ? *viewer.HeadersList().front() : TextOf(viewer.ParagraphsList().front());
        EXPECT_FLOAT_EQ(text.GetFontSize(), c.size);
        EXPECT_EQ(text.Alignment(), c.alignment);
        EXPECT_EQ(Utf8(text.Text()), c.shown);
        // The digit in a header's name follows its kind, not its size order: ** at 24 is
        // "header2_0", # at 28 is "header1_0" and ### at 32 is "header3_0". Body text is named by
        // its place among the content items.
        EXPECT_EQ(text.Object().Name(), c.header ? std::string("header") +
                                                       (c.size == 24.0f   ? "2"
                                                        : c.size == 28.0f ? "1"
                                                                          : "3") +
                                                       "_0"
                                                 : std::string("contentItem0_Text"));
    }
}

// A small header, as the Bible panel's "Key verse:", keeps to a size a phone reads at when the
// panel's text is set small for a young reader, but never outgrows the verses beside it.
TEST_F(TextViewerLayoutTest, ASmallHeaderKeepsAReadableSizeUpToItsBodyText)
{
    // A *** header is 23 times the multiplier, with a floor and a ceiling. At 0.92 that gives
    // 21.16, which the minimum raises; at 0.75 it gives 17.25, but body text is then 26 * 0.75 =
    // 19.5, and this ceiling wins over the minimum.
    const struct Case
    {
        float m;
        float size;
    } cases[] = {{1.0f, 23.0f}, {0.92f, TextViewer::minSmallHeaderSize}, {0.75f, 19.5f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m);
        Viewer& viewer = Make("*** Key verse:\nWords", Viewer::None, {600.0f, 400.0f}, 500.0f, c.m);
        ASSERT_EQ(viewer.HeadersList().size(), 1u);
        EXPECT_NEAR(viewer.HeadersList().front()->GetFontSize(), c.size, 0.01f);
        Drop(viewer);
    }
}

TEST_F(TextViewerLayoutTest, LongCentredLinesAndWideHeadersAlignLeft)
{
    // The width of 5000 keeps both lines unwrapped (150 letters take 1950), so the character count
    // alone decides the alignment. The marker counts too: 151 falls back to left, 149 stays
    // centred.
    Viewer& viewer =
        Make(">" + std::string(150, 'x') + "\n>" + std::string(148, 'x'), Viewer::None, {600, 400}, 5000.0f);
    ASSERT_EQ(viewer.ParagraphsList().size(), 2u);
    EXPECT_EQ(TextOf(viewer.ParagraphsList()[0]).Alignment(), 0) << "151 characters with the marker";
    EXPECT_EQ(TextOf(viewer.ParagraphsList()[1]).Alignment(), 1);

    // Size 32 letters are 16 wide: 30 of them fill 480 of 500.
    Viewer& wide = Make("### " + std::string(30, 'w'), Viewer::None);
    // The same kind of header is centred when short: "Title" in the first test takes only 5 * 16 =
    // 80 of the 500.
    EXPECT_EQ(wide.HeadersList().front()->Alignment(), 0);
}

TEST_F(TextViewerLayoutTest, ColourPrefixesAndEmptyLines)
{
    const auto textDefault = ColorUtils::pelluviaColors.at(PelluviaColors::TextDefault);
    // A colour prefix may follow the alignment and header markers. One that is no valid colour is
    // still removed from the text, which then keeps the default colour.
    const struct Case
    {
        const char* text;
        engine::Color colour;
        const char* shown;
    } cases[] = {
        {"~00FF00~Green words", {0, 1, 0, 1}, "Green words"},
        {">##~FF0000~Red title", {1, 0, 0, 1}, "Red title"},
        {"~ZZ~Odd words", textDefault, "Odd words"},
        {"\n\nFirst\n\n", textDefault, "First"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Viewer& viewer = Make(c.text, Viewer::None);
        const IPelText& text = viewer.HeadersList().empty() ? TextOf(viewer.ParagraphsList().front())
                                                            : *viewer.HeadersList().front();
        EXPECT_EQ(text.Color(), c.colour);
        EXPECT_EQ(Utf8(text.Text()), c.shown);
        // One item in total: the empty lines before and after "First" make no paragraphs of their
        // own.
        EXPECT_EQ(viewer.ParagraphsList().size() + viewer.HeadersList().size(), 1u);
    }
}

TEST_F(TextViewerLayoutTest, BodyTextPassesPrepareVerseNumbersBracesAndPunctuation)
{
    // A number is tied to the word after it by a no-break space, with or without the superscript
    // flag; a no-break space before the number becomes a plain one, so a line can break there. The
    // flag raises digits, colon and hyphen alike, as in 1:3-5. A reference in braces loses the
    // braces, keeps normal digits and has its inner space made no-break. The curly apostrophe
    // turns into the letter apostrophe U+02BC, and a hair space follows Chinese punctuation inside
    // the line.
    const struct Case
    {
        std::u16string line;
        std::uint32_t flags;
        std::u16string shown;
    } cases[] = {
        {u"3 In the", Viewer::ConvertToSuperscript, u"\u00B3\u00A0In the"},
        {u"16 For God", Viewer::ConvertToSuperscript, u"\u00B9\u2076\u00A0For God"},
        {u"3 In the", Viewer::None, u"3\u00A0In the"},
        {u"See 1:3-5 now", Viewer::ConvertToSuperscript, u"See \u00B9\u02F8\u00B3\u207B\u2075\u00A0now"},
        {u"Read {John 3:16} here", Viewer::ConvertToSuperscript, u"Read John\u00A03:16 here"},
        {u"a\u00A03 b", Viewer::None, u"a 3\u00A0b"},
        {u"x", Viewer::ConvertToSuperscript, u"x"},
        {u"  padded  ", Viewer::None, u"padded"},
        {u"don\u2019t go", Viewer::None, u"don\u02BCt go"},
        {u"\u4F60\u597D\uFF0C\u4E16\u754C\u3002\u518D", Viewer::None,
         u"\u4F60\u597D\uFF0C\u200A\u4E16\u754C\u3002\u200A\u518D"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf8(c.line));
        Viewer& viewer = Make(Utf8(c.line), c.flags);
        ASSERT_EQ(viewer.ParagraphsList().size(), 1u);
        EXPECT_EQ(Utf8(TextOf(viewer.ParagraphsList().front()).Text()), Utf8(c.shown));
    }
}

TEST_F(TextViewerLayoutTest, ShortRussianAndUkrainianWordsStayWithTheNextWord)
{
    // The short word is joined to the next one by a no-break space, so it cannot end a line alone.
    // The last case repeats the first line under "en" and stays unchanged: the language setting
    // decides, not the Cyrillic letters.
    const struct Case
    {
        const char* language;
        std::u16string line;
        std::u16string typed;
    } cases[] = {
        {"ru", u"Он и она", u"Он и\u00A0она"},
        {"ru", u"Дом на горе", u"Дом на\u00A0горе"},
        {"ua", u"Він та вона", u"Він та\u00A0вона"},
        {"en", u"Он и она", u"Он и она"},
    };
    Localization::availableLangShortCodes = {"en", "ru", "ua"};
    Localization::availableLangFullCodes = {"en-us", "ru-ru", "uk-ua"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language);
        Settings::SetLanguage(c.language);
        // Stops the test if the language was not taken; otherwise a wrong setting would look like
        // a fault in the typography.
        ASSERT_EQ(Settings::Language(), c.language);
        EXPECT_EQ(Utf8(Viewer::TypographTextProc(c.line)), Utf8(c.typed));
    }
}

TEST_F(TextViewerLayoutTest, WordsAndVersesOfABodyParagraph)
{
    Viewer& two = Make("ab cdef", Viewer::None);
    // Word indices count characters of the shown text: a is 0, the space 2, c 3 and f 6. The last
    // word reports 5, yet its box still spans all four letters, 52 wide.
    const auto& words = two.ParagraphsList().front().words;
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].startIdx, 0);
    EXPECT_EQ(words[0].endIdx, 1);
    EXPECT_EQ(words[1].startIdx, 3);
    EXPECT_EQ(words[1].endIdx, 5) << "the last word ends one before its last character";
    ASSERT_EQ(words[1].boundsList.size(), 1u);
    // Size 26: letters 13 wide; the last box covers c..f.
    EXPECT_NEAR(words[1].boundsList[0].size.x, 4 * 13.0f, 0.01f);
    EXPECT_LT(words[0].boundsList[0].center.x, words[1].boundsList[0].center.x);

    Viewer& verses = Make("1 Aa bb 2 Cc dd", Viewer::DefaultBible);
    const auto& paragraph = verses.ParagraphsList().front();
    // Verse numbers count as words, though a no-break space follows them: 1, Aa, bb, 2, Cc, dd.
    // The verse indices count words, not characters, and both ends are inclusive, so the verses
    // are 0 to 2 and 3 to 5.
    ASSERT_EQ(paragraph.words.size(), 6u);
    ASSERT_EQ(paragraph.verses.size(), 2u);
    EXPECT_EQ(paragraph.verses[0].startIdx, 0);
    EXPECT_EQ(paragraph.verses[0].endIdx, 2);
    EXPECT_EQ(paragraph.verses[1].startIdx, 3);
    EXPECT_EQ(paragraph.verses[1].endIdx, 5);

    // Text without numbers still gets one verse, which covers all its words, here 0 to 3.
    Viewer& plain = Make("No numbers in here", Viewer::DefaultBible);
    ASSERT_EQ(plain.ParagraphsList().front().verses.size(), 1u);
    EXPECT_EQ(plain.ParagraphsList().front().verses[0].endIdx, 3);
}

TEST_F(TextViewerLayoutTest, AWordBrokenOverTwoLinesHasTwoBoxes)
{
    // 100 wide holds 7 letters of 13.
    Viewer& viewer = Make("ab abcdefghijkl cd", Viewer::None, {600, 400}, 100.0f);
    // The 12 letters split as 7 and 5, so the word starts on a line of its own. Begun right after
    // "ab " it would split as 4, 7 and 1 and have three boxes. World y points up, so the first box
    // has the larger y.
    const auto& words = viewer.ParagraphsList().front().words;
    ASSERT_EQ(words.size(), 3u);
    ASSERT_EQ(words[1].boundsList.size(), 2u);
    EXPECT_GT(words[1].boundsList[0].center.y, words[1].boundsList[1].center.y);
    EXPECT_EQ(words[1].startIdx, 3);
}

TEST_F(TextViewerLayoutTest, ContentGrowsWithTextAndFontMultiplier)
{
    // At 40 characters of 13 the line needs 520 and so already wraps in the width of 500.
    const std::string line = "Some words that make a line of body text";
    const float one = Make(line, Viewer::None).ContenSize().y;
    const float three = Make(line + "\n" + line + "\n" + line, Viewer::None).ContenSize().y;
    const float larger = Make(line, Viewer::None, {600, 400}, 500.0f, 2.0f).ContenSize().y;
    const float clamped = Make(line, Viewer::None, {600, 400}, 500.0f, 3.0f).ContenSize().y;
    // Each of the two added paragraphs must bring at least the height of one line of 26.
    EXPECT_GT(three, one + 2 * 26.0f);
    EXPECT_GT(larger, one);
    EXPECT_FLOAT_EQ(clamped, larger) << "the multiplier is clamped to 2";
    // The content is as wide as the view, 600, not as the text column, 500.
    EXPECT_FLOAT_EQ(Make(line, Viewer::None).ContenSize().x, 600.0f);

    // One line of size 26 at spacing 1.5: p + 1.8p + 2p + the line.
    Viewer& single = Make("word", Viewer::None);
    const float lineHeight = TextOf(single.ParagraphsList().front()).TextContainerSize().y;
    EXPECT_NEAR(single.ContenSize().y, p + 1.8f * p + 2.0f * p + lineHeight, 0.01f);
    // With 48 of spacing plus one line the content is far lower than the view of 400.
    EXPECT_FALSE(single.EnableScrolling());
}

TEST_F(TextViewerLayoutTest, TheFirstParagraphStartsBelowTheTopByThreePaddingsAndTheExtension)
{
    TextViewer* viewer = TextViewer::Create(root, {0, 0, 0}, {600, 400}, "word", 500.0f, nullptr,
                                            {25.0f, 40.0f}, Viewer::None);
    ASSERT_NE(viewer, nullptr);
    const engine::Object& text = *viewer->ParagraphsList().front().obj;
    // That is -30 - 25 - 18 = -73: the first extension value pushes the text down.
    EXPECT_NEAR(text.LocalPosition().y, -3.0f * p - 25.0f - 1.8f * p, 0.01f);
    EXPECT_FLOAT_EQ(text.LocalPosition().z, -0.5f);
    const float lineHeight = TextOf(viewer->ParagraphsList().front()).TextContainerSize().y;
    // The second extension value adds 40 below the text, while the 25 above is not counted in the
    // content height.
    EXPECT_NEAR(viewer->ContenSize().y, p + 1.8f * p + 2.0f * p + lineHeight + 40.0f, 0.01f);
}

TEST_F(TextViewerLayoutTest, InlineObjectsByBracketedName)
{
    // Names in brackets match whatever their case and the spaces inside the brackets. The picture
    // brings its own collider; the figure has none, so its size must come from MeshBounds.
    engine::Object& picture = driver.world.CreateObject("PICTURE");
    picture.AddComponent<engine::BoxCollider2D>().size = {120.0f, 80.0f};
    engine::Object& figure = driver.world.CreateObject("FIGURE");
    auto& skeleton = figure.AddComponent<FakeSkeleton>();
    const std::vector<engine::Object*> items{&picture, &figure};
    Viewer& viewer = Make("[picture]\n[ figure ]\n[missing] words", Viewer::None, {600, 400}, 500.0f, 1.0f,
                          &items, "spine\nFIGURE;wave;jump");
    const auto& list = viewer.ParagraphsList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].type, Viewer::ParagraphType::Image);
    // The paragraph holds the object passed in, not a copy, and the viewer renames it by its place
    // in the content.
    EXPECT_EQ(list[0].obj.Get(), &picture);
    EXPECT_EQ(picture.Name(), "contentItem0_Image");
    // Objects are placed by their centre: -30 - 20 - 40 = -90, where 40 is half the picture's
    // height.
    EXPECT_NEAR(picture.LocalPosition().y, -3.0f * p - 2.0f * p - 40.0f, 0.01f);
    EXPECT_EQ(list[1].type, Viewer::ParagraphType::Spine);
    EXPECT_EQ(figure.Name(), "contentItem1_Spine");
    // -30 - 30 - 80 - 20 - 30 = -190, the last 30 being half of the mesh height.
    EXPECT_NEAR(figure.LocalPosition().y, -3.0f * p - 3.0f * p - 80.0f - 2.0f * p - 30.0f, 0.01f)
        << "below the picture, the collider made from the 80 x 60 mesh";
    ASSERT_FALSE(skeleton.calls.empty());
    // The first animation listed for FIGURE in the data string plays looped on track 0. Only the
    // last call is compared, so calls before it are free to change.
    EXPECT_EQ(skeleton.calls.back(), "0:wave:loop");
    EXPECT_EQ(list[2].type, Viewer::ParagraphType::Text);
    // With an object list given, a name that matches nothing loses its brackets and stays as text.
    EXPECT_EQ(Utf8(TextOf(list[2]).Text()), "missing words");

    Viewer& plain = Make("[picture] stays", Viewer::None);
    EXPECT_EQ(Utf8(TextOf(plain.ParagraphsList().front()).Text()), "[picture] stays")
        << "without an object list brackets are text";
}

TEST_F(TextViewerLayoutTest, AWideFigureIsScaledToTheContentWidth)
{
    // The collider is set beforehand and counts instead of the mesh, which at 80 wide would need
    // no scaling.
    engine::Object& figure = driver.world.CreateObject("WIDE");
    figure.AddComponent<engine::BoxCollider2D>().size = {1000.0f, 100.0f};
    figure.AddComponent<FakeSkeleton>();
    const std::vector<engine::Object*> items{&figure};
    Make("[wide]", Viewer::None, {600, 400}, 500.0f, 1.0f, &items);
    // 500 / 1000 on both axes, so the shape is kept. Fitting to the view of 600 would give 0.6.
    EXPECT_FLOAT_EQ(figure.LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(figure.LocalScale().y, 0.5f);
}

TEST_F(TextViewerLayoutTest, ResizeChangesOnlyTheView)
{
    // The text column stays 500 wide even in a view of 300: a resize does not wrap the text again,
    // it only passes the new size to the scroller and the background.
    Viewer& viewer = Make(std::string(40, 'a') + "\nmore", Viewer::None);
    const engine::Vec2 content = viewer.ContenSize();
    viewer.Resize({300.0f, 200.0f});
    EXPECT_EQ(viewer.ViewSize(), engine::Vec2(300.0f, 200.0f));
    EXPECT_EQ(viewer.ContenSize(), content);
    ASSERT_NE(viewer.Scroller(), nullptr);
    EXPECT_EQ(viewer.Scroller()->ViewSize(), engine::Vec2(300.0f, 200.0f));
    const auto* background = viewer.GetObject().FindChild("tr_background");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetComponent<PelSprite>()->Size(), engine::Vec2(300.0f, 200.0f));
}

TEST_F(TextViewerLayoutTest, BackgroundHangsFromTheTopOfTheView)
{
    Viewer& viewer = Make("word", Viewer::None);
    const auto* background = viewer.GetObject().FindChild("tr_background");
    ASSERT_NE(background, nullptr);
    // The viewer's origin is the centre of its view, so the top edge is at 400 / 2 = 200.
    EXPECT_FLOAT_EQ(background->LocalPosition().y, 200.0f);
    EXPECT_FLOAT_EQ(background->LocalPosition().z, -51.0f);
    EXPECT_EQ(background->GetComponent<PelSprite>()->Color(), ColorUtils::HexToColor("FCF9F2"));
    EXPECT_EQ(viewer.GetObject().Name(), "TextViewer");
    EXPECT_TRUE(viewer.HasFlag(Viewer::DisableSelection) == false);

    TextViewer* noColliders = TextViewer::Create(root, {0, 0, 0}, {600, 400}, "word", 0.0f, nullptr, {0, 0},
                                                 Viewer::None, 1.0f, {0, 0, 0, 0}, {0, 0, 0, 0}, false);
    ASSERT_NE(noColliders, nullptr);
    // Flags were None: the final false argument alone turns selection off, and the text gets no
    // collider.
    EXPECT_TRUE(noColliders->HasFlag(Viewer::DisableSelection));
    EXPECT_EQ(noColliders->ParagraphsList().front().obj->GetComponent<engine::BoxCollider2D>(), nullptr);
    // A width of 0 means the view width less three paddings, 600 - 30 = 570.
    EXPECT_NEAR(TextOf(noColliders->ParagraphsList().front()).TextContainerSize().x, 600.0f - 3.0f * p,
                0.01f);
}

} // namespace
} // namespace pelluvia::test

/*
 * Searches a short chapter for phrases and checks which words the viewer marks, which it reports
 * missing and where it scrolls. The fixture's Make builds the viewer, Search sets the state, and
 * the tests read it from the paragraphs: tmpSel on the words that were hit, markSelections for the
 * marks drawn over them. Word indices start at 0 in each paragraph, and a verse number takes an
 * index of its own.
 */
#include "tests/tasks/reading/TextViewerFixture.h"

#include "tests/support/LogCapture.h"

#include "engine/core/Log.h"

namespace pelluvia::test
{
namespace
{

using Viewer = TextViewer;

// A chapter of two paragraphs with verse numbers, the second verse running over both.
constexpr const char* chapter =
    "## Genesis 1\n"
    "1 In the beginning God created the heaven and the earth. 2 And the earth was without form, and void;\n"
    "and darkness was upon the face of the deep. 3 And God said, Let there be light: and there was light.\n"
    "4 And God saw the light, that it was good: and God divided the light from the darkness everlasting.";

class TextViewerSearchTest : public TextViewerFixture
{
protected:
    // The indices of the words marked in the temporary selection.
    static std::vector<int> Marked(const Viewer::Paragraph& paragraph)
    {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(paragraph.words.size()); ++i)
            if (paragraph.words[static_cast<std::size_t>(i)].tmpSel) out.push_back(i);
        return out;
    }
    static std::vector<int> Range(int from, int to)
    {
        // Both ends count, so Range(1, 5) gives the five indices 1 to 5; with `to` below `from`
        // the list is empty.
        std::vector<int> out;
        for (int i = from; i <= to; ++i)
            out.push_back(i);
        return out;
    }
};

TEST_F(TextViewerSearchTest, FoundPartlyFoundAndNotFound)
{
    const struct Case
    {
        const char* search;
        bool found;
        const char* missing;
        // -1 stands for no paragraph: the loop index never equals it, so the two zeros beside it
        // go unused and all three paragraphs are expected to have no marks.
        int paragraph;
        int from;
        int to;
    } cases[] = {
        // Verse number and reference removed; words 1..10 (the superscript is word 0).
        {"1 In the beginning God created the heaven and the earth.", true, "", 0, 1, 10},
        {"in THE beginning god created", true, "", 0, 1, 5},
        {"1:1 In the beginning God created", true, "", 0, 1, 5},
        // The extra word is skipped because the next one follows it.
        {"In the beginning God zzzz created the heaven", true, "", 0, 1, 7},
        // An extra last word is missing.
        {"In the beginning God created the heaven qqqq", true, "qqqq;", 0, 1, 7},
        {"Completely other words", false, "", -1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.search);
        Viewer& viewer = Make(chapter, Viewer::DefaultBible);
        ASSERT_EQ(viewer.ParagraphsList().size(), 3u);
        EXPECT_EQ(viewer.Search(c.search, true), c.found);
        if (c.found)
        {
            EXPECT_EQ(viewer.MissingWords(), c.missing);
        }
        for (int i = 0; i < 3; ++i)
        {
            const auto& paragraph = viewer.ParagraphsList()[static_cast<std::size_t>(i)];
            EXPECT_EQ(Marked(paragraph), i == c.paragraph ? Range(c.from, c.to) : std::vector<int>{}) << i;
            // The drawn marks must agree with the word flags: a paragraph has some exactly if the
            // phrase was found in it.
            EXPECT_EQ(paragraph.markSelections.empty(), i != c.paragraph) << i;
        }
    }
}

TEST_F(TextViewerSearchTest, PatternsOfNineCharactersAreRefused)
{
    Viewer& viewer = Make(chapter, Viewer::DefaultBible);
    ASSERT_TRUE(viewer.Search("beginning God", true));
    // Opened after the first search, so the count covers the refused one alone.
    engine::LogCapture log;
    EXPECT_FALSE(viewer.Search("beginning", true));
    EXPECT_EQ(log.Containing("Search: pattern: 'beginning' is too short").size(), 1u);
    EXPECT_FALSE(viewer.ParagraphsList()[0].markSelections.empty()) << "the marks stay";
    // The trailing blank counts towards the length: nine letters and one space make ten.
    EXPECT_TRUE(viewer.Search("beginning ", true)) << "ten characters are searched";
}

TEST_F(TextViewerSearchTest, AVerseOverTwoParagraphsGivesTwoHitsAndScrollsToTheFirst)
{
    Viewer& viewer = Make(chapter, Viewer::DefaultBible, {600, 100});
    ASSERT_TRUE(viewer.EnableScrolling());
    EXPECT_TRUE(
        viewer.Search("2 And the earth was without form, and void; and darkness was upon the face", true));
    EXPECT_EQ(viewer.MissingWords(), "");
    const auto& first = viewer.ParagraphsList()[0];
    const auto& second = viewer.ParagraphsList()[1];
    // Verse 1 takes the indices 0 to 10 and the number 2 takes 11, so the second verse's text runs
    // from 12 to 19, "void;".
    EXPECT_EQ(Marked(first), Range(12, 19));
    // The first word of the next paragraph ("and") is looked up there from position -1, which
    // takes no word; the hit starts at "darkness".
    EXPECT_EQ(Marked(second), Range(1, 5));
    EXPECT_EQ(second.markSelections.empty(), false);

    // The view scrolls (animated) so that the middle of the first hit comes to the middle of
    // the view.
    const float top = first.words[12].boundsList[0].Max().y;
    const float bottom = first.words[19].boundsList[0].Min().y;
    // y falls below 0 further down the text. A hit from -60 to -140 would have its middle 100
    // below the top; less half the view's height, 50, the scroll position would be 50.
    const float expected = -(top + bottom) / 2.0f - 50.0f;
    ASSERT_GT(expected, 0.0f);
    Hold(viewer, 0.6);
    EXPECT_NEAR(viewer.ScrollPosition(), expected, 0.5f);
}

TEST_F(TextViewerSearchTest, AOneWordHitMarksExactlyThatWord)
{
    Viewer& viewer = Make(chapter, Viewer::DefaultBible);
    ASSERT_TRUE(viewer.Search("everlasting", true));
    const auto& last = viewer.ParagraphsList()[2];
    // The phrase lacks the full stop that ends the text, and the last word is still the hit.
    EXPECT_EQ(Marked(last), std::vector<int>{static_cast<int>(last.words.size()) - 1});
    ASSERT_EQ(last.markSelections.size(), 1u);
    EXPECT_EQ(last.markSelections[0].markSprite->Name(), "mark");
}

TEST_F(TextViewerSearchTest, WithoutHighlightNothingIsMarked)
{
    Viewer& viewer = Make(chapter, Viewer::DefaultBible);
    EXPECT_TRUE(viewer.Search("In the beginning God created", false));
    for (const auto& paragraph : viewer.ParagraphsList())
    {
        EXPECT_TRUE(Marked(paragraph).empty());
        EXPECT_TRUE(paragraph.markSelections.empty());
    }
}

TEST_F(TextViewerSearchTest, MultiSearchKeepsEveryHitOfAParagraphDrawn)
{
    const char* firstLine = "In the beginning God created";
    const char* secondLine = "the earth was without form";
    // Each hit alone: its marks (one per line it covers).
    const auto marksOf = [&](const std::string& search, std::uint32_t flags)
    {
        Viewer& viewer = Make(chapter, flags);
        // EXPECT and not ASSERT, because the lambda returns a value and a failing gtest ASSERT
        // returns from its function without one.
        EXPECT_TRUE(viewer.Search(search, true));
        return viewer.ParagraphsList()[0].markSelections.size();
    };
    const std::size_t first = marksOf(firstLine, Viewer::DefaultBible);
    const std::size_t second = marksOf(secondLine, Viewer::DefaultBible);
    // With no marks at all, the sum below would hold as 0 = 0 + 0.
    ASSERT_GT(first, 0u);
    ASSERT_GT(second, 0u);
    // The line break separates two phrases. They hit words 1 to 5 and 13 to 17 of the first
    // paragraph, which do not overlap, so their marks can be added up.
    const std::string both = std::string(firstLine) + "\n" + secondLine;
    EXPECT_EQ(marksOf(both, Viewer::DefaultBible | Viewer::MultiSearch), first + second);
    EXPECT_EQ(marksOf(both, Viewer::DefaultBible), second) << "only the paragraph's last hit stays drawn";
}

TEST_F(TextViewerSearchTest, MarksUseTheOwnersColourElseTheDefault)
{
    Viewer& viewer = Make(chapter, Viewer::DefaultBible);
    ASSERT_TRUE(viewer.Search("In the beginning God", true));
    EXPECT_EQ(Viewer::MarkColorShared(), engine::Color::FromBytes(0xFF, 0xE6, 0x99));
    viewer.SetMarkColor({0.2f, 0.4f, 0.6f, 1.0f});
    ASSERT_TRUE(viewer.Search("In the beginning God", true));
    EXPECT_EQ(Viewer::MarkColorShared(), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
}

} // namespace
} // namespace pelluvia::test

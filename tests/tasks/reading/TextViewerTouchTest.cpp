/*
 * Plays touches on a viewer and checks what they select, animate or scroll. A touch goes through
 * the fixture's Press, Hold, MoveTo and Release, mostly at the world position of a word, and the
 * outcome is read from the paragraph's word flags and its markSelections. Timing decides what a
 * press means: held for 0.6 s it marks, moved at once over a long text it scrolls, and repeated
 * quickly it is a double tap. Some tests use no touches and call SelectWords or set the scroll
 * position directly.
 */
#include "tests/tasks/reading/TextViewerFixture.h"

#include "ui/scrolling/ScrollingHelper.h"

namespace pelluvia::test
{
namespace
{

using Viewer = TextViewer;

class TextViewerTouchTest : public TextViewerFixture
{
protected:
    Viewer& Short(std::uint32_t flags = Viewer::DefaultBible)
    {
        // Gives the indices used below: 0, 4 and 8 are the verse numbers; 1 to 3, 5 to 7 and 9 to
        // 11 are the words after them, twelve in all.
        return Make("1 Aa bb cc 2 Dd ee ff 3 Gg hh ii", flags);
    }
    const Viewer::Paragraph& First(Viewer& viewer) { return viewer.ParagraphsList().front(); }
    // Press on word `from`, hold `seconds`, move over the words up to `to`, release there.
    void Drag(Viewer& viewer, int from, int to, double seconds)
    {
        const auto& paragraph = First(viewer);
        Press(viewer, WorldOf(paragraph, from));
        Hold(viewer, seconds);
        // The loop ends one step past `to`, so `to` itself is visited in both directions: from 3
        // to 1 it moves over 3, 2 and 1 and stops at 0. With equal ends there is one move, onto
        // the pressed word.
        const int step = to >= from ? 1 : -1;
        for (int i = from; i != to + step; i += step)
            MoveTo(viewer, WorldOf(paragraph, i));
        Release(viewer, WorldOf(paragraph, to));
    }
    static std::vector<bool> Pattern(std::initializer_list<int> on, std::size_t n)
    {
        // n has to be the paragraph's word count, since the vectors are compared with their
        // lengths, and the indices must lie below it, as they are not checked. Pattern({1, 2}, 4)
        // is false, true, true, false.
        std::vector<bool> out(n, false);
        for (int i : on)
            out[static_cast<std::size_t>(i)] = true;
        return out;
    }
};

TEST_F(TextViewerTouchTest, HoldingLongerThanTheSensitivityTimeMarks)
{
    const struct Case
    {
        double hold;
        int to;
        std::vector<int> marked;
    } cases[] = {
        {0.5, 2, {}},
        {0.6, 2, {2}},
        {0.6, 4, {2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hold);
        Viewer& viewer = Short();
        ASSERT_FALSE(viewer.EnableScrolling());
        // A press, c.hold seconds held, then the drag frames: the drag itself takes frames too,
        // so the 0.5 s case releases at once on the word.
        const auto& paragraph = First(viewer);
        Press(viewer, WorldOf(paragraph, 2));
        Hold(viewer, c.hold);
        if (c.to != 2)
            for (int i = 2; i <= c.to; ++i)
                MoveTo(viewer, WorldOf(paragraph, i));
        Release(viewer, WorldOf(paragraph, c.to));
        // Filled by hand because Pattern takes an initializer_list, which a vector does not
        // convert to.
        std::vector<bool> expected(paragraph.words.size(), false);
        for (int i : c.marked)
            expected[static_cast<std::size_t>(i)] = true;
        EXPECT_EQ(Selected(paragraph), expected);
        EXPECT_EQ(paragraph.markSelections.empty(), c.marked.empty());
        Drop(viewer);
    }
}

TEST_F(TextViewerTouchTest, StartingOnAMarkedWordUnmarks)
{
    Viewer& viewer = Short();
    Drag(viewer, 1, 5, 0.6);
    const std::size_t n = First(viewer).words.size();
    ASSERT_EQ(Selected(First(viewer)), Pattern({1, 2, 3, 4, 5}, n));
    // The word pressed first decides: 3 is marked, so the drag clears 3 and 4 and leaves 1, 2 and
    // 5.
    Drag(viewer, 3, 4, 0.6);
    EXPECT_EQ(Selected(First(viewer)), Pattern({1, 2, 5}, n));
}

TEST_F(TextViewerTouchTest, TheDragPreviewIsTemporaryUntilRelease)
{
    Viewer& viewer = Short();
    const auto& paragraph = First(viewer);
    Press(viewer, WorldOf(paragraph, 1));
    Hold(viewer, 0.6);
    MoveTo(viewer, WorldOf(paragraph, 1));
    MoveTo(viewer, WorldOf(paragraph, 2));
    const std::size_t n = paragraph.words.size();
    // With true, Selected reads the temporary selection shown during the drag; only the release
    // makes it lasting.
    EXPECT_EQ(Selected(paragraph, true), Pattern({1, 2}, n));
    EXPECT_EQ(Selected(paragraph), Pattern({}, n));
    Release(viewer, WorldOf(paragraph, 2));
    EXPECT_EQ(Selected(paragraph), Pattern({1, 2}, n));
}

TEST_F(TextViewerTouchTest, DisabledSelectionIgnoresTouches)
{
    Viewer& viewer = Short(Viewer::DefaultBible | Viewer::DisableSelection);
    Drag(viewer, 1, 3, 0.6);
    EXPECT_EQ(Selected(First(viewer)), Pattern({}, First(viewer).words.size()));
}

TEST_F(TextViewerTouchTest, ADoubleTapSelectsTheVerseOrStartsMarking)
{
    // Words: ¹ Aa bb cc | ² Dd ee ff | ³ Gg hh ii.
    {
        Viewer& viewer = Short();
        const auto& paragraph = First(viewer);
        ASSERT_EQ(paragraph.verses.size(), 3u);
        Press(viewer, WorldOf(paragraph, 6));
        Release(viewer, WorldOf(paragraph, 6));
        // No time is held between the taps, so this one makes a double tap. It takes the whole
        // verse around word 6, from its number at 4 to its last word at 7.
        Press(viewer, WorldOf(paragraph, 6));
        Release(viewer, WorldOf(paragraph, 6));
        EXPECT_EQ(Selected(paragraph), Pattern({4, 5, 6, 7}, paragraph.words.size()));
        Drop(viewer);
    }
    {
        Viewer& viewer = Short(Viewer::WithSpaces | Viewer::ConvertToSuperscript);
        const auto& paragraph = First(viewer);
        Press(viewer, WorldOf(paragraph, 6));
        Release(viewer, WorldOf(paragraph, 6));
        Press(viewer, WorldOf(paragraph, 6));
        MoveTo(viewer, WorldOf(paragraph, 7));
        // Jumps over word 8, which is selected all the same: the range runs from the pressed word
        // to the one under the finger, whatever was touched between.
        MoveTo(viewer, WorldOf(paragraph, 9));
        Release(viewer, WorldOf(paragraph, 9));
        EXPECT_EQ(Selected(paragraph), Pattern({6, 7, 8, 9}, paragraph.words.size()))
            << "marking starts without the hold time";
    }
}

TEST_F(TextViewerTouchTest, MarksJoinWordsOfALineAndSplitBrokenWords)
{
    // 100 wide holds 7 letters of 13: "abcdefghijkl" breaks after "abcdefg".
    Viewer& viewer = Make("ab abcdefghijkl cd", Viewer::WithSpaces, {600, 400}, 100.0f);
    auto& paragraph = viewer.ParagraphsList().front();
    viewer.SelectWords(paragraph, 1, 1);
    ASSERT_EQ(paragraph.markSelections.size(), 2u) << "one mark per line of the broken word";

    Viewer& line = Make("aa bb cc dd", Viewer::WithSpaces);
    auto& words = line.ParagraphsList().front();
    line.SelectWords(words, 0, 2);
    ASSERT_EQ(words.markSelections.size(), 1u);
    EXPECT_EQ(words.markSelections[0].startIdx, 0);
    EXPECT_EQ(words.markSelections[0].endIdx, 2);
    const engine::Object& mark = *words.markSelections[0].markSprite;
    EXPECT_FLOAT_EQ(mark.LocalPosition().z, -0.1f);
    // Characters 0..8 ("aa bb cc " with the space after): 9 letters of 13.
    EXPECT_NEAR(mark.LocalPosition().x,
                -line.ParagraphsList().front().obj->GetComponent<IPelText>()->TextContainerSize().x / 2.0f +
                    9 * 13.0f / 2.0f,
                0.5f);

    line.ClearParapgraphSelection(words);
    EXPECT_TRUE(words.markSelections.empty());
    EXPECT_EQ(Selected(words), Pattern({}, 4));
}

TEST_F(TextViewerTouchTest, InvalidSelectionsChangeNothing)
{
    Viewer& viewer = Short();
    auto& paragraph = viewer.ParagraphsList().front();
    const std::size_t n = paragraph.words.size();
    // `to` belongs to the range, so n is already one too far. A range that reaches outside is
    // dropped as a whole and not cut to fit: {0, 12} marks none of the twelve words.
    for (auto [from, to] : {std::pair{-1, 2}, std::pair{2, -1}, std::pair{0, static_cast<int>(n)}})
    {
        viewer.SelectWords(paragraph, from, to);
        EXPECT_EQ(Selected(paragraph), Pattern({}, n));
    }
    viewer.SelectWords(paragraph, 3, 1);
    EXPECT_EQ(Selected(paragraph), Pattern({1, 2, 3}, n)) << "either order";
}

TEST_F(TextViewerTouchTest, TappingAFigurePlaysItsTapThenIdleAnimation)
{
    engine::Object& figure = driver.world.CreateObject("LAMB");
    auto& skeleton = figure.AddComponent<FakeSkeleton>();
    const std::vector<engine::Object*> items{&figure};
    Viewer& viewer = Make("[lamb]\nwords", Viewer::DefaultBible, {600, 400}, 500.0f, 1.0f, &items,
                          "spine\nLAMB;graze;jump");
    // Drops anything recorded while the text was built, so the list holds only the calls that
    // follow the tap.
    skeleton.calls.clear();
    const engine::Vec3 at = figure.Position();
    Press(viewer, {at.x, at.y});
    Release(viewer, {at.x, at.y});
    EXPECT_EQ(skeleton.calls, (std::vector<std::string>{"clear", "1:jump:once"}));
    // The end of the tap animation on track 1 is raised by hand; the viewer answers by clearing
    // and then looping the idle one.
    skeleton.animationCompleted.Raise(1, "jump");
    EXPECT_EQ(skeleton.calls, (std::vector<std::string>{"clear", "1:jump:once", "clear", "1:graze:loop"}));
}

TEST_F(TextViewerTouchTest, ScrollPositionAnimatesOrJumps)
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "A line of words number " + std::to_string(i) + "\n";
    Viewer& viewer = Make(text, Viewer::None, {600, 200});
    ASSERT_TRUE(viewer.EnableScrolling());
    EXPECT_FLOAT_EQ(viewer.ScrollPosition(), 0.0f);
    viewer.SetScrollPosition(300.0f);
    Frame(viewer);
    EXPECT_LT(viewer.ScrollPosition(), 300.0f) << "animated, not at once";
    Hold(viewer, 0.6);
    EXPECT_NEAR(viewer.ScrollPosition(), 300.0f, 0.5f);
    viewer.SetScrollPos(120.0f);
    EXPECT_FLOAT_EQ(viewer.ScrollPosition(), 120.0f);
}

TEST_F(TextViewerTouchTest, TheTextStandsStillWhileMarkingAndScrollingCancelsAPendingTap)
{
    std::string text = "1 Aa bb cc 2 Dd ee ff\n";
    for (int i = 0; i < 30; ++i)
        text += "A line of words number " + std::to_string(i) + "\n";
    {
        Viewer& viewer = Make(text, Viewer::DefaultBible, {600, 200});
        const auto& paragraph = First(viewer);
        const engine::Vec2 start = WorldOf(paragraph, 1);
        Press(viewer, start);
        Hold(viewer, 0.6);
        for (int i = 1; i <= 10; ++i)
            MoveTo(viewer, {start.x, start.y + 10.0f * static_cast<float>(i)});
        EXPECT_FLOAT_EQ(viewer.ScrollPosition(), 0.0f) << "no scrolling while marking";
        Release(viewer, {start.x, start.y + 100.0f});
        Drop(viewer);
    }
    {
        Viewer& viewer = Make(text, Viewer::DefaultBible, {600, 200});
        const auto& paragraph = First(viewer);
        // Kept as a fixed point, because the word moves with the text once the drag scrolls it.
        const engine::Vec2 start = WorldOf(paragraph, 1);
        Press(viewer, start);
        for (int i = 1; i <= 10; ++i)
            MoveTo(viewer, {start.x, start.y + 10.0f * static_cast<float>(i)});
        // 0.8 s is longer than the hold that marks, so a tap still pending would mark a word here.
        Hold(viewer, 0.8);
        Release(viewer, {start.x, start.y + 100.0f});
        EXPECT_GT(viewer.ScrollPosition(), 0.0f) << "the drag scrolled";
        EXPECT_EQ(Selected(paragraph), Pattern({}, paragraph.words.size())) << "the tap was dropped";
    }
}

TEST_F(TextViewerTouchTest, ReachingTheBottomCallsTheListenerOnce)
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "A line of words number " + std::to_string(i) + "\n";
    Viewer& viewer = Make(text, Viewer::None, {600, 200});
    int reached = 0;
    int replaced = 0;
    viewer.SubscribeOnBottomReached(*root, [&] { ++replaced; });
    viewer.SubscribeOnBottomReached(*root, [&] { ++reached; });
    Hold(viewer, 0.2);
    EXPECT_EQ(reached, 0);
    // The position counts from the top of the text, so the lowest one is the content's height less
    // the view's 200: a height of 900 would give 700.
    viewer.SetScrollPos(viewer.ContenSize().y - 200.0f);
    // The view stays at the bottom for this whole time, and the listener must still be called just
    // once.
    Hold(viewer, 0.3);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(replaced, 0) << "a new listener replaces the old one";
}

} // namespace
} // namespace pelluvia::test

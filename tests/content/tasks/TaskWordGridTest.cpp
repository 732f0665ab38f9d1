/*
 * Checks the models built around words and letter grids by reading cases of words.json and
 * comparing word lists, star counts, views and thumbnails. The tests also pin what happens to
 * incomplete input: some cases fail the read, others log a message and keep a partly filled model.
 * Feature flags and settings take effect while a model is read, so a test sets them first and then
 * reads the case again. Log counts add up over all reads in one test, which makes the order of
 * reads and checks matter.
 */
#include "tests/content/tasks/TaskTestSupport.h"

#include "content/tasks/TaskCrossword.h"
#include "content/tasks/TaskFindWords.h"
#include "content/tasks/TaskMarkWords.h"
#include "content/tasks/TaskMemorizeKeyVerse.h"

namespace pelluvia::test
{
namespace
{

using TaskWordGridTest = TaskTest;

// Keeps the order of the list, so a comparison with the result checks which word got which number
// and not just the set of numbers in use.
std::vector<int> Numbers(const std::vector<CwData>& words)
{
    std::vector<int> numbers;
    for (const CwData& word : words)
        numbers.push_back(word.number);
    return numbers;
}

// Vertical and horizontal words share one run of numbers, so no number occurs in both lists. In
// crossword_beyond the 9 does not push the others past it: the remaining words hold 1, 2 and 3,
// the smallest numbers still free.
TEST_F(TaskWordGridTest, CrosswordNumbersUnnumberedWordsWithTheSmallestFreeNumber)
{
    struct Case
    {
        std::string_view name;
        std::vector<int> vertical;
        std::vector<int> horizontal;
    };
    const Case cases[] = {
        {"crossword_numbers", {1, 3}, {2, 4}},
        {"crossword_full", {1, 2, 3}, {4}},
        {"crossword_beyond", {9, 1}, {2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name));
        auto crossword = ReadAs<TaskCrossword>("words.json", c.name);
        ASSERT_NE(crossword, nullptr);
        EXPECT_EQ(Numbers(crossword->vcwData), c.vertical);
        EXPECT_EQ(Numbers(crossword->hcwData), c.horizontal);
        // One star per word over both lists, for example 3 vertical and 1 horizontal give 4 in
        // crossword_full.
        EXPECT_EQ(crossword->AnswerStarsCount(), static_cast<int>(c.vertical.size() + c.horizontal.size()));
        EXPECT_TRUE(crossword->isDoneButtonStarsAlwaysCorrect);
    }
}

TEST_F(TaskWordGridTest, CrosswordKeysAndKeyboard)
{
    auto crossword = ReadAs<TaskCrossword>("words.json", "crossword_numbers");
    EXPECT_FLOAT_EQ(crossword->width, 10.0f);
    EXPECT_FLOAT_EQ(crossword->height, 8.0f);
    EXPECT_TRUE(crossword->followNsequenceNumber);
    EXPECT_EQ(crossword->keyboardType, KeybType::None);
    EXPECT_TRUE(crossword->isZoomMode);
    EXPECT_EQ(crossword->keybTextBgColorIndex, 3);
    const CwData& sun = crossword->vcwData[0];
    EXPECT_EQ(sun.word, u"sun");
    EXPECT_EQ(sun.description, u"hot \u2013 bright");
    EXPECT_FLOAT_EQ(sun.iCol, 2.0f);
    EXPECT_FLOAT_EQ(sun.iRow, 3.0f);
    EXPECT_TRUE(sun.shown);
    EXPECT_EQ(crossword->ThumbnailAlias(), "tn_crossword");

    auto qwerty = ReadAs<TaskCrossword>("words.json", "crossword_beyond");
    EXPECT_EQ(qwerty->keyboardType, KeybType::ColoredCircle);
    EXPECT_FALSE(qwerty->isZoomMode);
    EXPECT_EQ(qwerty->keybTextBgColorIndex, 7);
    // The flag is looked up during reading, so the case must be read again to see its effect: the
    // keyboard goes from ColoredCircle to None and zoom mode turns on. The fixture's reset keeps
    // the flag from reaching later tests.
    Features::flags["disableCrosswordQwertyKeyb"] = "";
    qwerty = ReadAs<TaskCrossword>("words.json", "crossword_beyond");
    EXPECT_EQ(qwerty->keyboardType, KeybType::None);
    EXPECT_TRUE(qwerty->isZoomMode);
}

TEST_F(TaskWordGridTest, CrosswordNeedsBothWordLists)
{
    // ReadCase is used because ReadAs would itself fail the test on a null model. The reason stays
    // in failure only until the next Read clears it, so it is checked straight away.
    EXPECT_EQ(ReadCase("words.json", "crossword_without_horizontal"), nullptr);
    EXPECT_NE(failure.find("horizontal"), std::string::npos);
}

TEST_F(TaskWordGridTest, FindWordsViews)
{
    struct Case
    {
        std::string_view name;
        TaskFindWords::View view;
        std::string_view thumbnail;
    };
    // These expectations hold while the chat setting is off, which is why find_chat comes out as
    // FindWords. An unknown view is no error either: it falls back to FindWordsAngled and leaves a
    // log message.
    const Case cases[] = {
        {"find_angled_view_only", TaskFindWords::View::FindWords, "tn_find"},
        {"find_angled", TaskFindWords::View::FindWordsAngled, "tn_find"},
        {"find_unknown_view", TaskFindWords::View::FindWordsAngled, "tn_find"},
        {"reveal", TaskFindWords::View::RevealText, "tn_find"},
        {"find_chat", TaskFindWords::View::FindWords, "tn_find"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name));
        auto task = ReadAs<TaskFindWords>("words.json", c.name);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->view, c.view);
        EXPECT_EQ(task->ThumbnailAlias(), c.thumbnail);
    }
    EXPECT_EQ(log.Containing("Unknown TaskFindWords.View spiral").size(), 1u);
    EXPECT_EQ(log.Containing("Unknown HiddenBoxController.AnimationTypebounce").size(), 1u);

    // Must come after the loop, since with the setting on find_chat becomes a Chat view with
    // another thumbnail. The setting alone is not enough: find_chat_off still reads as FindWords.
    Settings::SetFlag(Settings::EnableChat, true);
    auto chat = ReadAs<TaskFindWords>("words.json", "find_chat");
    EXPECT_EQ(chat->view, TaskFindWords::View::Chat);
    EXPECT_EQ(chat->viewStr, "chat");
    EXPECT_EQ(chat->ThumbnailAlias(), "tn_chat");
    EXPECT_EQ(ReadAs<TaskFindWords>("words.json", "find_chat_off")->view, TaskFindWords::View::FindWords);
    // The chat switch wins over reveal text, whose cells are still read.
    auto revealChat = ReadAs<TaskFindWords>("words.json", "reveal_chat");
    EXPECT_EQ(revealChat->view, TaskFindWords::View::Chat);
    EXPECT_EQ(revealChat->matrix, (std::vector<bool>{true, false}));
}

TEST_F(TaskWordGridTest, RevealTextMarksLetterCells)
{
    auto reveal = ReadAs<TaskFindWords>("words.json", "reveal");
    // One flat entry per grid cell, 12 in all, with true for a cell that holds a letter; the four
    // pairs of true make the 8 letter cells counted below.
    const std::vector<bool> expected = {true, true, false, false, true, true,
                                        true, true, false, true,  true, false};
    EXPECT_EQ(reveal->matrix, expected);
    EXPECT_TRUE(reveal->verticalScrolling);
    EXPECT_EQ(reveal->animation, HiddenBoxController::AnimationType::Wave);
    // 8 letter cells give one star; without a "words" array the count stays and the done
    // stars are not always correct.
    EXPECT_EQ(reveal->AnswerStarsCount(), 1);
    EXPECT_FALSE(reveal->isDoneButtonStarsAlwaysCorrect);
    EXPECT_EQ(reveal->text, u"As - written");
    EXPECT_EQ(reveal->wordsDescription, u"Find \u2013 them");
    EXPECT_TRUE(reveal->showFirstLetter);
    EXPECT_TRUE(reveal->showWords);
    EXPECT_EQ(log.Containing("has no \"words\" array").size(), 1u);
}

TEST_F(TaskWordGridTest, ShortRevealLettersStopTheReaderButKeepTheTask)
{
    auto reveal = ReadAs<TaskFindWords>("words.json", "reveal_short");
    ASSERT_NE(reveal, nullptr);
    // The length check comes before the matrix and the words are filled, so both stay empty and
    // the star count keeps its starting value of 1. Unlike a crossword without a word list, the
    // task still counts as read.
    EXPECT_TRUE(reveal->matrix.empty());
    EXPECT_TRUE(reveal->words.empty());
    EXPECT_EQ(reveal->AnswerStarsCount(), 1);
    EXPECT_EQ(log.Containing("3 letters for 12 cells").size(), 1u);
}

TEST_F(TaskWordGridTest, FindWordsWordsAndGrid)
{
    auto task = ReadAs<TaskFindWords>("words.json", "find_words");
    EXPECT_EQ(task->fieldColNum, 5);
    EXPECT_EQ(task->fieldRowNum, 4);
    EXPECT_EQ(task->letters, u"ABCDE");
    ASSERT_EQ(task->words.size(), 3u);
    EXPECT_EQ(task->words[0].word, u"abc \u2013 d");
    EXPECT_EQ(task->words[0].posRow, 2);
    EXPECT_EQ(task->words[0].posCol, 3);
    EXPECT_EQ(task->words[0].direction, FwWord::Direction::SE);
    EXPECT_EQ(task->words[1].direction, FwWord::Direction::N);
    EXPECT_EQ(task->words[2].direction, FwWord::Direction::N);
    // Each of the three words earns a star; the case without data below stays at 1.
    EXPECT_EQ(task->AnswerStarsCount(), 3);
    EXPECT_TRUE(task->isDoneButtonStarsAlwaysCorrect);

    auto bare = ReadAs<TaskFindWords>("words.json", "find_without_data");
    EXPECT_EQ(log.Containing("No data found, quitting.").size(), 1u);
    EXPECT_EQ(bare->AnswerStarsCount(), 1);
}

TEST_F(TaskWordGridTest, MarkWordsRepairsBracketsAndCountsSegments)
{
    auto task = ReadAs<TaskMarkWords>("words.json", "mark_spaces");
    // One space after an opening bracket and one before a closing bracket have been removed, each
    // with its own log message. The full stop between the two marked words moves the second one to
    // segment 1.
    EXPECT_EQ(task->verse, u"In [the]beginning. God [created]");
    EXPECT_EQ(task->segmentList, (std::vector<int>{0, 1}));
    EXPECT_EQ(task->AnswerStarsCount(), 2);
    EXPECT_TRUE(task->isShowCheckMarkButton);
    EXPECT_EQ(log.Containing("taskId=6 found unnecessary space after the bracket ''['' ").size(), 1u);
    EXPECT_EQ(log.Containing("taskId=6 found unnecessary space before the bracket '']'' ").size(), 1u);
    EXPECT_EQ(task->view, TaskMarkWords::View::Colorize);
    EXPECT_FALSE(task->isDrawMenu);
    EXPECT_EQ(task->mode, "");

    std::vector<std::tuple<std::u16string, int, int, int>> words;
    // The callback gets the word with its opening bracket but without the closing one, the index
    // of that bracket in the repaired verse, the segment, and the caller's maximum passed through
    // unchanged. In this verse the brackets stand at 3 and 23.
    task->CreateMarkWordsObj(task->verse, false, 99,
                             [&](const std::u16string& word, int start, int segment, int max)
                             { words.emplace_back(word, start, segment, max); });
    EXPECT_EQ(words, (std::vector<std::tuple<std::u16string, int, int, int>>{{u"[the", 3, 0, 99},
                                                                             {u"[created", 23, 1, 99}}));
}

TEST_F(TaskWordGridTest, MarkWordsSplitsTheReferenceOff)
{
    auto task = ReadAs<TaskMarkWords>("words.json", "mark_reference");
    // The space in front of the reference stays in the verse, and verseNum takes the reference
    // together with its italic tags.
    EXPECT_EQ(task->verse, u"In the [beginning] ");
    EXPECT_EQ(task->verseNum, u"<i>John 1:1</i>");
    EXPECT_EQ(task->mode, "auto_count");
    EXPECT_TRUE(task->highlightColorPresent);

    auto bold = ReadAs<TaskMarkWords>("words.json", "mark_starts_with_bracket");
    EXPECT_EQ(bold->verse, u"<b</i> is [bold]");
    EXPECT_TRUE(bold->verseNum.empty());

    auto plain = ReadAs<TaskMarkWords>("words.json", "mark_without_mode");
    EXPECT_EQ(plain->mode, "");
    EXPECT_EQ(plain->viewStr, "default");
    EXPECT_TRUE(plain->isDrawMenu);

    auto struck = ReadAs<TaskMarkWords>("words.json", "mark_strike_out");
    EXPECT_TRUE(struck->strikeOut);
    EXPECT_EQ(struck->mode, "no_count");
    // Two marked words with no full stop or line feed between them share segment 0.
    EXPECT_EQ(struck->segmentList, (std::vector<int>{0, 0}));
}

TEST_F(TaskWordGridTest, MarkWordSegmentsGrowAtLineFeedsAndFullStops)
{
    auto task = ReadAs<TaskMarkWords>("words.json", "mark_segments");
    EXPECT_EQ(task->verse, u"[a].\n[b\nc] [open");
    // The full stop, the line feed after it and the line feed inside the second word each add one,
    // so that word gets 0 + 3 = 3: its segment is taken after its own text has been counted. The
    // last word has no closing bracket and is still listed, running to the end of the verse.
    EXPECT_EQ(task->segmentList, (std::vector<int>{0, 3, 3}));
    std::vector<std::u16string> words;
    task->CreateMarkWordsObj(task->verse, false, 0,
                             [&](const std::u16string& word, int, int, int) { words.push_back(word); });
    EXPECT_EQ(words, (std::vector<std::u16string>{u"[a", u"[b\nc", u"[open"}));
}

TEST_F(TaskWordGridTest, MarkWordsCleansSpacesInBoundedPasses)
{
    // Fourteen spaces halve once to seven; six repair passes leave one after the bracket, and
    // the space before the line feed goes.
    auto task = ReadAs<TaskMarkWords>("words.json", "mark_deep_space");
    EXPECT_EQ(task->verse, u"[ a]\n[b]");
    EXPECT_EQ(task->segmentList, (std::vector<int>{0, 1}));
    // Each repair pass removes one space and logs once, so 7 - 6 = 1 space remains and the message
    // appears six times.
    EXPECT_EQ(log.Containing("taskId=7 found unnecessary space after the bracket ''['' ").size(), 6u);
}

TEST_F(TaskWordGridTest, MemorizeCountsLettersOrWordsByView)
{
    struct Case
    {
        std::string_view name;
        TaskMemorizeKeyVerse::View view;
        std::string_view viewStr;
        int stars;
        bool randomLetter;
        std::string_view thumbnail;
    };
    // The view decides what is counted, so star counts do not compare across rows. viewStr keeps
    // the task's own string, which need not resemble the enumerator: gems selects Phrase.
    const Case cases[] = {
        {"memorize_arrows", TaskMemorizeKeyVerse::View::FollowArrows, "arrows", 2, true, "tn_zigzag"},
        {"memorize_default", TaskMemorizeKeyVerse::View::Default, "default", 9, false, "tn_memorize"},
        {"memorize_brackets", TaskMemorizeKeyVerse::View::Seabattle, "sea_battle", 5, false, "tn_seabattle"},
        {"memorize_phrase", TaskMemorizeKeyVerse::View::Phrase, "gems", 3, true, "tn_memorize_phrase"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name));
        auto task = ReadAs<TaskMemorizeKeyVerse>("words.json", c.name);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->view, c.view);
        EXPECT_EQ(task->viewStr, c.viewStr);
        EXPECT_EQ(task->AnswerStarsCount(), c.stars);
        EXPECT_EQ(task->addRandomLetter, c.randomLetter);
        EXPECT_EQ(task->ThumbnailAlias(), c.thumbnail);
        EXPECT_TRUE(task->isDoneButtonStarsAlwaysCorrect);
    }
    auto letters = ReadAs<TaskMemorizeKeyVerse>("words.json", "memorize_default");
    EXPECT_EQ(letters->missingLetters, u"JW");
    EXPECT_EQ(letters->remainingLetters, u"esu");

    // Null data still gives a model, with an empty verse, the starting single star and the done
    // stars not marked as always correct, unlike the four cases above.
    auto empty = ReadAs<TaskMemorizeKeyVerse>("words.json", "memorize_null_data");
    EXPECT_TRUE(empty->verse.empty());
    EXPECT_EQ(empty->AnswerStarsCount(), 1);
    EXPECT_FALSE(empty->isDoneButtonStarsAlwaysCorrect);
}

} // namespace
} // namespace pelluvia::test

/*
 * Reads the tasks that work on words and letters from letters.json: unjumbling, filling blanks,
 * first letters and text input. Some results depend on more than the document. The app language
 * decides upper-casing, the chat setting decides whether questions are read, and the shared
 * English alphabet supplies letters and pictures. That state is consulted while a model is being
 * read or built, so the tests set it first and read afterwards. Shuffled words are checked by
 * their letters, because their order is not fixed.
 */
#include "tests/content/tasks/TaskTestSupport.h"

#include "content/tasks/TaskFillBlanks.h"
#include "content/tasks/TaskFirstLetter.h"
#include "content/tasks/TaskInputText.h"
#include "content/tasks/TaskUnjumble.h"
#include "storage/Alphabet.h"
#include "storage/Image.h"
#include "storage/Letter.h"

#include <algorithm>

namespace pelluvia::test
{
namespace
{

using Variant = TaskUnjumble::UnjumbleView;

// Adds nothing to TaskTest; reading, the failure text and the log come from there.
class TaskLettersTest : public TaskTest
{
};

TEST_F(TaskLettersTest, UnjumbleVariants)
{
    struct Case
    {
        std::string_view name;
        Variant variant;
        TaskUnjumble::View view;
        std::string_view viewStr;
        std::string_view thumbnail;
    };
    // The variant and the view are separate: the inline case shares its variant with the text
    // case. Without a written variant the task falls back to Letters and its view string stays
    // empty.
    const Case cases[] = {
        {"unjumble_traffic", Variant::Traffic, TaskUnjumble::View::Words, "traffic", "tn_unjumble_traff"},
        {"unjumble_codelock", Variant::Codelock, TaskUnjumble::View::Words, "codelock",
         "tn_unjumble_letters"},
        {"unjumble_codelock_without_variant", Variant::Letters, TaskUnjumble::View::Words, "",
         "tn_unjumble_letters"},
        {"unjumble_letters_text", Variant::Letters, TaskUnjumble::View::Words, "letters",
         "tn_unjumble_letters"},
        {"unjumble_letters_inline", Variant::Letters, TaskUnjumble::View::Inline, "letters",
         "tn_unjumble_letters"},
        {"unjumble_images", Variant::Images, TaskUnjumble::View::Words, "images", "tn_unjumble_img"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name));
        auto task = ReadAs<TaskUnjumble>("letters.json", c.name);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->unjumble, c.variant);
        EXPECT_EQ(task->view, c.view);
        EXPECT_EQ(task->viewStr, c.viewStr);
        // Codelock has no picture of its own and uses the one for letters.
        EXPECT_EQ(task->ThumbnailAlias(), c.thumbnail);
        EXPECT_TRUE(task->isDoneButtonStarsAlwaysCorrect);
    }
    auto codelock = ReadAs<TaskUnjumble>("letters.json", "unjumble_codelock");
    EXPECT_TRUE(codelock->keepAnswersOrder);
    EXPECT_TRUE(codelock->gameMode);
}

TEST_F(TaskLettersTest, UnjumbleCountsWordsOfTheText)
{
    auto text = ReadAs<TaskUnjumble>("letters.json", "unjumble_letters_text");
    // The count of two comes from the text, since the word list stays empty in this case.
    EXPECT_EQ(text->AnswerStarsCount(), 2);
    EXPECT_EQ(text->minAnswerCount, 2);
    EXPECT_TRUE(text->words.empty());

    auto words = ReadAs<TaskUnjumble>("letters.json", "unjumble_letters_words");
    // With a word list there is one star per word, here three for a, b and c.
    EXPECT_EQ(words->AnswerStarsCount(), 3);
    EXPECT_EQ(words->words, (std::vector<std::string>{"a", "b", "c"}));

    auto inline_ = ReadAs<TaskUnjumble>("letters.json", "unjumble_letters_inline");
    EXPECT_TRUE(inline_->words.empty());
    // The inline view does not count words and is worth a single star.
    EXPECT_EQ(inline_->AnswerStarsCount(), 1);
    EXPECT_TRUE(inline_->verticalMode);
    EXPECT_TRUE(inline_->cleanDuplicates);

    // Without its text the letters variant cannot be built, so the read fails instead of giving an
    // empty task.
    EXPECT_EQ(ReadCase("letters.json", "unjumble_letters_without_text"), nullptr);
    EXPECT_NE(failure.find("text"), std::string::npos);

    auto images = ReadAs<TaskUnjumble>("letters.json", "unjumble_images");
    ASSERT_EQ(images->fbImages.size(), 1u);
    // The key is in upper case while the word keeps its own spelling, so a lookup by key has to
    // use upper case as well.
    EXPECT_EQ(images->fbImages[0].key, u"DOOR");
    EXPECT_EQ(images->fbImages[0].word, u"Door \u2013 way");
    EXPECT_EQ(images->fbImages[0].imagePath, Raster("door.png"));
    // The voice-over stays a bare file name, whereas the picture above it gets its folder.
    EXPECT_EQ(images->fbImages[0].voiceOverPath, "door.ogg");
}

TEST_F(TaskLettersTest, TrafficWordGroupsTakeTheBracketedWords)
{
    auto task = ReadAs<TaskUnjumble>("letters.json", "unjumble_traffic");
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(task->autoForward);
    EXPECT_TRUE(task->notScaleSpine);
    EXPECT_EQ(task->additionalType, "traffic");
    EXPECT_EQ(task->animFrames.size(), 1u);
    EXPECT_EQ(task->jumbledText, "x");
    ASSERT_EQ(task->wordGroups.size(), 2u);
    const wordGroup& first = task->wordGroups[0];
    EXPECT_EQ(first.colors, (std::vector<std::string>{"#f00", "#0f0"}));
    // The bracketed word comes out in upper case, and the words around it keep their case.
    EXPECT_EQ(first.words, (std::vector<std::u16string>{u"I", u"AM", u"here"}));
    // Plain words get an empty slot, so the index of a jumbled word matches its index in words.
    // Two different letters have just one other order, so AM must become MA and can be compared
    // exactly.
    EXPECT_EQ(first.wordsUnjuble, (std::vector<std::u16string>{u"", u"MA", u""}));
    // The results have a slot per word too, jumbled or not.
    EXPECT_EQ(first.wordsResult.size(), 3u);
    const wordGroup& second = task->wordGroups[1];
    EXPECT_EQ(second.words, (std::vector<std::u16string>{u"the", u"WAY"}));
    ASSERT_EQ(second.wordsUnjuble.size(), 2u);
    // Three different letters can be shuffled in five other ways, so the test checks that the
    // order differs and that the sorted letters are still A, W, Y.
    std::u16string jumbled = second.wordsUnjuble[1];
    EXPECT_NE(jumbled, u"WAY");
    std::sort(jumbled.begin(), jumbled.end());
    EXPECT_EQ(jumbled, u"AWY");
    // One star per jumbled word: AM in the first group and WAY in the second.
    EXPECT_EQ(task->AnswerStarsCount(), 2);
}

TEST_F(TaskLettersTest, TrafficFailuresAndLineMismatch)
{
    auto lines = ReadAs<TaskUnjumble>("letters.json", "unjumble_traffic_lines");
    // When the lines of the text do not match the word groups, the task is still returned, but its
    // groups have no words. Code that uses the groups must cope with empty ones.
    EXPECT_EQ(log.Containing("words_group.Length != wordGroups.Length => exit").size(), 1u);
    EXPECT_TRUE(lines->wordGroups[0].words.empty());
    EXPECT_EQ(lines->AnswerStarsCount(), 1);
    // An unclosed bracket fails the whole task, and the reason mentions the bracket that was
    // expected.
    EXPECT_EQ(ReadCase("letters.json", "unjumble_traffic_open"), nullptr);
    EXPECT_NE(failure.find("]"), std::string::npos);
    EXPECT_EQ(ReadCase("letters.json", "unjumble_traffic_no_groups"), nullptr);
    EXPECT_NE(failure.find("word_groups"), std::string::npos);
}

TEST_F(TaskLettersTest, TrafficWordsUpperCaseByTheAppLanguage)
{
    // Has to be set before the read, because words are put in upper case at that moment. In
    // Turkish a lower-case i becomes the dotted capital U+0130 rather than a plain I.
    Settings::Store()->SetString("language", "tr");
    auto task = ReadAs<TaskUnjumble>("letters.json", "unjumble_traffic_turkish");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->wordGroups[0].words, (std::vector<std::u16string>{u"bir", u"\u0130"}));
}

TEST_F(TaskLettersTest, FillBlanksPicturesSkeletonsAndReader)
{
    auto fill = ReadAs<TaskFillBlanks>("letters.json", "fill_images");
    // The brackets stay in the text, so they are still there to mark the blanks once the task is
    // read.
    EXPECT_EQ(fill->text, u"The [a] and [b]");
    EXPECT_EQ(fill->onlyRightAnswersLevelUpTo, 1);
    EXPECT_FLOAT_EQ(fill->fontSizeMultiplyer, 1.5f);
    ASSERT_EQ(fill->fbImages.size(), 3u);
    EXPECT_EQ(fill->fbImages[0].key, u"A");
    EXPECT_EQ(fill->fbImages[0].word, u"apple");
    EXPECT_EQ(log.Containing(" field image = null").size(), 1u);
    // A missing word is logged but does not remove the entry, so a picture can have an empty word.
    EXPECT_TRUE(fill->fbImages[2].word.empty());
    EXPECT_EQ(log.Containing("Task: fill_blanks   image word fild = null !!!").size(), 1u);
    ASSERT_EQ(fill->prSpines.size(), 1u);
    EXPECT_EQ(fill->prSpines[0].key, u"TREE");
    EXPECT_EQ(fill->prSpines[0].animationOnIdle, "idle");
    EXPECT_EQ(fill->prSpines[0].animationOnTap, "tap");
    EXPECT_EQ(fill->prSpines[0].dataPath, Raster("t.atlas"));
    EXPECT_EQ(fill->AnswerStarsCount(), 3);
    EXPECT_TRUE(fill->isDoneButtonStarsAlwaysCorrect);
    EXPECT_EQ(fill->ThumbnailAlias(), "tn_fill_blanks");

    auto reader = ReadAs<TaskFillBlanks>("letters.json", "fill_reader_additional");
    EXPECT_TRUE(reader->textReader);
    EXPECT_TRUE(reader->isTextReader);
    EXPECT_TRUE(reader->notShowDonePanelIfDone);
    EXPECT_EQ(reader->viewStr, "text_reader");
    // A reader has nothing to answer and is worth no stars.
    EXPECT_EQ(reader->AnswerStarsCount(), 0);
    EXPECT_EQ(reader->ThumbnailAlias(), "tn_text_reader");
}

TEST_F(TaskLettersTest, FirstLetterCharsAndWords)
{
    auto task = ReadAs<TaskFirstLetter>("letters.json", "first_letter");
    ASSERT_EQ(task->flChars.size(), 5u);
    // Five places but three stars: the space and the line break are places without an answer.
    EXPECT_EQ(task->AnswerStarsCount(), 3);
    EXPECT_EQ(task->CharsToString(), u"AB C\n");
    // Words end at a space and at a line break. The break after C therefore leaves an empty last
    // word, which callers must expect.
    EXPECT_EQ(task->CharsToWords(), (std::vector<std::u16string>{u"AB", u"C", u""}));
    EXPECT_EQ(task->words, (std::vector<std::u16string>{u"Apple \u2013 pie", u"Ball"}));
    EXPECT_EQ(task->flChars[2].kind, FlChar::Kind::Space);
    EXPECT_EQ(task->flChars[4].kind, FlChar::Kind::Newline);
    EXPECT_EQ(ReadCase("letters.json", "first_letter_without_chars"), nullptr);
}

TEST_F(TaskLettersTest, FirstLetterTakesTheAlphabetLetterOnlyWithItsPictures)
{
    Alphabet& alphabet = Alphabet::GetByLanguage("en");
    auto letter = std::make_unique<alphabets::Letter>(alphabet);
    letter->letterId = 5;
    letter->letter = "\u00C4";
    // The picture is built with a reference to its letter. Moving the unique_ptr into the alphabet
    // later does not move the letter itself, so its address stays the same.
    auto picture = std::make_unique<alphabets::Image>(*letter);
    picture->imagePath = "/alphabets/en/apple.png";
    letter->images.push_back(std::move(picture));
    alphabet.letters.push_back(std::move(letter));

    // The picture is not on the device yet.
    alphabet.SetImagesDownloaded(false);
    // The lookup happens in the constructor. Although the letter with id 5 already exists, not
    // even its character is taken until the pictures are on the device.
    FlChar before(5);
    EXPECT_TRUE(before.letter.empty());
    EXPECT_TRUE(before.imagePaths.empty());

    alphabet.SetImagesDownloaded(true);
    auto task = ReadAs<TaskFirstLetter>("letters.json", "first_letter");
    EXPECT_EQ(task->flChars[0].letter, u"\u00C4");
    EXPECT_EQ(task->flChars[0].imagePaths, std::vector<std::string>{"/alphabets/en/apple.png"});
    // The second place keeps B, untouched by the letter added for id 5.
    EXPECT_EQ(task->flChars[1].letter, u"B");
}

TEST_F(TaskLettersTest, FirstLetterTakesOnlyTheLastMatchingAlphabetLetter)
{
    Alphabet& alphabet = Alphabet::GetByLanguage("en");
    // The size and the download flag are remembered so that the changes to the alphabet can be
    // undone at the end.
    const std::size_t lettersBefore = alphabet.letters.size();
    const bool downloadedBefore = alphabet.ImagesDownloaded();
    for (const char* name : {"first", "second"})
    {
        auto letter = std::make_unique<alphabets::Letter>(alphabet);
        // Both letters get the same id, so the lookup has two matches to choose from.
        letter->letterId = 77;
        letter->letter = name;
        auto picture = std::make_unique<alphabets::Image>(*letter);
        picture->imagePath = std::string("/alphabets/en/") + name + ".png";
        letter->images.push_back(std::move(picture));
        alphabet.letters.push_back(std::move(letter));
    }
    alphabet.SetImagesDownloaded(true);

    FlChar place(77);
    EXPECT_EQ(place.letter, u"second");
    // The last match replaces the first completely; the pictures of the two are not merged.
    EXPECT_EQ(place.imagePaths, std::vector<std::string>{"/alphabets/en/second.png"});

    // Cutting the list back to its old size destroys the two letters added above.
    alphabet.letters.resize(lettersBefore);
    alphabet.SetImagesDownloaded(downloadedBefore);
}

TEST_F(TaskLettersTest, InputTextAreasAndChatQuestions)
{
    auto task = ReadAs<TaskInputText>("letters.json", "input_text");
    EXPECT_FALSE(task->isShowHandHelper);
    ASSERT_EQ(task->areas.size(), 3u);
    EXPECT_EQ(task->areas[0].name, "bubble");
    EXPECT_EQ(task->areas[0].bgShape, "");
    EXPECT_FLOAT_EQ(task->areas[1].rect.height, 60.0f);
    EXPECT_EQ(task->headerBgColor, (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(task->headerTextColor, (engine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(task->inputBgColor, (engine::Color{0.0f, 0.0f, 1.0f, 1.0f}));
    // The input colour of the task equals the background of the second area, so changing how that
    // area is read changes this colour too.
    EXPECT_EQ(task->areas[1].bgColor, task->inputBgColor);
    EXPECT_EQ(task->inputTextColor, (engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(task->areas[1].itemsBgColor.a, 128.0f / 255.0f);
    // With chat switched off the questions are not read, even though the same case contains them.
    EXPECT_TRUE(task->questions.empty());
    EXPECT_EQ(task->ThumbnailAlias(), "tn_input");

    // The setting takes effect on the next read, so the case is read again; view string, thumbnail
    // and questions all change with it.
    Settings::SetFlag(Settings::EnableChat, true);
    task = ReadAs<TaskInputText>("letters.json", "input_text");
    EXPECT_EQ(task->viewStr, "chat");
    EXPECT_EQ(task->ThumbnailAlias(), "tn_chat");
    std::vector<int> ids;
    for (const auto& question : task->questions)
        ids.push_back(question.id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(task->questions[0].keywords, u"k");
}

} // namespace
} // namespace pelluvia::test

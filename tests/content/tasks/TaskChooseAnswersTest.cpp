/*
 * Checks what a choose-answers task holds once it has been read from choose-answers.json: its
 * answer bounds, type and stars, the view picked, the settings of each view, the answers, language
 * filtering and the music dataset. Tests fetch entries by name through ReadAs and compare the
 * task's fields, so the numbers expected here must change together with that JSON. The broad rules
 * run as tables of rows, with a trace naming the row that failed. The chat and language tests also
 * change global settings, so there the order of setting a value and then reading or asking
 * matters.
 */
#include "tests/content/tasks/TaskTestSupport.h"

#include "content/tasks/TaskChooseAnswers.h"

namespace pelluvia::test
{
namespace
{

using AnswersView = TaskChooseAnswers::View;
using TaskChooseAnswersTest = TaskTest;

// One table row: the JSON entry to read and what the reader must derive from it. The bounds are
// the task's final values, after any adjustment, not the numbers written in the JSON.
struct ChoiceCase
{
    std::string_view name;
    Task::AnswType answType;
    int stars;
    // In the multiple-choice rows this equals minCorrect. The single-choice row expects -1 here
    // while both of its bounds are 0.
    int minAnswerCount;
    int minCorrect;
    int maxCorrect;
    bool alwaysCorrect;
};

TEST_F(TaskChooseAnswersTest, ChoiceRulesGiveAnswerTypeAndStars)
{
    // The rows show how the type follows from the bounds. Equal bounds give MultiOnlyCorrect (2
    // and 2), a range gives MultyLimitCorrect (1 to 3), and the two MultiAnyCorrect rows are those
    // with the done-button flag set (1 to 4, 0 to 4). Stars equal the upper bound in each
    // multiple-choice row, while single choice gives 1 star although its upper bound is 0.
    const ChoiceCase cases[] = {
        {"multiple_any", Task::AnswType::MultiAnyCorrect, 4, 1, 1, 4, true},
        {"single", Task::AnswType::Single, 1, -1, 0, 0, false},
        {"only_correct", Task::AnswType::MultiOnlyCorrect, 2, 2, 2, 2, false},
        {"limit", Task::AnswType::MultyLimitCorrect, 3, 1, 1, 3, false},
        {"clamped", Task::AnswType::MultiAnyCorrect, 4, 0, 0, 4, true},
        // Every answer asked for, but at least two of them: each must be chosen, not any.
        {"all_of_two", Task::AnswType::MultiOnlyCorrect, 2, 2, 2, 2, false},
        // Three asked for, two marked: the two correct answers finish the task.
        {"more_asked_than_correct", Task::AnswType::MultyLimitCorrect, 3, 2, 2, 3, false},
        // Three asked for where one may be chosen: the one finishes the task.
        {"min_above_max", Task::AnswType::MultiOnlyCorrect, 1, 1, 1, 1, false},
        // Nothing marked: any two chosen finish the task.
        {"multiple_none_correct", Task::AnswType::MultiOnlyCorrect, 2, 2, 2, 2, false},
    };
    for (const ChoiceCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.name));
        auto task = ReadAs<TaskChooseAnswers>("choose-answers.json", c.name);
        // A failed ASSERT leaves the whole test, so an entry that can't be read also stops the
        // rows after it. The EXPECT checks below let the remaining rows run.
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->answType, c.answType);
        EXPECT_EQ(task->AnswerStarsCount(), c.stars);
        EXPECT_EQ(task->minAnswerCount, c.minAnswerCount);
        EXPECT_EQ(task->minCorrectAnswers, c.minCorrect);
        EXPECT_EQ(task->maxCorrectAnswers, c.maxCorrect);
        EXPECT_EQ(task->isDoneButtonStarsAlwaysCorrect, c.alwaysCorrect);
        EXPECT_TRUE(task->isShowCheckMarkButton);
    }
    // Both entries are multiple choice, yet only the one with a lower bound of 0 counts all its
    // answers as correct; limit needs at least 1.
    EXPECT_TRUE(ReadAs<TaskChooseAnswers>("choose-answers.json", "clamped")->allAnswersCorrect);
    EXPECT_FALSE(ReadAs<TaskChooseAnswers>("choose-answers.json", "limit")->allAnswersCorrect);
    EXPECT_EQ(ReadAs<TaskChooseAnswers>("choose-answers.json", "multiple_any")->choice,
              TaskChooseAnswers::Choice::Multiple);
}

TEST_F(TaskChooseAnswersTest, ChoiceWithNoAnswerMarkedTakesEveryAnswerAsRight)
{
    for (const std::string_view name : {"single_none_correct", "multiple_none_correct"})
    {
        SCOPED_TRACE(std::string(name));
        auto task = ReadAs<TaskChooseAnswers>("choose-answers.json", name);
        ASSERT_NE(task, nullptr);
        EXPECT_TRUE(task->allAnswersCorrect);
        // The ids come as an optional, so its presence is asserted before the size is taken from
        // it on the next line.
        ASSERT_TRUE(task->GetCorrectAnswerIds().has_value());
        EXPECT_EQ(task->GetCorrectAnswerIds()->size(), task->answers.size());
    }
    // A true-or-not list with nothing true is won by setting every switch to no.
    auto toggle = ReadAs<TaskChooseAnswers>("choose-answers.json", "toggle_none_correct");
    ASSERT_NE(toggle, nullptr);
    // Toggle is the exception to the rule above: with nothing marked it gives no id list at all,
    // instead of a list of every answer.
    EXPECT_FALSE(toggle->allAnswersCorrect);
    EXPECT_FALSE(toggle->GetCorrectAnswerIds().has_value());
}

// Expected outcome of view selection. The enum and the string are checked separately because they
// can differ: music_images has the Music view while its string stays "images".
struct ViewCase
{
    std::string_view name;
    AnswersView view;
    std::string_view viewStr;
    std::string_view thumbnail;
    // True where the view was taken from the additional data. The snake and additional_snake rows
    // reach the same view and thumbnail, but the second keeps the string "default" and sets this
    // flag.
    bool additional;
};

TEST_F(TaskChooseAnswersTest, ViewsComeFromDataAndAdditionalData)
{
    // The chat row expects Carousel because chat is off in the starting settings; the next test
    // turns it on. The single row is the one with the Default view and has a thumbnail of its own.
    const ViewCase cases[] = {
        {"single", AnswersView::Default, "default", "tn_chooseanswers_basic", false},
        {"music_images", AnswersView::Music, "images", "tn_chooseanswers", true},
        {"music_sort", AnswersView::Sort, "sort", "tn_sort", true},
        {"story_scene", AnswersView::AudioStory, "default", "tn_chooseanswers", true},
        {"video_scene", AnswersView::Video, "default", "tn_chooseanswers", true},
        {"user_info", AnswersView::UserInfo, "default", "tn_chooseanswers", true},
        {"shop", AnswersView::Shop, "default", "tn_chooseanswers", true},
        {"chat", AnswersView::Carousel, "carousel", "tn_carousel", false},
        {"bubble_view", AnswersView::Images, "bubble", "tn_chooseanswers", false},
        {"snake", AnswersView::Snake, "snake", "tn_snake", false},
        {"additional_snake", AnswersView::Snake, "default", "tn_snake", true},
        {"positioned", AnswersView::PositionedButtons, "positioned_buttons", "tn_positioned", false},
        {"toggle", AnswersView::Toggle, "toggle", "tn_chooseanswers", false},
        {"image_pairs", AnswersView::ImagePairs, "image_pairs", "tn_chooseanswers_pairs", false},
        {"drop", AnswersView::Drop, "drop", "tn_chooseanswers", false},
        {"carousel3d", AnswersView::Carousel, "carousel", "tn_carousel", false},
    };
    for (const ViewCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.name));
        auto task = ReadAs<TaskChooseAnswers>("choose-answers.json", c.name);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->view, c.view);
        EXPECT_EQ(task->viewStr, c.viewStr);
        EXPECT_EQ(task->ThumbnailAlias(), c.thumbnail);
        EXPECT_EQ(task->isAdditionalView, c.additional);
    }
}

TEST_F(TaskChooseAnswersTest, ChatViewNeedsChatEnabled)
{
    auto task = ReadAs<TaskChooseAnswers>("choose-answers.json", "chat");
    EXPECT_EQ(task->view, AnswersView::Carousel);
    Settings::SetFlag(Settings::EnableChat, true);
    // The view is a field filled in by reading, so the entry has to be read again after the flag
    // changes.
    task = ReadAs<TaskChooseAnswers>("choose-answers.json", "chat");
    EXPECT_EQ(task->view, AnswersView::Chat);
    EXPECT_EQ(task->viewStr, "chat");
    EXPECT_EQ(task->ThumbnailAlias(), "tn_chat");
    // A server switch turns chat off outside developer mode.
    Features::flags["disableChat"] = "";
    // EnableChat is still on from above, so this shows that the server switch outweighs the user's
    // setting.
    EXPECT_EQ(ReadAs<TaskChooseAnswers>("choose-answers.json", "chat")->view, AnswersView::Carousel);
}

TEST_F(TaskChooseAnswersTest, ViewSettingsAreRead)
{
    auto bubble = ReadAs<TaskChooseAnswers>("choose-answers.json", "bubble_view");
    EXPECT_EQ(bubble->bubbleText, u"Say");
    EXPECT_FLOAT_EQ(bubble->itemOverlaps, 0.25f);
    EXPECT_EQ(bubble->bubblePosition, "left");
    EXPECT_FLOAT_EQ(bubble->tailTop, 0.5f);
    EXPECT_FLOAT_EQ(bubble->tailLeft, 0.25f);
    EXPECT_EQ(bubble->tailOrient, "down");

    auto snake = ReadAs<TaskChooseAnswers>("choose-answers.json", "snake");
    EXPECT_EQ(snake->rowNum, 6);
    EXPECT_EQ(snake->colNum, 15);
    EXPECT_EQ(snake->alphabet, u"ABC");
    // Snake differs from the plain choice entries: its upper bound stays 0 and it hides the check
    // mark button that those entries show.
    EXPECT_EQ(snake->maxCorrectAnswers, 0);
    EXPECT_FALSE(snake->isShowCheckMarkButton);
    EXPECT_TRUE(snake->pauseOnHintsPanel);
    // The additional-data board is taken as written, fractions dropped, not clamped.
    auto extra = ReadAs<TaskChooseAnswers>("choose-answers.json", "additional_snake");
    EXPECT_EQ(extra->rowNum, 3);
    EXPECT_EQ(extra->colNum, 40);
    EXPECT_EQ(extra->alphabet, u"XY");

    auto toggle = ReadAs<TaskChooseAnswers>("choose-answers.json", "toggle");
    // The middle text is empty but keeps its slot, so texts and colors line up by index. The extra
    // parentheses stop the macro from splitting the braced list at its commas.
    EXPECT_EQ(toggle->toggleControlData.texts, (std::vector<std::u16string>{u"Yes", u"", u"No"}));
    ASSERT_EQ(toggle->toggleControlData.colors.size(), 3u);
    EXPECT_EQ(toggle->toggleControlData.colors[0], (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(toggle->toggleControlData.colors[1], (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(toggle->toggleControlData.colors[2], (engine::Color{0.0f, 0.0f, 1.0f, 1.0f}));
    // Every toggle answer must be set; the bounds follow the answer count.
    EXPECT_EQ(toggle->minCorrectAnswers, 3);
    EXPECT_EQ(toggle->maxCorrectAnswers, 3);
    // Equal bounds of 3 lead to the same type as in the choice rules table.
    EXPECT_EQ(toggle->answType, Task::AnswType::MultiOnlyCorrect);

    auto pairs = ReadAs<TaskChooseAnswers>("choose-answers.json", "image_pairs");
    EXPECT_EQ(pairs->itemType, TaskChooseAnswers::ItemType::Square);
    EXPECT_TRUE(pairs->isFillShape);
    EXPECT_EQ(pairs->maxCorrectAnswers, 2);
    EXPECT_TRUE(pairs->pauseOnHintsPanel);

    auto drop = ReadAs<TaskChooseAnswers>("choose-answers.json", "drop");
    // Image paths are compared through Raster, whereas sound and video names are expected just as
    // written.
    EXPECT_EQ(drop->imagePath, Raster("table.png"));
    EXPECT_FLOAT_EQ(drop->itemOverlaps, 0.3f);
    EXPECT_TRUE(drop->keepAnswersOnDone);
    EXPECT_FALSE(drop->isShowCheckMarkButton);

    auto carousel = ReadAs<TaskChooseAnswers>("choose-answers.json", "carousel3d");
    // The 3D form has no view of its own: the entry still reads as Carousel, and this flag tells
    // the two apart.
    EXPECT_TRUE(carousel->isCarousel3d);
    EXPECT_FLOAT_EQ(carousel->c3dHeight, 50.0f);
    EXPECT_EQ(carousel->c3dposYPc, 60);
    EXPECT_EQ(carousel->c3dRadiuseH, 70);
    EXPECT_EQ(carousel->c3dRadiuseV, 80);

    auto shapes = ReadAs<TaskChooseAnswers>("choose-answers.json", "shapes");
    EXPECT_EQ(shapes->itemType, TaskChooseAnswers::ItemType::Rect);
    EXPECT_TRUE(shapes->isFillShape);
    EXPECT_EQ(shapes->answersToShow, 3);
    EXPECT_EQ(shapes->easyModeLevelUpTo, 2);
    EXPECT_FALSE(shapes->isAnswersInTitle);
    EXPECT_FALSE(shapes->sharedAnswersBackground);
    EXPECT_TRUE(shapes->shuffleAnswers);
    EXPECT_EQ(shapes->text, u"Question");
    EXPECT_EQ(shapes->textBefore, u"Before");
    EXPECT_EQ(shapes->textAfter, u"After");
    EXPECT_TRUE(shapes->allowSharingAndSaving);
    EXPECT_TRUE(ReadAs<TaskChooseAnswers>("choose-answers.json", "shop")->isCustomized);
}

TEST_F(TaskChooseAnswersTest, MissingDataOrAnswersStopsTheReader)
{
    auto noAnswers = ReadAs<TaskChooseAnswers>("choose-answers.json", "no_answers");
    // The count is taken before the next entry is read, so it covers the no_answers entry alone
    // and also proves the message isn't repeated.
    EXPECT_EQ(log.Containing("No answers found, quitting.").size(), 1u);
    EXPECT_EQ(noAnswers->AnswerStarsCount(), 1);
    EXPECT_TRUE(noAnswers->answers.empty());
    EXPECT_EQ(noAnswers->answersToShow, 0);
    auto noData = ReadAs<TaskChooseAnswers>("choose-answers.json", "no_data");
    // A task without data still comes back as an object, but with answersToShow at 2, unlike the 0
    // left when only the answers are absent.
    EXPECT_EQ(noData->answersToShow, 2);
    EXPECT_EQ(noData->choice, TaskChooseAnswers::Choice::Single);
}

TEST_F(TaskChooseAnswersTest, AnswersReadTheirKeys)
{
    auto task = ReadAs<TaskChooseAnswers>("choose-answers.json", "answers");
    // Asserted first because the references below point into this vector by index, and they stay
    // valid only while task lives.
    ASSERT_EQ(task->answers.size(), 3u);
    const Answer& nullText = task->answers[0];
    EXPECT_TRUE(nullText.text.empty());
    EXPECT_EQ(nullText.imageSoundPath, "click.ogg");
    EXPECT_EQ(nullText.gotoTaskId, -1);
    // One empty text is kept here although the path list is empty, so the two lists need not have
    // the same length.
    EXPECT_EQ(nullText.imageTexts, std::vector<std::u16string>{u""});
    EXPECT_TRUE(nullText.imagePaths.empty());
    EXPECT_FALSE(nullText.lgTags.has_value());

    const Answer& second = task->answers[1];
    // The expected text contains an en dash, so this also checks that a non-ASCII character
    // survives the conversion to UTF-16.
    EXPECT_EQ(second.text, u"Go \u2013 on");
    EXPECT_EQ(second.gotoTaskId, 5);
    // The spoken voice wins over the plain sound when both are given.
    EXPECT_EQ(second.imageSoundPath, "voice.ogg");
    EXPECT_EQ(second.imageVideoUrl, "v.mp4");
    EXPECT_EQ(second.itemBgColor, "#112233");
    EXPECT_EQ(second.bgImagePath, Raster("bg.png"));
    EXPECT_EQ(second.imageTexts, std::vector<std::u16string>{u"Go"});
    EXPECT_EQ(second.imagePaths, std::vector<std::string>{Raster("go.png")});

    const Answer& third = task->answers[2];
    EXPECT_TRUE(third.isPreferred);
    // With several items, gaps are filled with empty strings so that texts and paths share an
    // index: item 1 has only a text, item 2 only an image.
    EXPECT_EQ(third.imageTexts, (std::vector<std::u16string>{u"", u"Two", u""}));
    EXPECT_EQ(third.imagePaths, (std::vector<std::string>{"", "", Raster("three.png")}));
    // The result is a position in the list, not an answer id: the preferred answer sits at index
    // 2, while the ids are 10, 11 and 12.
    EXPECT_EQ(task->GetPreferredAnswerId(), 2);
    // None marked: each is taken as right (an opinion question).
    EXPECT_EQ(task->GetCorrectAnswerIds(), (std::vector<int>{10, 11, 12}));

    auto positioned = ReadAs<TaskChooseAnswers>("choose-answers.json", "positioned");
    EXPECT_EQ(positioned->answers[0].buttonPosition, "right");
    EXPECT_FLOAT_EQ(positioned->answers[0].buttonOffset, 12.5f);
    EXPECT_TRUE(positioned->answers[0].imagePaths.empty());
    EXPECT_TRUE(positioned->answers[0].imageTexts.empty());
    EXPECT_EQ(positioned->answers[1].buttonPosition, "left");

    // Once some answers are marked, only their ids are returned. The optional is compared directly
    // with a vector, so an absent list would fail too.
    EXPECT_EQ(ReadAs<TaskChooseAnswers>("choose-answers.json", "multiple_any")->GetCorrectAnswerIds(),
              (std::vector<int>{1, 3}));
}

TEST_F(TaskChooseAnswersTest, AnswersApplyByLanguage)
{
    auto task = ReadAs<TaskChooseAnswers>("choose-answers.json", "answers");
    // The last three fields are the expected relevance of answers 0, 1 and 2, which differ in
    // their language tags: none, a list, and an empty list.
    struct Case
    {
        std::string language;
        std::string shopTag;
        bool untagged;
        bool enDe;
        bool emptyList;
    };
    // The allButThisLg tag reverses every result. For "en", true, true, false becomes false,
    // false, true; for "ru", true, false, false becomes false, true, true. "gb" behaves like "en".
    const Case cases[] = {
        {"en", "", true, true, false},
        {"gb", "", true, true, false},
        {"ru", "", true, false, false},
        {"en", "allButThisLg", false, false, true},
        {"ru", "allButThisLg", false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language + " " + c.shopTag);
        ASSERT_TRUE(Settings::Store());
        // The old store is dropped and a new file opened for each case, so no language carries
        // over. The language must be set after opening, since it is written to the new store.
        Settings::ResetForTests();
        ASSERT_TRUE(Settings::OpenStore(root / ("prefs-" + c.language + c.shopTag + ".sqlite")));
        Settings::Store()->SetString("language", c.language);
        task->shop_tag = c.shopTag;
        EXPECT_EQ(task->IsAnswRelevantByLang(0), c.untagged);
        EXPECT_EQ(task->IsAnswRelevantByLang(1), c.enDe);
        EXPECT_EQ(task->IsAnswRelevantByLang(2), c.emptyList);
    }
    // An index past the three answers gives false. The task still has allButThisLg from the last
    // case, so the reversal doesn't apply to a bad index.
    EXPECT_FALSE(task->IsAnswRelevantByLang(7));
}

TEST_F(TaskChooseAnswersTest, MusicSceneAnswersFeedTheDataset)
{
    auto first = ReadAs<TaskChooseAnswers>("choose-answers.json", "music_images");
    ASSERT_EQ(first->MusicSceneDataset().size(), 2u);
    const auto& song = first->MusicSceneDataset()[0];
    EXPECT_EQ(song.audioPath, "song.ogg");
    EXPECT_EQ(song.imagePath, Raster("cover.png"));
    EXPECT_EQ(song.author, u"Author");
    EXPECT_EQ(song.title, u"Song");
    EXPECT_EQ(first->MusicSceneDataset()[1].audioPath, "other.ogg");
    EXPECT_EQ(first->MusicSceneDataset()[1].title, u"Other song");

    TaskChooseAnswers::MusicAddonData silent;
    silent.author = u"Third";
    silent.videoPath = "clip.mp4";
    // An empty dataset leaves the two answers read from the JSON in place.
    first->SetMusicSceneDataset({});
    EXPECT_EQ(first->answers.size(), 2u);
    first->SetMusicSceneDataset({song, silent, song});
    // New entries are appended after the existing answers, 2 + 3 = 5, and the repeated song is not
    // merged. Indexes 2 to 4 therefore hold song, silent, song.
    ASSERT_EQ(first->answers.size(), 5u);
    EXPECT_EQ(first->answers[2].imageSoundPath, "song.ogg");
    EXPECT_FALSE(first->answers[2].isDefaultAudio);
    // No audio path was set on this entry, which is what marks it as using default audio.
    EXPECT_TRUE(first->answers[3].isDefaultAudio);
    EXPECT_EQ(first->answers[3].text, u"Third");
    EXPECT_EQ(first->answers[3].imageVideoUrl, "clip.mp4");
    // An entry without a cover still gets one image slot, holding an empty path.
    EXPECT_EQ(first->answers[3].imagePaths, std::vector<std::string>{""});
    // Answers made from the dataset have id 0 and aren't marked correct, so their ids can't tell
    // them apart.
    EXPECT_EQ(first->answers[4].id, 0);
    EXPECT_FALSE(first->answers[4].isCorrect);
}

} // namespace
} // namespace pelluvia::test

/*
 * Plays the sample lessons' letter and word tasks on their screens, checks where things stand or
 * what colour they show, and saves a picture of each. A test opens the shot, loads a task, may
 * change its data, the difficulty or the feature flags, and then calls StartIn, which builds the
 * screen from what is set by then. So such changes come before StartIn, and dragging or dialling
 * comes after it, with Steps letting frames pass before the picture. One suite runs in the shot
 * languages; two others run in English in a wide and a tall window.
 */
#include "content/tasks/TaskFillBlanks.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "tasks/letters/LetterTiles.h"
#include "tasks/letters/TaskFillBlanksScript.h"
#include "tasks/letters/TaskFirstLetterScript.h"
#include "tasks/letters/TaskInputTextScript.h"
#include "tasks/letters/TaskMatchLettersScript.h"
#include "tasks/letters/TaskUnjumbleCodelockScript.h"
#include "tasks/letters/TaskUnjumbleLettersScript.h"
#include "tasks/letters/TaskUnjumbleLettersTrafficScript.h"
#include "tasks/letters/TaskUnjumbleWordsScript.h"
#include "tasks/letters/WordRowScript2.h"

#include "tests/support/app/PixelShot.h"
#include "tests/tasks/letters/LettersPixelFixture.h"
#include "settings/Localization.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/text/Utf.h"

#include "engine/core/Object.h"
#include "engine/font/TextSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace pelluvia::test
{
namespace
{

// Sample lesson 120's letter and word tasks, each shot in English and in Russian.
class LettersPixel : public LettersPixelTest, public ::testing::WithParamInterface<ShotLanguage>
{
protected:
    // Takes the language from the running parameter, so a test gives only the screen's part of the
    // name. It works only inside a parameterised test, where GetParam has a value.
    std::string Name(const char* screen) const { return ShotName("letters", screen, GetParam()); }

    // The open words task started: its rows centred in the work area (within 2 units); the
    // shot saved as `shotName`.
    void ExpectUnjumbleWordsCentred(::test::PixelShot& shot, const char* shotName)
    {
        // A fatal check in here leaves only this helper, not the test that called it. The tests
        // therefore call it as their last step, and nothing after it relies on its success.
        auto& screen = StartIn<TaskUnjumbleWordsScript>(shot);
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_FALSE(screen.wordObjs.empty());
        // The first tile's parent stands for the area of them all: the positions below are local
        // to it, so the tiles must share that parent.
        const engine::Vec2 area = engine::BoxCollider::SizeXY(screen.wordObjs[0]->Parent());
        // The bounds start at the wrong ends, outside the area, so that the first tile replaces
        // both. With an area 1000 wide they start at 1000 and -1000; a tile at -200 with a half
        // width of 50 turns them into -250 and -150.
        float left = area.x;
        float right = -area.x;
        for (const engine::Object* tile : screen.wordObjs)
        {
            // The face's width is in the tile's own units, so its scale brings it into the
            // parent's units, in which LocalPosition is given.
            const float half = LetterTiles::FaceSize(*tile).x * tile->LocalScale().x / 2.0f;
            left = std::min(left, tile->LocalPosition().x - half);
            right = std::max(right, tile->LocalPosition().x + half);
        }
        // The sum is twice the offset of the rows' middle: rows from -301 to 300 give -1, a middle
        // at -0.5. A sum within 2 thus holds the middle within 1 unit of the area's centre.
        EXPECT_NEAR(left + right, 0.0f, 2.0f) << "the rows from " << left << " to " << right;
        EXPECT_FALSE(shot.Save(Name(shotName)).empty());
    }

    // The open fill-in task started: its pictures' row centred in their area (within 2 units),
    // its text centred in its own; the shot saved as `shotName`.
    void ExpectFillBlanksCentred(::test::PixelShot& shot, const char* shotName)
    {
        auto& screen = StartIn<TaskFillBlanksScript>(shot);
        ASSERT_TRUE(screen.IsTaskSet());
        shot.Steps(20);
        ASSERT_FALSE(screen.oIcons.empty());
        // As with the word tiles, the first picture's parent is the area, and its origin is taken
        // as the middle of the row.
        const engine::Vec2 area = engine::BoxCollider::SizeXY(screen.oIcons[0]->Parent());
        float left = area.x;
        float right = -area.x;
        for (const engine::Object* icon : screen.oIcons)
        {
            // The width comes from the collider here, not from a tile's face, so each entry of the
            // row must carry a BoxCollider.
            const float half =
                icon->GetComponent<engine::BoxCollider>()->size.x * icon->LocalScale().x / 2.0f;
            left = std::min(left, icon->LocalPosition().x - half);
            right = std::max(right, icon->LocalPosition().x + half);
        }
        EXPECT_NEAR(left + right, 0.0f, 2.0f) << "the pictures from " << left << " to " << right;
        ASSERT_NE(screen.taskTextMesh, nullptr);
        // The text's own place is checked by its alignment alone; no line of it is measured.
        EXPECT_EQ(screen.taskTextMesh->Alignment(), static_cast<int>(engine::TextAlignment::MiddleCenter));
        EXPECT_FALSE(shot.Save(Name(shotName)).empty());
    }
};

// The sample words tasks centre their rows in the work area, not from its left edge.
TEST_P(LettersPixel, UnjumbleWordsStandInTheMiddleOfTheirArea)
{
    ::test::PixelShot shot(driver);
    // Where no shot can be opened the test is skipped with the reason, not failed. The skip also
    // leaves the test body, so no task is loaded.
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    // OpenSampleTask has fatal checks of its own, which would end only that call. The wrapper ends
    // the test too, before a screen is started on a task that did not load.
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 1));
    ExpectUnjumbleWordsCentred(shot, "words-centred");
}

// The same check on lesson 102. Task numbers belong to their lesson: 5 is a words task there,
// while in lesson 120 it is the code lock.
TEST_P(LettersPixel, NoahsUnjumbleWordsStandInTheMiddleOfTheirArea)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 5, 102));
    ExpectUnjumbleWordsCentred(shot, "words-noah");
}

TEST_P(LettersPixel, UnjumbleWords)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 1));
    auto& screen = StartIn<TaskUnjumbleWordsScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    // Starts at 1 because each tile is compared with the one before it. The check fails when a
    // tile covers the centre of its predecessor; it compares neighbours in list order, not every
    // pair.
    for (std::size_t i = 1; i < screen.wordObjs.size(); ++i)
        EXPECT_FALSE(LetterTiles::Contains(*screen.TileAt(i), screen.TileAt(i - 1)->Position()))
            << "no overlap";
    EXPECT_FALSE(shot.Save(Name("words")).empty());
}

TEST_P(LettersPixel, UnjumbleLetters)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 2));
    auto& screen = StartIn<TaskUnjumbleLettersScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    // Index 2 follows the order of words in the sample task. The word must count as correct
    // straight after the start, before any letter is moved.
    EXPECT_TRUE(screen.wordObjs[2]->isCorrect) << "the braced words stand solved";
    EXPECT_FALSE(shot.Save(Name("unjumble")).empty());
}

TEST_P(LettersPixel, UnjumbleTraffic)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 4));
    auto& screen = StartIn<TaskUnjumbleLettersTrafficScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    // The number of groups is that of the sample content, so a change to task 4 of the lesson has
    // to be followed here.
    ASSERT_EQ(screen.groups.size(), 2u);
    EXPECT_FALSE(shot.Save(Name("traffic")).empty());
}

TEST_P(LettersPixel, CodeLock)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 5));
    auto& screen = StartIn<TaskUnjumbleCodelockScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    // The next test walks these items by index and uses the same index into answerBlocks, so the
    // two must agree in number.
    EXPECT_EQ(screen.codeLock->ItemsCount(), 3);
    EXPECT_FALSE(shot.Save(Name("codelock")).empty());
}

TEST_P(LettersPixel, CodeLockWithTwoAnswersFound)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 5));
    auto& screen = StartIn<TaskUnjumbleCodelockScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    // Each round dials one whole answer: round 0 picks answerBlocks[0][0], [1][0] and [2][0],
    // round 1 the entries at [1] of the same blocks.
    for (std::size_t answer = 0; answer < 2; ++answer)
    {
        for (int k = 0; k < screen.codeLock->ItemsCount(); ++k)
            screen.codeLock->SelectItemPointByText(k,
                                                   screen.answerBlocks[static_cast<std::size_t>(k)][answer]);
        // Frames pass between dialling and checking, and many more after the check, so the second
        // answer is not dialled in the same frame in which the first was judged.
        shot.Steps(40);
        screen.CheckSelection();
        shot.Steps(180);
    }
    // Both rounds must have counted; a second answer refused or taken for the first would leave
    // this at 1.
    EXPECT_EQ(screen.SelectedAnswCount(), 2);
    EXPECT_FALSE(shot.Save(Name("codelock-answers")).empty());
}

TEST_P(LettersPixel, FillBlanksWithOneBlankFilled)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 6));
    auto& screen = StartIn<TaskFillBlanksScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.blanks.size(), 2u);
    // The words' order on the screen is not assumed: the one that fits blank 0 is looked up by its
    // text. If none fits, nothing is dropped and the isDone check below fails.
    for (std::size_t i = 0; i < screen.itemWords.size(); ++i)
        if (TaskFillBlanksScript::SameWord(screen.itemWords[i], screen.blanks[0].correctText))
            screen.DropOnBlank(static_cast<int>(i), 0);
    shot.Steps(40);
    EXPECT_TRUE(screen.blanks[0].isDone);
    EXPECT_FALSE(shot.Save(Name("fill-blanks")).empty());
}

TEST_P(LettersPixel, FillBlanksWithLetterDotsAndASilhouette)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 6));
    // Only right answers count at this level: the empty blank shows its letter dots.
    Settings::SetLevelOfDifficulty(1);
    // Level 1 lies within the limit of 3, which puts the screen into the onlyRightAnswers mode
    // asserted below. Both values must be set before the screen starts.
    dynamic_cast<TaskFillBlanks*>(task)->onlyRightAnswersLevelUpTo = 3;
    auto& screen = StartIn<TaskFillBlanksScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.taskMode, TaskFillBlanksScript::TaskMode::onlyRightAnswers);
    // Only blank 0 is filled. Blank 1 stays empty on purpose, so that one picture shows a filled
    // blank beside one with dots.
    for (std::size_t i = 0; i < screen.itemWords.size(); ++i)
        if (TaskFillBlanksScript::SameWord(screen.itemWords[i], screen.blanks[0].correctText))
            screen.DropOnBlank(static_cast<int>(i), 0);
    shot.Steps(40);
    ASSERT_NE(screen.blanks[1].box->FindChild("dots"), nullptr);
    // Finding the child is not enough, since a hidden one is found as well; it has to be active to
    // show.
    EXPECT_TRUE(screen.blanks[1].box->FindChild("dots")->ActiveSelf());
    EXPECT_FALSE(shot.Save(Name("fill-blanks-dots")).empty());
}

// An Arabic text, only right answers counting: the blank's revealed first letters stand at the
// right end of its box, the dots of its hidden letters to their left; in both window shapes.
class FillBlanksArabicPixel : public LettersPixelTest, public ::testing::WithParamInterface<engine::Vec2>
{
};

// Asserts that the Arabic text yields its two blanks and that the shot is saved. Where the letters
// and dots stand is to be seen in the picture.
TEST_P(FillBlanksArabicPixel, ShowsTheRevealedLettersAtTheBlanksRightEnd)
{
    const int width = static_cast<int>(GetParam().x);
    const int height = static_cast<int>(GetParam().y);
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, width, height)) GTEST_SKIP() << shot.SkipReason();
    // The English sample supplies the lesson, pictures and areas; only the sentence and its two
    // words are replaced below.
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask("en-us", 6));
    auto* model = dynamic_cast<TaskFillBlanks*>(task);
    ASSERT_NE(model, nullptr);
    // The first two entries are overwritten below, so they must exist.
    ASSERT_GE(model->fbImages.size(), 2u);
    // Each pair of square brackets makes a blank, two in all, as asserted after the start. In the
    // first, the parentheses enclose the first two of four letters, the revealed ones. The string
    // is in reading order, so these come first here though they show at the right.
    model->text =
        u"\u0628\u0646\u0649 \u0646\u0648\u062D [(\u0641\u0644)\u0643\u0627] "
        u"\u0643\u0628\u064A\u0631\u0627. \u0631\u062C\u0639\u062A [\u062D\u0645\u0627\u0645\u0629] "
        u"\u0625\u0644\u064A\u0647.";
    // Word and key spell the blank's text without brackets or parentheses: the four letters of the
    // first blank, so that the picture belongs to it.
    model->fbImages[0].word = model->fbImages[0].key = u"\u0641\u0644\u0643\u0627";
    model->fbImages[1].word = model->fbImages[1].key = u"\u062D\u0645\u0627\u0645\u0629";
    Settings::SetLevelOfDifficulty(1);
    model->onlyRightAnswersLevelUpTo = 3;
    auto& screen = StartIn<TaskFillBlanksScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.blanks.size(), 2u);
    shot.Steps(40);
    EXPECT_FALSE(
        shot.Save("letters-fill-blanks-arabic-" + std::to_string(width) + "x" + std::to_string(height))
            .empty());
}

// The window's size travels as a vector of whole numbers, which the test casts back to pixels.
INSTANTIATE_TEST_SUITE_P(Sizes, FillBlanksArabicPixel,
                         ::testing::Values(engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}),
                         [](const ::testing::TestParamInfo<engine::Vec2>& size)
                         {
                             // The size becomes the end of the test's name, as in 1280x720. Names
                             // may hold only letters, digits and underscores, hence an x between
                             // the numbers.
                             return std::to_string(static_cast<int>(size.param.x)) + "x" +
                                    std::to_string(static_cast<int>(size.param.y));
                         });

TEST_P(LettersPixel, FillBlanksWithDiamondSignsAndCountLabels)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 6));
    // Every label shows (a threshold of 0), and each blank its three diamonds.
    Features::flags["showFillblanksDiamondsX3"] = "true";
    // The feature values are shared by the whole process, so whatever is set here would reach
    // later tests as well.
    Features::numbers["fillblanksCounterTreshold"] = 0;
    auto& screen = StartIn<TaskFillBlanksScript>(shot);
    // Reset straight after the start, before the first check that could end the test, so a failure
    // leaves no flags behind. The signs and labels looked for below must therefore have been made
    // during the start.
    Features::ResetForTests();
    ASSERT_TRUE(screen.IsTaskSet());
    shot.Steps(20);
    ASSERT_FALSE(screen.blanks.empty());
    const engine::Object* sign = screen.blanks[0].box->FindChild("diamond");
    ASSERT_NE(sign, nullptr);
    const engine::Vec3 at = sign->Position();
    const engine::Vec3 box = screen.blanks[0].box->Position();
    // Compares the colour at the sign's centre with that at the box's centre: a sign that exists
    // but is not drawn would leave both points the colour of the box.
    EXPECT_NE(shot.At({at.x, at.y}), shot.At({box.x, box.y})) << "the sign shows on the box";
    ASSERT_FALSE(screen.counters.empty());
    const engine::Vec3 label = screen.counters[0]->Object().Parent()->Position();
    // The second point, 20 units right and up of the label's centre, gives the colour to tell it
    // from.
    EXPECT_NE(shot.At({label.x, label.y}), shot.At({label.x + 20.0f, label.y + 20.0f})) << "the label shows";
    EXPECT_FALSE(shot.Save(Name("fill-blanks-diamonds")).empty());
}

// Words without their pictures: each is a word tile sized by the word area, side by side in it.
TEST_P(LettersPixel, FillBlanksWithWordTiles)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 6));
    // Taken by reference, so the task's own entries lose their picture paths while keeping their
    // words.
    for (FbImage& entry : dynamic_cast<TaskFillBlanks*>(task)->fbImages)
        entry.imagePath.clear();
    auto& screen = StartIn<TaskFillBlanksScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    shot.Steps(20);
    // Three words for the task's two blanks, so one of them has no blank to go to.
    ASSERT_EQ(screen.oIcons.size(), 3u);
    const engine::Object& area = *screen.oIcons[0]->Parent();
    const engine::Vec2 size = engine::BoxCollider::SizeXY(&area);
    // Starts left of the area's edge, so the first tile is clear of it. In an area 600 wide, a
    // tile at -200 with a half width of 80 spans -280 to -120, and the next must begin at -120 or
    // further right. This needs the tiles listed from left to right in a single row.
    float right = -size.x;
    for (const engine::Object* tile : screen.oIcons)
    {
        EXPECT_FALSE(tile->GetComponent<ItemAnim>()->isMarked) << "a word tile";
        const float half = LetterTiles::FaceSize(*tile).x * tile->LocalScale().x / 2.0f;
        const engine::Vec3 at = tile->LocalPosition();
        EXPECT_GE(at.x - half, -size.x / 2.0f);
        EXPECT_LE(at.x + half, size.x / 2.0f);
        EXPECT_GE(at.x - half, right) << "clear of the tile before";
        right = at.x + half;
    }
    EXPECT_FALSE(shot.Save(Name("fill-blanks-words")).empty());
}

// The sample fill-in tasks stand in the middle of their areas, the pictures in a row centred in
// theirs and the text centred in its own, not from the left edge with the right half empty.
TEST_P(LettersPixel, FillBlanksStandsInTheMiddleOfItsAreas)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 6));
    ExpectFillBlanksCentred(shot, "fill-blanks-centred");
}

// With a single picture the row's middle is the picture's own centre, so this catches a row laid
// out from the left edge most plainly.
TEST_P(LettersPixel, FillBlanksWithOnePictureStandsInTheMiddle)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 6, 102));
    ExpectFillBlanksCentred(shot, "fill-blanks-one-picture");
}

// Noah's fill-in task without areas of its own, in a tall window: its picture and its sentence
// stand as one block, a few paddings apart, in either language (no hollow between them).
TEST_P(LettersPixel, FillBlanksWithoutAreasStandsAsOneBlockInATallWindow)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, 720, 1280)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 6, 102));
    // Cleared before the start, so the screen has to divide the window itself.
    task->areas.clear();
    auto& screen = StartIn<TaskFillBlanksScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    shot.Steps(20);
    ASSERT_FALSE(screen.oIcons.empty());
    ASSERT_NE(screen.taskTextMesh, nullptr);
    const engine::Object& icon = *screen.oIcons[0];
    // The lower edge of the first picture in world units, y growing upwards: its centre less half
    // its scaled height.
    const float itemsBottom = icon.Position().y - LetterTiles::FaceSize(icon).y * icon.LocalScale().y / 2.0f;
    const std::u16string shown = screen.taskTextMesh->Text();
    // The bounds run from the first to the last character, hence the size less one. Their centre
    // is relative to the text object, whose world position is added below.
    const TextBox lines = screen.taskTextMesh->GetPhraseBounds(0, static_cast<int>(shown.size()) - 1);
    ASSERT_GT(lines.size.y, 0.0f);
    const float textTop = screen.taskTextMesh->Object().Position().y + lines.center.y + lines.size.y / 2.0f;
    // The order is checked first: a text above the picture would give a negative gap, which the
    // upper limit below would let through.
    EXPECT_GT(itemsBottom, textTop);
    EXPECT_LE(itemsBottom - textTop, 8.0f * PelluviaController::padding);
    EXPECT_FALSE(shot.Save(Name("fill-blanks-one-block-720x1280")).empty());
}

TEST_P(LettersPixel, FirstLetterWithOneTilePlaced)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 7));
    auto& screen = StartIn<TaskFirstLetterScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    engine::Object& picture = *screen.frames[0][0];
    // The letter is read from the picture itself, so it is the right one for it in either
    // language, and the call must accept it.
    EXPECT_TRUE(screen.SetLetterPos(picture.GetComponent<ItemAnim>()->text, picture, 0.1f));
    shot.Steps(30);
    EXPECT_FALSE(shot.Save(Name("first-letter")).empty());
}

// The pictures and the letter tiles keep clear of the screen's sides in either window shape,
// where their areas span the whole width.
class FirstLetterPixel : public LettersPixelTest, public ::testing::WithParamInterface<engine::Vec2>
{
};

TEST_P(FirstLetterPixel, ThePicturesAndTilesStandClearOfTheScreenSides)
{
    const int width = static_cast<int>(GetParam().x);
    const int height = static_cast<int>(GetParam().y);
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, width, height)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask("en-us", 7));
    auto& screen = StartIn<TaskFirstLetterScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    shot.Steps(30);
    // The origin is the middle of the screen, so one limit with an absolute value covers both
    // sides. A width of 1000 and a padding of 10 give 490: a tile at -450 with a half width of 40
    // just passes.
    const float limit = PelluviaController::ScreenWidth / 2.0f - PelluviaController::padding;
    for (const engine::Object* tile : screen.lettersDrag)
    {
        // LossyScale includes the parents' scales, as the limit is in screen units and not in
        // those of the area.
        const float half = tile->GetComponent<engine::BoxCollider>()->size.x * tile->LossyScale().x / 2.0f;
        // Measures the tile's stored place, not where it stands at this moment. That place is
        // relative to the parent, so the parent's position is added.
        const float x = tile->GetComponent<ItemAnim>()->startPosition.x + tile->Parent()->Position().x;
        EXPECT_LE(std::abs(x) + half, limit) << tile->Name();
    }
    for (const auto& row : screen.frames)
        for (const engine::Object* picture : row)
        {
            const float half =
                picture->GetComponent<engine::BoxCollider>()->size.x * picture->LossyScale().x / 2.0f;
            EXPECT_LE(std::abs(picture->Position().x) + half, limit) << picture->Name();
        }
    EXPECT_FALSE(
        shot.Save("letters-first-letter-" + std::to_string(width) + "x" + std::to_string(height)).empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, FirstLetterPixel,
                         ::testing::Values(engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}),
                         [](const ::testing::TestParamInfo<engine::Vec2>& size)
                         {
                             return std::to_string(static_cast<int>(size.param.x)) + "x" +
                                    std::to_string(static_cast<int>(size.param.y));
                         });

TEST_P(LettersPixel, MatchLetters)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 9));
    auto& screen = StartIn<TaskMatchLettersScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    EXPECT_EQ(screen.stickers.size(), 3u);
    EXPECT_FALSE(shot.Save(Name("match")).empty());
}

TEST_P(LettersPixel, InputText)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleTask(GetParam().language, 10));
    auto& screen = StartIn<TaskInputTextScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    const engine::Object* inkpot = screen.GetObject().FindChild("inkpotArea")->FindChild("inkpot");
    const engine::Vec3 ink = inkpot->Position();
    // One full width from the centre lies half a width beyond the inkpot's edge: at a width of 60
    // the edge is at 30 and the second point at 60.
    const float beside = inkpot->GetComponent<engine::SlicedSprite>()->dimensions.x;
    EXPECT_NE(shot.At({ink.x, ink.y}), shot.At({ink.x + beside, ink.y})) << "the inkpot shows";
    ASSERT_NE(screen.pelInputText, nullptr);
    const engine::Object* placeholder = screen.pelInputText->GetObject().FindDeep("prefTextMesh");
    ASSERT_NE(placeholder, nullptr);
    // The widget holds UTF-16 and the translation is a plain string, so it is converted before
    // comparing.
    EXPECT_EQ(placeholder->GetComponent<IPelText>()->Text(),
              engine::Utf::ToUtf16(Localization::Translate("InputDummyText")));
    // Without this, a text missing from the translations and shown as its bare key would pass the
    // check above.
    EXPECT_NE(Localization::Translate("InputDummyText"), "InputDummyText")
        << "the placeholder is the app's text";

    // The pen rests with its tip on the inkpot's top centre, drawn over the field's scroll masks
    // that cover the screen above the field.
    const engine::Object* pen = screen.pelInputText->GetObject().FindDeep("pen");
    ASSERT_NE(pen, nullptr);
    const engine::Vec3 tip = pen->Position();
    const float inkTop = ink.y + inkpot->GetComponent<engine::SlicedSprite>()->dimensions.y / 2.0f;
    EXPECT_NEAR(tip.x, ink.x, 1.0f);
    EXPECT_NEAR(tip.y, inkTop, 1.0f);
    // Counts dark points on a grid of 2 units; the upper ends are left out. It serves both the pen
    // and the title below.
    const auto dark = [&](engine::Vec2 from, engine::Vec2 to)
    {
        int count = 0;
        for (float y = from.y; y < to.y; y += 2.0f)
            for (float x = from.x; x < to.x; x += 2.0f)
            {
                const engine::Color32 c = shot.At({x, y});
                // Dark means that the three channels add up to less than 480: (100, 120, 200)
                // gives 420 and counts, (200, 200, 200) gives 600 and does not. The comparison
                // adds 1 or 0.
                count += c.r + c.g + c.b < 3 * 160;
            }
        return count;
    };
    // The square of 40 units up and right of the tip holds 20 by 20 points, so over 20 of 400 must
    // be dark.
    EXPECT_GT(dark({tip.x, tip.y}, {tip.x + 40.0f, tip.y + 40.0f}), 20) << "the pen shows";
    EXPECT_LE(tip.y + 40.0f, PelluviaController::ScreenHeight / 2.0f - screen.AnswerAreaHeight() + 1.0f)
        << "the pen stays under the answer stars";

    // The title's text stands in the middle of the header band's height, neither against its
    // top nor at its foot: its ink keeps about as far from the band's top as from its foot.
    const float W = PelluviaController::ScreenWidth;
    const float bandTop = PelluviaController::ScreenHeight / 2.0f - screen.AnswerAreaHeight();
    // The band hangs below the answer stars and takes a fifth of the screen's height less one
    // padding: 190 for a height of 1000 and a padding of 10.
    const float bandHeight = 0.2f * PelluviaController::ScreenHeight - PelluviaController::padding;
    // Top and bottom start swapped, so the first dark row replaces both. If no row is dark they
    // stay swapped, and the check after the loop fails.
    float titleTop = bandTop - bandHeight;
    float titleBottom = bandTop;
    // Goes up the band row by row; a height of 1 with steps of 2 makes each call read a single
    // row. The right part of the band is left out of the search.
    for (float y = bandTop - bandHeight; y < bandTop; y += 2.0f)
        if (dark({-0.45f * W, y}, {0.2f * W, y + 1.0f}) > 0)
        {
            titleTop = std::max(titleTop, y);
            titleBottom = std::min(titleBottom, y);
        }
    ASSERT_GT(titleTop, titleBottom) << "the title shows";
    // Compares the gap above the title with the one below. In a band from 210 to 400, a title from
    // 280 to 340 leaves 60 above and 70 below, and the difference of 10 is within the 28.5
    // allowed.
    EXPECT_NEAR(bandTop - titleTop, titleBottom - (bandTop - bandHeight), 0.15f * bandHeight)
        << "the title stands off the band's middle";
    // The placement checks above do not end the test, so a title or pen out of place still gets
    // its picture saved.
    EXPECT_FALSE(shot.Save(Name("input-text")).empty());
}

// Runs each LettersPixel test once for every entry of shotLanguages, so a new entry there adds a
// run of them all.
INSTANTIATE_TEST_SUITE_P(Languages, LettersPixel, ::testing::ValuesIn(shotLanguages), ShotLanguageSuffix);

} // namespace
} // namespace pelluvia::test

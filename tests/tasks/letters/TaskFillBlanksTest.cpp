/*
 * Drives the fill-the-blanks screen as a player would and checks what it shows, pays and stores. A
 * test hands a JSON task to UseTask, builds the screen with Start, finds an item by its word,
 * drags it onto a blank's box and lets time pass with Run before it looks at the screen's own
 * fields or at the stored result. Flags, the difficulty level, window metrics and the lesson
 * result are held outside the screen, so they are set before Start, and loops over cases mostly
 * begin with a fresh result and drop the old screen at the end. Positions are compared in the text
 * area's units, with y growing upward and a smaller z lying nearer the viewer.
 */
#include "tasks/letters/TaskFillBlanksScript.h"

#include "app/ColorUtils.h"
#include "app/PelluviaColors.h"
#include "app/PelluviaController.h"
#include "content/TaskFillBlanksResult.h"
#include "content/tasks/TaskFillBlanks.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tests/support/app/ShotLanguages.h"
#include "tests/support/app/TestScreen.h"
#include "tests/support/LogCapture.h"
#include "tests/tasks/letters/LettersFixture.h"
#include "tasks/letters/AnswerItem.h"
#include "tasks/letters/LetterTiles.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Color32.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include "tasks/framework/TaskScreenEvents.h"

#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Two blanks (love twice would be one item); "hope" is a picture word no blank wants.
constexpr const char* fillTask = R"({"id": 1, "type": "fill_blanks", "points": 2, "data": {
    "title": "Fill in", "text": "God is [love]. We [(pr)ay] to him.",
    "images": [{"word": "love"}, {"word": "pray"}, {"word": "hope"}],
    "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 30}, {"name": "work", "height": 40}]}})";

using FillBlanksScreen = TaskFillBlanksScript;

// ParseText splits a sentence into the blanks and the stretches of plain text around them, and
// this test needs no screen. Square brackets mark a blank, and round brackets at its start mark
// letters that are shown from the beginning.
TEST(TaskFillBlanksText, BlanksAreCutOutWithTheirRevealedLetters)
{
    // Four bracket cases in one string: a blank of two words, a blank with revealed letters, an
    // empty pair and an opening bracket that is not closed. The last two make no blank, so the
    // count is two.
    const FillBlanksScreen::Parsed parsed = FillBlanksScreen::ParseText(u"A [big boat] and [(Je)sus] [] x[y");
    ASSERT_EQ(parsed.blanks.size(), 2u);
    EXPECT_EQ(parsed.blanks[0].correctText, u"big\u00A0boat");
    EXPECT_EQ(parsed.blanks[1].correctText, u"Jesus");
    EXPECT_EQ(parsed.blanks[1].revealed, u"Je");
    // Two blanks leave three stretches, one before, one between and one after them. The empty
    // brackets and the unclosed one come through unchanged in the last stretch.
    EXPECT_EQ(parsed.stretches, (std::vector<std::u16string>{u"A ", u" and ", u" [] x[y"}));
    // SameWord ignores case and takes a plain and a no-break space as equal, so an entry typed
    // with an ordinary space still matches the blank's text.
    EXPECT_TRUE(FillBlanksScreen::SameWord(u"Big boat", u"big\u00A0BOAT"));
    EXPECT_TRUE(FillBlanksScreen::ParseText(u"No blanks here").blanks.empty());
    // Round brackets are never part of the word, wherever they stand.
    const FillBlanksScreen::Parsed marked = FillBlanksScreen::ParseText(u"[Jesus(Christ)] [(Je)s(u)s]");
    ASSERT_EQ(marked.blanks.size(), 2u);
    EXPECT_EQ(marked.blanks[0].correctText, u"JesusChrist");
    // The round brackets stand at the end of this word, so nothing counts as revealed although the
    // brackets themselves are removed.
    EXPECT_EQ(marked.blanks[0].revealed, u"");
    EXPECT_EQ(marked.blanks[1].correctText, u"Jesus");
    // In [(Je)s(u)s] the leading pair gives the revealed part; the second pair is taken out of the
    // word without revealing its u.
    EXPECT_EQ(marked.blanks[1].revealed, u"Je");
}

// Fixture that loads the task of two blanks and three picture words before each test. A test that
// needs other data calls UseTask again before it starts a screen; task, lesson, driver and the
// pointer helpers are inherited.
class TaskFillBlanksTest : public LettersTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because UseTask and the task it fills belong to it.
        LettersTest::SetUp();
        UseTask(fillTask);
    }

    // Finds an item by the exact text in its ItemAnim, so a word of several parts needs its
    // no-break spaces. It searches oIcons and not the active objects, so hidden items are found
    // too. The screen must have at least one item.
    engine::Object& Item(FillBlanksScreen& screen, std::u16string_view word)
    {
        for (engine::Object* icon : screen.oIcons)
            if (icon->GetComponent<ItemAnim>()->text == word) return *icon;
        ADD_FAILURE() << "no item";
        // ADD_FAILURE records the miss without ending the test, and a reference has to be
        // returned, so the first item stands in.
        return *screen.oIcons.front();
    }

    // Carries an item from its centre to the centre of a blank's box and then gives the drop 0.4 s
    // to settle. A test that must see the state right at the release calls Drag itself. The blank
    // is counted from 0 in the order of the text.
    void DragItem(FillBlanksScreen& screen, std::u16string_view word, int blank)
    {
        Drag(Item(screen, word).Position(), screen.blanks[static_cast<std::size_t>(blank)].box->Position());
        Run(0.4);
    }

    // A picture's width and height in pixels.
    using Pixels = std::pair<int, int>;

    // Two picture words, "love" and "hope", whose pictures are plain PNGs of the given sizes, on
    // a started screen.
    FillBlanksScreen& StartWithPictures(Pixels love, Pixels hope)
    {
        // The entries' order matters: love becomes entry 0 and hope entry 1, and the paths below
        // are given by those indexes.
        UseTask(
            R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "God is [love] and [hope].",
            "images": [{"word": "love"}, {"word": "hope"}]}})");
        // Encodes a picture of one colour, so the tests that use it depend on the picture's size
        // and not on what it shows.
        const auto png = [](Pixels size)
        {
            engine::Texture picture(size.first, size.second);
            picture.Fill(engine::Color{0.8f, 0.3f, 0.2f, 1.0f});
            const std::vector<std::uint8_t> bytes = engine::ImageCodec::EncodePng(picture);
            // Building the string from the byte range keeps the zero bytes a PNG contains;
            // building it from a character pointer would stop at the first of them.
            return std::string(bytes.begin(), bytes.end());
        };
        WriteData("/pictures/love.png", png(love));
        WriteData("/pictures/hope.png", png(hope));
        // The paths go onto the loaded entries after UseTask has created them and before Start
        // lays the items out. The cast yields null for another kind of task, so a fill_blanks task
        // must be loaded.
        auto& entries = dynamic_cast<TaskFillBlanks*>(task)->fbImages;
        entries[0].imagePath = "/pictures/love.png";
        entries[1].imagePath = "/pictures/hope.png";
        return Start<FillBlanksScreen>();
    }

    // Flags and numbers in Features are shared by the whole test process. Without the reset, a
    // test that turns on the diamond signs or changes the counter threshold would change the
    // screens of the tests after it.
    void TearDown() override
    {
        Features::ResetForTests();
        LettersTest::TearDown();
    }
};

TEST_F(TaskFillBlanksTest, OneItemPerWordAndEachBlankIsAStar)
{
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.blanks.size(), 2u);
    // Items come from the list of picture words, not from the blanks: three entries make three
    // items although the text has two blanks.
    EXPECT_EQ(screen.oIcons.size(), 3u) << "love, pray and the picture word hope";
    EXPECT_EQ(task->AnswerStarsCount(), 2);
    EXPECT_GT(Item(screen, u"love").Position().y, screen.blanks[0].box->Position().y)
        << "the items stand over the text";
}

// Plays a list of drops in each answer mode and compares the first blank, the diamonds paid and
// the stored result. A blank starts with three diamonds to pay, and what a wrong word costs
// depends on the mode.
TEST_F(TaskFillBlanksTest, DropsFillBlanksAndPayTheirDiamondsByMode)
{
    // One row of the table: the drops are played in the order given, and the fields after them
    // describe the screen once the last drop has settled.
    struct Case
    {
        const char* name;
        bool onlyRight;
        // Each pair is the word to drag and the index of the blank it is dropped on.
        std::vector<std::pair<std::u16string, int>> drops;
        std::u16string blank0;
        // What the first blank could still pay, not what it has paid: 3 at the start, and 0 both
        // after a right word has collected it and after a wrong word has forfeited it.
        int score0;
        // The sum paid so far over both blanks, as TaskAdditionalScore gives it.
        int diamonds;
        bool done;
    };
    // The sums by hand: two right words pay 3 + 3 = 6. With hope first, blank 0 falls to 0, so
    // love pays nothing and pray adds 3. Where only right answers count, hope takes 3 down to 2
    // and leaves the blank empty, and love then pays those 2 while the second blank keeps the task
    // open.
    const Case cases[] = {
        {"right words at once: three diamonds each",
         false,
         {{u"love", 0}, {u"pray", 1}},
         u"love",
         0,
         6,
         true},
        {"a wrong word stays and costs the blank's diamonds", false, {{u"hope", 0}}, u"hope", 0, 0, false},
        {"the right word pushes the wrong one out",
         false,
         {{u"hope", 0}, {u"love", 0}, {u"pray", 1}},
         u"love",
         0,
         3,
         true},
        {"only right answers: a wrong word goes back and costs one", true, {{u"hope", 0}}, u"", 2, 0, false},
        {"only right answers: then the right one pays two",
         true,
         {{u"hope", 0}, {u"love", 0}},
         u"love",
         0,
         2,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh result for each case; otherwise the fills and rewards of the case before would
        // be restored into this screen.
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        Settings::SetLevelOfDifficulty(1);
        task->lesson = lesson;
        // The mode follows from the level: level 1 is within a limit of 3, so only right answers
        // count, while a limit of -1 lies below it and lets wrong words stay.
        dynamic_cast<TaskFillBlanks*>(task)->onlyRightAnswersLevelUpTo = c.onlyRight ? 3 : -1;
        auto& screen = Start<FillBlanksScreen>();
        for (const auto& [word, blank] : c.drops)
            DragItem(screen, word, blank);
        EXPECT_EQ(screen.blanks[0].currentText, c.blank0);
        EXPECT_EQ(screen.blanks[0].score, c.score0);
        EXPECT_EQ(screen.TaskAdditionalScore(), c.diamonds);
        EXPECT_EQ(IsDone(screen), c.done);
        // Blank 0 is the one place that wants love, so its item is hidden exactly when that blank
        // is done, whatever else was dropped before.
        const bool loveLeft = Item(screen, u"love").ActiveSelf();
        EXPECT_EQ(loveLeft, !screen.blanks[0].isDone) << "a word no longer wanted leaves the row";
        Leave(screen);
        // The result is read after the screen has been left. Its fills hold the words by blank,
        // and its rewards hold the diamonds a blank still has to give, so a right word at once
        // stores 0 there and not 3.
        const auto* stored = Stored<TaskFillBlanksResult>();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->fills.front(), c.blank0);
        EXPECT_EQ(stored->rewards.front(), c.score0);
    }
}

// A right word puffs smoke at its blank for a moment and ends the hint's pointing; a wrong one
// does neither.
TEST_F(TaskFillBlanksTest, ARightWordPuffsSmokeAtItsBlankAndStopsTheHint)
{
    struct Case
    {
        const char* name;
        std::u16string word;
        bool right;
    };
    const Case cases[] = {{"right", u"love", true}, {"wrong", u"hope", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<FillBlanksScreen>();
        ASSERT_NE(screen.pEmitter.Get(), nullptr);
        // The subscription is made under this helper object. Its handler refers to the counter
        // below, a local of this turn of the loop, so the object is destroyed before the counter
        // goes out of scope.
        engine::Object& probe = driver.world.CreateObject("HintButtonProbe");
        int stopped = 0;
        // A pulse request of zero seconds and zero times is the signal to stop pointing; requests
        // with other values add 0 to the count.
        TaskScreenEvents::hintButtonPulseRequested.Subscribe(probe, [&](float seconds, int count)
                                                             { stopped += seconds == 0.0f && count == 0; });
        const engine::Vec3 blank = screen.blanks[0].box->Position();
        // Drag is used and not DragItem, as the puff lasts 0.1 s and would be over after the 0.4 s
        // that DragItem waits.
        Drag(Item(screen, c.word).Position(), blank);
        engine::ParticleEmitter* smoke = screen.pEmitter->Emitter();
        ASSERT_NE(smoke, nullptr);
        // Checked with no time passed since the release: the smoke starts in the drop itself, not
        // when the item has finished gliding.
        EXPECT_EQ(smoke->IsPlaying(), c.right);
        EXPECT_EQ(stopped > 0, c.right);
        if (c.right)
        {
            EXPECT_NEAR(screen.pEmitter->GetObject().Position().x, blank.x, 0.5f);
            EXPECT_NEAR(screen.pEmitter->GetObject().Position().y, blank.y, 0.5f);
            EXPECT_NEAR(screen.pEmitter->GetObject().Position().z, blank.z - 10.0f, 0.5f)
                << "in front of the blank's letters";
            Run(0.2);
            EXPECT_FALSE(smoke->IsPlaying()) << "a puff of 0.1 s";
        }
        driver.world.Destroy(probe);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// An item let go over two open blanks lands in the nearer one; at equal distance in the earlier.
TEST_F(TaskFillBlanksTest, AnItemOverTwoBlanksAtEqualDistanceLandsInTheEarlier)
{
    // The item dragged here is pray, whose own blank is the second. Landing in the first therefore
    // shows that the place decides and not whether the word is right.
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "[love] [pray]",
        "images": [{"word": "love"}, {"word": "pray"}]}})");
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.blanks.size(), 2u);
    engine::Object& item = Item(screen, u"pray");
    Press(item.Position());
    Run(0.2);
    const engine::Vec3 a = screen.blanks[0].box->Position();
    const engine::Vec3 b = screen.blanks[1].box->Position();
    // The item is set exactly halfway by hand, and no frame runs between this and the release, so
    // the pointer cannot pull it off the midpoint. The drop is judged by where the item lies,
    // since the pointer itself has not moved.
    item.SetPosition({(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, item.Position().z});
    Release();
    Run(0.4);
    EXPECT_EQ(screen.blanks[0].currentText, u"pray") << "the earlier blank takes it";
    EXPECT_TRUE(screen.blanks[1].currentText.empty());
}

// Restores the same stored answers in both modes: a wrong word for blank 0 and the right one for
// blank 1.
TEST_F(TaskFillBlanksTest, AStoredFillComesBackAndAWrongOneOnlyWhereWrongIsAllowed)
{
    for (const bool onlyRight : {false, true})
    {
        SCOPED_TRACE(onlyRight);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        // A limit of 99 puts the difficulty level inside the range where only right answers count,
        // and -1 leaves it outside.
        dynamic_cast<TaskFillBlanks*>(task)->onlyRightAnswersLevelUpTo = onlyRight ? 99 : -1;
        auto stored = std::make_unique<TaskFillBlanksResult>(task->taskId);
        // Fills and rewards are matched to the blanks by position: blank 0 holds hope and has
        // nothing left to pay, blank 1 holds pray and has 1.
        stored->fills = {u"hope", u"pray"};
        stored->rewards = {0, 1};
        Store(std::move(stored));
        auto& screen = Start<FillBlanksScreen>();
        EXPECT_TRUE(screen.blanks[1].isDone);
        EXPECT_EQ(screen.blanks[1].score, 1);
        // Where only right answers count, the wrong word is not put back and the blank opens
        // empty; in the other mode it returns to its blank, still replaceable.
        EXPECT_EQ(screen.blanks[0].currentText, onlyRight ? u"" : u"hope");
        // The count covers right blanks, not filled ones: it is 1 in the first mode too, where
        // both blanks hold a word.
        EXPECT_EQ(screen.SelectedAnswCount(), 1);
        // A restored right word uses up its item just as a drop does, so pray is not offered a
        // second time.
        EXPECT_FALSE(Item(screen, u"pray").ActiveSelf());
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Coming back: a filled blank gets its item back and the empty one its diamonds left; where
// only right answers count a wrong fill is dropped from the result as well; a task done before
// shows no box to fill.
TEST_F(TaskFillBlanksTest, ComingBackRestoresFillsAndDiamondsAndADoneTaskShowsNoBox)
{
    // Each case gives the mode and the stored status, then the first fill expected in the result
    // after the start and whether the boxes are on the screen.
    const struct
    {
        const char* name;
        bool onlyRight;
        bool done;
        std::u16string storedFill0;
        bool boxesShown;
    } cases[] = {
        {"a wrong fill where wrong answers are allowed", false, false, u"hope", true},
        {"a wrong fill where only right answers count", true, false, u"", true},
        {"a task done before", false, true, u"hope", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        dynamic_cast<TaskFillBlanks*>(task)->onlyRightAnswersLevelUpTo = c.onlyRight ? 99 : -1;
        auto stored = std::make_unique<TaskFillBlanksResult>(task->taskId);
        // An empty string stands for a blank not filled yet. Its reward of 2 says that one diamond
        // of the three has been lost already.
        stored->fills = {u"hope", u""};
        stored->rewards = {0, 2};
        // The status decides how the screen opens: a result stored as Done shows the finished
        // text, while a merely viewed one goes on from where it stood.
        Store(std::move(stored), c.done ? TaskResult::Status::Done : TaskResult::Status::FullyViewed);
        auto& screen = Start<FillBlanksScreen>();
        // Read while the screen is still open, so a wrong fill has to be cleared from the stored
        // result during the start and not on leaving.
        EXPECT_EQ(Stored<TaskFillBlanksResult>()->fills.front(), c.storedFill0);
        EXPECT_EQ(screen.blanks[1].score, 2) << "the empty blank keeps its diamonds left";
        EXPECT_TRUE(screen.blanks[1].currentText.empty());
        // A box is hidden by being moved below the lower edge, not by being switched off. With a
        // scene 720 high that edge is at y = -360, so a box at or under it counts as not shown.
        // This goes for the blank that was left empty too.
        for (const auto& blank : screen.blanks)
            EXPECT_EQ(blank.box->Position().y > -PelluviaController::ScreenHeight / 2.0f, c.boxesShown);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A task stored as done still takes the pointer: the word no blank wants can be picked up.
TEST_F(TaskFillBlanksTest, ADoneTasksSpareWordCanStillBePickedUp)
{
    LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    auto stored = std::make_unique<TaskFillBlanksResult>(task->taskId);
    // Both blanks hold their right words, which uses up love and pray and leaves hope as the one
    // item to pick up.
    stored->fills = {u"love", u"pray"};
    stored->rewards = {0, 0};
    Store(std::move(stored), TaskResult::Status::Done);
    auto& screen = Start<FillBlanksScreen>();
    engine::Object& hope = Item(screen, u"hope");
    ASSERT_TRUE(hope.ActiveSelf()) << "no blank wants it, so it stays on offer";
    Press(hope.Position());
    Run(0.1);
    EXPECT_EQ(screen.dragObj, &hope);
    Release();
    Run(0.4);
    // Let go away from a blank, the item goes back and the screen no longer holds it as the one
    // being dragged.
    EXPECT_EQ(screen.dragObj, nullptr);
}

// The dots tell a child how many letters are missing, one for each letter that is not revealed.
// They hang under the blank's box in one child object, which is switched off as a whole once the
// blank is filled.
TEST_F(TaskFillBlanksTest, OnlyRightAnswersShowADotPerHiddenLetterUntilTheBlankIsFilled)
{
    const auto dotsOf = [](const FillBlanksScreen::Blank& blank) { return blank.box->FindChild("dots"); };
    {
        // The first screen is left inside its own block before the mode changes, so the two
        // screens do not exist side by side.
        auto& screen = Start<FillBlanksScreen>();
        EXPECT_EQ(dotsOf(screen.blanks[0]), nullptr) << "where wrong answers are allowed there are no dots";
        Leave(screen);
    }
    // Level 1 within a limit of 3 selects the mode for right answers; both must be set before the
    // second screen starts, because its dots depend on the mode.
    Settings::SetLevelOfDifficulty(1);
    dynamic_cast<TaskFillBlanks*>(task)->onlyRightAnswersLevelUpTo = 3;
    LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    task->lesson = lesson;
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_NE(dotsOf(screen.blanks[0]), nullptr);
    EXPECT_EQ(dotsOf(screen.blanks[0])->Children().size(), 4u) << "l, o, v, e";
    EXPECT_EQ(dotsOf(screen.blanks[1])->Children().size(), 2u) << "the revealed pr has none";
    std::vector<float> xs;
    for (const auto& dot : dotsOf(screen.blanks[0])->Children())
        xs.push_back(dot->LocalPosition().x);
    // The first gap is the measure for the others: with four dots, the second and third gap are
    // compared with it.
    for (std::size_t j = 1; j < xs.size(); ++j)
        EXPECT_NEAR(xs[j] - xs[j - 1], xs[1] - xs[0], 1e-3f) << "spread evenly";
    EXPECT_NEAR(xs.front() + xs.back(), 0.0f, 1e-3f) << "centred on a blank with nothing revealed";
    // Dots a child sees: a good share of the line's height, yet apart from one another.
    const float dot =
        dotsOf(screen.blanks[0])->Children()[0]->GetComponent<engine::SlicedSprite>()->dimensions.x;
    EXPECT_GE(dot, 0.22f * LetterTiles::FaceSize(*screen.blanks[0].box).y);
    // A dot has to be narrower than the step from one centre to the next, or neighbouring dots
    // would touch and could not be counted.
    EXPECT_LT(dot, xs[1] - xs[0]);
    const auto& pray = dotsOf(screen.blanks[1])->Children();
    EXPECT_GT(pray.front()->LocalPosition().x + pray.back()->LocalPosition().x, 0.0f)
        << "over the hidden letters, right of the revealed ones";

    DragItem(screen, u"love", 0);
    EXPECT_FALSE(dotsOf(screen.blanks[0])->ActiveSelf());
    EXPECT_TRUE(dotsOf(screen.blanks[1])->ActiveSelf());
}

// The blank has six characters with the space at index 3. A dot object is still made for the
// space, but it is fully transparent, so the other dots keep their place under their letters.
TEST_F(TaskFillBlanksTest, ASpaceInABlankHasNoDot)
{
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "Jesus is the [Son of] God.",
        "images": [{"word": "Son of"}], "only_right_answers_up_to_level": 5}})");
    // Level 1 lies within the task's own limit of 5, so this task runs in the mode where only
    // right answers count and therefore has dots.
    Settings::SetLevelOfDifficulty(1);
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.blanks.size(), 1u);
    const auto& dots = screen.blanks[0].box->FindChild("dots")->Children();
    ASSERT_EQ(dots.size(), 6u);
    // The check goes both ways: index 3 must be transparent, and the dots of the five letters must
    // not be.
    for (std::size_t j = 0; j < dots.size(); ++j)
        EXPECT_EQ(dots[j]->GetComponent<engine::SlicedSprite>()->GetColor().a == 0.0f, j == 3) << j;
}

// Below every item lies a copy of it that stays in place when the item is carried away. It looks
// like one more item while another is left and turns faint when the last one has gone.
TEST_F(TaskFillBlanksTest, EachItemLiesOnASilhouetteThatFadesWhenNoMoreAreWanted)
{
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.iconSilhouettes.size(), screen.oIcons.size());
    engine::Object& love = Item(screen, u"love");
    // itemId is the item's index, and the silhouettes and counters are kept in that same order, so
    // it leads from an item to its copy and its label.
    const int index = love.GetComponent<ItemAnim>()->itemId;
    engine::Object& silhouette = *screen.iconSilhouettes[static_cast<std::size_t>(index)];
    EXPECT_EQ(silhouette.Name(), "silhouette_" + std::to_string(index));
    EXPECT_EQ(silhouette.GetComponent<engine::BoxCollider>(), nullptr) << "it never catches the pointer";
    EXPECT_NEAR(silhouette.Position().x, love.Position().x, 1e-3f);
    // A larger z is farther from the viewer, so 2 more puts the copy behind the item and the item
    // covers it at rest.
    EXPECT_NEAR(silhouette.LocalPosition().z, love.LocalPosition().z + 2.0f, 1e-3f) << "just behind it";
    const auto faceAlpha = [&silhouette]
    { return silhouette.FindChild("faceSpr")->GetComponent<engine::SlicedSprite>()->GetColor().a; };
    EXPECT_FLOAT_EQ(faceAlpha(), 1.0f) << "a full copy lies under the item while it is wanted";
    // The text wants love once, so this drop takes the last one and the item is switched off with
    // its copy left showing.
    DragItem(screen, u"love", 0);
    EXPECT_FALSE(love.ActiveSelf());
    EXPECT_FLOAT_EQ(faceAlpha(), 0.25f) << "the last one taken uncovers the faint silhouette";
}

// Follows the sign on the first blank through every value it can show: x3 at the start, fewer
// after wrong drops, faded out at 0 and switched off when the blank is done.
TEST_F(TaskFillBlanksTest, WithTheServerFlagABlankShowsTheDiamondsItStillPays)
{
    // FindChild gives null where the box has no sign, which is what the part without the flag
    // checks for.
    const auto signOf = [](const FillBlanksScreen::Blank& blank) { return blank.box->FindChild("diamond"); };
    const auto nameOf = [&signOf](const FillBlanksScreen::Blank& blank)
    { return signOf(blank)->GetComponent<engine::SpriteRenderer>()->SpriteName(); };
    {
        auto& screen = Start<FillBlanksScreen>();
        EXPECT_EQ(signOf(screen.blanks[0]), nullptr) << "no sign without the flag";
        Leave(screen);
    }
    // The flag is a text value and is read when a screen is built, so it is set between the two
    // screens. TearDown clears it again.
    Features::flags["showFillblanksDiamondsX3"] = "true";
    for (const bool onlyRight : {true, false})
    {
        SCOPED_TRACE(onlyRight);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        Settings::SetLevelOfDifficulty(1);
        task->lesson = lesson;
        dynamic_cast<TaskFillBlanks*>(task)->onlyRightAnswersLevelUpTo = onlyRight ? 3 : -1;
        auto& screen = Start<FillBlanksScreen>();
        const FillBlanksScreen::Blank& blank = screen.blanks[0];
        engine::Object* sign = signOf(blank);
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(nameOf(blank), "diamonds_x3");
        // 0.32 of the box's height, at its lower right.
        const engine::Vec2 box =
            blank.box->FindChild("faceSpr")->GetComponent<engine::SlicedSprite>()->dimensions;
        // With padding 16 and a box 200 by 46, the sign is 0.32 * 46 = 14.72 high and its centre
        // stands at x = (200 - 4.8) / 2 - 17.6 = 80 and y = -0.21 * 46 / 1.15 = -8.4. A box is
        // 1.15 times as high as its line, so the division gives 0.21 of the line's height.
        const float p = PelluviaController::padding;
        const auto& sprite = *sign->GetComponent<engine::SpriteRenderer>();
        EXPECT_NEAR(sign->LocalScale().y * sprite.GetSprite()->Size().y, 0.32f * box.y, 1e-3f);
        EXPECT_NEAR(sign->LocalPosition().x, (box.x - 0.3f * p) / 2.0f - 1.1f * p, 1e-3f);
        EXPECT_NEAR(sign->LocalPosition().y, -0.21f * box.y / 1.15f, 1e-3f);
        // The same wrong word has different costs: where only right answers count it takes one
        // diamond, 3 to 2, and where wrong ones may stay it takes all three at once.
        DragItem(screen, u"hope", 0);
        if (onlyRight)
        {
            EXPECT_EQ(nameOf(blank), "diamonds_x2") << "a wrong drop costs one";
            // In this mode the wrong word has gone back to its place, so the same item can be
            // dropped again: the second drop leaves 1 and the third leaves 0.
            DragItem(screen, u"hope", 0);
            EXPECT_EQ(nameOf(blank), "diamonds_x1");
            EXPECT_FLOAT_EQ(sprite.GetColor().a, 1.0f);
            DragItem(screen, u"hope", 0);
        }
        // Gives the fade time to end, since the sign reaches alpha 0 gradually after the score has
        // dropped to 0.
        Run(0.6);
        EXPECT_EQ(blank.score, 0);
        EXPECT_FLOAT_EQ(sprite.GetColor().a, 0.0f) << "a blank that pays nothing more lets its sign fade";
        // The right word still completes a blank that has nothing left to pay. The sign is then
        // switched off, which is a different state from being faded but active.
        DragItem(screen, u"love", 0);
        EXPECT_TRUE(blank.isDone);
        EXPECT_FALSE(sign->ActiveSelf()) << "a done blank shows no sign";
        // The second blank was not touched, so its sign must still promise three: the diamonds are
        // counted for each blank separately.
        EXPECT_TRUE(signOf(screen.blanks[1])->ActiveSelf());
        EXPECT_EQ(nameOf(screen.blanks[1]), "diamonds_x3");
        Leave(screen);
    }
}

// A label tells how many copies of a word are left at its place. It is shown while that number is
// above the threshold, so with the default setting a 2 is visible and a 1 is not.
TEST_F(TaskFillBlanksTest, EachItemCarriesACountLabelShownAboveTheThreshold)
{
    // Love is wanted twice, once with a capital, and both blanks share one item with a count of 2.
    // Hope is wanted by no blank and still starts with a count of 1.
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t",
        "text": "God is [love]. [Love] is kind. We [pray].",
        "images": [{"word": "love"}, {"word": "pray"}, {"word": "hope"}]}})");
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.oIcons.size(), 3u);
    ASSERT_EQ(screen.counters.size(), 3u);
    // Labels hang beside the items under the same parent and carry the item's index in their name.
    const auto labelOf = [&](std::u16string_view word) -> engine::Object&
    {
        const int index = Item(screen, word).GetComponent<ItemAnim>()->itemId;
        engine::Object* label = screen.oIcons[0]->Parent()->FindChild("Counter_" + std::to_string(index));
        EXPECT_NE(label, nullptr);
        return *label;
    };
    const auto shown = [&](std::u16string_view word)
    {
        const int index = Item(screen, word).GetComponent<ItemAnim>()->itemId;
        return screen.counters[static_cast<std::size_t>(index)]->Text();
    };
    // Hidden labels keep their text and are shrunk to scale 0, so both the text and the scale are
    // checked for every word.
    const struct
    {
        const char16_t* word;
        const char16_t* text;
        float scale;
    } start[] = {{u"love", u"2", 1.0f}, {u"pray", u"1", 0.0f}, {u"hope", u"1", 0.0f}};
    for (const auto& c : start)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.word));
        EXPECT_EQ(shown(c.word), c.text);
        EXPECT_FLOAT_EQ(labelOf(c.word).LocalScale().x, c.scale);
    }
    // 12 units inside the item's lower right corner, 3 in front.
    engine::Object& love = Item(screen, u"love");
    // The collider's size is in the item's own units and has to be scaled before it is compared
    // with an offset in the parent's. For an item 100 by 50 at scale 1 the label belongs at x = 50
    // - 12 = 38 and y = 12 - 25 = -13.
    const engine::Vec3 size = love.GetComponent<engine::BoxCollider>()->size;
    const engine::Vec3 at = labelOf(u"love").LocalPosition() - love.LocalPosition();
    EXPECT_NEAR(at.x, size.x / 2.0f * screen.iconsScale.x - 12.0f, 1e-3f);
    EXPECT_NEAR(at.y, 12.0f - size.y / 2.0f * screen.iconsScale.y, 1e-3f);
    EXPECT_NEAR(at.z, -3.0f, 1e-3f);

    // Taken from its place one fewer is left there; at the threshold the label hides after 0.5 s.
    const engine::Vec3 from = love.Position();
    Press(from);
    // The count drops at the press itself, before any time has passed.
    EXPECT_EQ(shown(u"love"), u"1");
    Run(0.3);
    // At 0.3 s the label is still at full size: it waits before it hides, so a short touch does
    // not make it flicker. After 0.9 s in all it has shrunk away.
    EXPECT_FLOAT_EQ(labelOf(u"love").LocalScale().x, 1.0f);
    Run(0.6);
    EXPECT_NEAR(labelOf(u"love").LocalScale().x, 0.0f, 1e-3f);
    DragTo(love.Position(), {-600.0f, -330.0f, 0.0f});
    // Dropped where no blank is, it glides back and its count comes back when it arrives.
    Release();
    // The copy in flight is not counted as back yet. Counting it at the release would show 2 while
    // just one lies at the place.
    EXPECT_EQ(shown(u"love"), u"1");
    Run(0.4);
    EXPECT_EQ(shown(u"love"), u"2");
    EXPECT_NEAR(love.LocalPosition().x, love.GetComponent<ItemAnim>()->startPosition.x, 1e-3f);
    // The label needs time to grow again after the count has gone back above the threshold, hence
    // the wait and the wider tolerance.
    Run(0.5);
    EXPECT_NEAR(labelOf(u"love").LocalScale().x, 1.0f, 0.02f);

    // A wrong word pushed out of its blank is one more on offer again, fading in at its place.
    DragItem(screen, u"hope", 0);
    // The one copy of hope now stands in the blank, so its count is 0 and the item is switched
    // off.
    EXPECT_EQ(shown(u"hope"), u"0");
    EXPECT_FALSE(Item(screen, u"hope").ActiveSelf());
    // The face is looked up on each call, so the same lambda serves before, during and after the
    // fade.
    const auto hopeFace = [&]
    { return Item(screen, u"hope").FindChild("faceSpr")->GetComponent<engine::SlicedSprite>(); };
    // The alpha the item has at rest, read while it is hidden, serves as the goal that the fade
    // has to reach.
    const float faceAlpha = hopeFace()->GetColor().a;
    // Released without the usual wait, so the checks that follow see the pushed-out word at the
    // start of its fade, with its count already back at 1.
    Drag(Item(screen, u"love").Position(), screen.blanks[0].box->Position());
    EXPECT_EQ(shown(u"hope"), u"1");
    EXPECT_TRUE(Item(screen, u"hope").ActiveSelf());
    Run(0.2);
    EXPECT_GT(hopeFace()->GetColor().a, 0.05f);
    EXPECT_LT(hopeFace()->GetColor().a, faceAlpha) << "fading in";
    Run(0.4);
    EXPECT_FLOAT_EQ(hopeFace()->GetColor().a, faceAlpha);
    // Two blanks want love and one has it now, so one copy is left and the item stays on offer.
    EXPECT_EQ(shown(u"love"), u"1");
    EXPECT_EQ(screen.HowManyItemsLeft(Item(screen, u"love").GetComponent<ItemAnim>()->itemId), 1);
    EXPECT_TRUE(Item(screen, u"love").ActiveSelf()) << "still wanted by the second blank";
}

// Where wrong answers are allowed, a copy of a word dropped on a blank that holds that same word
// pushes the copy in it back to its place: the label still counts every copy left there.
TEST_F(TaskFillBlanksTest, AWordDroppedOnItsOwnCopyInABlankKeepsItsCountRight)
{
    // With a threshold of 0 a label is shown even for a single copy. The number is set before
    // Start because the screen keeps its own copy of it.
    Features::numbers["fillblanksCounterTreshold"] = 0;
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t",
        "text": "God is [love]. We [hope] and [hope].", "images": [{"word": "love"}, {"word": "hope"}]}})");
    auto& screen = Start<FillBlanksScreen>();
    const int hope = Item(screen, u"hope").GetComponent<ItemAnim>()->itemId;
    const auto label = [&] { return screen.counters[static_cast<std::size_t>(hope)]->Text(); };
    ASSERT_EQ(label(), u"2");
    // The first round puts a copy of hope into the blank for love: 2 - 1 = 1 left. The second
    // round drops the last copy on the first one: one goes in, one comes out, and the count must
    // be 1 again and not 0.
    for (const int round : {1, 2})
    {
        SCOPED_TRACE(round);
        DragItem(screen, u"hope", 0);
        EXPECT_EQ(screen.blanks[0].currentText, u"hope");
        // HowManyItemsLeft and the label must agree; checking both catches a label that was not
        // updated when the copy came back.
        EXPECT_EQ(screen.HowManyItemsLeft(hope), 1);
        EXPECT_TRUE(Item(screen, u"hope").ActiveSelf());
        EXPECT_EQ(label(), u"1");
    }
}

// Where only right answers count, a wrong word does not stay in the blank, so the copy taken at
// the press has to be given back.
TEST_F(TaskFillBlanksTest, OnlyRightAnswersSendAWrongWordBackWithItsCount)
{
    Features::numbers["fillblanksCounterTreshold"] = 0;
    Settings::SetLevelOfDifficulty(1);
    dynamic_cast<TaskFillBlanks*>(task)->onlyRightAnswersLevelUpTo = 3;
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.counterTreshold, 0);
    const int hope = Item(screen, u"hope").GetComponent<ItemAnim>()->itemId;
    // The text's object sits inside the label, and it is the parent that is scaled to show or hide
    // it.
    engine::Object& label = *screen.counters[static_cast<std::size_t>(hope)]->Object().Parent();
    EXPECT_FLOAT_EQ(label.LocalScale().x, 1.0f) << "above a threshold of 0";
    DragItem(screen, u"hope", 0);
    // The count went from 1 to 0 when the item was picked up and has to be 1 again after its way
    // back.
    EXPECT_EQ(screen.counters[static_cast<std::size_t>(hope)]->Text(), u"1");
    EXPECT_TRUE(screen.blanks[0].currentText.empty());
    EXPECT_TRUE(Item(screen, u"hope").ActiveSelf());
}

// The copy under a word tile keeps its word hidden while the item lies over it, where the item's
// own word covers it, and shows it once the item is carried off its place.
TEST_F(TaskFillBlanksTest, ACopysWordShowsOnlyOnceItsItemIsCarriedOff)
{
    auto& screen = Start<FillBlanksScreen>();
    engine::Object& love = Item(screen, u"love");
    const int index = love.GetComponent<ItemAnim>()->itemId;
    engine::Object& silhouette = *screen.iconSilhouettes[static_cast<std::size_t>(index)];
    // Asks whether the copy's text is drawn at all, which is separate from the alpha of the copy's
    // face.
    const auto wordShown = [&silhouette] { return LetterTiles::Text(silhouette)->Visible(); };
    Run(0.1);
    EXPECT_FALSE(wordShown()) << "at rest the item's word covers it";
    const engine::Vec3 from = love.Position();
    // Carried 200 units straight up, far enough that the item no longer covers its copy.
    const engine::Vec3 off{from.x, from.y + 200.0f, from.z};
    Press(from);
    DragTo(from, off);
    Run(0.1);
    EXPECT_TRUE(wordShown()) << "the full copy under the one taken";
    Release();
    // Long enough for the item to glide home, after which the two words would lie on each other if
    // the copy's stayed visible.
    Run(0.6);
    EXPECT_FALSE(wordShown()) << "back at its place";
}

// An entry becomes a picture item or a word tile depending on the picture that is found for it.
// Three entries cover a picture that is just wide enough, one that is a pixel too narrow and an
// entry with no picture.
TEST_F(TaskFillBlanksTest, EachEntryWithoutAUsablePictureBecomesAWordTile)
{
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "God is [love] and [hope].",
        "images": [{"word": "love"}, {"word": "hope"}, {"word": "joy"}]}})");
    const auto png = [](int width)
    {
        engine::Texture picture(width, 8);
        picture.Fill(engine::Color{0.8f, 0.3f, 0.2f, 1.0f});
        const std::vector<std::uint8_t> bytes = engine::ImageCodec::EncodePng(picture);
        return std::string(bytes.begin(), bytes.end());
    };
    // Five pixels wide is just wide enough for a picture.
    WriteData("/pictures/love.png", png(5));
    // One pixel below the limit: the file exists and can be read, but the entry must still fall
    // back to a word tile.
    WriteData("/pictures/hope.png", png(4));
    auto& entries = dynamic_cast<TaskFillBlanks*>(task)->fbImages;
    // The third entry, joy, is left without a path on purpose.
    entries[0].imagePath = "/pictures/love.png";
    entries[1].imagePath = "/pictures/hope.png";
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.oIcons.size(), 3u);
    EXPECT_TRUE(Item(screen, u"love").GetComponent<ItemAnim>()->isMarked) << "a picture item";
    EXPECT_FALSE(Item(screen, u"hope").GetComponent<ItemAnim>()->isMarked) << "4 pixels wide is no picture";
    EXPECT_FALSE(Item(screen, u"joy").GetComponent<ItemAnim>()->isMarked) << "no picture at all";
    // A carried picture shows its word in a bubble over its place until it is let go.
    engine::Object& area = *Item(screen, u"love").Parent();
    Press(Item(screen, u"love").Position());
    const engine::Object* bubble = area.FindChild("HelpBubble");
    ASSERT_NE(bubble, nullptr);
    // The bubble is compared with the item's place of rest, not with where it is being carried.
    EXPECT_GT(bubble->LocalPosition().y, Item(screen, u"love").GetComponent<ItemAnim>()->startPosition.y);
    Release();
    // Time for the item to return; after that the bubble must be gone from the area and not merely
    // moved.
    Run(0.5);
    EXPECT_EQ(area.FindChild("HelpBubble"), nullptr);
    Press(Item(screen, u"hope").Position());
    // The tile shows its word itself, so the bubble is tied to picture items.
    EXPECT_EQ(area.FindChild("HelpBubble"), nullptr) << "a word tile needs none";
    Release();
}

// A picture item is laid out by its picture's own proportions, a wide picture as a wide item,
// and its silhouette has the same size.
TEST_F(TaskFillBlanksTest, APictureItemTakesItsPicturesProportions)
{
    // 60 by 20 gives a ratio of 3 and 20 by 40 one of 0.5, the values expected in the table below.
    auto& screen = StartWithPictures({60, 20}, {20, 40});
    ASSERT_EQ(screen.oIcons.size(), 2u);
    const struct
    {
        std::u16string_view word;
        float aspect;
    } cases[] = {{u"love", 3.0f}, {u"hope", 0.5f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.word));
        engine::Object& item = Item(screen, c.word);
        ASSERT_TRUE(item.GetComponent<ItemAnim>()->isMarked);
        // The collider is measured, so the area that can be grabbed has the picture's shape and
        // not only the drawing.
        const engine::Vec2 box = engine::BoxCollider::SizeXY(&item);
        EXPECT_NEAR(box.x / box.y, c.aspect, 1e-3f);
        const engine::Vec2 face = LetterTiles::FaceSize(item);
        const int index = item.GetComponent<ItemAnim>()->itemId;
        const engine::Vec2 silhouette =
            LetterTiles::FaceSize(*screen.iconSilhouettes[static_cast<std::size_t>(index)]);
        EXPECT_NEAR(silhouette.x, face.x, 1e-3f);
        EXPECT_NEAR(silhouette.y, face.y, 1e-3f);
    }
}

// A strip-shaped picture (a hundred times wider than tall, or taller than wide) makes a tile of
// at most four to one, the picture fitted whole into it and drawn a strip across, not a hairline.
TEST_F(TaskFillBlanksTest, AStripShapedPictureMakesATileAChildCanGrab)
{
    // The two pictures are 100 to 1 and 1 to 100, so both directions of the limit are covered.
    auto& screen = StartWithPictures({1000, 10}, {10, 1000});
    ASSERT_EQ(screen.oIcons.size(), 2u);
    for (const std::u16string_view word : {u"love", u"hope"})
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(word));
        engine::Object& item = Item(screen, word);
        // Multiplied by the item's scale to get the size as it stands on the screen. The tile may
        // be at most four to one: a side of 200 needs another of at least 50, less half a unit for
        // rounding.
        const engine::Vec2 box = engine::BoxCollider::SizeXY(&item) * item.LocalScale().x;
        EXPECT_GE(std::min(box.x, box.y), 0.25f * std::max(box.x, box.y) - 0.5f);
        EXPECT_GE(std::min(box.x, box.y), 20.0f) << "a tile a finger can take";
        // The picture is drawn on a child with a MeshRenderer, which tells it apart from the
        // item's other children.
        const engine::Object* quad = nullptr;
        for (std::size_t k = 0; k < item.ChildCount(); ++k)
            if (item.GetChild(k)->GetComponent<engine::MeshRenderer>()) quad = item.GetChild(k);
        ASSERT_NE(quad, nullptr);
        const engine::Vec3 drawn = quad->GetComponent<engine::MeshRenderer>()->mesh->GetBounds().Size();
        // The mesh bounds are in the item's own units, so they are compared with the unscaled
        // collider and not with the scaled box above.
        const engine::Vec2 own = engine::BoxCollider::SizeXY(&item);
        EXPECT_LE(std::max(drawn.x, drawn.y), std::max(own.x, own.y));
        // On a tile of 200 by 50 a strip drawn true to its 100 to 1 would be 2 high. At least a
        // tenth of the short side is asked for, which is 5, so the strip has to be drawn thicker
        // than its proportions give.
        EXPECT_GE(std::min(drawn.x, drawn.y), 0.1f * std::min(own.x, own.y)) << "a strip, not a hairline";
    }
}

// One small picture above its sentence, as a lesson without areas shows it, stands large in
// its area in a wide window and in a tall one, and stays inside the area.
TEST_F(TaskFillBlanksTest, ASmallPictureAloneStandsLargeInItsArea)
{
    engine::Texture picture(96, 96);
    picture.Fill(engine::Color{0.2f, 0.4f, 0.8f, 1.0f});
    const std::vector<std::uint8_t> bytes = engine::ImageCodec::EncodePng(picture);
    // The same task is laid out in a wide and in a tall window. The metrics are set before the
    // task and the screen, because the layout is computed from them at the start.
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.x);
        ::test::TestScreen::UseMetrics(window);
        UseTask(
            R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "The [dove] flew over the water.",
            "images": [{"word": "dove"}]}})");
        WriteData("/pictures/dove.png", std::string(bytes.begin(), bytes.end()));
        dynamic_cast<TaskFillBlanks*>(task)->fbImages[0].imagePath = "/pictures/dove.png";
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<FillBlanksScreen>();
        ASSERT_EQ(screen.oIcons.size(), 1u);
        const engine::Object& item = *screen.oIcons[0];
        ASSERT_TRUE(item.GetComponent<ItemAnim>()->isMarked);
        const engine::Vec2 area = engine::BoxCollider::SizeXY(item.Parent());
        // FaceSize is unscaled, so the item's scale is applied before it is held against the area
        // it stands in.
        const engine::Vec2 size = LetterTiles::FaceSize(item) * item.LocalScale().x;
        EXPECT_GE(size.y, 0.5f * area.y);
        EXPECT_LE(size.y, area.y);
        EXPECT_LE(size.x, area.x);
        Leave(screen);
    }
}

// Pictures that fill their area leave room above them for the word bubble a carried one shows,
// so that it stands inside the area, clear of the title band over it, in every window, and
// large enough to read at a child's size.
TEST_F(TaskFillBlanksTest, ACarriedPicturesWordBubbleStandsInsideTheItemsArea)
{
    // A single square picture is written once and used by all three entries, so the items differ
    // in their words and not in their shape.
    engine::Texture picture(96, 96);
    picture.Fill(engine::Color{0.9f, 0.7f, 0.1f, 1.0f});
    const std::vector<std::uint8_t> bytes = engine::ImageCodec::EncodePng(picture);
    WriteData("/pictures/square.png", std::string(bytes.begin(), bytes.end()));
    for (const engine::Vec2 window :
         {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}, engine::Vec2{640.0f, 360.0f}})
    {
        SCOPED_TRACE(window.x);
        ::test::TestScreen::UseMetrics(window);
        UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t",
            "text": "God made the [sun] for the day and the [moon] for the night.",
            "images": [{"word": "sun"}, {"word": "moon"}, {"word": "tree"}],
            "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 34,
                "items_alignment": "center,middle"}, {"name": "work", "height": 40,
                "items_alignment": "center,middle"}]}})");
        // The paths are set inside the loop, since UseTask builds new entries for each window.
        for (auto& entry : dynamic_cast<TaskFillBlanks*>(task)->fbImages)
            entry.imagePath = "/pictures/square.png";
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<FillBlanksScreen>();
        ASSERT_EQ(screen.oIcons.size(), 3u);
        engine::Object& sun = Item(screen, u"sun");
        engine::Object& area = *sun.Parent();
        // The upper edge of the items' area in world units: its centre plus half its height.
        const float areaTop = area.Position().y + engine::BoxCollider::SizeXY(&area).y / 2.0f;
        // The bubble must be there right after the press, so no time passes before it is looked
        // up.
        Press(sun.Position());
        const engine::Object* bubble = area.FindChild("HelpBubble");
        ASSERT_NE(bubble, nullptr);
        const auto* image = bubble->GetComponentInChildren<engine::SpriteRenderer>();
        ASSERT_NE(image, nullptr);
        // The bubble's image lies inside scaled parents. LossyScale takes them all into account
        // and turns the image's own height into world units, which the top edge below needs.
        const float scale = image->GetObject().LossyScale().y;
        const float bubbleTop = image->GetObject().Position().y + scale * image->size.y / 2.0f;
        EXPECT_LE(bubbleTop, areaTop - PelluviaController::padding / 2.0f) << "below the title band";
        // A scene of 720 units or more across its shorter side has the room for a large bubble.
        if (std::min(window.x, window.y) >= 720.0f)
        {
            // The bound is 1.4 * 45 = 63 units. The 640 by 360 window is left out of this check,
            // as its shorter side is under 720.
            EXPECT_GE(scale * image->size.y, 1.4f * 45.0f) << "the word's bubble is a small chip";
        }
        Release();
        Leave(screen);
    }
}

// A wrong word cannot complete the text, so it leaves the task's state and the done button as
// they were; a right one reports the new count of right blanks.
TEST_F(TaskFillBlanksTest, OnlyARightWordReportsTheTasksState)
{
    TaskScript::newDoneButtonStyle = true;
    task->isShowCheckMarkButton = true;
    struct Case
    {
        const char* name;
        std::u16string word;
        int reports;
    };
    const Case cases[] = {{"wrong", u"hope", 0}, {"right", u"love", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<FillBlanksScreen>();
        engine::Object& probe = driver.world.CreateObject("DoneButtonProbe");
        int reports = 0;
        // The handler takes whatever arguments the event passes and ignores them: the test counts
        // how often the event is sent, not what it says.
        TaskScreenEvents::doneButtonAnswersChanged.Subscribe(probe, [&](auto&&...) { ++reports; });
        DragItem(screen, c.word, 0);
        EXPECT_EQ(reports, c.reports);
        driver.world.Destroy(probe);
        // The screen is destroyed directly and one frame runs before the next case starts a screen
        // of its own.
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A word tile takes its size from the word area: its text fitted into (width / 2.4 - padding,
// height / 2.4), the tile 1.25 times that high and as wide as its text plus padding, or as wide
// as high for a short word, plus two paddings; its silhouette is the same tile.
TEST_F(TaskFillBlanksTest, AWordTileIsSizedByItsArea)
{
    // One short and one long word, so both ways of finding a tile's width are used. The long one
    // is written with a plain space here and looked up with a no-break space below.
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "God is [joy].",
        "images": [{"word": "joy"}, {"word": "loving kindness"}]}})");
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.oIcons.size(), 2u);
    const float p = PelluviaController::padding;
    const engine::Vec2 area = engine::BoxCollider::SizeXY(screen.oIcons[0]->Parent());
    // With an area of 1200 by 240 and padding 16, the text gets 1200 / 2.4 - 16 = 484 by 100 and
    // the tile is 125 high. A word 60 wide makes a tile of 125 + 32 = 157, one 300 wide a tile of
    // 300 + 16 + 32 = 348.
    const float height = 1.25f * area.y / 2.4f;
    for (const std::u16string_view word : {u"joy", u"loving\u00A0kindness"})
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(word));
        engine::Object& tile = Item(screen, word);
        const IPelText* label = LetterTiles::Text(tile);
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->TextContainerSize().x, area.x / 2.4f - p, 1e-3f);
        EXPECT_NEAR(label->TextContainerSize().y, area.y / 2.4f, 1e-3f);
        // PreferredWidth is not a const method although the label is reached through a const
        // pointer here, hence the cast.
        const float preferred = const_cast<IPelText*>(label)->PreferredWidth();
        // A word is short when its text with two paddings is still narrower than the tile is high;
        // the tile's height then takes the place of the text's width. The next check makes sure
        // that the two words really fall on different sides of this limit.
        const bool shortWord = preferred + 2.0f * p < height;
        EXPECT_EQ(shortWord, word == u"joy");
        const engine::Vec2 face = LetterTiles::FaceSize(tile);
        EXPECT_NEAR(face.y, height, 1e-3f);
        EXPECT_NEAR(face.x, (shortWord ? height : preferred + p) + 2.0f * p, 1e-3f);
        // The collider has the size of the face, so a tile can be grabbed wherever it is seen.
        EXPECT_NEAR(tile.GetComponent<engine::BoxCollider>()->size.x, face.x, 1e-3f);
        EXPECT_NEAR(tile.GetComponent<engine::BoxCollider>()->size.y, face.y, 1e-3f);
        const int index = tile.GetComponent<ItemAnim>()->itemId;
        const engine::Vec2 silhouette =
            LetterTiles::FaceSize(*screen.iconSilhouettes[static_cast<std::size_t>(index)]);
        EXPECT_NEAR(silhouette.x, face.x, 1e-3f);
        EXPECT_NEAR(silhouette.y, face.y, 1e-3f);
    }
    EXPECT_EQ(LetterTiles::Text(Item(screen, u"loving\u00A0kindness"))->Text(), u"loving kindness")
        << "the tile shows the word as written, free to wrap at its space";
}

// Only the entries make items: a blank whose word none of them has gets no item of its own.
// Without any entry there is nothing to drag, and the task ends with the error dialog.
TEST_F(TaskFillBlanksTest, ItemsComeOnlyFromEntriesAndATaskWithoutEntriesEnds)
{
    // The text wants hope but no entry has it, so one item is expected and that blank has nothing
    // to fill it.
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "God is [love] and [hope].",
        "images": [{"word": "love"}]}})");
    {
        auto& screen = Start<FillBlanksScreen>();
        ASSERT_EQ(screen.oIcons.size(), 1u);
        EXPECT_EQ(screen.oIcons[0]->GetComponent<ItemAnim>()->text, u"love");
        Leave(screen);
    }
    // A task without the list and a task with an empty list are told apart in the log, so each
    // case names its own warning.
    const struct
    {
        const char* name;
        const char* images;
        const char* warning;
    } cases[] = {
        {"no list", "", "task.fbImages == null"},
        {"an empty list", R"(, "images": [])", "No images!  task.fbImages.Length = 0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The images key is added after the text as a piece of JSON, comma included; an empty
        // piece leaves the key out altogether.
        UseTask(std::string(
                    R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "God is [love].")") +
                c.images + "}}");
        engine::Object& probe = driver.world.CreateObject("QuitProbe");
        int ended = 0;
        TaskScreenEvents::transitionScreenEndRequested.Subscribe(probe, [&] { ++ended; });
        // The capture has to exist before Start, because the warning is written while the screen
        // is being set up.
        engine::LogCapture capture;
        auto& screen = Start<FillBlanksScreen>();
        EXPECT_TRUE(capture.Mentions(c.warning));
        // At least one request to end is asked for, so the screen may send it more than once.
        EXPECT_GT(ended, 0) << "the task ends";
        EXPECT_FALSE(screen.IsTaskSet());
        EXPECT_TRUE(screen.oIcons.empty());
        driver.world.Destroy(probe);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A restored word whose item more blanks still want comes back at its place fading in over
// 0.5 s; one no blank wants any more stays hidden.
TEST_F(TaskFillBlanksTest, ARestoredItemStillWantedFadesInAtItsPlace)
{
    // Two blanks share the word love, so one stored fill leaves a copy to offer and two leave
    // none.
    UseTask(
        R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "God is [love]. [Love] is kind.",
        "images": [{"word": "love"}, {"word": "hope"}]}})");
    const struct
    {
        const char* name;
        std::vector<std::u16string> fills;
        bool shown;
    } cases[] = {
        {"one of two blanks filled", {u"love", u""}, true},
        {"both filled", {u"love", u"love"}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto stored = std::make_unique<TaskFillBlanksResult>(task->taskId);
        stored->fills = c.fills;
        stored->rewards = {0, 3};
        Store(std::move(stored));
        // The screen is created by hand here and stepped frame by frame, so that the test can stop
        // at the first frame that has items and see the fade near its start.
        engine::Object& obj = driver.world.CreateObject("TaskScreen", taskObject);
        auto& screen = obj.AddComponent<FillBlanksScreen>();
        // Gives the screen up to 60 frames to build its items; the check after the loop reports it
        // if none have come by then.
        for (int k = 0; k < 60 && screen.oIcons.empty(); ++k)
            driver.Step(frame);
        ASSERT_FALSE(screen.oIcons.empty());
        engine::Object& love = Item(screen, u"love");
        EXPECT_EQ(love.ActiveSelf(), c.shown);
        const auto* face = love.FindChild("faceSpr")->GetComponent<engine::SlicedSprite>();
        if (c.shown)
        {
            EXPECT_LT(face->GetColor().a, 0.5f) << "fading in";
        }
        // Longer than the fade of 0.5 s, so the item has reached its final look.
        Run(0.6);
        EXPECT_EQ(love.ActiveSelf(), c.shown);
        // Holds in the hidden case too: there the item is switched off, not left transparent, so
        // it would be fully visible if it were switched on again.
        EXPECT_FLOAT_EQ(face->GetColor().a, 1.0f);
        EXPECT_NEAR(love.LocalPosition().x, love.GetComponent<ItemAnim>()->startPosition.x, 1e-3f);
        driver.world.Destroy(obj);
        driver.Step(frame);
    }
}

// The entry has a soft hyphen in the middle of its word. It has to be dropped from the item's
// text, or neither the lookup by plain love nor the match with the blank would succeed.
TEST_F(TaskFillBlanksTest, AnEntryWithSoftHyphensFitsItsBlank)
{
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "God is [love].",
        "images": [{"word": "lo\u00ADve"}]}})");
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.oIcons.size(), 1u) << "one item, not a second one for the blank";
    DragItem(screen, u"love", 0);
    EXPECT_TRUE(screen.blanks[0].isDone);
}

// An entry's word is read with the display's hyphen and ellipsis, a blank's as written.
TEST_F(TaskFillBlanksTest, AHyphenOrAnEllipsisInABlankIsFilledByItsEntry)
{
    // The raw string passes through to the JSON as it is. Both words contain signs that may be
    // shown in another form than they are typed, so a comparison of raw text could miss them.
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t",
        "text": "Mary was [well-known] and waited [...]",
        "images": [{"word": "well-known"}, {"word": "..."}]}})");
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.blanks.size(), 2u);
    SolveByHand(screen, 30.0);
    EXPECT_TRUE(screen.blanks[0].isDone);
    EXPECT_TRUE(screen.blanks[1].isDone);
    EXPECT_TRUE(IsDone(screen));
}

TEST_F(TaskFillBlanksTest, AnItemLandsInTheBlankItOverlapsAndGrowsWhileCarried)
{
    auto& screen = Start<FillBlanksScreen>();
    engine::Object& love = Item(screen, u"love");
    // The scale the item has at rest, against which its growth while carried is measured.
    const float scale = love.GetComponent<ItemAnim>()->defaultScale;
    const engine::Vec3 from = love.Position();
    // Just left of the blank's box: the pointer is outside it, the carried item is not.
    const engine::Object& box = *screen.blanks[0].box;
    // Half the box's width in world units: the collider's own width times the scale gathered from
    // its parents.
    const float half = box.GetComponent<engine::BoxCollider>()->size.x * box.LossyScale().x / 2.0f;
    const engine::Vec3 beside{box.Position().x - half - 4.0f, box.Position().y, 0.0f};
    Press(from);
    DragTo(from, beside);
    Run(0.1);
    // A carried item grows to 1.3 times its size at rest, which makes it overlap a blank a little
    // earlier.
    EXPECT_NEAR(love.LocalScale().x, 1.3f * scale, 1e-3f);
    Release();
    Run(0.4);
    // The pointer ended 4 units outside the box, so the drop can have been accepted just because
    // the carried item itself reached over it.
    EXPECT_TRUE(screen.blanks[0].isDone);
}

// A carried item over an open blank is tinted warm yellow (1, 0.92, 0.5); off the blank, and
// once let go, it has its own colours again.
TEST_F(TaskFillBlanksTest, ACarriedItemGlowsWarmWhileOverAnOpenBlank)
{
    auto& screen = Start<FillBlanksScreen>();
    engine::Object& love = Item(screen, u"love");
    const auto* face = love.FindChild("faceSpr")->GetComponent<engine::SlicedSprite>();
    // The colours at rest, to which the tinted values are compared below. The tint multiplies
    // them, so green goes to 0.92 and blue to 0.5 of its own value.
    const engine::Color own = face->GetColor();
    const IPelText* word = LetterTiles::Text(love);
    const engine::Color wordColor = word->Color();
    const engine::Vec3 from = love.Position();
    const engine::Vec3 blank = screen.blanks[0].box->Position();
    // A spot 20 units under the item's place, which lies over no blank.
    const engine::Vec3 away{from.x, from.y - 20.0f, 0.0f};
    const struct
    {
        const char* name;
        engine::Vec3 at;
        bool tinted;
    } steps[] = {
        {"over the blank", blank, true}, {"off it again", away, false}, {"back over it", blank, true}};
    Press(from);
    // Each step starts where the last one ended, since the pointer stays down through all three of
    // them.
    engine::Vec3 last = from;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        DragTo(last, step.at);
        // One frame passes between the move and the reading, so the screen can react to the item's
        // new position.
        driver.Step(frame);
        last = step.at;
        const engine::Color now = face->GetColor();
        EXPECT_NEAR(now.g, own.g * (step.tinted ? 0.92f : 1.0f), 1e-3f);
        EXPECT_NEAR(now.b, own.b * (step.tinted ? 0.5f : 1.0f), 1e-3f);
        // The alpha must not change: the glow is a change of colour and not of transparency.
        EXPECT_FLOAT_EQ(now.a, own.a);
        EXPECT_FLOAT_EQ(word->Color().b, wordColor.b) << "the word keeps its colour";
    }
    Release();
    Run(0.4);
    EXPECT_TRUE(screen.blanks[0].isDone);
    EXPECT_FLOAT_EQ(face->GetColor().b, own.b) << "its own colours once let go";
}

// The items stand in their area as it asks: at its alignment (lower left when it gives none),
// its padding (a percent of the screen unless it gives its own) from the edge, or centred.
// The items' rows start at the area's padding on the side the text reads from: the left, or
// the right under an Arabic text.
TEST_F(TaskFillBlanksTest, TheItemsStandInTheirAreaAsItAligns)
{
    constexpr const char* english =
        R"("text": "God is [love].", "images": [{"word": "love"}, {"word": "joy"}])";
    constexpr const char* arabic = R"("text": "الله [محبة].", "images": [{"word": "محبة"}, {"word": "فرح"}])";
    // The side that the items' rows start from, or the middle when the area asks for centred
    // items.
    enum class Edge
    {
        left,
        centre,
        right
    };
    // The extra keys go into the first work area, the one the items stand in. The padding is a
    // percentage of the screen's width.
    const struct
    {
        const char* name;
        const char* textAndImages;
        const char* workKeys;
        Edge start;
        float paddingPercent;
    } cases[] = {
        {"no alignment: from the left", english, "", Edge::left, 1.0f},
        {"centre, middle", english, R"(, "items_alignment": "center,middle")", Edge::centre, 1.0f},
        {"its own padding", english, R"(, "items_padding": "5,5")", Edge::left, 5.0f},
        {"an Arabic text: from the right", arabic, "", Edge::right, 1.0f},
        {"an Arabic text aligned left: from the right", arabic, R"(, "items_alignment": "left,top")",
         Edge::right, 1.0f},
        {"an Arabic text, centred", arabic, R"(, "items_alignment": "center,middle")", Edge::centre, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The keys are joined in before the closing brace of the first work area; an empty string
        // leaves that area with its name and height alone.
        UseTask(std::string(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", )") + c.textAndImages +
                R"(, "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 30)" +
                c.workKeys + R"(}, {"name": "work", "height": 40}]}})");
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<FillBlanksScreen>();
        ASSERT_EQ(screen.oIcons.size(), 2u);
        const engine::Vec2 area = engine::BoxCollider::SizeXY(screen.oIcons[0]->Parent());
        // Both limits start far on the wrong side, so the first item replaces them and the loop
        // ends with the outermost edges of the whole group.
        float left = area.x;
        float right = -area.x;
        for (const engine::Object* icon : screen.oIcons)
        {
            const float half =
                icon->GetComponent<engine::BoxCollider>()->size.x * icon->LocalScale().x / 2.0f;
            left = std::min(left, icon->LocalPosition().x - half);
            right = std::max(right, icon->LocalPosition().x + half);
        }
        // On a screen 1280 wide the usual 1 percent is 12.8 units and the 5 percent of the third
        // padding case 64. In an area just as wide the first item's left edge then belongs at -640
        // + 12.8 = -627.2.
        const float padding = c.paddingPercent * PelluviaController::ScreenWidth / 100.0f;
        // A centred group reaches equally far to both sides, so its two edges add up to 0.
        if (c.start == Edge::centre)
            EXPECT_NEAR(left + right, 0.0f, 1.0f);
        else if (c.start == Edge::left)
            EXPECT_NEAR(left, -area.x / 2.0f + padding, 1.0f);
        else
            EXPECT_NEAR(right, area.x / 2.0f - padding, 1.0f);
        // Each item rests where the layout put it, so a word sent back returns there.
        for (const engine::Object* icon : screen.oIcons)
            EXPECT_NEAR(icon->LocalPosition().x, icon->GetComponent<ItemAnim>()->startPosition.x, 1e-3f);
        Leave(screen);
    }
}

// A task that names no areas (as another author writes it) stands its items and its sentence
// in the middle of the default areas, one centred block in either script.
TEST_F(TaskFillBlanksTest, ATaskWithoutAreasCentresItsItemsAndItsSentence)
{
    // An English and an Arabic sentence with few items, and one blank with eight entries, where
    // centring has to hold for a large group as well.
    const char* tasks[] = {
        R"("text": "God is [love].", "images": [{"word": "love"}, {"word": "joy"}, {"word": "hope"}])",
        R"("text": "الله [محبة].", "images": [{"word": "محبة"}, {"word": "فرح"}])",
        R"("text": "God gives [joy].", "images": [{"word": "faith"}, {"word": "hope"}, {"word": "love"},
            {"word": "joy"}, {"word": "peace"}, {"word": "grace"}, {"word": "mercy"}, {"word": "truth"}])",
    };
    for (const char* textAndImages : tasks)
    {
        SCOPED_TRACE(textAndImages);
        UseTask(std::string(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", )") + textAndImages +
                "}}");
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<FillBlanksScreen>();
        ASSERT_GE(screen.oIcons.size(), 2u);
        // The limits start at values no layout reaches, so the first item sets all four of them.
        float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
        for (const engine::Object* icon : screen.oIcons)
        {
            const engine::Vec2 half = LetterTiles::FaceSize(*icon) * icon->LocalScale().x / 2.0f;
            left = std::min(left, icon->LocalPosition().x - half.x);
            right = std::max(right, icon->LocalPosition().x + half.x);
            low = std::min(low, icon->LocalPosition().y - half.y);
            high = std::max(high, icon->LocalPosition().y + half.y);
        }
        const engine::Vec2 area = engine::BoxCollider::SizeXY(screen.oIcons[0]->Parent());
        EXPECT_NEAR(left + right, 0.0f, 1.0f) << "the items' rows in the middle";
        // On a screen 1280 wide the group has to stay about 37 units away from the area's side.
        EXPECT_GT(left, -area.x / 2.0f + 0.029f * PelluviaController::ScreenWidth) << "clear of the side";
        EXPECT_NEAR(low + high, 0.0f, 0.1f * area.y) << "and halfway down their area";
        ASSERT_NE(screen.taskTextMesh, nullptr);
        const std::u16string shown = screen.taskTextMesh->Text();
        // GetPhraseBounds takes the index of the last character and not the length, hence the
        // minus one for the whole text.
        const TextBox line = screen.taskTextMesh->GetPhraseBounds(0, static_cast<int>(shown.size()) - 1);
        EXPECT_GT(line.size.x, 0.0f);
        EXPECT_NEAR(line.center.x, 0.0f, 2.0f) << "the sentence in the middle";
        Leave(screen);
    }
}

// A tall window and the second sample's Arabic sentence of three blanks without areas: no
// blank wraps alone onto a line of its own (the last one keeps to the word before it), and
// the sentence stands just under the items, not halfway down the window.
TEST_F(TaskFillBlanksTest, InATallWindowTheSentenceKeepsItsBlanksWithTheirWordsUnderTheItems)
{
    // A portrait window is set up through the screen's measures directly: 720 by 1280, which is an
    // aspect of 0.5625, with a padding of 16.
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    PelluviaController::padding = 16.0f;
    PelluviaController::safeAspect = 720.0f / 1280.0f;
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t",
        "text": "بنى نوح [فلكا]. رجعت [حمامة]. ثم توقف [المطر].",
        "images": [{"word": "فلكا"}, {"word": "حمامة"}, {"word": "المطر"}]}})");
    LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.blanks.size(), 3u);
    ASSERT_NE(screen.taskTextMesh, nullptr);
    IPelText& text = *screen.taskTextMesh;
    const std::u16string shown = text.Text();
    // The word that stands in front of the last blank; its line is the one the blank has to share.
    const std::u16string before = u"توقف";
    const std::size_t word = shown.find(before);
    ASSERT_NE(word, std::u16string::npos);
    const TextBox neighbour =
        text.GetPhraseBounds(static_cast<int>(word), static_cast<int>(word + before.size()) - 1);
    const engine::Vec3 last = screen.blanks.back().box->LocalPosition();
    // Half the word's height is allowed. A blank on the next line would be about a whole line
    // lower and fail this.
    EXPECT_NEAR(last.y, neighbour.center.y, neighbour.size.y / 2.0f) << "the last blank on its word's line";
    float itemsLow = 1e9f;
    for (const engine::Object* icon : screen.oIcons)
        itemsLow = std::min(itemsLow, icon->Position().y -
                                          LetterTiles::FaceSize(*icon).y * icon->LocalScale().x / 2.0f);
    const TextBox all = text.GetPhraseBounds(0, static_cast<int>(shown.size()) - 1);
    // The text's bounds are relative to its object, so the object's position is added to get the
    // upper edge in the same units as the items.
    const float textTop = text.Object().Position().y + all.center.y + all.size.y / 2.0f;
    EXPECT_LT(textTop, itemsLow) << "the sentence below the items";
    // With 1280 units of height the gap between the items and the sentence must stay under 153.6.
    EXPECT_LT(itemsLow - textTop, 0.12f * PelluviaController::ScreenHeight) << "and close under them";
    Leave(screen);
}

TEST_F(TaskFillBlanksTest, TheAreasGiveTheTextItsPlaceAndColours)
{
    // Marking the first work area as main swaps the roles: it takes the text, and the items move
    // to the second one, which is named workArea2.
    const struct
    {
        const char* name;
        const char* workMain;
        const char* itemsIn;
    } cases[] = {{"by default the items go to work", "", "workArea"},
                 {"a main work takes the text", R"(, "main": true)", "workArea2"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseTask(
            std::string(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "God is [love].",
            "images": [{"word": "love"}], "areas": [{"name": "bubble", "height": 14},
            {"name": "work", "height": 30)") +
            c.workMain + R"(}, {"name": "work", "height": 40, "font_color": "#204060FF",
            "items_bg_color": "#FFEECCFF", "items_font_color": "#802010FF"}]}})");
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<FillBlanksScreen>();
        ASSERT_EQ(screen.oIcons.size(), 1u);
        EXPECT_EQ(screen.oIcons[0]->Parent()->Name(), c.itemsIn);
        // The colour keys stand on the second work area, and the same colours are expected in both
        // cases, also where that area holds the items. In numbers, 0x60 / 255 is 0.376, 0x80 / 255
        // is 0.502 and 0xCC / 255 is 0.8.
        EXPECT_NEAR(screen.taskTextColor.b, 0x60 / 255.0f, 1e-3f);
        EXPECT_NEAR(screen.blankTextColor.r, 0x80 / 255.0f, 1e-3f);
        const auto* face = screen.blanks[0].box->FindChild("faceSpr")->GetComponent<engine::SlicedSprite>();
        EXPECT_NEAR(face->GetColor().b, 0xCC / 255.0f, 1e-3f) << "the blank box in the area's colour";
        Leave(screen);
    }
}

// The text's own glyph bounds (text area units) of the n-th `needle` in the text as shown.
TextBox Glyphs(IPelText& text, std::u16string_view needle, int nth = 0)
{
    // The search runs over the text with its colour tags in it, and GetPhraseBounds counts
    // characters the same way, so the index found can be passed on directly.
    const std::u16string shown = text.Text();
    std::size_t at = shown.find(needle);
    // The loop stops as soon as nothing is found: npos + 1 wraps round to 0 and would start the
    // search again from the beginning.
    for (int k = 0; k < nth && at != std::u16string::npos; ++k)
        at = shown.find(needle, at + 1);
    if (at == std::u16string::npos)
    {
        ADD_FAILURE() << "not shown: " << engine::Utf::ToUtf8(needle);
        // An empty box lets the caller go on after the failure has been recorded.
        return {};
    }
    return text.GetPhraseBounds(static_cast<int>(at), static_cast<int>(at + needle.size()) - 1);
}

// The ends of a box across the line, with its middle and height. Letters and blank boxes are both
// turned into this form, so that they can be compared directly.
struct Span
{
    float left = 0.0f;
    float right = 0.0f;
    float y = 0.0f;
    float height = 0.0f;
};

// Text bounds come as a centre and a size; the ends lie half the width to either side.
Span SpanOf(const TextBox& box)
{
    return {box.center.x - box.size.x / 2.0f, box.center.x + box.size.x / 2.0f, box.center.y, box.size.y};
}

// Uses the visible face of the box and its position in the parent, where the text object stands as
// well.
Span SpanOf(const engine::Object& hideBox)
{
    const engine::Vec2 size = LetterTiles::FaceSize(hideBox);
    const engine::Vec3 at = hideBox.LocalPosition();
    return {at.x - size.x / 2.0f, at.x + size.x / 2.0f, at.y, size.y};
}

// One text, the blanks in it: each box lies in the line just behind its own letters, from its
// first (revealed) letter to past its last, clear of the words on either side, in both scripts
// and after a Bible link.
TEST_F(TaskFillBlanksTest, EachBlanksBoxLiesBehindItsOwnLettersInTheLine)
{
    // For each sentence: the word before the blank, the last part of the blank's own word, and the
    // word or mark after it. The middle one is short for a blank of several words, since its right
    // end is what matters.
    const struct
    {
        const char* name;
        const char* text;
        const char16_t* before;
        const char16_t* last;
        const char16_t* after;
    } cases[] = {
        {"a word", "God is [love] and kind.", u"is", u"love", u"and"},
        {"a Cyrillic word", "Бог есть [любовь] и свет.", u"есть", u"любовь", u"и"},
        {"revealed letters", "And [(Je)sus] wept.", u"And", u"sus", u"wept"},
        {"a word of three", "He is the [Son of God] for us.", u"the", u"God", u"for"},
        {"after a link", "Read {John 3:16}: God is [love] for all.", u"is", u"love", u"for"},
        {"before a full stop", "God put a [rainbow]. It was bright.", u"a", u"rainbow", u"."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string json = R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": ")";
        json += c.text;
        // An entry is needed for the task to run at all. Hope fits none of these blanks, and it is
        // not dragged, so each blank is measured empty.
        json += R"(", "images": [{"word": "hope"}]}})";
        UseTask(json);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<FillBlanksScreen>();
        ASSERT_EQ(screen.blanks.size(), 1u);
        ASSERT_NE(screen.taskTextMesh, nullptr);
        IPelText& text = *screen.taskTextMesh;
        // Box and text have the same parent, which is what makes their local positions comparable.
        EXPECT_EQ(&text.Object(), screen.blanks[0].box->Parent()->FindChild("textWithBlanks"));
        const Span box = SpanOf(*screen.blanks[0].box);
        const Span before = SpanOf(Glyphs(text, c.before));
        const Span after = SpanOf(Glyphs(text, c.after));
        const std::u16string shown = text.Text();
        // The blank's letters as shown: its first one after its colour tags, its last one.
        std::size_t from = shown.find(engine::Utf::ToUtf16(screen.blankTextColorTag));
        ASSERT_NE(from, std::u16string::npos);
        // Several tags can follow one another. Each turn jumps past one closing bracket, until the
        // first real letter of the blank is reached.
        while (shown[from] == u'<')
            from = shown.find(u'>', from) + 1;
        // Searching from the blank's first letter keeps an equal word earlier in the sentence from
        // being found. The word's length less one leads to its last letter.
        const std::size_t to = shown.find(c.last, from) + std::u16string_view(c.last).size() - 1;
        const Span first = SpanOf(text.GetPhraseBounds(static_cast<int>(from), static_cast<int>(from)));
        const Span last = SpanOf(text.GetPhraseBounds(static_cast<int>(to), static_cast<int>(to)));
        // The box sticks out by 0.15 of a padding on either side, which is 2.4 units at a padding
        // of 16.
        const float p = PelluviaController::padding;
        EXPECT_NEAR(box.left, first.left - 0.15f * p, 1.0f) << "from its first letter";
        EXPECT_NEAR(box.right, last.right + 0.15f * p, 1.0f) << "past its last";
        EXPECT_NEAR(box.y, before.y, 0.5f) << "on the line of its text";
        EXPECT_NEAR(box.height, 1.15f * before.height, 0.5f);
        // A rim in the text's colour, faint, stands round the box as sized, so a white blank reads
        // on a pale sky.
        const engine::Object* rim = screen.blanks[0].box->FindChild("faceSpr")->FindChild("rimSpr");
        ASSERT_NE(rim, nullptr);
        const auto& rimSprite = *rim->GetComponent<engine::SlicedSprite>();
        // The rimmed box stands a clear gap off the word before and the word after it, and a
        // mark after it stands clear but close, as a full stop follows its word.
        const float rimOut = (rimSprite.dimensions.x - (box.right - box.left)) / 2.0f;
        // A full stop belongs to the word before it and so gets a smaller gap than a word. With
        // letters 40 high a word must stay 8 units off the rim, while a mark must be between 3.2
        // and 12 units away.
        const bool mark = std::u16string_view(c.after) == u".";
        EXPECT_GE(box.left - rimOut, before.right + 0.2f * before.height) << "clear of the word before";
        EXPECT_LE(box.right + rimOut, after.left - (mark ? 0.08f : 0.2f) * before.height)
            << "clear of the word or mark after";
        if (mark)
        {
            EXPECT_GE(box.right + rimOut, after.left - 0.3f * before.height) << "the mark kept to the blank";
        }
        EXPECT_GT(rimSprite.dimensions.x, box.right - box.left + 3.0f);
        EXPECT_GT(rimSprite.dimensions.y, box.height + 3.0f);
        EXPECT_LT(rimSprite.dimensions.y, 1.5f * box.height);
        // The rim takes the text's colour with less than three quarters of its alpha, so it
        // outlines the box without competing with the letters.
        EXPECT_EQ(rimSprite.GetColor().r, screen.taskTextColor.r);
        EXPECT_LT(rimSprite.GetColor().a, 0.75f * screen.taskTextColor.a);
        // The box is in front of the area at z = 0 and the text is in front of the box. In any
        // other order the box would cover the letters or be covered itself.
        EXPECT_LT(screen.blanks[0].box->LocalPosition().z, 0.0f);
        EXPECT_GT(screen.blanks[0].box->LocalPosition().z, text.Object().LocalPosition().z)
            << "just behind the letters";
        Leave(screen);
    }
}

// Where wrong answers are allowed a placed wrong word keeps its rimmed box, so that it can be
// taken out again: the rim stays as clear of the words on either side as round the empty blank.
TEST_F(TaskFillBlanksTest, AWrongWordInItsBlankKeepsItsBoxClearOfTheWordsBeside)
{
    // Hope is the one entry and the blank wants love, so the drop is certain to be wrong.
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t",
        "text": "God is [love] and kind.", "images": [{"word": "hope"}]}})");
    LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    auto& screen = Start<FillBlanksScreen>();
    // The rest of the test has a meaning in this mode alone; in the other one the word would go
    // back and leave the blank empty.
    ASSERT_EQ(screen.taskMode, FillBlanksScreen::TaskMode::allowWrongAnswers);
    DragItem(screen, u"hope", 0);
    ASSERT_EQ(screen.blanks[0].currentText, u"hope");
    ASSERT_FALSE(screen.blanks[0].isDone);
    // One more frame after the drop, so that the measured layout is the one with the word in it.
    driver.Step(frame);
    IPelText& text = *screen.taskTextMesh;
    const engine::Object* rim = screen.blanks[0].box->FindChild("faceSpr")->FindChild("rimSpr");
    ASSERT_NE(rim, nullptr);
    ASSERT_TRUE(screen.blanks[0].box->ActiveInHierarchy()) << "the wrong word stays boxed";
    const Span box = SpanOf(*screen.blanks[0].box);
    const Span before = SpanOf(Glyphs(text, u"is"));
    const Span after = SpanOf(Glyphs(text, u"and"));
    // How far the rim reaches beyond the box on one side: half of the difference between the two
    // widths.
    const float rimOut =
        (rim->GetComponent<engine::SlicedSprite>()->dimensions.x - (box.right - box.left)) / 2.0f;
    EXPECT_GE(box.left - rimOut, before.right + 0.2f * before.height) << "clear of the word before";
    EXPECT_LE(box.right + rimOut, after.left - 0.2f * before.height) << "clear of the word after";
    Leave(screen);
}

// An Arabic line reads from the right: a blank's revealed letters stand at its box's right end,
// its hidden letters and their dots to their left, the dot of the first hidden letter rightmost.
TEST_F(TaskFillBlanksTest, AnArabicBlankShowsItsRevealedLettersAtTheRightOfItsBox)
{
    // A fatal failure inside a helper ends just that helper, so the macro is needed to end the
    // test as well when Arabic cannot be set up.
    ASSERT_NO_FATAL_FAILURE(::test::UseArabic());
    // The blank has five letters, the first two of them revealed. That leaves three hidden ones,
    // which is the number of dots expected below.
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t",
        "text": "\u0628\u0646\u0649 \u0646\u0648\u062D [(\u0641\u0644)\u0643\u0627\u0646] \u0647\u0646\u0627.",
        "images": [{"word": "\u0641\u0644\u0643\u0627\u0646"}], "only_right_answers_up_to_level": 5}})");
    Settings::SetLevelOfDifficulty(1);
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.blanks.size(), 1u);
    ASSERT_NE(screen.taskTextMesh, nullptr);
    IPelText& text = *screen.taskTextMesh;
    const std::u16string shown = text.Text();
    const std::u16string revealedTag = engine::Utf::ToUtf16(screen.blankTextColorTag);
    const std::u16string clearTag = engine::Utf::ToUtf16(screen.clearColorTag);
    // The revealed letters begin right after their colour tag. The hidden ones begin after the
    // next clear tag, which is searched from there on.
    const std::size_t revealed = shown.find(revealedTag) + revealedTag.size();
    const std::size_t hidden = shown.find(clearTag, revealed) + clearTag.size();
    ASSERT_LT(hidden, shown.size());
    // The last index is included: one more covers the two revealed letters, two more cover the
    // three hidden ones.
    const Span r = SpanOf(text.GetPhraseBounds(static_cast<int>(revealed), static_cast<int>(revealed) + 1));
    const Span h = SpanOf(text.GetPhraseBounds(static_cast<int>(hidden), static_cast<int>(hidden) + 2));
    // Checked before anything else about the box: if the line ran from left to right, the
    // comparisons after this would have no meaning.
    ASSERT_LT(h.right, r.left + 0.5f) << "the line runs right to left";
    const Span box = SpanOf(*screen.blanks[0].box);
    const float p = PelluviaController::padding;
    EXPECT_NEAR(box.right, r.right + 0.15f * p, 1.0f) << "past its first, revealed letter";
    EXPECT_NEAR(box.left, h.left - 0.15f * p, 1.0f) << "from its last letter";
    const engine::Object* dots = screen.blanks[0].box->FindChild("dots");
    ASSERT_NE(dots, nullptr);
    ASSERT_EQ(dots->Children().size(), 3u);
    const float centre = screen.blanks[0].box->LocalPosition().x;
    // Starts at the right end of the hidden letters and moves left with every dot, so the order of
    // the dots is checked as well as their place.
    float before = h.right;
    for (const auto& dot : dots->Children())
    {
        // The dots are placed relative to their box. Adding the box's centre brings them into the
        // units of the letters.
        const float x = centre + dot->LocalPosition().x;
        EXPECT_GE(x, h.left - 0.5f);
        EXPECT_LT(x, before) << "each hidden letter's dot left of the one before";
        before = x;
    }
}

// A portrait window's padding is wider than two letters: the dots still stand apart, one under
// each hidden letter, in reading order.
TEST_F(TaskFillBlanksTest, AShortHiddenPartStillShowsADotPerLetterOnATallScreen)
{
    // The hidden part is just the two narrow letters ll, which leaves very little room for two
    // dots.
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "They [(fi)ll] it.",
        "images": [{"word": "fill"}], "only_right_answers_up_to_level": 5}})");
    Settings::SetLevelOfDifficulty(1);
    // As a window 1280 pixels high measures it.
    PelluviaController::padding = 16.0f;
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.blanks.size(), 1u);
    ASSERT_NE(screen.taskTextMesh, nullptr);
    const engine::Object* dots = screen.blanks[0].box->FindChild("dots");
    ASSERT_NE(dots, nullptr);
    ASSERT_EQ(dots->Children().size(), 2u);
    // Taken from the letters themselves, which are in the text although they are transparent.
    const Span hidden = SpanOf(Glyphs(*screen.taskTextMesh, u"ll"));
    const float centre = screen.blanks[0].box->LocalPosition().x;
    const float first = centre + dots->Children()[0]->LocalPosition().x;
    const float second = centre + dots->Children()[1]->LocalPosition().x;
    const float dot = dots->Children()[0]->GetComponent<engine::SlicedSprite>()->dimensions.x;
    // The distance between the centres must be more than one dot's width, or the two would run
    // together.
    EXPECT_GT(second - first, dot) << "two dots, apart";
    EXPECT_GT(first, hidden.left);
    EXPECT_LT(second, hidden.right);
}

// The text flows around each blank as it changes: a word put in takes its own room and the rest
// of the line moves with it; a right word stands in the text and its box leaves the screen.
TEST_F(TaskFillBlanksTest, TheTextFlowsAroundWhatEachBlankHolds)
{
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "God is [love] and kind.",
        "images": [{"word": "love"}, {"word": "loving kindness"}]}})");
    auto& screen = Start<FillBlanksScreen>();
    IPelText& text = *screen.taskTextMesh;
    const std::u16string empty = text.Text();
    // The last two digits of the colour are its alpha, 00 here, so the letters take up their width
    // without being seen. Removing them instead would make the line jump when a blank is filled.
    EXPECT_NE(empty.find(u"<color=#00ff0000>love</color>"), std::u16string::npos)
        << "the hidden letters keep their room, transparent";
    // Measured before anything is dropped, so that the shift of the line can be shown afterwards.
    const float andBefore = SpanOf(Glyphs(text, u"and")).left;
    const float boxBefore = SpanOf(*screen.blanks[0].box).right - SpanOf(*screen.blanks[0].box).left;
    // This word is wrong and longer than the blank's own, so the line has to grow to make room for
    // it.
    DragItem(screen, u"loving\u00A0kindness", 0);
    ASSERT_EQ(screen.blanks[0].currentText, u"loving\u00A0kindness");
    EXPECT_NE(text.Text().find(u"is\u00A0\u00A0loving\u00A0kindness\u00A0 and"), std::u16string::npos)
        << "the word put in keeps to the word before it, its box a space off either side";
    const Span box = SpanOf(*screen.blanks[0].box);
    const Span after = SpanOf(Glyphs(text, u"and"));
    const Span word = SpanOf(Glyphs(text, u"loving\u00A0kindness"));
    EXPECT_NEAR(after.y, word.y, 0.5f) << "one line still";
    EXPECT_GT(after.left, andBefore) << "the rest of the line moves on";
    EXPECT_GT(box.right - box.left, boxBefore) << "the box grows with the word in it";
    EXPECT_NEAR(box.left, word.left - 0.15f * PelluviaController::padding, 1.0f);
    EXPECT_LE(box.right, after.left + 0.5f);
    // The right word replaces the wrong one and the blank becomes plain text, joined to the word
    // before it by a no-break space.
    DragItem(screen, u"love", 0);
    EXPECT_TRUE(screen.blanks[0].isDone);
    EXPECT_NE(text.Text().find(u"God is\u00A0love and kind."), std::u16string::npos) << "no tags left";
    EXPECT_LT(screen.blanks[0].box->Position().y, -PelluviaController::ScreenHeight / 2.0f)
        << "its box is off the screen";
}

// A sentence in an area as wide as the window stands three paddings clear of the side it starts
// from, in both scripts, so that it never runs along the window's edge.
TEST_F(TaskFillBlanksTest, TheSentenceStandsClearOfTheWindowsSides)
{
    const struct
    {
        const char* name;
        const char* textAndImages;
        std::u16string_view firstWord;
        bool rightToLeft;
    } cases[] = {
        {"English", R"("text": "God is [love].", "images": [{"word": "love"}, {"word": "joy"}])", u"God",
         false},
        {"Arabic", R"("text": "الله [محبة].", "images": [{"word": "محبة"}, {"word": "فرح"}])", u"الله", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseTask(std::string(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", )") + c.textAndImages +
                "}}");
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<FillBlanksScreen>();
        const float p = PelluviaController::padding;
        // The text's area is the parent of the blank's box, and its positions run from minus half
        // to plus half of its width.
        const engine::Vec2 area = engine::BoxCollider::SizeXY(screen.blanks[0].box->Parent());
        EXPECT_NEAR(area.x, PelluviaController::ScreenWidth, 0.5f) << "the text's area spans the window";
        const Span first = SpanOf(Glyphs(*screen.taskTextMesh, c.firstWord));
        // The side a line starts from depends on the script. With an area 1280 wide and a padding
        // of 16, the first word must start at -592 or further in, or at 592 or less from the
        // right, with half a unit of tolerance.
        if (c.rightToLeft)
            EXPECT_LE(first.right, area.x / 2.0f - 3.0f * p + 0.5f);
        else
            EXPECT_GE(first.left, -area.x / 2.0f + 3.0f * p - 0.5f);
        // Every blank's box inside the text's own rim too.
        for (const auto& blank : screen.blanks)
        {
            const Span box = SpanOf(*blank.box);
            EXPECT_GE(box.left, -area.x / 2.0f + 2.0f * p);
            EXPECT_LE(box.right, area.x / 2.0f - 2.0f * p);
        }
        Leave(screen);
    }
}

// The lessons' sentences in a wide and a tall window: a short one grows past the old 40 where
// its area has room, and each stands on a plate, behind its blanks, that holds its lines and
// every blank's box, so it reads on whatever backdrop lies behind.
TEST_F(TaskFillBlanksTest, TheSentenceStandsLargeOnAPlateHoldingItsLinesAndBlanks)
{
    // Each case sets a window and the smallest font size that its sentence must be shown at.
    const struct
    {
        const char* name;
        engine::Vec2 window;
        const char* textAndImages;
        float leastFont;
    } cases[] = {
        {"one blank, wide",
         {1280.0f, 720.0f},
         R"("text": "God put a [rainbow] in the sky.", "images": [{"word": "rainbow"}])",
         48.0f},
        {"two blanks, wide",
         {1280.0f, 720.0f},
         R"("text": "God made the [sun] for the day and the [moon] for the night.",
            "images": [{"word": "sun"}, {"word": "moon"}, {"word": "tree"}])",
         40.0f},
        {"Arabic, tall",
         {720.0f, 1280.0f},
         R"("text": "بنى نوح [فلكا]. رجعت [حمامة]. ثم توقف [المطر].",
            "images": [{"word": "فلكا"}, {"word": "حمامة"}, {"word": "المطر"}])",
         40.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Width, height and aspect are changed together before Start, so that the layout sees one
        // consistent window.
        PelluviaController::ScreenWidth = c.window.x;
        PelluviaController::ScreenHeight = c.window.y;
        PelluviaController::safeAspect = c.window.x / c.window.y;
        UseTask(std::string(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", )") + c.textAndImages +
                "}}");
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<FillBlanksScreen>();
        ASSERT_NE(screen.taskTextMesh, nullptr);
        IPelText& text = *screen.taskTextMesh;
        EXPECT_GE(text.FontSizeUsedForBestFit(), c.leastFont);
        ASSERT_NE(screen.textPlate, nullptr);
        EXPECT_TRUE(screen.textPlate->ActiveSelf());
        const auto* plate = screen.textPlate->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(plate, nullptr);
        const engine::Vec3 at = screen.textPlate->LocalPosition();
        // The plate in the same form as the letters and boxes, so that one comparison serves for
        // both.
        const Span face{at.x - plate->dimensions.x / 2.0f, at.x + plate->dimensions.x / 2.0f, at.y,
                        plate->dimensions.y};
        // The inner span has to lie within the plate on all four sides; touching an edge is
        // allowed.
        const auto holds = [&face](const Span& inner)
        {
            return face.left <= inner.left && inner.right <= face.right &&
                   face.y - face.height / 2.0f <= inner.y - inner.height / 2.0f &&
                   inner.y + inner.height / 2.0f <= face.y + face.height / 2.0f;
        };
        const std::u16string shown = text.Text();
        for (int i = 0; i < static_cast<int>(shown.size()); ++i)
        {
            TextBox glyph = text.GetPhraseBounds(i, i);
            // Characters that take up no width, such as those of a colour tag, have no place on
            // the plate to check.
            if (glyph.size.x <= 0.0f) continue;
            // Glyph bounds are relative to the text object, while plate and blanks are placed in
            // the area, so the text's own position is added first.
            glyph.center += text.Object().LocalPosition();
            EXPECT_TRUE(holds(SpanOf(glyph))) << "letter " << i << " on the plate";
        }
        const engine::Vec2 area = engine::BoxCollider::SizeXY(screen.textPlate->Parent());
        EXPECT_GE(face.left, -area.x / 2.0f);
        EXPECT_LE(face.right, area.x / 2.0f);
        for (const auto& blank : screen.blanks)
        {
            EXPECT_TRUE(holds(SpanOf(*blank.box))) << "a blank on the plate";
            // The plate has the larger z and so lies farther back, where it cannot cover the box
            // or the word in it.
            EXPECT_GT(at.z, blank.box->LocalPosition().z) << "the plate behind the blank";
        }
        Leave(screen);
    }
}

// Where wrong answers are allowed a wrong word can be taken out of its blank by its box again:
// the blank shows its room once more and the word goes back to its place when let go.
TEST_F(TaskFillBlanksTest, AWrongWordIsTakenOutOfItsBlankByItsBox)
{
    auto& screen = Start<FillBlanksScreen>();
    DragItem(screen, u"hope", 0);
    ASSERT_EQ(screen.blanks[0].currentText, u"hope");
    engine::Object& hope = Item(screen, u"hope");
    EXPECT_FALSE(hope.ActiveSelf());
    // Pressing the box of a blank that holds a wrong word picks that word up again: its hidden
    // item becomes the dragged one and the blank is emptied at once, before the pointer moves.
    Press(screen.blanks[0].box->Position());
    EXPECT_EQ(screen.dragObj, &hope);
    EXPECT_TRUE(screen.blanks[0].currentText.empty());
    // The blank's own hidden letters are back in the text, so the line has the width of the right
    // word again and not that of the wrong one.
    EXPECT_NE(screen.taskTextMesh->Text().find(u"<color=#00ff0000>love"), std::u16string::npos);
    // Let go in the lower left, far from the text, so that the word is not taken by a blank again.
    DragTo(screen.blanks[0].box->Position(), {-600.0f, -330.0f, 0.0f});
    Release();
    Run(0.4);
    EXPECT_TRUE(hope.ActiveSelf());
    EXPECT_NEAR(hope.LocalPosition().x, hope.GetComponent<ItemAnim>()->startPosition.x, 1e-3f);
}

// A long text wraps in its area at a smaller size: every blank's box stays inside the area on
// the line of its letters, and no two boxes overlap.
TEST_F(TaskFillBlanksTest, ALongTextWrapsWithEveryBoxInsideItsArea)
{
    std::string verse;
    const char* words[] = {"In",  "the",     "beginning", "God", "created",
                           "the", "heavens", "and",       "the", "earth."};
    // Six rounds of ten words give sixty words in front of the six blanks, enough to need several
    // lines.
    for (int k = 0; k < 6; ++k)
        for (const char* word : words)
            verse += std::string(word) + " ";
    verse += "[light] and [water] and [land] and [life] and [people] and [rest].";
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": ")" + verse +
            R"(", "images": [{"word": "light"}]}})");
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.blanks.size(), 6u);
    IPelText& text = *screen.taskTextMesh;
    // The size has to be fitted between 15 and 40: small enough for the area and still readable.
    EXPECT_GE(text.GetFontSize(), 15.0f);
    EXPECT_LT(text.GetFontSize(), 40.0f) << "fitted down";
    const engine::Vec2 area = engine::BoxCollider::SizeXY(screen.blanks[0].box->Parent());
    EXPECT_LE(text.PreferredHeight(), area.y) << "nothing cut off";
    std::vector<Span> boxes;
    for (const auto& blank : screen.blanks)
    {
        const Span box = SpanOf(*blank.box);
        EXPECT_GE(box.left, -area.x / 2.0f);
        EXPECT_LE(box.right, area.x / 2.0f);
        EXPECT_GE(box.y - box.height / 2.0f, -area.y / 2.0f);
        EXPECT_LE(box.y + box.height / 2.0f, area.y / 2.0f);
        // Two boxes are apart when they stand on different lines or when one ends before the other
        // begins on the same line.
        for (const Span& other : boxes)
            EXPECT_TRUE(std::abs(other.y - box.y) > 0.5f || other.right <= box.left ||
                        box.right <= other.left)
                << "boxes overlap";
        // A box is added after it has been compared, so it is not held against itself, and each of
        // the 15 pairs is looked at once.
        boxes.push_back(box);
    }
    // The first blank comes after sixty words, so it has to be on a lower line than the first
    // word.
    EXPECT_GT(std::abs(boxes.front().y - Glyphs(text, u"In").center.y), 1.0f) << "the blanks wrap below";
}

// A sentence a little too long for one line breaks into two of about one width, not a full line
// and a last word alone under it; its letters keep their size and its blank stays behind its word.
TEST_F(TaskFillBlanksTest, AWrappedSentenceBreaksIntoLinesOfAboutOneWidth)
{
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text":
        "Noah built a big [boat] of wood, and all the animals came in two by two, and it rained for forty days.",
        "images": [{"word": "boat"}]}})");
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.blanks.size(), 1u);
    IPelText& text = *screen.taskTextMesh;
    EXPECT_GE(text.FontSizeUsedForBestFit(), 40.0f) << "a full size, not fitted down by the balancing";
    // Each line's left and right ends, by the lines' heights.
    std::map<int, std::pair<float, float>> lines;
    const std::u16string shown = text.Text();
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        // Spaces are left out, since one at the end of a line would make the line look wider than
        // its words.
        if (shown[i] == u' ') continue;
        const TextBox glyph = text.GetPhraseBounds(static_cast<int>(i), static_cast<int>(i));
        if (glyph.size.x <= 0.0f) continue;
        // Letters are grouped into lines by their height divided by 10 and rounded: centres at 23
        // and 24 both give 2, while one at -24 gives -2. If the line is in the map already,
        // try_emplace leaves it alone and the next two statements widen it.
        auto [line, added] =
            lines.try_emplace(static_cast<int>(std::lround(glyph.center.y / 10.0f)),
                              glyph.center.x - glyph.size.x / 2.0f, glyph.center.x + glyph.size.x / 2.0f);
        line->second.first = std::min(line->second.first, glyph.center.x - glyph.size.x / 2.0f);
        line->second.second = std::max(line->second.second, glyph.center.x + glyph.size.x / 2.0f);
    }
    ASSERT_EQ(lines.size(), 2u);
    // The map is sorted by height from the bottom up, so the last entry is the upper line, the
    // first of the sentence.
    const float first = lines.rbegin()->second.second - lines.rbegin()->second.first;
    const float last = lines.begin()->second.second - lines.begin()->second.first;
    // A last line of 700 under a first one of 1000 would just miss this; a single word left over
    // would be far below it.
    EXPECT_GT(last, 0.7f * first) << "the last line, " << last << " wide, against the first, " << first;
    EXPECT_NEAR(SpanOf(*screen.blanks[0].box).y, Glyphs(text, u"big").center.y, 0.5f);
}

// Without colours of the text area's own the text takes the theme's black, the boxes its white
// and the revealed letters and letter dots a paler form of that black.
TEST_F(TaskFillBlanksTest, WithoutColoursOfItsOwnTheTextTakesTheThemes)
{
    // The areas are not given here, so no colour comes from the task and the theme has to supply
    // them.
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "And [(Je)sus] wept.",
        "images": [{"word": "Jesus"}], "only_right_answers_up_to_level": 5}})");
    Settings::SetLevelOfDifficulty(1);
    auto& screen = Start<FillBlanksScreen>();
    const engine::Color black = ColorUtils::Theme(PelluviaColors::Black);
    // The paler tone is three times this black. A value under about a third keeps the product
    // within the range of a colour: 0.2 becomes 0.6.
    ASSERT_LT(black.r, 0.34f) << "the theme's black";
    EXPECT_EQ(screen.taskTextColor, black);
    EXPECT_EQ(screen.taskTextMesh->Color(), black);
    const engine::Color pale{3.0f * black.r, 3.0f * black.g, 3.0f * black.b, 1.0f};
    EXPECT_NEAR(screen.blankTextColor.r, pale.r, 1e-4f);
    EXPECT_NEAR(screen.blankTextColor.b, pale.b, 1e-4f);
    // The tag is put together from the expected colour, so finding it straight in front of Je
    // shows that exactly these letters have it.
    const std::string tag = "<color=" + ColorUtils::ColorToHex(engine::Color32::From(pale), true) + ">";
    EXPECT_NE(screen.taskTextMesh->Text().find(engine::Utf::ToUtf16(tag + "Je")), std::u16string::npos)
        << "the revealed letters in the paler black";
    const auto& dots = screen.blanks[0].box->FindChild("dots")->Children();
    ASSERT_EQ(dots.size(), 3u) << "s, u, s";
    EXPECT_NEAR(dots[0]->GetComponent<engine::SlicedSprite>()->GetColor().r, pale.r, 1e-4f);
    const auto* face = screen.blanks[0].box->FindChild("faceSpr")->GetComponent<engine::SlicedSprite>();
    // The box's face is compared with the theme's white as a whole, alpha included.
    EXPECT_EQ(face->GetColor(), ColorUtils::Theme(PelluviaColors::White));
}

// OnInterruptHelper is called when a finger comes down while an item is being carried. Whether the
// drag goes on depends on whether the pointer is on that item.
TEST_F(TaskFillBlanksTest, AFingerOnTheCarriedItemTakesOverFromTheHand)
{
    auto& screen = Start<FillBlanksScreen>();
    engine::Object& love = Item(screen, u"love");
    const engine::Vec3 from = love.Position();
    Press(from);
    ASSERT_EQ(screen.dragObj, &love);
    screen.OnInterruptHelper();
    EXPECT_EQ(screen.dragObj, &love) << "the finger is on it: the drag goes on";
    // The hand carries it away from under the finger.
    love.SetPosition({from.x - 300.0f, from.y - 200.0f, from.z});
    // The pointer is still where it was pressed, now 300 units to the side of the item and 200
    // above it, so it no longer holds it and the drag ends.
    screen.OnInterruptHelper();
    EXPECT_EQ(screen.dragObj, nullptr) << "elsewhere the item goes back";
    Run(0.4);
    EXPECT_NEAR(love.LocalPosition().x, love.GetComponent<ItemAnim>()->startPosition.x, 1e-3f);
    // The pointer has been down since the press; it is let go so that the test ends with it up.
    Release();
}

// Both words are right for their blanks, but one entry alone names a recording, so the playing
// flag depends on the entry.
TEST_F(TaskFillBlanksTest, ARightWordPlaysItsEntrysRecording)
{
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "t", "text": "God is [love], not [hate].",
        "images": [{"word": "love", "vo_ogg": "love.ogg"}, {"word": "hate"}]}})");
    auto& screen = Start<FillBlanksScreen>();
    // Drops by index without using the pointer. itemWords has the items' words in the order of
    // their indexes, so the position of the match is the item's number.
    const auto drop = [&screen](std::u16string_view word, int blank)
    {
        for (std::size_t i = 0; i < screen.itemWords.size(); ++i)
            if (screen.itemWords[i] == word) screen.DropOnBlank(static_cast<int>(i), blank);
    };
    // The entry without a recording has to come first. After love the flag would be set already,
    // and the check for hate would prove nothing.
    drop(u"hate", 1);
    EXPECT_FALSE(screen.isAnswerVoiceoverPlaying) << "an entry without a recording";
    drop(u"love", 0);
    EXPECT_TRUE(screen.isAnswerVoiceoverPlaying);
}

TEST_F(TaskFillBlanksTest, AnEmptyTextIsReported)
{
    // The text is emptied after the task has been loaded, so the screen itself meets an empty text
    // when it starts.
    dynamic_cast<TaskFillBlanks*>(task)->text.clear();
    engine::LogCapture capture;
    auto& screen = Start<FillBlanksScreen>();
    EXPECT_TRUE(capture.Mentions("No task text!"));
    EXPECT_TRUE(screen.blanks.empty());
}

// Brightness gives the shade of a copy from how far its item has been moved away: darkest when the
// item lies on it, full when it is well off.
TEST(AnswerItemShading, TheSilhouetteDarkensUnderItsItemAndBrightensAway)
{
    const engine::Vec2 size{100.0f, 50.0f};
    const struct Case
    {
        engine::Vec2 offset;
        float brightness;
    } cases[] = {
        {{0.0f, 0.0f}, 0.54f}, {{43.5f, 0.0f}, 0.77f}, {{87.0f, 0.0f}, 1.0f}, {{0.0f, 200.0f}, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(AnswerItem::Brightness(c.offset, size), c.brightness, 0.01f)
            << c.offset.x << "," << c.offset.y;
}

// With no blank there is nothing to drop, so the task may not wait for an answer that cannot come.
// It is done shortly after it has been shown.
TEST_F(TaskFillBlanksTest, ATextWithoutBlanksIsDoneOnceShown)
{
    UseTask(R"({"id": 1, "type": "fill_blanks", "data": {"title": "Read", "text": "God made the world.",
        "images": [{"word": "world"}]}})");
    engine::LogCapture capture;
    auto& screen = Start<FillBlanksScreen>();
    // The missing brackets are reported in the log as well, and the capture is therefore created
    // before Start.
    EXPECT_FALSE(capture.Containing("Bracket pairs count  is null").empty()) << "the developer is told";
    Run(0.2);
    EXPECT_TRUE(IsDone(screen));
}

// The automatic hand has to fill both blanks by itself, and the picture word that belongs to
// neither must not hold it up.
TEST_F(TaskFillBlanksTest, TheHandSolvesTheTaskInAnAutomaticTest)
{
    auto& screen = Start<FillBlanksScreen>();
    SolveByHand(screen, 30.0);
    EXPECT_TRUE(screen.blanks[0].isDone);
    EXPECT_TRUE(screen.blanks[1].isDone);
    EXPECT_TRUE(IsDone(screen));
}

// In Arabic an entry's word arrives shaped, while the blanks keep the text's letters: Noah built
// an [ark], a [dove] came back.
TEST_F(TaskFillBlanksTest, ArabicWordsAreTakenIntoTheirBlanks)
{
    ASSERT_NO_FATAL_FAILURE(::test::UseArabic());
    // The first entry has a space on either side of its word, so the match with the blank must
    // ignore those as well as the shaping of the letters.
    UseTask(R"({"id": 1, "type": "fill_blanks", "points": 2, "data": {"title": "Fill in",
        "text": "\u0628\u0646\u0649 \u0646\u0648\u062D [\u0641\u0644\u0643\u0627]. \u0631\u062C\u0639\u062A [\u062D\u0645\u0627\u0645\u0629].",
        "images": [{"word": " \u0641\u0644\u0643\u0627 "}, {"word": "\u062D\u0645\u0627\u0645\u0629"}],
        "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 30}, {"name": "work", "height": 40}]}})");
    auto& screen = Start<FillBlanksScreen>();
    ASSERT_EQ(screen.blanks.size(), 2u);
    ASSERT_EQ(screen.oIcons.size(), 2u);
    SolveByHand(screen, 30.0);
    EXPECT_TRUE(screen.blanks[0].isDone);
    EXPECT_TRUE(screen.blanks[1].isDone);
    EXPECT_TRUE(IsDone(screen));
}

} // namespace
} // namespace pelluvia::test

/*
 * Drives the drop view of a choose-answers task through a simulated world: labels lie in a work
 * area, the child drags them onto a target, and the correct ones stay in it. Each test writes a
 * task as JSON from a DropSpec, starts the screen on the fixture's shared world, advances time,
 * and then reads the screen's public state and the components of its objects. Order matters
 * throughout: window metrics, the parsed task, stored results and pictures must be in place before
 * the screen starts. Loops over cases start a new screen each time and remove the old one, or the
 * old target, before the next pass. Expected positions and sizes are computed from the work area's
 * box, the padding and the window, so they follow changes to those values.
 */
#include "tasks/choice/TaskChooseAnswersDropScript.h"

#include "app/ColorUtils.h"
#include "tasks/choice/DropScript.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceDir.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// A drop task of the given answers: 'C' a correct one, 'w' a wrong one, ids from 1 in that
// order, texts "Answer <id>".
struct DropSpec
{
    // One letter for each answer, so the default makes five answers of which ids 1 and 3 are
    // correct. Many expected counts below, such as two answers left, rest on this default.
    std::string answers = "CwCww";
    // A negative value leaves "answers_to_show" out of the JSON altogether, which is a different
    // input from writing 0.
    int answersToShow = 3;
    bool easy = false;
    bool keep = false;
    std::string choice = "multiple";
    // A negative value writes no "choice_options" at all; 0 or more writes a minimum together with
    // a fixed maximum of 10.
    int minimum = -1;
};

// Builds the text by hand and writes an optional key only when the spec asks for it, so the
// parser's own defaults are exercised too. Several tests search the result for exact pieces such
// as "view": "drop" or "answers": [ and splice text in there, so spacing and key spelling here are
// part of the contract.
std::string DropJson(const DropSpec& spec)
{
    std::string answers;
    for (std::size_t i = 0; i < spec.answers.size(); ++i)
    {
        const std::string id = std::to_string(i + 1);
        // The comma goes before each answer but the first, which keeps the array valid for one
        // answer and for none. For "Cw" this gives id 1 with is_correct true, a comma, then id 2
        // with false.
        answers += (i ? "," : "") + std::string(R"({"id": )") + id + R"(, "text": "Answer )" + id +
                   R"(", "is_correct": )" + (spec.answers[i] == 'C' ? "true" : "false") + "}";
    }
    std::string data = R"("view": "drop", "choice": ")" + spec.choice + R"(", "answers": [)" + answers + "]";
    if (spec.answersToShow >= 0) data += R"(, "answers_to_show": )" + std::to_string(spec.answersToShow);
    if (spec.easy) data += R"(, "easy_mode_up_to_level": 10)";
    if (spec.keep) data += R"(, "keep_answers_on_done": true)";
    if (spec.minimum >= 0)
        data += R"(, "choice_options": {"min_correct_answers": )" + std::to_string(spec.minimum) +
                R"(, "max_correct_answers": 10})";
    return R"({"id": 1, "type": "choose_answers", "points": 3, "data": {"title": "Bring them in", )" + data +
           "}}";
}

// The landscape screen of the framework fixture (1280 x 720): labels left of the centre, the
// invisible target at a quarter of the width.
class TaskChooseAnswersDropTest : public ChoiceViewTest
{
protected:
    // Suits tests that need nothing changed between parsing and starting. Tests that edit the
    // parsed answers, write pictures or store a result call UseTask and Start themselves. The
    // returned reference is good only until the screen's object is destroyed.
    TaskChooseAnswersDropScript& StartDrop(const DropSpec& spec)
    {
        UseTask(DropJson(spec));
        TaskChooseAnswersDropScript& screen = Start<TaskChooseAnswersDropScript>();
        Run(0.5);
        return screen;
    }

    // The list follows the order of answerObjects, not the order of rows on the screen. Labels
    // that were dropped or not yet dealt are inactive and fall out of it, so a list taken earlier
    // can hold labels that a later call leaves out.
    static std::vector<ItemAnim*> OnTable(const TaskChooseAnswersDropScript& screen)
    {
        std::vector<ItemAnim*> shown;
        for (engine::Object* label : screen.answerObjects)
            if (label && label->ActiveInHierarchy()) shown.push_back(label->GetComponent<ItemAnim>());
        return shown;
    }

    // Returns nullptr when no such label is dealt. The isSelected check keeps a label that the
    // target has already taken from being offered again, even if it is still active.
    static ItemAnim* FirstOnTable(const TaskChooseAnswersDropScript& screen, bool correct)
    {
        for (ItemAnim* label : OnTable(screen))
            if (label->isMarked == correct && !label->isSelected) return label;
        return nullptr;
    }

    // Counts by isMarked, the flag that follows "is_correct", and ignores isSelected.
    static int CorrectOnTable(const TaskChooseAnswersDropScript& screen)
    {
        const auto shown = OnTable(screen);
        return static_cast<int>(
            std::count_if(shown.begin(), shown.end(), [](const ItemAnim* a) { return a->isMarked; }));
    }

    // The child drags the label to `at` and lets it go there.
    void DropAt(const ItemAnim& label, engine::Vec3 at)
    {
        // The position is copied before the press because the label moves during the drag. The
        // pointer then rests for a moment at the goal before it lets go, so the drop is judged
        // there and not halfway along the path.
        const engine::Vec3 from = label.GetObject().Position();
        Press(from);
        DragTo(from, at, 25.0f);
        Run(0.1);
        Release();
    }

    void DropOnTarget(const TaskChooseAnswersDropScript& screen, const ItemAnim& label)
    {
        // The wait lets the outcome settle, including the label leaving the table and a new one
        // taking its place, so callers can read the counts at once. A test that must see the first
        // moments after the release uses DropAt instead.
        DropAt(label, screen.imagePlaceholder->Position());
        Run(0.5);
    }
};

// Checks the state right after the start, before any drag: how the labels map to the answers, that
// each label has a trigger of real size, and where the target stands with its default circle.
TEST_F(TaskChooseAnswersDropTest, LabelsCarryTheirAnswersAndTheTargetCatchesThem)
{
    TaskChooseAnswersDropScript& screen = StartDrop({});
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answerObjects.size(), 5u);
    EXPECT_EQ(screen.correctAnswersLeft, 2);
    EXPECT_EQ(task->AnswerStarsCount(), 2);
    EXPECT_FALSE(screen.verticalLayout);
    for (std::size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const engine::Object& label = *screen.answerObjects[i];
        const auto* anim = label.GetComponent<ItemAnim>();
        // The object's number is the index in answerObjects, counted from 0, while the answer's id
        // counts from 1: AnswerText_2 carries id 3. Easy mode puts the correct answers first, so
        // this mapping holds in normal mode only.
        EXPECT_EQ(label.Name(), "AnswerText_" + std::to_string(i)) << "normal mode keeps the document order";
        EXPECT_EQ(anim->idMark, static_cast<int>(i + 1));
        // The label's text is the id followed directly by the answer's text, so the first label
        // holds "1Answer 1" with no space after the number.
        EXPECT_EQ(anim->text,
                  engine::Utf::ToUtf16(std::to_string(i + 1) + "Answer " + std::to_string(i + 1)));
        // Indexes 0 and 2 are the two 'C' letters of the default "CwCww".
        EXPECT_EQ(anim->isMarked, i == 0 || i == 2);
        const auto* trigger = label.GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);
        EXPECT_GT(trigger->size.x, 0.0f);
        EXPECT_GT(trigger->size.y, 0.0f);
    }
    ASSERT_NE(screen.imagePlaceholder, nullptr);
    EXPECT_EQ(screen.imagePlaceholder->Name(), "imagePlaceholder");
    const auto* circle = screen.imagePlaceholder->GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->isTrigger);
    EXPECT_FLOAT_EQ(circle->radius, 100.0f) << "no picture: the default radius";
    // A quarter of 1280 is 320, measured from the screen's centre, so the target lies in the right
    // half while the labels keep to the left.
    EXPECT_FLOAT_EQ(screen.imagePlaceholder->LocalPosition().x, 1280.0f * 0.25f) << "landscape target";
}

// The words fall over the lesson's busy scene: in the theme's colour or in a dark colour the
// lesson names they lie on a white card round the word and read on it; a light colour the
// lesson names, meant for a dark scene, is kept bare. The word keeps the lesson's colour.
TEST_F(TaskChooseAnswersDropTest, TheFallingWordsReadOnTheScene)
{
    struct Case
    {
        const char* what;
        const char* colour; // the work area's "items_font_color", or none
        bool card;
    };
    const Case cases[] = {
        {"the theme's colour", nullptr, true},
        {"a dark colour of the lesson's", "74,52,28,255", true},
        {"a light colour of the lesson's", "250,250,240,255", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string json = DropJson({});
        // A replace of length 0 inserts the work area's description just before the answers. With
        // no colour named the JSON stays as it was and the theme decides.
        if (c.colour)
            json.replace(json.find(R"("answers": [)"), 0,
                         std::string(R"("areas": [{"name": "work", "height": 62, "items_font_color": ")") +
                             c.colour + R"("}], )");
        UseTask(json);
        TaskChooseAnswersDropScript& screen = Start<TaskChooseAnswersDropScript>();
        Run(0.5);
        const std::vector<ItemAnim*> shown = OnTable(screen);
        ASSERT_FALSE(shown.empty());
        // IPelText is an interface found through the label's children, so the word's own object is
        // reached further down by a cast to Component.
        IPelText* word = shown.front()->GetObject().GetComponentInChildren<IPelText>();
        ASSERT_NE(word, nullptr);
        if (c.colour)
        {
            EXPECT_TRUE(word->Color() == ColorUtils::GetColorFromRGBAstr(c.colour));
        }
        const engine::Object* card = shown.front()->GetObject().FindChild("card");
        if (!c.card)
        {
            EXPECT_EQ(card, nullptr);
        }
        else
        {
            ASSERT_NE(card, nullptr);
            EXPECT_NE(card->GetComponent<engine::MeshRenderer>(), nullptr);
            const auto* wordObject = dynamic_cast<const engine::Component*>(word);
            ASSERT_NE(wordObject, nullptr);
            // A larger z lies farther back, so the card is drawn behind its word and doesn't cover
            // it.
            EXPECT_GT(card->LocalPosition().z, wordObject->GetObject().LocalPosition().z)
                << "behind the word";
            // The contrast is measured against pure white, the card's colour, and not against the
            // scene behind it.
            EXPECT_GE(ColorUtils::ContrastRatio(word->Color(), {1.0f, 1.0f, 1.0f, 1.0f}), 4.5f);
        }
        Leave(screen);
    }
}

// Plays a whole task of two correct answers in both modes. The modes share the counts and the
// score but differ in how a deal is chosen and in what screen.answers holds, hence the branches.
TEST_F(TaskChooseAnswersDropTest, CorrectDropsRefillTheTableInBothModes)
{
    struct Case
    {
        const char* name;
        bool easy;
    };
    const Case cases[] = {{"easy", true}, {"normal", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so each begins with a new lesson result; the expected
        // counts and scores assume that nothing has been answered yet.
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        TaskChooseAnswersDropScript& screen = StartDrop({.easy = c.easy});
        ASSERT_EQ(OnTable(screen).size(), 3u);
        if (c.easy)
        {
            EXPECT_EQ(CorrectOnTable(screen), 2) << "the easy table starts with the correct answers";
            // Easy mode moves the correct answers to the front, so the default "CwCww" is laid out
            // as ids 1, 3, 2, 4, 5 and the first two objects are the correct ones.
            EXPECT_TRUE(screen.answerObjects[0]->GetComponent<ItemAnim>()->isMarked);
            EXPECT_TRUE(screen.answerObjects[1]->GetComponent<ItemAnim>()->isMarked);
        }
        else
            EXPECT_GE(CorrectOnTable(screen), 1);

        ItemAnim* first = FirstOnTable(screen, true);
        ASSERT_NE(first, nullptr);
        // Remembers the place before the drop, so that the label that inherits it can be found
        // afterwards.
        const engine::Vec3 freed = first->startPosition;
        DropOnTarget(screen, *first);
        EXPECT_TRUE(first->isSelected);
        EXPECT_FALSE(first->GetObject().ActiveInHierarchy()) << "it went into the target";
        EXPECT_EQ(screen.correctAnswersLeft, 1);
        // Each correct drop adds 5 to the additional score, so the two drops of this task end at
        // 10.
        EXPECT_EQ(screen.TaskAdditionalScore(), 5);
        EXPECT_EQ(screen.SelectedAnswCount(), 1);
        EXPECT_FALSE(screen.isCorrectAllAnswers);
        ASSERT_EQ(OnTable(screen).size(), 3u) << "the freed place is filled";
        // Exactly one correct answer is left in play, and a deal has to hold one, so the count is
        // 1 in normal mode too, where the rest of the deal may vary.
        EXPECT_EQ(CorrectOnTable(screen), 1) << "the other correct answer is on the table";
        if (c.easy)
        {
            // Correct answers first, then document order: 1, 3 and 2 were dealt, 4 and 5 wait.
            const auto shown = OnTable(screen);
            // The places are compared for exact equality: the next label must take over the very
            // position that was freed, not one worked out afresh.
            const auto taker = std::find_if(shown.begin(), shown.end(),
                                            [freed](const ItemAnim* a) { return a->startPosition == freed; });
            ASSERT_NE(taker, shown.end()) << "the next waiting answer takes the dropped one's place";
            EXPECT_EQ((*taker)->idMark, 4) << "the first of the waiting answers";
            // In easy mode answers is the queue of those not dealt yet: five, less three dealt at
            // the start, less one that filled the gap, leaves one. In normal mode the same list
            // holds all the answers still in play, on the table or not, so there it has four after
            // the first drop.
            ASSERT_EQ(screen.answers.size(), 1u) << "one answer still waits";
            EXPECT_EQ(screen.answers.front().id, 5);
        }
        else
            EXPECT_EQ(screen.answers.size(), 4u) << "only the dropped answer left the play";

        ItemAnim* second = FirstOnTable(screen, true);
        ASSERT_NE(second, nullptr);
        DropOnTarget(screen, *second);
        EXPECT_EQ(screen.correctAnswersLeft, 0);
        EXPECT_EQ(screen.TaskAdditionalScore(), 10);
        EXPECT_TRUE(screen.isCorrectAllAnswers);
        // Gives the remaining wrong labels time to fly away after the last correct drop.
        Run(2.0);
        for (ItemAnim* label : OnTable(screen))
        {
            const engine::Vec3 at = label->GetObject().Position();
            // The screen reaches 640 to each side and 360 up and down from its centre, so passing
            // one of these limits is enough to be outside. Labels that are already switched off
            // are not in the list.
            EXPECT_TRUE(std::abs(at.x) > 640.0f || std::abs(at.y) > 360.0f) << "the rest flew off";
        }
        // The step after Destroy gives the world a frame to carry it out, so the next case doesn't
        // start its screen beside the old one.
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A drop counts only when the label is correct and over the target. The cases cover the other
// three combinations; in all of them the label returns home and the counts stay put, but the
// target shakes only for a wrong label that was let go over it.
TEST_F(TaskChooseAnswersDropTest, AMissedDropSlidesBackAndCountsNothing)
{
    struct Case
    {
        const char* name;
        bool correct;
        bool overTarget;
        bool shakes;
    };
    const Case cases[] = {
        {"a wrong label over the target", false, true, true},
        {"a correct label away from the target", true, false, false},
        {"a wrong label away from the target", false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        // All five answers are dealt, so a correct and a wrong label are both certain to be on the
        // table.
        TaskChooseAnswersDropScript& screen = StartDrop({.answers = "CwCww", .answersToShow = 5});
        ItemAnim* label = FirstOnTable(screen, c.correct);
        ASSERT_NE(label, nullptr);
        const engine::Vec3 home = label->startPosition;
        const engine::Vec3 target = screen.imagePlaceholder->Position();
        // Sixty units above its own place: far enough to be a real drag, and still on the labels'
        // side of the screen, away from the target.
        const engine::Vec3 away = label->GetObject().Position() + engine::Vec3(0.0f, 60.0f, 0.0f);
        DropAt(*label, c.overTarget ? target : away);
        // The shake has to be caught while it runs, so the tween is checked shortly after the
        // release; the longer wait below lets both the shake and the slide back finish.
        Run(0.1);
        auto& tweens = driver.world.GetOrAddSystem<engine::TweenManager>();
        EXPECT_EQ(tweens.IsTweening(*screen.imagePlaceholder), c.shakes);
        Run(0.8);
        // Compared exactly: a shake that left even a small offset would add up over several wrong
        // drops and move the target.
        EXPECT_EQ(screen.imagePlaceholder->Position(), target) << "a shake ends where it started";
        EXPECT_TRUE(label->GetObject().ActiveInHierarchy());
        EXPECT_FALSE(label->isSelected);
        // startPosition is kept in the label's local coordinates, so the return is compared with
        // LocalPosition, while the drag itself works in world positions.
        const engine::Vec3 back = label->GetObject().LocalPosition();
        EXPECT_NEAR(back.x, home.x, 0.01f);
        EXPECT_NEAR(back.y, home.y, 0.01f);
        EXPECT_EQ(screen.correctAnswersLeft, 2);
        EXPECT_EQ(screen.TaskAdditionalScore(), 0);
        EXPECT_EQ(screen.SelectedAnswCount(), 0);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Covers the edges of the deal's size: nothing to show still deals one label, and a deal can't be
// larger than the number of answers. It also checks that the rows are spaced by the number asked
// for and not by the number dealt.
TEST_F(TaskChooseAnswersDropTest, TheNumberOfAnswersToShowSetsEachDeal)
{
    struct Case
    {
        const char* name;
        std::string answers;
        int answersToShow;
        bool easy;
        std::size_t dealt;
    };
    // In "wwCww" only id 3 is correct, so a normal deal of one label must pick exactly that one.
    // In the last case two answers meet three places, and both are dealt.
    const Case cases[] = {
        {"easy, none to show: one label", "CwCww", 0, true, 1},
        {"normal, none to show: one label", "CwCww", 0, false, 1},
        {"normal, one to show", "wwCww", 1, false, 1},
        {"normal, two to show", "CwCww", 2, false, 2},
        {"easy, fewer answers than places", "Cw", 3, true, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        TaskChooseAnswersDropScript& screen =
            StartDrop({.answers = c.answers, .answersToShow = c.answersToShow, .easy = c.easy});
        const auto shown = OnTable(screen);
        EXPECT_EQ(shown.size(), c.dealt);
        // Easy mode is left out because its order already puts the correct answers first; in
        // normal mode the choice has to guarantee one.
        if (!c.easy && c.dealt > 0)
        {
            EXPECT_GE(CorrectOnTable(screen), 1) << "a deal holds a correct answer";
        }
        // Rows from the top of the work area, a step apart, alternating round the centre line.
        const float h = screen.WorkArea()->GetComponent<engine::BoxCollider>()->size.y;
        // Values below 2 use the full height as one row, which also avoids a division by 0. With a
        // height of 300 and three to show the step is 100 and the rows lie at 100, 0 and -100; if
        // only two answers exist, they take 100 and 0.
        const float step = c.answersToShow < 2 ? h : h / static_cast<float>(c.answersToShow);
        std::vector<float> rows;
        for (const ItemAnim* label : shown)
            rows.push_back(label->startPosition.y);
        // Sorting through reverse iterators puts the highest row first, since the deal need not
        // fill the rows from the top down.
        std::sort(rows.rbegin(), rows.rend());
        for (std::size_t r = 0; r < rows.size(); ++r)
            EXPECT_NEAR(rows[r], h / 2.0f - step / 2.0f - step * static_cast<float>(r), 0.01f);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// With no words on the labels, the icon's size depends on the width of the work area, the number
// of labels to show and the optional scale in itemOverlaps. The label's trigger then follows the
// icon.
TEST_F(TaskChooseAnswersDropTest, PictureOnlyLabelsAreSizedForTheAnswersToShow)
{
    // The divisor is the number of labels that share the width, which is 1 when the task names
    // none or names 0. An overlap of 0 means no scaling, not an icon of no size.
    struct Case
    {
        const char* name;
        int answersToShow;
        float overlap;
        float divisor;
    };
    // A missing "answers_to_show" reads 0 and sizes the icons as for one answer.
    const Case cases[] = {
        {"absent", -1, 0.0f, 1.0f},
        {"zero", 0, 0.0f, 1.0f},
        {"three", 3, 0.0f, 3.0f},
        {"three, scaled icons", 3, 0.5f, 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        std::string json = DropJson({.answersToShow = c.answersToShow});
        for (int id = 1; id <= 5; ++id)
        {
            // The closing quote is part of the search text, so the whole value is matched and cut
            // out with its leading comma, leaving valid JSON. The loop runs to 5 because the
            // default spec has five answers; replacing a text that isn't found would throw.
            const std::string text = R"(, "text": "Answer )" + std::to_string(id) + "\"";
            json.replace(json.find(text), text.size(), "");
        }
        UseTask(json);
        // The parsed task is changed here, after UseTask and before Start, because the labels are
        // built from it when the screen starts.
        choose->itemOverlaps = c.overlap;
        WritePicture("/pictures/emoji.png", "resources/Textures/emojiIcon.png");
        for (Answer& answer : choose->answers)
            answer.imagePaths = {"/pictures/emoji.png"};
        TaskChooseAnswersDropScript& screen = Start<TaskChooseAnswersDropScript>();
        ASSERT_EQ(screen.answerObjects.size(), 5u);
        // The landscape layout sizes by the work area's width.
        const float w = screen.WorkArea()->GetComponent<engine::BoxCollider>()->size.x;
        // The width less a padding on each side, shared by the labels to show. If that leaves 600,
        // three labels get 200 each, and a scale of 0.5 makes the icon 100 high.
        const float s = (w - 2.0f * PelluviaController::padding) / c.divisor;
        const float scale = c.overlap > 0.0f ? c.overlap : 1.0f;
        const auto* icon = screen.answerObjects[0]->FindChild("Icon");
        ASSERT_NE(icon, nullptr);
        const engine::Vec2 iconSize = icon->GetComponent<PelSprite>()->Size();
        EXPECT_NEAR(iconSize.y, scale * s, 0.01f);
        const auto* trigger = screen.answerObjects[0]->GetComponent<engine::BoxCollider2D>();
        // Guards the case of 0 labels to show, where dividing the width by that number would give
        // an infinite size.
        EXPECT_TRUE(std::isfinite(trigger->size.x));
        // The trigger is 12 percent higher than the icon: for an icon of 100 it is 112.
        EXPECT_NEAR(trigger->size.y, 1.12f * scale * s, 0.01f);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A label with a word and a picture, where its row leaves room (one answer at a time): the
// picture stands twice as high as the word, left of it, and the label's box takes both, so the
// whole of it is picked up.
TEST_F(TaskChooseAnswersDropTest, AWordsPictureStandsTwiceAsHighBesideIt)
{
    // One answer at a time gives the row the whole height of the work area, so the picture needn't
    // shrink and the full factor of two can be checked.
    UseTask(DropJson({.answersToShow = 1}));
    WritePicture("/pictures/emoji.png", "resources/Textures/emojiIcon.png");
    for (Answer& answer : choose->answers)
        answer.imagePaths = {"/pictures/emoji.png"};
    TaskChooseAnswersDropScript& screen = Start<TaskChooseAnswersDropScript>();
    ASSERT_FALSE(screen.answerObjects.empty());
    const engine::Object& label = *screen.answerObjects[0];
    const auto* icon = label.FindChild("Icon");
    const auto* word = label.FindChild("oTextUI");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(word, nullptr);
    IPelText* text = word->GetComponent<IPelText>();
    ASSERT_NE(text, nullptr);
    const engine::Vec2 iconSize = icon->GetComponent<PelSprite>()->Size();
    EXPECT_NEAR(iconSize.y, 2.0f * text->PreferredHeight(), 0.5f);
    // Both positions are centres, so half a width is added to the icon's and taken from the
    // word's: the icon's right edge must not pass the word's left edge by more than the half unit
    // of tolerance.
    EXPECT_LE(icon->LocalPosition().x + iconSize.x / 2.0f,
              word->LocalPosition().x - text->PreferredWidth() / 2.0f + 0.5f)
        << "left of the word";
    const auto* trigger = label.GetComponent<engine::BoxCollider2D>();
    // The box must be as high as the picture, the taller of the two, and as wide as picture and
    // word together. A box round the word alone would let a press on the picture miss the label.
    EXPECT_GE(trigger->size.y, iconSize.y - 0.01f);
    EXPECT_GE(trigger->size.x, iconSize.x + text->PreferredWidth() - 0.01f);
}

// Lessons give the work area about half the screen's height and show three worded labels with
// pictures at a time: every label of a deal stands whole inside the work area and the screen,
// clear of the others, at any tilt, and its word still reads (its picture gives up height
// first), in both window shapes.
TEST_F(TaskChooseAnswersDropTest, DealtLabelsStandApartInsideTheWorkArea)
{
    // The words differ in length, and one is Cyrillic, so the labels differ in width within a
    // deal. The texts are set on the parsed answers, since DropJson writes its own.
    const char* const words[] = {"Sheep", "House", "Stones", "Giraffe", "Верблюд"};
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + " wide");
        ::test::TestScreen::UseMetrics(window);
        std::string json = DropJson({});
        const std::string view = R"("view": "drop")";
        // Puts the "areas" list straight after the view and keeps the view itself, so the rest of
        // the JSON stays valid.
        json.replace(json.find(view), view.size(),
                     view +
                         R"(, "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 52}])");
        UseTask(json);
        WritePicture("/pictures/emoji.png", "resources/Textures/emojiIcon.png");
        for (std::size_t i = 0; i < choose->answers.size(); ++i)
        {
            choose->answers[i].text = engine::Utf::ToUtf16(words[i]);
            choose->answers[i].imagePaths = {"/pictures/emoji.png"};
        }
        TaskChooseAnswersDropScript& screen = Start<TaskChooseAnswersDropScript>();
        const engine::Object& work = *screen.WorkArea();
        const auto* box = work.GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The box may be offset from its object, so its centre is added before half the height is
        // taken off. The two edges are then in world coordinates, like the card corners below.
        const float workBottom = work.Position().y + box->center.y - box->size.y / 2.0f;
        const float workTop = workBottom + box->size.y;
        // A deal in normal mode isn't fixed, so the same screen is dealt eight times to meet
        // different sets of words and tilts.
        for (int deal = 0; deal < 8; ++deal)
        {
            SCOPED_TRACE("deal " + std::to_string(deal));
            screen.StartFillWorkArea();
            Run(0.5);
            // Holds the low and high corners of the labels already visited in this deal. Each new
            // label is compared with those before it, so every pair is checked once.
            std::vector<std::pair<engine::Vec2, engine::Vec2>> drawn;
            for (const ItemAnim* label : OnTable(screen))
            {
                const engine::Object* card = label->GetObject().FindChild("card");
                ASSERT_NE(card, nullptr);
                const engine::Vec3 half =
                    card->GetComponent<engine::MeshRenderer>()->mesh->GetBounds().Size() / 2.0f;
                // The limits start out reversed, so the first corner replaces both of them.
                engine::Vec2 low{1e9f}, high{-1e9f};
                for (const engine::Vec2 corner :
                     {engine::Vec2{-1, -1}, engine::Vec2{1, -1}, engine::Vec2{1, 1}, engine::Vec2{-1, 1}})
                {
                    // The mesh bounds don't know the label's tilt or scale, so each corner is
                    // taken to world space first. A card of 200 by 80 tilted by 5 degrees, for
                    // example, covers about 206 by 97 upright units, and that larger box must fit.
                    const engine::Vec3 at =
                        card->TransformPoint({corner.x * half.x, corner.y * half.y, 0.0f});
                    low = glm::min(low, engine::Vec2(at.x, at.y));
                    high = glm::max(high, engine::Vec2(at.x, at.y));
                }
                EXPECT_GE(low.y, workBottom - 0.01f) << "above the work area's foot";
                EXPECT_LE(high.y, workTop + 0.01f) << "below the title";
                EXPECT_GE(low.x, -PelluviaController::ScreenWidth / 2.0f) << "inside the left edge";
                EXPECT_LE(high.x, PelluviaController::ScreenWidth / 2.0f) << "inside the right edge";
                IPelText* text = label->GetObject().GetComponentInChildren<IPelText>();
                ASSERT_NE(text, nullptr);
                // The fitted font size is in the label's own units; multiplying by the world scale
                // gives the size seen on the screen, so a label shrunk as a whole can't pass with
                // a large font.
                EXPECT_GE(text->FontSizeUsedForBestFit() * label->GetObject().LossyScale().x, 36.0f)
                    << "the word reads";
                const engine::Object* icon = label->GetObject().FindChild("Icon");
                ASSERT_NE(icon, nullptr);
                // The picture may shrink from twice the word's height when rows are tight, but not
                // below 1.1 times it.
                EXPECT_GE(icon->GetComponent<PelSprite>()->Size().y, 1.1f * text->PreferredHeight() - 0.01f)
                    << "the picture stands at least as high as the word";
                // Two upright boxes overlap only if all four comparisons hold. They are strict, so
                // labels that just touch still count as apart.
                for (const auto& [otherLow, otherHigh] : drawn)
                    EXPECT_FALSE(low.x < otherHigh.x && otherLow.x < high.x && low.y < otherHigh.y &&
                                 otherLow.y < high.y)
                        << "clear of the other labels";
                drawn.emplace_back(low, high);
            }
            // The default spec shows three labels, and without this count an empty table would
            // pass the loop above.
            EXPECT_EQ(drawn.size(), 3u);
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A deal of more words than fingertip rows fit into the work area stands in columns: every
// word is on the table, reads, and stands clear of the others and inside the screen, on a wide
// window and on a tall one.
TEST_F(TaskChooseAnswersDropTest, AManyWordDealStandsInColumnsOfReadableWords)
{
    // Twenty words crowd both window shapes; nine on the wide window check a smaller deal that is
    // still far beyond three rows.
    struct Case
    {
        engine::Vec2 window;
        int answers;
    };
    for (const Case c :
         {Case{{1280.0f, 720.0f}, 20}, Case{{720.0f, 1280.0f}, 20}, Case{{1280.0f, 720.0f}, 9}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.window.x)) + " wide, " + std::to_string(c.answers));
        ::test::TestScreen::UseMetrics(c.window);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        // One correct answer followed by wrong ones, all of them to be shown: for 20 that is a 'C'
        // and nineteen 'w'. The number asked for equals the number of answers, so no word may be
        // left out.
        std::string json =
            DropJson({.answers = "C" + std::string(static_cast<std::size_t>(c.answers - 1), 'w'),
                      .answersToShow = c.answers});
        const std::string view = R"("view": "drop")";
        json.replace(json.find(view), view.size(),
                     view +
                         R"(, "areas": [{"name": "bubble", "height": 14}, {"name": "work", "height": 52}])");
        UseTask(json);
        TaskChooseAnswersDropScript& screen = Start<TaskChooseAnswersDropScript>();
        Run(1.0);
        const auto shown = OnTable(screen);
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(c.answers));
        std::vector<std::pair<engine::Vec2, engine::Vec2>> drawn;
        for (const ItemAnim* label : shown)
        {
            const engine::Object& object = label->GetObject();
            const auto* trigger = object.GetComponent<engine::BoxCollider2D>();
            ASSERT_NE(trigger, nullptr);
            const float scale = object.LossyScale().x;
            // The trigger's size is in local units, so it is scaled before it is halved. The
            // trigger is checked here rather than the drawn card, which means the areas that can
            // be picked up must not overlap either.
            const engine::Vec2 half = trigger->size * scale / 2.0f;
            const engine::Vec2 at{object.Position().x, object.Position().y};
            const IPelText* text = object.GetComponentInChildren<IPelText>();
            ASSERT_NE(text, nullptr);
            // The limit is lower than the 36 asked of three labels, since a crowded deal may use
            // smaller words as long as they read.
            EXPECT_GE(text->FontSizeUsedForBestFit() * scale, 28.0f) << "the word reads";
            EXPECT_GE(at.x - half.x, -c.window.x / 2.0f) << "inside the left edge";
            EXPECT_LE(at.x + half.x, c.window.x / 2.0f) << "inside the right edge";
            // The lower limit is the top of the navigation bar, not the foot of the work area.
            EXPECT_GE(at.y - half.y, PelluviaController::NaviBarTopYPos()) << "above the bar";
            for (const auto& [low, high] : drawn)
                EXPECT_FALSE(at.x - half.x < high.x && low.x < at.x + half.x && at.y - half.y < high.y &&
                             low.y < at.y + half.y)
                    << "clear of the other words";
            drawn.emplace_back(at - half, at + half);
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Sets a known free band under the work area and builds a new target for each picture, so the
// fitted sizes can be worked out by hand. It covers the limit by height, the limit by width, a
// picture too small to need fitting, and the landscape rule.
TEST_F(TaskChooseAnswersDropTest, TheTargetFitsThePictureInTheBandOrTheSide)
{
    struct Case
    {
        const char* name;
        bool vertical;
        int pixelW, pixelH;
        engine::Vec2 size;
    };
    // The band between the navigation bar and the work area is set to 400 units below. A picture
    // 0.95 of the band high leaves its card (a padding round it) no margin, so it shrinks until
    // the card stands a padding inside the band: 400 - 4 paddings high.
    const float p = PelluviaController::padding;
    const float fitted = 400.0f - 4.0f * p;
    // The proportions are kept in each case. 300 x 600 is limited by the band's height, so its
    // width is half of that; 2000 x 500 is limited by the screen's width, so its height is a
    // quarter of that. In landscape 0.38 of 720 is 273.6, and half of it, 136.8, is the height.
    const Case cases[] = {
        {"portrait picture, portrait layout", true, 300, 600, {fitted / 2.0f, fitted}},
        {"a wide picture's card keeps inside the screen's width",
         true,
         2000,
         500,
         {1280.0f - 4.0f * p, (1280.0f - 4.0f * p) / 4.0f}},
        {"small picture keeps its pixels", true, 100, 100, {100.0f, 100.0f}},
        {"landscape layout: 0.38 of the height wide", false, 600, 300, {273.6f, 136.8f}},
    };
    UseTask(DropJson({}));
    TaskChooseAnswersDropScript& screen = Start<TaskChooseAnswersDropScript>();
    engine::Object& work = *screen.WorkArea();
    const float boxH = work.GetComponent<engine::BoxCollider>()->size.y;
    // The screen's lower edge is at -360, so the bar's top is the bar's height above that; 400
    // more gives the height at which the work area must begin.
    const float bottom = PelluviaController::NaviBarHeight() - 360.0f + 400.0f;
    const engine::Vec3 at = work.Position();
    // Moves the work area by its centre so that its lower edge lands on bottom. This has to come
    // before SetupPlaceHolder, which measures the band when it is called.
    work.SetPosition({at.x, bottom + boxH / 2.0f, at.z});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The layout flag is set by hand while the window stays 1280 x 720, which is why the
        // portrait cases are still limited by a width of 1280.
        screen.verticalLayout = c.vertical;
        engine::Object* target =
            screen.SetupPlaceHolder(std::make_shared<engine::Texture>(c.pixelW, c.pixelH));
        ASSERT_NE(target, nullptr);
        const auto* sprite = target->GetComponent<PelSprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_NEAR(sprite->Size().x, c.size.x, 0.01f);
        EXPECT_NEAR(sprite->Size().y, c.size.y, 0.01f);
        // The circle reaches half the longer side plus a padding, but a small picture gets the
        // default radius. For 100 x 100 half is 50, so the radius is 100; for 273.6 x 136.8 half
        // is 136.8, and the padding is added.
        const float half = std::max(c.size.x, c.size.y) / 2.0f;
        EXPECT_FLOAT_EQ(target->GetComponent<engine::CircleCollider2D>()->radius,
                        half >= 100.0f ? half + PelluviaController::padding : 100.0f);
        // In portrait the target is centred in the band, 200 below its upper edge; in landscape it
        // stands at a quarter of the width, 320.
        if (c.vertical)
            EXPECT_NEAR(target->LocalPosition().y, bottom - 200.0f, 0.01f) << "centred in the band";
        else
            EXPECT_FLOAT_EQ(target->LocalPosition().x, 320.0f);
        // Removes the target at once, with no step in between, because the same screen builds the
        // next one straight away.
        driver.world.DestroyImmediate(*target);
    }
}

// The card of the task picture (its rimmed plate) stands whole between the work area and the
// navigation bar in portrait, and between the title and the bar in landscape, a padding clear of
// both, whatever the picture's proportions.
TEST_F(TaskChooseAnswersDropTest, ThePicturesCardStandsClearOfTheBarAndTheTitle)
{
    for (const engine::Vec2 window : {engine::Vec2{720.0f, 1280.0f}, engine::Vec2{1280.0f, 720.0f}})
        for (const engine::Vec2 pixels :
             {engine::Vec2{512.0f, 512.0f}, engine::Vec2{400.0f, 900.0f}, engine::Vec2{1400.0f, 500.0f}})
        {
            SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + " wide, picture " +
                         std::to_string(static_cast<int>(pixels.x)) + "x" +
                         std::to_string(static_cast<int>(pixels.y)));
            ::test::TestScreen::UseMetrics(window);
            UseTask(DropJson({}));
            TaskChooseAnswersDropScript& screen = Start<TaskChooseAnswersDropScript>();
            engine::Object* target = screen.SetupPlaceHolder(
                std::make_shared<engine::Texture>(static_cast<int>(pixels.x), static_cast<int>(pixels.y)));
            ASSERT_NE(target, nullptr);
            const engine::Object* plate = target->FindChild("dropPlate");
            ASSERT_NE(plate, nullptr);
            const auto* renderer = plate->GetComponent<engine::MeshRenderer>();
            ASSERT_TRUE(renderer && renderer->mesh);
            const engine::Vec3 size = renderer->mesh->GetBounds().Size();
            const engine::Vec3 at = plate->Position();
            // A tenth of the padding is left as slack, so the check asks for a visible gap without
            // depending on the exact rounding of the layout.
            const float margin = 0.9f * PelluviaController::padding;
            EXPECT_GE(at.y - size.y / 2.0f, PelluviaController::NaviBarTopYPos() + margin) << "above the bar";
            const engine::Object& work = *screen.WorkArea();
            const auto* box = work.GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            const float workBottom = work.Position().y + box->center.y - box->size.y / 2.0f;
            const float workTop = workBottom + box->size.y;
            // In portrait the target lies under the work area, so the area's foot is the limit. In
            // landscape it stands beside the labels and may rise as far as the area's top.
            EXPECT_LE(at.y + size.y / 2.0f, (screen.verticalLayout ? workBottom : workTop) - margin)
                << "below the work area in portrait, below the title in landscape";
            EXPECT_LE(std::abs(at.x) + size.x / 2.0f, PelluviaController::ScreenWidth / 2.0f - margin)
                << "inside the screen";
            // Keeps the card from meeting the limits above merely by becoming tiny: with a shorter
            // window side of 720 its longer side must be at least 144.
            EXPECT_GE(std::max(size.x, size.y), 0.2f * std::min(window.x, window.y)) << "still large";
            driver.world.Destroy(screen.GetObject());
            driver.Step(frame);
        }
}

// A task that deals one word at a time (no "answers_to_show") showed a small word card and a
// small target on an empty screen: the word grows to a large card and the target, with or
// without a picture, fills most of its room, still clear of the bar and inside the screen.
TEST_F(TaskChooseAnswersDropTest, AWordDealtAloneAndItsTargetAreLarge)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
        for (const bool pictured : {false, true})
        {
            SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + " wide" +
                         (pictured ? ", a picture target" : ", no picture"));
            ::test::TestScreen::UseMetrics(window);
            // The -1 leaves "answers_to_show" out, so one word is dealt even though two answers
            // are correct.
            TaskChooseAnswersDropScript& screen = StartDrop({.answers = "CwC", .answersToShow = -1});
            const auto shown = OnTable(screen);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_GE(shown.front()->defaultScale, 1.3f) << "the word's card grows";
            engine::Object* target = screen.imagePlaceholder;
            // Without a picture the target made at the start is examined. With one, a second
            // target is built and its returned pointer is used, so the checks below must go
            // through target and not through the screen's member.
            if (pictured) target = screen.SetupPlaceHolder(std::make_shared<engine::Texture>(256, 256));
            ASSERT_NE(target, nullptr);
            const engine::Object* plate = target->FindChild(pictured ? "dropPlate" : "dropMark");
            ASSERT_NE(plate, nullptr);
            const auto* renderer = plate->GetComponentInChildren<engine::MeshRenderer>();
            ASSERT_TRUE(renderer && renderer->mesh);
            const engine::Vec3 size = renderer->mesh->GetBounds().Size();
            const engine::Vec3 at = plate->Position();
            // Both windows have a shorter side of 720, so the smaller side of the drawn target
            // must be at least 324.
            EXPECT_GE(std::min(size.x, size.y), 0.45f * std::min(window.x, window.y)) << "a large target";
            EXPECT_GE(at.y - size.y / 2.0f, PelluviaController::NaviBarTopYPos()) << "above the bar";
            EXPECT_LE(std::abs(at.x) + size.x / 2.0f, PelluviaController::ScreenWidth / 2.0f) << "on screen";
            // A radius of half the width would reach the edges exactly; 0.45 allows for a little
            // less. A target 324 wide needs a radius of at least 145.8.
            EXPECT_GE(target->GetComponent<engine::CircleCollider2D>()->radius, 0.45f * size.x)
                << "it catches all over";
            driver.world.Destroy(screen.GetObject());
            driver.Step(frame);
        }
}

// Without a picture the target still shows where it catches, as a disc no wider than its
// catching circle, in the band above the navigation bar in portrait.
TEST_F(TaskChooseAnswersDropTest, ATargetWithoutAPictureShowsWhereItCatches)
{
    UseTask(DropJson({}));
    TaskChooseAnswersDropScript& screen = Start<TaskChooseAnswersDropScript>();
    engine::Object& work = *screen.WorkArea();
    const float boxH = work.GetComponent<engine::BoxCollider>()->size.y;
    // The band between the navigation bar and the work area: 150 units, less than the circle.
    const float bottom = PelluviaController::NaviBarHeight() - 360.0f + 150.0f;
    const engine::Vec3 at = work.Position();
    work.SetPosition({at.x, bottom + boxH / 2.0f, at.z});
    for (const bool vertical : {false, true})
    {
        SCOPED_TRACE(vertical ? "portrait" : "landscape");
        screen.verticalLayout = vertical;
        engine::Object* target = screen.SetupPlaceHolder(nullptr);
        ASSERT_NE(target, nullptr);
        const engine::Object* mark = target->FindChild("dropMark");
        ASSERT_NE(mark, nullptr) << "the target shows";
        const auto* renderer = mark->GetComponentInChildren<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->mesh);
        const engine::Vec3 size = renderer->mesh->GetBounds().Size();
        const float radius = target->GetComponent<engine::CircleCollider2D>()->radius;
        // Only portrait is held in by the band: there the disc is 150 less one padding wide, which
        // leaves half a padding above and below. In landscape it is as wide as the catching
        // circle.
        EXPECT_NEAR(size.x, vertical ? 150.0f - PelluviaController::padding : 2.0f * radius, 0.5f)
            << "in portrait half a padding clear of the bar and the work area";
        EXPECT_NEAR(size.x, size.y, 0.5f) << "a disc";
        EXPECT_NEAR(mark->Position().x, target->Position().x, 0.01f);
        EXPECT_NEAR(mark->Position().y, target->Position().y, 0.01f);
        driver.world.DestroyImmediate(*target);
    }
}

// The colour a plain quad shows: its 2 x 2 texture's, as the renderer tints it.
static engine::Color QuadColour(const engine::Object& quad)
{
    const auto* renderer = quad.GetComponent<engine::MeshRenderer>();
    // A quad that lacks any of these parts gives a fully transparent black, so a missing rim fails
    // the check for an opaque colour and doesn't crash the test.
    if (!renderer || !renderer->material || !renderer->material->mainTexture) return {0, 0, 0, 0};
    // One texel stands for the whole quad, which holds only while the texture is of a single
    // colour.
    const engine::Color texel = renderer->material->mainTexture->GetPixel(0, 0);
    const engine::Color tint = renderer->GetColor();
    // Texture and tint are multiplied channel by channel: a texel of 0.5 under a tint of 0.5 shows
    // as 0.25. Reading only one of them would give the wrong colour whenever the other isn't
    // white.
    return {texel.r * tint.r, texel.g * tint.g, texel.b * tint.b, texel.a * tint.a};
}

// The target is drawn so that it stands out of the lesson's pale scene: a rim of strong
// contrast round the picture, or round a filled plate with a ring inside when there is none.
TEST_F(TaskChooseAnswersDropTest, TheTargetStandsOutOfThePaleScene)
{
    struct Case
    {
        const char* name;
        bool withPicture;
        const char* plate;
    };
    const Case cases[] = {{"picture", true, "dropPlate"}, {"no picture", false, "dropMark"}};
    const engine::Color paleScene = ColorUtils::HexToColor("E8F1F3");
    UseTask(DropJson({}));
    TaskChooseAnswersDropScript& screen = Start<TaskChooseAnswersDropScript>();
    // Landscape is set by hand so that the band under the work area doesn't limit the target and
    // the disc keeps its full width.
    screen.verticalLayout = false;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::Object* target =
            screen.SetupPlaceHolder(c.withPicture ? std::make_shared<engine::Texture>(300, 200) : nullptr);
        ASSERT_NE(target, nullptr);
        const engine::Object* plate = target->FindChild(c.plate);
        ASSERT_NE(plate, nullptr) << "the target is drawn";
        const engine::Color rim = QuadColour(*plate);
        // The contrast below is computed from the rim's own colour, which is what the child sees
        // only if nothing shines through it.
        EXPECT_FLOAT_EQ(rim.a, 1.0f) << "an opaque rim";
        EXPECT_GE(ColorUtils::ContrastRatio(rim, paleScene), 3.0f) << "the rim stands out of the scene";
        const auto* renderer = plate->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->mesh);
        const engine::Vec3 size = renderer->mesh->GetBounds().Size();
        if (c.withPicture)
        {
            const engine::Vec2 picture = target->GetComponent<PelSprite>()->Size();
            EXPECT_GT(size.x, picture.x) << "the rim shows round the picture";
            EXPECT_GT(size.y, picture.y);
            // The plate is a child of the target that carries the picture, so a positive local z
            // puts it farther back than the picture.
            EXPECT_GT(plate->LocalPosition().z, 0.0f) << "behind the picture";
            ASSERT_FALSE(plate->Children().empty()) << "a card inside the rim, behind a clear picture";
            // The first child is the card inside the rim. It has to differ from the rim, or the
            // rim would not be seen as an edge round it.
            EXPECT_GE(ColorUtils::ContrastRatio(QuadColour(*plate->Children().front()), rim), 2.0f);
        }
        else
        {
            // The default radius of 100 gives a circle 200 wide.
            EXPECT_GE(size.x, 200.0f) << "as wide as the catching circle";
            std::vector<engine::Color> inside;
            // The colours are collected in the order of the children, and the checks below rely on
            // the fill being the first of them.
            for (const auto& layer : plate->Children())
                inside.push_back(QuadColour(*layer));
            ASSERT_GE(inside.size(), 2u) << "a fill and a ring inside the rim";
            EXPECT_GE(ColorUtils::ContrastRatio(inside.front(), rim), 2.0f)
                << "the fill is set off from the rim";
            // The ring repeats the rim's colour exactly. Both colours come from the same
            // calculation, so an exact comparison is enough to find it among the layers.
            EXPECT_TRUE(std::find(inside.begin(), inside.end(), rim) != inside.end()) << "a ring inside";
        }
        driver.world.DestroyImmediate(*target);
    }
}

// The task has one correct answer, so a single drop completes it with two wrong labels left. They
// fly off and are switched off, unless "keep_answers_on_done" is set; then they stay at their
// places.
TEST_F(TaskChooseAnswersDropTest, TheLastCorrectDropClearsTheTableUnlessItKeepsTheAnswers)
{
    for (const bool keep : {false, true})
    {
        SCOPED_TRACE(keep ? "kept" : "cleared");
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        TaskChooseAnswersDropScript& screen = StartDrop({.answers = "Cww", .answersToShow = 3, .keep = keep});
        ItemAnim* correct = FirstOnTable(screen, true);
        ASSERT_NE(correct, nullptr);
        DropOnTarget(screen, *correct);
        ASSERT_TRUE(screen.isCorrectAllAnswers);
        Run(0.8);
        // The list is taken while both wrong labels are still active. Asked for after the longer
        // wait, OnTable would leave out the ones that are gone, and there would be nothing left to
        // check.
        const auto shown = OnTable(screen);
        ASSERT_EQ(shown.size(), 2u);
        Run(1.2);
        for (const ItemAnim* label : shown)
        {
            const engine::Vec3 at = label->GetObject().LocalPosition();
            // A label counts as still on the table only if both coordinates match its start. With
            // keep set it must not have moved; without it, it must have left.
            const bool onTable = std::abs(at.x - label->startPosition.x) < 0.01f &&
                                 std::abs(at.y - label->startPosition.y) < 0.01f;
            EXPECT_EQ(onTable, keep);
            EXPECT_EQ(label->GetObject().ActiveInHierarchy(), keep) << "a label that flew off is gone";
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// With a minimum of 1 the task counts as done after the first of three correct drops, but the
// table isn't closed and further drops still count.
TEST_F(TaskChooseAnswersDropTest, AMinimumOfCorrectDropsFinishesEarlyAndPlayGoesOn)
{
    TaskChooseAnswersDropScript& screen =
        StartDrop({.answers = "CCCw", .answersToShow = 4, .easy = true, .minimum = 1});
    ASSERT_FALSE(screen.choiceSingle);
    // The pointer is used without a check, which holds because all four answers are dealt and
    // three of them are correct.
    DropOnTarget(screen, *FirstOnTable(screen, true));
    EXPECT_TRUE(screen.isCorrectAllAnswers) << "one of three correct drops is enough";
    ItemAnim* next = FirstOnTable(screen, true);
    ASSERT_NE(next, nullptr);
    DropOnTarget(screen, *next);
    EXPECT_TRUE(next->isSelected) << "the child may go on dropping";
    // The count runs down from all three correct answers, not from the minimum: 3 less 2 drops
    // leaves 1, although the task was already done after the first.
    EXPECT_EQ(screen.correctAnswersLeft, 1);
    EXPECT_EQ(screen.SelectedAnswCount(), 2);
}

// First plays one drop and leaves, to see what is stored, and then starts new screens from stored
// ids. A restored answer must count as dropped and must not be dealt again, and ids that make no
// sense must be left out with a warning.
TEST_F(TaskChooseAnswersDropTest, DroppedAnswersAreSavedAndStayOffTheTable)
{
    {
        // The inner block ends the reference's life together with the screen, so nothing below can
        // use it by accident.
        TaskChooseAnswersDropScript& screen = StartDrop({.easy = true});
        DropOnTarget(screen, *FirstOnTable(screen, true));
        Leave(screen);
    }
    ASSERT_NE(Stored(), nullptr);
    ASSERT_TRUE(Stored()->answerIds.has_value());
    // A copy, because the cases below replace the lesson result that holds the stored ids.
    const std::vector<std::int32_t> saved = *Stored()->answerIds;
    ASSERT_EQ(saved.size(), 1u);

    struct Case
    {
        const char* name;
        std::vector<std::int32_t> ids;
        int left;
        bool complete;
        int warnings;
    };
    // The number left is 2 less the distinct correct ids. In {99, 1, 1} the unknown 99 and the
    // second 1 each bring a warning and only one id 1 counts, so one answer is left and there are
    // two warnings.
    const Case cases[] = {
        {"the saved drop", saved, 1, false, 0},
        {"every correct answer", {1, 3}, 0, true, 0},
        {"an unknown id and a repeat are dropped", {99, 1, 1}, 1, false, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const bool easy : {true, false})
        {
            SCOPED_TRACE(easy ? "easy" : "normal");
            // The order matters: the new lesson result comes first, then the task, then the stored
            // ids, and the screen last, since it reads them while it starts. The log capture is
            // set up before Start for the same reason.
            LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
            UseTask(DropJson({.easy = easy}));
            StoreResult(c.ids);
            engine::LogCapture capture;
            TaskChooseAnswersDropScript& screen = Start<TaskChooseAnswersDropScript>();
            Run(0.5);
            EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "stored answer id"), c.warnings);
            EXPECT_EQ(screen.correctAnswersLeft, c.left);
            // The default task has two correct answers, so those selected and those left add up to
            // 2.
            EXPECT_EQ(screen.SelectedAnswCount(), 2 - c.left);
            EXPECT_EQ(screen.isCorrectAllAnswers, c.complete);
            for (const ItemAnim* label : OnTable(screen))
                EXPECT_FALSE(label->isSelected) << "a dropped answer is not dealt again";
            // A task restored as complete clears its wrong labels just as the last drop does. With
            // one answer restored, four are still in play, which is enough for a full deal of
            // three.
            if (c.complete)
            {
                Run(2.0);
                EXPECT_TRUE(OnTable(screen).empty()) << "the wrong ones flew off and are gone";
            }
            else
                EXPECT_EQ(OnTable(screen).size(), 3u);
            driver.world.Destroy(screen.GetObject());
            driver.Step(frame);
        }
    }
}

// The helper hand plays the task by itself, with no pointer input from the test. It has to find
// and drop both correct answers in each mode, including answers that are dealt only after an
// earlier one has gone.
TEST_F(TaskChooseAnswersDropTest, TheHandDropsEveryCorrectAnswerInAnAutomaticTest)
{
    // Each spec has two correct answers, so all cases share the expected score of 10. The last one
    // shows a single label at a time, so the hand has to wait for the next deal between its drops.
    const std::pair<const char*, DropSpec> cases[] = {
        {"easy", {.easy = true}},
        {"normal", {}},
        {"easy without answers to show, keeping the answers",
         {.answers = "CCw", .answersToShow = -1, .easy = true, .keep = true}},
    };
    for (const auto& [name, spec] : cases)
    {
        SCOPED_TRACE(name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        UseTask(DropJson(spec));
        // Both switches, this flag on the task and the automatic test setting, are set before the
        // screen starts.
        task->isShowHandHelper = true;
        Settings::SetAutoTest(true);
        TaskChooseAnswersDropScript& screen = Start<TaskChooseAnswersDropScript>();
        screen.StartAutoTestByHelper();
        // Long enough for the hand to carry both labels one after the other; the counts are read
        // only once this time is over.
        Run(15.0);
        EXPECT_EQ(screen.correctAnswersLeft, 0);
        EXPECT_TRUE(screen.isCorrectAllAnswers);
        EXPECT_EQ(screen.TaskAdditionalScore(), 10);
        // Goes through all the labels and not just those on the table, so a wrong label that was
        // dropped and switched off would be noticed too.
        for (const engine::Object* label : screen.answerObjects)
        {
            const auto* anim = label->GetComponent<ItemAnim>();
            EXPECT_EQ(anim->isSelected, anim->isMarked) << "only the correct labels went in";
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
        // The hand keeps state outside the screen, so destroying the screen isn't enough; without
        // this reset the next case would begin with what this one left.
        HandHelper::ResetForTests();
    }
}

// Here the hand only shows the move: it carries the label to the target and back, and nothing may
// be counted or left in the drag state.
TEST_F(TaskChooseAnswersDropTest, TheHandsDemonstrationBringsTheLabelBack)
{
    TaskChooseAnswersDropScript& screen = StartDrop({});
    ItemAnim* label = FirstOnTable(screen, true);
    ASSERT_NE(label, nullptr);
    // The home place is kept in local coordinates and the goal in world coordinates, since the
    // first is compared with LocalPosition and the second with Position.
    const engine::Vec3 home = label->GetObject().LocalPosition();
    const engine::Vec3 goal = screen.imagePlaceholder->Position();
    ASSERT_TRUE(screen.AnimHelperT(label->itemId));
    float nearest = 1e9f;
    // Steps one frame at a time, 480 in all, because the closest approach happens somewhere in the
    // middle and only a reading after each step can catch it.
    for (int f = 0; f < 8 * 60; ++f)
    {
        driver.Step(frame);
        const engine::Vec3 at = label->GetObject().Position();
        nearest = std::min(nearest, std::hypot(at.x - goal.x, at.y - goal.y));
    }
    // Sixty is well inside the default catching radius of 100. The label therefore really passes
    // through the place where a child's drop would count, which gives the checks below their
    // meaning: it still must not be selected.
    EXPECT_LT(nearest, 60.0f) << "the hand shows the way to the target";
    EXPECT_FALSE(label->isSelected);
    EXPECT_EQ(screen.correctAnswersLeft, 2);
    EXPECT_EQ(screen.dragObj, nullptr);
    EXPECT_NEAR(label->GetObject().LocalPosition().x, home.x, 0.01f);
    EXPECT_NEAR(label->GetObject().LocalPosition().y, home.y, 0.01f);
}

} // namespace
} // namespace pelluvia::test

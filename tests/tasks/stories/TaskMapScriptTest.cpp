#include "tasks/stories/TaskMapScript.h"

#include "content/CurrentTask.h"
#include "content/LessonResult.h"
#include "content/TaskAnimatedStoryResult.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "tasks/stories/Visibility.h"
#include "tasks/toolkit/AnimStoryProgress.h"
#include "tasks/toolkit/SpineAnimControl.h"
#include "tests/support/SourceDir.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "app/LetterForms.h"
#include "app/TextUtils.h"
#include "ui/widgets/CustomKeyboard.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/TextByLetters.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

storyImage Object(std::string id, std::string data, engine::Vec2 at)
{
    storyImage image;
    image.id = std::move(id);
    image.size = {200.0f, 200.0f};
    image.position = {at.x, at.y, 1.0f};
    image.data = data;
    for (std::size_t from = 0; from <= data.size();)
    {
        const std::size_t end = std::min(data.find(';', from), data.size());
        if (end > from) image.dataArr.push_back(data.substr(from, end - from));
        from = end + 1;
    }
    return image;
}

// A map over a 1600 x 900 canvas whose one frame lasts a second.
class TaskMapScriptTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        map.taskId = 1;
        map.lesson = lesson;
        map.isShowHandHelper = false;
        map.isBibleHintPanel = false;
        map.isAnimatedStory = true;
        map.view = TaskAnimatedStory::View::TaskMap;
        map.isProgressArea = false;
        map.isShowNaviPanelAlways = true;
        map.bg_size = {1600.0f, 900.0f};
        storyFrame only;
        only.start_timestamp = 0.0f;
        only.end_timestamp = 1.0f;
        only.start_size = only.end_size = {1600.0f, 900.0f};
        only.start_position = only.end_position = {800.0f, 450.0f};
        only.phraseText = u"Where did Jonah go?";
        map.FramesData = {only};
        taskObject->GetComponent<CurrentTask>()->task = &map;
        Task::SetCurrentTask(&map);
    }

    void Answers()
    {
        map.storyImages = {Object("10", "answ_c", {300, 450}), Object("11", "answ_w", {800, 450}),
                           Object("12", "answ_w;soundeffect", {1300, 450})};
        map.isSingleAnswer = false;
    }

    TaskMapScript& Start()
    {
        engine::Object& obj = driver.world.CreateObject("TaskMap", taskObject);
        TaskMapScript& screen = obj.AddComponent<TaskMapScript>();
        Run(0.1);
        screen.RunTaskSafe(false);
        return screen;
    }

    // A map of one text with a gap and a keyboard at the bottom, started.
    TaskMapScript& StartWithBottomKeyboard()
    {
        storyImage text = Object("20", "insert_ltrs1_2", {800, 300});
        text.textContent = u"Go to (Nineveh)";
        map.storyImages = {text, Object("22", "keyb_bottom", {800, 800})};
        return Start();
    }

    // The lower edge of the lowest cell of a letter text, screen units.
    static float LowestCellEdge(const TextByLetters& text)
    {
        float lowest = 1e9f;
        for (const auto& handle : text.verseLettersObjs)
            if (const engine::Object* cell = handle.Get())
                lowest = std::min(lowest, cell->Position().y - TextByLetters::cellHeight *
                                                                   std::abs(cell->LossyScale().y) / 2.0f);
        return lowest;
    }

    // The top of the keyboard at the bottom as a child sees it: of its plate and of its keys.
    static float KeyboardTop(const TaskMapScript& screen)
    {
        float top = -1e9f;
        const engine::Object* strip = screen.GetObject().FindChild("keybObj");
        if (!strip) return top;
        std::vector<const engine::Object*> open{strip};
        while (!open.empty())
        {
            const engine::Object* at = open.back();
            open.pop_back();
            // A hidden part (the zoomed letter shown over a held key) is not seen.
            if (!at->ActiveInHierarchy()) continue;
            for (const auto& child : at->Children())
                open.push_back(child.get());
            const engine::Vec3 scale = at->LossyScale();
            if (const auto* box = at->GetComponent<engine::BoxCollider>())
                top = std::max(top, at->Position().y + (box->center.y + box->size.y / 2.0f) * scale.y);
            if (const auto* plate = at->GetComponent<engine::MeshRenderer>(); plate && plate->mesh)
                for (const engine::Vec3& v : plate->mesh->vertices)
                    top = std::max(top, at->Position().y + v.y * scale.y);
        }
        return top;
    }

    // A boat and a house reaching the lower and right edges of the one frame's 1600 x 900
    // viewport, on a sea as large as the canvas; `withText`: the text over them, its keyboard at
    // the bottom.
    void BoatAndHouseOnTheSea(bool withText)
    {
        map.FramesData.front().start_position = map.FramesData.front().end_position = {0.0f, 0.0f};
        storyImage sea = Object("1", "", {0, 0});
        sea.size = {1600.0f, 900.0f};
        sea.position.z = 0.0f;
        sea.imagePath = "/pictures/sea.png";
        storyImage boat = Object("2", "", {400, 450});
        boat.size = {400.0f, 400.0f};
        boat.imagePath = "/pictures/boat.png";
        storyImage house = Object("3", "tail_ltrs1", {1200, 450});
        house.size = {400.0f, 400.0f};
        house.imagePath = "/pictures/house.png";
        storyImage words = Object("4", "insert_ltrs1_1;keyb_bottom", {420, 200});
        words.size = {760.0f, 160.0f};
        words.textContent = u"Jonah went to (Nineveh).";
        for (const char* picture : {"/pictures/sea.png", "/pictures/boat.png", "/pictures/house.png"})
            WriteData(picture, ::test::ResourceText("Spine/girl/skeleton.png"));
        map.storyImages = {sea, boat, house};
        if (withText) map.storyImages.push_back(words);
    }

    static void Tap(int idx) { Visibility::OnClickVisibility.Raise(idx); }

    // Answer `idx` gets the girl figure, whose animations "pick" and "pick_" select and deselect
    // it.
    void GiveTheAnswerAFigure(std::size_t idx)
    {
        prSpine spine;
        spine.id = 1;
        spine.texturePaths = {"/pictures/girl_spine.png"};
        spine.dataPath = "/pictures/girl_spine_atlas.txt";
        spine.jsonPath = "/pictures/girl_spine.json";
        spine.animationNames = {"0_idle"};
        std::string atlas = ::test::ResourceText("Spine/girl/skeleton_atlas.txt");
        atlas.replace(0, atlas.find('\n'), "girl_spine.png");
        std::string json = ::test::ResourceText("Spine/girl/skeleton_json.json");
        for (const auto& [from, to] :
             {std::pair{"\"2_thumb\"", "\"pick\""}, std::pair{"\"4_ask\"", "\"pick_\""}})
            json.replace(json.find(from), std::string_view(from).size(), to);
        WriteData(spine.texturePaths.front(), ::test::ResourceText("Spine/girl/skeleton.png"));
        WriteData(spine.dataPath, atlas);
        WriteData(spine.jsonPath, json);
        storyImage& answer = map.storyImages[idx];
        answer.storySpine = spine;
        answer.animSpineId = 1;
        answer.animName = "pick";
        map.animationsIdMap = {{answer.id, 0}};
    }

    TaskAnimatedStory map;
};

// Taps while the story plays do nothing; once it has ended, the right answer alone is right,
// a wrong one as well makes the answers wrong, and taking it back makes them right again.
TEST_F(TaskMapScriptTest, AnswersAreCheckedOnlyOnceTheStoryStopsAndFollowEveryToggle)
{
    Answers();
    TaskMapScript& screen = Start();
    Tap(0);
    Run(0.3);
    EXPECT_FALSE(map.storyImages[0].isSelected) << "a tap during playback does nothing";
    Run(2.5);
    ASSERT_TRUE(screen.EndPlay());
    EXPECT_FALSE(screen.IsAnswersCorrect()) << "the right answer is not chosen yet";
    EXPECT_EQ(screen.NotAnswerSelectCount(), 3);

    Tap(0);
    Run(0.3);
    EXPECT_TRUE(map.storyImages[0].isSelected);
    EXPECT_TRUE(screen.IsAnswersCorrect());
    EXPECT_EQ(screen.NotAnswerSelectCount(), 2);
    EXPECT_EQ(screen.SelectionRes(), "10,");
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
}

// A map of pictures and a subtitle alone, nothing to tap or type: once its frame has played it
// is done, the way on open, where it stayed open with nothing that reacts.
TEST_F(TaskMapScriptTest, AMapWithNothingToAnswerIsDoneOnceItsFrameHasPlayed)
{
    // As the reader leaves a task of the map view: not a plain story, whose end would be its done.
    map.isAnimatedStory = false;
    map.storyImages = {Object("1", "", {800, 450})};
    TaskMapScript& screen = Start();
    Run(0.3);
    EXPECT_NE(screen.currStatus, TaskResult::Status::Done) << "not before the frame is seen";
    Run(2.5);
    ASSERT_TRUE(screen.EndPlay());
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
}

// An answer's id is that of its "answ" entry, also when another entry comes first.
TEST_F(TaskMapScriptTest, ARightAnswerCountsWhereverItsEntryStands)
{
    map.storyImages = {Object("10", "soundeffect;answ_c", {300, 450}), Object("11", "answ_w", {800, 450})};
    map.isSingleAnswer = false;
    TaskMapScript& screen = Start();
    Run(2.8);
    ASSERT_TRUE(screen.EndPlay());
    Tap(0);
    Run(0.3);
    EXPECT_TRUE(map.storyImages[0].isSelected);
    EXPECT_TRUE(screen.IsAnswersCorrect());
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
}

// The answers stay open only while they are wrong: a wrong choice, then the right one.
TEST_F(TaskMapScriptTest, AWrongChoiceKeepsTheMapOpenUntilItIsTakenBack)
{
    Answers();
    TaskMapScript& screen = Start();
    Run(2.8);
    Tap(1);
    Run(0.3);
    EXPECT_FALSE(screen.IsAnswersCorrect());
    EXPECT_EQ(screen.SelectionRes(), "11,");
    Tap(0);
    Run(0.3);
    EXPECT_FALSE(screen.IsAnswersCorrect()) << "a wrong answer is still chosen";
    Tap(1);
    Run(0.3);
    EXPECT_TRUE(screen.IsAnswersCorrect());
    EXPECT_EQ(screen.SelectionRes(), "10,");
    screen.SaveResult();
    const auto* saved = dynamic_cast<const TaskAnimatedStoryResult*>(LessonResult::GetTaskResult(&map));
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->selections.has_value());
    EXPECT_EQ(*saved->selections, u"10,");
}

// The automatic test's hand taps the answer that brings the map nearer to right: first the
// right answer not yet chosen, then a wrong one chosen; nothing while the story plays or once
// the answers are right.
TEST_F(TaskMapScriptTest, TheHandTapsTheAnswerThatIsStillWrong)
{
    Answers();
    TaskMapScript& screen = Start();
    Run(0.3);
    EXPECT_EQ(screen.AnswerForTheHand(), -1) << "the answers are not open during playback";
    Run(2.5);
    struct Step
    {
        int tap;      // -1: none
        int expected; // the answer the hand goes to next
    };
    const std::vector<Step> steps{{-1, 0}, {2, 0}, {0, 2}, {2, -1}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.tap);
        if (step.tap >= 0) Tap(step.tap);
        Run(0.3);
        EXPECT_EQ(screen.AnswerForTheHand(), step.expected);
    }
    EXPECT_TRUE(screen.IsAnswersCorrect());
}

// Choosing an answer plays its select animation, taking it back its deselect animation.
TEST_F(TaskMapScriptTest, AChosenAnswerPlaysItsSelectAnimationAndATakenBackOneItsDeselect)
{
    Answers();
    GiveTheAnswerAFigure(1);
    TaskMapScript& screen = Start();
    Run(2.8);
    ASSERT_EQ(screen.SkeletonObjs().size(), 1u);
    const auto* control = screen.SkeletonObjs().front().Get()->GetComponent<SpineAnimControl>();
    ASSERT_NE(control, nullptr);
    Tap(1);
    Run(0.1);
    ASSERT_TRUE(map.storyImages[1].isSelected);
    EXPECT_TRUE(control->IsPlaying("pick"));
    EXPECT_FALSE(control->IsPlaying("pick_"));
    Run(0.7);
    Tap(1);
    Run(0.1);
    ASSERT_FALSE(map.storyImages[1].isSelected);
    EXPECT_TRUE(control->IsPlaying("pick_"));
    EXPECT_FALSE(control->IsPlaying("pick"));
}

// A second tap within 0.2 s of the first is dropped; an index outside the objects is refused.
TEST_F(TaskMapScriptTest, ATapRightAfterAnotherIsDropped)
{
    Answers();
    TaskMapScript& screen = Start();
    Run(2.8);
    Tap(1);
    Run(0.05);
    Tap(0);
    Run(0.3);
    EXPECT_TRUE(map.storyImages[1].isSelected);
    EXPECT_FALSE(map.storyImages[0].isSelected);
    Tap(7);
    Tap(-1);
    Run(0.3);
    EXPECT_EQ(screen.SelectionRes(), "11,");
}

// A text to complete in a bubble: the keyboard's letters fill its cells; a complete text
// leaves no word to insert and makes the task done.
TEST_F(TaskMapScriptTest, TypedLettersCompleteTheTextInTheBubble)
{
    storyImage text = Object("20", "insert_ltrs1_2", {800, 300});
    text.textContent = u"Go to (Nineveh)";
    map.storyImages = {text, Object("21", "tail_ltrs1", {700, 600}), Object("22", "keyb_bottom", {800, 800})};
    TaskMapScript& screen = Start();
    ASSERT_EQ(screen.TextsByLetters().size(), 1u);
    ASSERT_NE(screen.Keyboard(), nullptr);
    EXPECT_EQ(screen.SelectedTextByLetter(), 0);
    Run(2.8);
    EXPECT_EQ(screen.NotInsertWordsCount(), 1);
    for (const char16_t c : std::u16string(u"NINEVEH"))
        screen.OnMouseUpButton(std::u16string(1, c), -1);
    Run(0.5);
    EXPECT_EQ(screen.NotInsertWordsCount(), 0);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
    screen.SaveResult();
    const auto* saved = dynamic_cast<const TaskAnimatedStoryResult*>(LessonResult::GetTaskResult(&map));
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->textByLettersRes.has_value());
    ASSERT_EQ(saved->textByLettersRes->size(), 1u);
    EXPECT_NE(saved->textByLettersRes->front().find(u"NINEVEH"), std::u16string::npos);
}

// An Arabic word's cells hold its letters alone: the keys carry those same letters, so pressing
// the key of each missing letter completes the word.
TEST_F(TaskMapScriptTest, TheKeysOfAnArabicWordTypeItsCells)
{
    storyImage text = Object("20", "insert_ltrs1_2", {800, 300});
    text.textContent = u"(\u062D\u0644\u0645)";
    map.storyImages = {text, Object("22", "keyb_bottom", {800, 800})};
    TaskMapScript& screen = Start();
    ASSERT_NE(screen.Keyboard(), nullptr);
    Run(2.8);
    ASSERT_EQ(screen.NotInsertWordsCount(), 1);
    const std::u16string word = LetterForms::Apart(u"\u062D\u0644\u0645");
    for (const char16_t letter : word)
    {
        int pressed = 0;
        for (const engine::Object* key : screen.Keyboard()->GetButtonsObjs())
            if (key && CustomKeyboard::KeyLetter(*key) == std::u16string(1, letter))
            {
                screen.OnMouseUpButton(CustomKeyboard::KeyLetter(*key), -1);
                ++pressed;
                break;
            }
        EXPECT_EQ(pressed, 1) << "no key for a letter of the word";
    }
    Run(0.5);
    EXPECT_EQ(screen.NotInsertWordsCount(), 0);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
}

// Right answers at a pausing frame end let the story go on.
TEST_F(TaskMapScriptTest, RightAnswersResumeAPausedMap)
{
    Answers();
    map.pauseAtFrameEnds = true;
    storyFrame second = map.FramesData.front();
    second.start_timestamp = 1.0f;
    second.end_timestamp = 2.0f;
    second.phraseText = u"And then?";
    map.FramesData.push_back(second);
    TaskMapScript& screen = Start();
    Run(1.5);
    ASSERT_TRUE(screen.IsPausedMoving());
    EXPECT_FALSE(screen.IsAnswersCorrect());
    Tap(0);
    Run(0.3);
    EXPECT_TRUE(screen.IsAnswersCorrect());
    EXPECT_FALSE(screen.IsPausedMoving()) << "the story goes on";
}

// The keys of a keyboard at the bottom stand a padding clear of the navigation bar.
TEST_F(TaskMapScriptTest, TheBottomKeyboardsKeysStandClearOfTheBar)
{
    const engine::Object* strip = StartWithBottomKeyboard().GetObject().FindChild("keybObj");
    ASSERT_NE(strip, nullptr);
    float lowest = 1e9f;
    std::vector<const engine::Object*> open{strip};
    while (!open.empty())
    {
        const engine::Object* at = open.back();
        open.pop_back();
        for (const auto& child : at->Children())
            open.push_back(child.get());
        if (const auto* box = at->GetComponent<engine::BoxCollider>())
            lowest = std::min(lowest, at->Position().y + box->center.y * at->LossyScale().y -
                                          box->size.y * at->LossyScale().y / 2.0f);
    }
    ASSERT_LT(lowest, 1e8f) << "keys";
    // A key's wooden lip is drawn below its box: the box keeps a whole padding to spare.
    EXPECT_GE(lowest, PelluviaController::NaviBarTopYPos() + PelluviaController::padding);
}

// Letter texts without a letter to type get no keyboard, at the bottom or beside their text: it
// was a row of one key, a backspace with nothing to erase, on its own plate.
TEST_F(TaskMapScriptTest, TextsWithoutLettersGetNoKeyboard)
{
    for (const char* keyboard : {"keyb_bottom", "keyb_right"})
    {
        SCOPED_TRACE(keyboard);
        storyImage text = Object("20", "insert_ltrs1_2", {800, 300});
        text.textContent = u"(...) !";
        map.storyImages = {text, Object("22", keyboard, {800, 800})};
        TaskMapScript& screen = Start();
        Run(0.5);
        EXPECT_EQ(screen.GetObject().FindChild("keybObj"), nullptr);
        EXPECT_EQ(screen.GetObject().GetComponentInChildren<CustomKeyboard>(true), nullptr);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A keyboard at the bottom stands on a plate that lies behind every key and covers it, so the
// map and the lesson's picture never show through between the letters; it is as wide as the
// keys, a padding round them, not a long empty band round a short word's few keys.
TEST_F(TaskMapScriptTest, TheBottomKeyboardStandsOnAPlateBehindItsKeys)
{
    const engine::Object* strip = StartWithBottomKeyboard().GetObject().FindChild("keybObj");
    ASSERT_NE(strip, nullptr);
    const engine::Object* plate = strip->FindChild("keybPlate");
    ASSERT_NE(plate, nullptr);
    const auto* renderer = plate->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->material && renderer->mesh);
    engine::Vec3 low{1e9f}, high{-1e9f};
    for (const engine::Vec3& v : renderer->mesh->vertices)
    {
        const engine::Vec3 scale = plate->LossyScale();
        const engine::Vec3 at{plate->Position().x + v.x * scale.x, plate->Position().y + v.y * scale.y, 0.0f};
        low = {std::min(low.x, at.x), std::min(low.y, at.y), 0.0f};
        high = {std::max(high.x, at.x), std::max(high.y, at.y), 0.0f};
    }
    int keys = 0;
    float keysLow = 1e9f, keysHigh = -1e9f;
    std::vector<const engine::Object*> open{strip};
    while (!open.empty())
    {
        const engine::Object* at = open.back();
        open.pop_back();
        for (const auto& child : at->Children())
            open.push_back(child.get());
        const auto* box = at->GetComponent<engine::BoxCollider>();
        if (!box) continue;
        ++keys;
        SCOPED_TRACE(at->Name());
        const engine::Vec3 scale = at->LossyScale();
        const float cx = at->Position().x + box->center.x * scale.x;
        const float cy = at->Position().y + box->center.y * scale.y;
        EXPECT_GE(cx - box->size.x * scale.x / 2.0f, low.x);
        EXPECT_LE(cx + box->size.x * scale.x / 2.0f, high.x);
        EXPECT_GE(cy - box->size.y * scale.y / 2.0f, low.y);
        EXPECT_LE(cy + box->size.y * scale.y / 2.0f, high.y);
        EXPECT_LT(at->Position().z, plate->Position().z) << "the key stands in front of the plate";
        keysLow = std::min(keysLow, cx - box->size.x * scale.x / 2.0f);
        keysHigh = std::max(keysHigh, cx + box->size.x * scale.x / 2.0f);
    }
    ASSERT_GT(keys, 0);
    const float p = PelluviaController::padding;
    EXPECT_LE(high.x - low.x, keysHigh - keysLow + 2.5f * p) << "the plate hugs the keys";
    EXPECT_EQ(renderer->material->color.a, 1.0f) << "nothing of the map shows through";
}

// The plate of a keyboard at the bottom keeps a padding above the navigation bar on a wide
// window and on a tall one, for a short word's few keys and a longer one's: it reached down to
// the bar's edge.
TEST_F(TaskMapScriptTest, TheBottomKeyboardsPlateKeepsAPaddingAboveTheBar)
{
    struct Case
    {
        float width, height;
        const char16_t* word;
    };
    for (const Case c : {Case{1280.0f, 720.0f, u"(Jon)"}, Case{720.0f, 1280.0f, u"(Jon)"},
                         Case{720.0f, 1280.0f, u"Go to (Nineveh)"}})
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.word) + " at " + std::to_string(c.width));
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        storyImage text = Object("20", "insert_ltrs1_2", {800, 300});
        text.textContent = c.word;
        map.storyImages = {text, Object("22", "keyb_bottom", {800, 800})};
        TaskMapScript& screen = Start();
        Run(0.5);
        const engine::Object* strip = screen.GetObject().FindChild("keybObj");
        const engine::Object* plate = strip ? strip->FindChild("keybPlate") : nullptr;
        ASSERT_NE(plate, nullptr);
        float lowest = 1e9f;
        for (const engine::Vec3& v : plate->GetComponent<engine::MeshRenderer>()->mesh->vertices)
            lowest = std::min(lowest, plate->Position().y + v.y * plate->LossyScale().y);
        EXPECT_GE(lowest, PelluviaController::NaviBarTopYPos() + PelluviaController::padding - 0.01f);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A letter text's cells grow to a size read at a glance on a wide window and on a tall one (where
// the canvas is fitted to the width), inside the window, under the header and above the keyboard,
// its tail re-aimed from its lower edge at the figure; cells already that large keep the lesson's
// size.
TEST_F(TaskMapScriptTest, ALetterTextGrowsToAReadableSizeOnEveryWindow)
{
    struct Case
    {
        float width, height;
        engine::Vec2 box; // the text's box on the 1600 x 900 canvas
        bool grows;
        float y = 750.0f; // where the lesson draws the text; 1230: down where the keyboard stands
    };
    for (const Case c :
         {Case{1280.0f, 720.0f, {300.0f, 120.0f}, true}, Case{720.0f, 1280.0f, {300.0f, 120.0f}, true},
          Case{1280.0f, 720.0f, {300.0f, 120.0f}, true, 1230.0f},
          Case{1280.0f, 720.0f, {1400.0f, 300.0f}, false}})
    {
        SCOPED_TRACE(c.height);
        SCOPED_TRACE(c.box.x);
        SCOPED_TRACE(c.y);
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        storyImage text = Object("20", "insert_ltrs1_2", {1400, c.y});
        text.size = c.box;
        text.textContent = u"Go to (Nineveh)";
        storyImage house = Object("21", "tail_ltrs1", {1900, 1000});
        map.storyImages = {text, house, Object("22", "keyb_bottom", {800, 800})};
        TaskMapScript& screen = Start();
        const TextByLetters* board = screen.GetObject().GetComponentInChildren<TextByLetters>(true);
        ASSERT_NE(board, nullptr);
        const engine::Object& object = board->GetObject();
        const engine::Object& host = *object.Parent();
        const float scale = object.LossyScale().y;
        const float cell =
            TextByLetters::cellHeight * board->verseLettersObjs.front().Get()->LocalScale().y * scale;
        if (!c.grows)
        {
            EXPECT_NEAR(scale, host.LossyScale().y, 1e-4f) << "large letters keep their size";
            driver.world.Destroy(screen.GetObject());
            Run(0.1);
            continue;
        }
        EXPECT_NEAR(cell, TaskMapScript::shownLetterCell, 0.5f) << "grown to a readable size";
        const float p = PelluviaController::padding;
        const engine::Vec2 half{board->areaSize.x * scale / 2.0f, board->areaSize.y * scale};
        const engine::Vec3 at = object.Position(); // the board's upper centre
        EXPECT_GE(at.x - half.x, -c.width / 2.0f + p - 0.01f) << "inside the window's left side";
        EXPECT_LE(at.x + half.x, c.width / 2.0f - p + 0.01f) << "inside the window's right side";
        if (const BubbleUI_Script* header = screen.GetObject().GetComponentInChildren<BubbleUI_Script>())
        {
            EXPECT_LE(at.y, header->GetObject().Position().y - header->BubbleSize().y / 2.0f + 0.01f)
                << "under the header";
        }
        EXPECT_GE(LowestCellEdge(*board), KeyboardTop(screen) + p - 0.01f)
            << "the lowest letter a padding clear of the keyboard's top";
        // The tail hangs from the board's lower edge and reaches down towards the house (which a
        // text drawn down by the keyboard has above it).
        ASSERT_TRUE(board->tailSpr.Get());
        if (c.y > 1000.0f)
        {
            driver.world.Destroy(screen.GetObject());
            Run(0.1);
            continue;
        }
        const engine::Object& tail = board->tailSpr.Get()->GetObject();
        EXPECT_NEAR(tail.Position().y, at.y - half.y + 1.5f * p * scale, 0.5f) << "from the lower edge";
        EXPECT_LT(std::sin((tail.LocalEulerAngles().z - 90.0f) / 57.29578f), 0.0f) << "pointing down";
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// Short words in two rows of boxes close beside each other on a 4:3 canvas (the window shows
// bands beside it): each word's cells stay apart from its neighbours' and inside the window and
// the canvas, on a wide window and on a tall one, for boxes a gap apart and boxes far apart.
TEST_F(TaskMapScriptTest, LetterTextsInARowKeepApartAndInsideTheWindow)
{
    struct Case
    {
        float width, height;
        float box, step; // the boxes' width and the distance from one box to the next, canvas units
    };
    for (const Case c : {Case{1280.0f, 720.0f, 260.0f, 290.0f}, Case{720.0f, 1280.0f, 260.0f, 290.0f},
                         Case{1280.0f, 720.0f, 200.0f, 320.0f}})
    {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.step);
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        map.bg_size = {1200.0f, 900.0f};
        storyFrame& only = map.FramesData.front();
        only.start_size = only.end_size = map.bg_size;
        only.start_position = only.end_position = {0.0f, 0.0f};
        map.storyImages.clear();
        const std::u16string words[] = {u"ARK", u"DOVE", u"RAIN", u"NOAH", u"SHEM", u"HAM", u"BOW", u"LEAF"};
        for (int i = 0; i < 8; ++i)
        {
            storyImage text = Object("w" + std::to_string(i),
                                     "insert_ltrs" + std::to_string(i) + "_" + std::to_string(i % 4),
                                     {20.0f + c.step * static_cast<float>(i % 4), 80.0f + 260.0f * (i / 4)});
            text.size = {c.box, 90.0f};
            text.textContent = words[i];
            map.storyImages.push_back(text);
        }
        map.storyImages.push_back(Object("kb", "keyb_bottom", {600, 800}));
        TaskMapScript& screen = Start();
        ASSERT_EQ(screen.TextsByLetters().size(), 8u);
        const engine::Vec2 seen = screen.UnmaskedSpanX();
        struct Cell
        {
            std::size_t text;
            engine::Vec2 low, high;
        };
        std::vector<Cell> cells;
        for (std::size_t t = 0; t < screen.TextsByLetters().size(); ++t)
            for (const auto& handle : screen.TextsByLetters()[t].Get()->verseLettersObjs)
            {
                const engine::Object* cell = handle.Get();
                const auto* box = cell ? cell->GetComponent<engine::BoxCollider>() : nullptr;
                if (!box) continue;
                const engine::Vec2 half{box->size.x * std::abs(cell->LossyScale().x) / 2.0f,
                                        box->size.y * std::abs(cell->LossyScale().y) / 2.0f};
                const engine::Vec2 at{cell->Position().x, cell->Position().y};
                cells.push_back({t, at - half, at + half});
            }
        ASSERT_FALSE(cells.empty());
        for (const Cell& cell : cells)
        {
            SCOPED_TRACE(cell.text);
            EXPECT_GE(cell.low.x, std::max(-c.width / 2.0f, seen.x) - 0.01f)
                << "inside the window's and the canvas's left side";
            EXPECT_LE(cell.high.x, std::min(c.width / 2.0f, seen.y) + 0.01f)
                << "inside the window's and the canvas's right side";
            for (const Cell& other : cells)
                if (other.text > cell.text)
                {
                    const bool apart = other.low.x >= cell.high.x || other.high.x <= cell.low.x ||
                                       other.low.y >= cell.high.y || other.high.y <= cell.low.y;
                    EXPECT_TRUE(apart) << "text " << cell.text << " runs into text " << other.text;
                }
        }
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A letter text's letters keep a margin inside their bubble: the first and last letter of its
// widest row stand clear of the bubble's sides, on a wide window and on a tall one.
TEST_F(TaskMapScriptTest, ALetterTextsLettersKeepAMarginInsideTheirBubble)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.x);
        PelluviaController::ScreenWidth = window.x;
        PelluviaController::ScreenHeight = window.y;
        storyImage text = Object("20", "insert_ltrs1_1", {420, 650});
        text.size = {760.0f, 160.0f};
        text.textContent = u"Иона пошёл в (Ниневию).";
        map.storyImages = {text, Object("21", "tail_ltrs1", {1200, 1000}),
                           Object("22", "keyb_bottom", {800, 800})};
        TaskMapScript& screen = Start();
        const TextByLetters* board = screen.GetObject().GetComponentInChildren<TextByLetters>(true);
        ASSERT_NE(board, nullptr);
        const engine::Object& object = board->GetObject();
        const float scale = object.LossyScale().x;
        const float left = object.Position().x - board->areaSize.x * scale / 2.0f;
        const float right = object.Position().x + board->areaSize.x * scale / 2.0f;
        float nearest = 1e9f;
        for (const auto& handle : board->verseLettersObjs)
        {
            const engine::Object* cell = handle.Get();
            const auto* box = cell ? cell->GetComponent<engine::BoxCollider>() : nullptr;
            if (!box || !box->Enabled()) continue;
            const float half = box->size.x * std::abs(cell->LossyScale().x) / 2.0f;
            nearest =
                std::min({nearest, cell->Position().x - half - left, right - cell->Position().x - half});
        }
        ASSERT_LT(nearest, 1e8f) << "letters";
        EXPECT_GE(nearest, 0.99f * TaskMapScript::bubbleMargin * text.size.y * scale);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A map whose figures reach the canvas's lower and right edges (a boat, a house, the text over
// them, on a backdrop as large as the canvas) shows each figure whole: inside the window's sides,
// under the header and above the keyboard's plate, on a wide window and on a tall one. Where they
// fit already, the viewport keeps its framing.
TEST_F(TaskMapScriptTest, TheFiguresStandWholeBetweenTheHeaderAndTheKeyboard)
{
    struct Case
    {
        float width, height;
        float scale; // the framing's largest scale: that of the viewport on the window
    };
    for (const Case c : {Case{1280.0f, 720.0f, 0.8f}, Case{720.0f, 1280.0f, 0.45f}})
    {
        SCOPED_TRACE(c.width);
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        BoatAndHouseOnTheSea(true);
        TaskMapScript& screen = Start();
        const engine::Object* plate = screen.GetObject().FindChild("keybObj")->FindChild("keybPlate");
        ASSERT_NE(plate, nullptr);
        const auto* plateMesh = plate->GetComponent<engine::MeshRenderer>();
        float plateTop = -1e9f;
        for (const engine::Vec3& v : plateMesh->mesh->vertices)
            plateTop = std::max(plateTop, plate->Position().y + v.y * plate->LossyScale().y);
        float top = PelluviaController::ScreenHeight / 2.0f;
        if (const BubbleUI_Script* header = screen.GetObject().GetComponentInChildren<BubbleUI_Script>())
            top = header->GetObject().Position().y - header->BubbleSize().y / 2.0f;
        float scale = 0.0f;
        for (std::size_t i = 1; i < 3; ++i)
        {
            const engine::Object* figure = screen.Images()[i].Get();
            ASSERT_NE(figure, nullptr);
            SCOPED_TRACE(figure->Name());
            scale = figure->LossyScale().x;
            const engine::Vec2 half = 200.0f * engine::Vec2{scale, scale};
            const engine::Vec3 at = figure->Position();
            const float side = c.width / 2.0f - PelluviaController::padding / 2.0f;
            EXPECT_GE(at.x - half.x, -side) << "inside the window's left side";
            EXPECT_LE(at.x + half.x, side) << "inside the window's right side";
            EXPECT_GE(at.y - half.y, plateTop) << "above the keyboard";
            EXPECT_LE(at.y + half.y, top) << "under the header";
        }
        EXPECT_LE(scale, c.scale + 1e-4f);
        // The bubble's tail is a wedge, wide at the bubble, that points at the house and ends at its
        // edge.
        const TextByLetters* text = screen.GetObject().GetComponentInChildren<TextByLetters>(true);
        ASSERT_TRUE(text && text->tailSpr.Get());
        const PelSprite& tail = *text->tailSpr.Get();
        const float length = tail.Size().y;
        EXPECT_GE(tail.Size().x, std::min(length, 760.0f) / 3.0f - 0.01f) << "a wedge, not a line";
        // The tail's picture points down: its point lies along its turned downward axis.
        const float turn = (tail.GetObject().LocalEulerAngles().z - 90.0f) / 57.29578f;
        const engine::Vec2 tip = engine::Vec2{tail.GetObject().Position().x, tail.GetObject().Position().y} +
                                 length * scale * engine::Vec2{std::cos(turn), std::sin(turn)};
        const engine::Vec3 houseAt = screen.Images()[2].Get()->Position();
        const engine::Vec2 off = glm::abs(tip - engine::Vec2{houseAt.x, houseAt.y}) / (200.0f * scale);
        EXPECT_LE(std::max(off.x, off.y), 1.0f) << "the tip reaches the house";
        EXPECT_GE(std::max(off.x, off.y), 0.5f) << "the tip stops near the house's edge";
        // Where the canvas stands smaller than the window, its backdrop goes on to the window's
        // corners.
        for (const engine::Vec2 corner : {engine::Vec2{-1.0f, -1.0f}, engine::Vec2{1.0f, -1.0f},
                                          engine::Vec2{-1.0f, 1.0f}, engine::Vec2{1.0f, 1.0f}})
        {
            const engine::Vec2 at = corner * engine::Vec2{c.width, c.height} / 2.0f * 0.99f;
            SCOPED_TRACE(at.x);
            SCOPED_TRACE(at.y);
            bool covered = false;
            const engine::Object* canvas = screen.Images()[0].Get()->Parent();
            for (const auto& child : canvas->Children())
            {
                const engine::Object& piece = *child;
                const auto* sprite = piece.GetComponent<engine::SpriteRenderer>();
                const auto* box = piece.GetComponent<engine::BoxCollider2D>();
                const engine::Vec2 size = sprite && piece.Name() == "BackdropEdge"    ? sprite->size
                                          : box && &piece == screen.Images()[0].Get() ? box->size
                                                                                      : engine::Vec2{0.0f};
                const engine::Vec2 half = size * scale / 2.0f;
                covered = covered || (std::abs(at.x - piece.Position().x) <= half.x &&
                                      std::abs(at.y - piece.Position().y) <= half.y);
            }
            EXPECT_TRUE(covered) << "the backdrop reaches the corner";
        }
        // On the tall window the viewport's framing leaves the figures room: it only moves them.
        if (c.height > c.width)
        {
            EXPECT_NEAR(scale, c.scale, 1e-4f);
        }
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A map's frame without a phrase shows the task's title in the header: the child is told what to
// do, where an empty header stood over the map; a phrase, where there is one, stands instead.
TEST_F(TaskMapScriptTest, AFrameWithoutAPhraseShowsTheTitleAsTheInstruction)
{
    map.title = u"Write the word on the map";
    for (const std::u16string& phrase : {std::u16string(), std::u16string(u"Where did Jonah go?")})
    {
        map.FramesData.front().phraseText = phrase;
        TaskMapScript& screen = StartWithBottomKeyboard();
        Run(1.5);
        const BubbleUI_Script* header = screen.GetObject().GetComponentInChildren<BubbleUI_Script>(true);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->GetTitleText(), phrase.empty() ? map.title : phrase);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A map's header stands below the answer-stars row, as the other task screens' titles do, so
// that the counters over the top edge leave its words readable; a plain story's caption band
// keeps to the window's top edge.
TEST_F(TaskMapScriptTest, TheHeaderStandsBelowTheAnswerStarsRow)
{
    TaskScript::newDoneButtonStyle = true;
    PelluviaController::IsNewNavi = true;
    for (const bool plainStory : {false, true})
    {
        SCOPED_TRACE(plainStory);
        map.isAnimatedStory = plainStory;
        TaskMapScript& screen = StartWithBottomKeyboard();
        Run(0.5);
        const engine::Object* header = screen.GetObject().FindChild("bubbleArea ");
        ASSERT_NE(header, nullptr);
        const auto* box = header->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const float top = header->Position().y + box->size.y / 2.0f;
        const float windowTop = PelluviaController::ScreenHeight / 2.0f;
        const float stars = screen.AnswerAreaHeight();
        ASSERT_GT(stars, 0.0f);
        EXPECT_NEAR(top, plainStory ? windowTop : windowTop - 1.3f * stars, 0.01f);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
}

// A map with a timeline shows it raised over the bar: its figures stand above the timeline.
TEST_F(TaskMapScriptTest, TheFiguresStandAboveTheTimeline)
{
    map.isProgressArea = true;
    BoatAndHouseOnTheSea(false);
    TaskMapScript& screen = Start();
    const AnimStoryProgress* bar = screen.Progress();
    ASSERT_NE(bar, nullptr);
    const float top = bar->RestingY(AnimStoryProgress::ShowMode::up);
    for (std::size_t i = 1; i < 3; ++i)
    {
        const engine::Object* figure = screen.Images()[i].Get();
        ASSERT_NE(figure, nullptr);
        EXPECT_GE(figure->Position().y - 200.0f * figure->LossyScale().y, top) << figure->Name();
    }
}

// A keyboard at the bottom lies in a strip that is wider and taller on a narrow screen.
TEST_F(TaskMapScriptTest, TheBottomKeyboardStripFollowsTheScreensShape)
{
    struct Case
    {
        float aspect, width, height;
    };
    for (const Case c : {Case{0.5f, 0.95f, 0.13f}, Case{0.57f, 0.9f, 0.10f}, Case{1.78f, 0.9f, 0.10f}})
    {
        SCOPED_TRACE(c.aspect);
        PelluviaController::mainCamera.Get()->SetAspect(c.aspect);
        TaskMapScript& screen = StartWithBottomKeyboard();
        const engine::Object* strip = screen.GetObject().FindChild("keybObj");
        ASSERT_NE(strip, nullptr);
        const auto* box = strip->GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(box->size.x, PelluviaController::ScreenWidth * c.width, 1e-3f);
        EXPECT_NEAR(box->size.y, PelluviaController::ScreenHeight * c.height, 1e-3f);
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
    PelluviaController::mainCamera.Get()->ResetAspect();
}

// The keys of the keyboard at the bottom are the size of a child's fingertip on a wide window and
// on a tall one, for a short word's few letters and a sentence's many: the letters wrap into as
// many rows as that takes (one on a wide window as long as it fits between the window's sides),
// with at most a few repeated letters (never a row of them); a tap near a key's edge types its
// letter.
TEST_F(TaskMapScriptTest, TheBottomKeyboardsKeysAreFingerSized)
{
    struct Case
    {
        float width, height, aspect;
        const char16_t* text;
        char16_t gap; // the first letter to type
        std::size_t rows;
    };
    for (const Case c : {Case{1280.0f, 720.0f, 1.78f, u"Look, an (angel)!", u'A', 1},
                         Case{1280.0f, 720.0f, 1.78f, u"The shepherd found his (sheep).", u'S', 1},
                         Case{1280.0f, 720.0f, 1.78f, u"Пастух нашёл свою (овцу).", u'О', 2},
                         Case{720.0f, 1280.0f, 0.5625f, u"Look, an (angel)!", u'A', 2},
                         Case{720.0f, 1280.0f, 0.5625f, u"Пастух нашёл свою (овцу).", u'О', 3}})
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.text));
        SCOPED_TRACE(c.height);
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        PelluviaController::mainCamera.Get()->SetAspect(c.aspect);
        storyImage text = Object("20", "insert_ltrs1_2", {800, 300});
        text.textContent = c.text;
        map.storyImages = {text, Object("22", "keyb_bottom", {800, 800})};
        TaskMapScript& screen = Start();
        ASSERT_NE(screen.Keyboard(), nullptr);
        std::vector<engine::Object*> keys;
        std::vector<float> columns;
        std::vector<float> rows;
        std::u16string letters;
        for (engine::Object* key : screen.Keyboard()->GetButtonsObjs())
        {
            const auto* box = key ? key->GetComponent<engine::BoxCollider>() : nullptr;
            if (!box || !box->Enabled()) continue;
            keys.push_back(key);
            letters += CustomKeyboard::KeyLetter(*key);
            if (std::none_of(columns.begin(), columns.end(),
                             [key](float x) { return std::abs(x - key->Position().x) < 1.0f; }))
                columns.push_back(key->Position().x);
            if (std::none_of(rows.begin(), rows.end(),
                             [key](float y) { return std::abs(y - key->Position().y) < 1.0f; }))
                rows.push_back(key->Position().y);
            const engine::Vec2 side{box->size.x * key->LossyScale().x, box->size.y * key->LossyScale().y};
            EXPECT_GE(std::min(side.x, side.y), 80.0f)
                << engine::Utf::ToUtf8(CustomKeyboard::KeyLetter(*key));
            EXPECT_LE(std::abs(key->Position().x) + side.x / 2.0f, c.width / 2.0f) << "inside the window";
        }
        ASSERT_FALSE(keys.empty());
        const std::size_t distinct = TextUtils::GetNotDuplicateLetters(letters).size();
        EXPECT_LT(keys.size() - distinct, columns.size()) << "fewer repeated letters than a row";
        EXPECT_EQ(rows.size(), c.rows);
        if (c.aspect > 1.0f)
        {
            // A tap just inside the right edge of the key of the gap's first letter, in pixels of
            // the 1280 x 720 window.
            const auto found =
                std::find_if(keys.begin(), keys.end(),
                             [&c](const engine::Object* k)
                             { return CustomKeyboard::KeyLetter(*k) == std::u16string(1, c.gap); });
            ASSERT_NE(found, keys.end());
            const engine::Object& key = **found;
            const float half = key.GetComponent<engine::BoxCollider>()->size.x * key.LossyScale().x / 2.0f;
            const engine::Vec2 pixel{key.Position().x + 0.92f * half + 640.0f, key.Position().y + 360.0f};
            const std::u16string before(1, c.gap);
            driver.world.GetInput().InjectMouseMove(pixel);
            driver.world.GetInput().InjectMouseButton(0, true);
            driver.world.GetInput().InjectMouseButton(0, false);
            Run(0.1);
            const TextByLetters* board = screen.TextsByLetters().front().Get();
            ASSERT_NE(board, nullptr);
            EXPECT_NE(board->CreateResultStr().find(before), std::u16string::npos) << "the key typed";
        }
        driver.world.Destroy(screen.GetObject());
        Run(0.1);
    }
    PelluviaController::mainCamera.Get()->ResetAspect();
}

} // namespace
} // namespace pelluvia::test

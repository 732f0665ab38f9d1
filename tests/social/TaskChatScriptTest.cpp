/*
 * Drives the chat screen of a lesson task from end to end on an in-process chat store and a fake
 * clock, and compares what the store holds with what the screen reports. A test calls Open to
 * build a task object with the screen under it, lets time pass with Run, acts as the child through
 * the screen's handlers or injected mouse input, and reads the room back with Stored. Close
 * removes the screen but leaves the store as it is, so a second Open in the same test meets the
 * earlier visit's messages. Much of the state is static (screen size, current task, lesson in
 * play, chat singletons), so SetUp sets it afresh and its order matters. The last test needs none
 * of this and checks the text parsers alone.
 */
#include "tests/content/ContentTest.h"
#include "tests/social/FakeChatStore.h"
#include "tests/support/app/TestScreen.h"
#include "tests/support/SourceDir.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include "app/PelluviaController.h"
#include "content/CurrentTask.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/LessonResult.h"
#include "content/TaskChooseAnswersBehaviour.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "platform/CloudServicesSystem.h"
#include "settings/Settings.h"
#include "social/ChatView.h"
#include "social/DBChat.h"
#include "social/TaskChatScript.h"
#include "tasks/words/LetterMark.h"
#include "tasks/words/WordTiles.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "tasks/framework/BibleHintPanel.h"
#include "ui/widgets/ButtonS.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/render/DepthMask.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// A file that can't be opened gives an empty string instead of an error, which is why SetUp
// asserts that the text is not empty before it parses it.
std::string SampleLesson()
{
    std::ifstream file(::test::SourceDir() / "content-build/server/lessons/json/en-us/lesson-170.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Sample lesson 170 in play with the chat on: a signed-in anonymous child "Kid" on an
// in-process chat store, the lesson player faked, the fake clock.
class TaskChatScriptTest : public test::ContentTest
{
protected:
    // The base class goes first and the chat singletons are reset before the store is installed,
    // so nothing from an earlier test reaches the new store. An ASSERT that fails here leaves
    // SetUp at once, and gtest then skips the test body.
    void SetUp() override
    {
        ContentTest::SetUp();
        DBChat::ResetForTests();
        ChatView::ResetForTests();
        TaskChatScript::ResetForTests();
        // These are statics, and the grid test further down changes them, so each test has to
        // start from known values. Coordinates are centred: with a height of 720 the top edge lies
        // at +360 and the bottom edge at -360, which the keyboard test relies on.
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::padding = 9.0f;

        store.Install();
        driver.world.GetOrAddSystem<CloudServicesSystem>();

        const std::string text = SampleLesson();
        ASSERT_FALSE(text.empty());
        // The catalogue entry comes first because GetLessonByNumber below looks the lesson up in
        // it. The number 170 and the path must agree with the data file written next and with the
        // room id that Stored uses.
        ASSERT_TRUE(Lesson::InitializeLessonsFromJson(
            R"({"lessons": [{"number": 170, "url": "/lessons/json/170.json", "published": true}]})", true));
        WriteData("/lessons/json/170.json", text);
        lesson = Lesson::GetLessonByNumber(170);
        ASSERT_TRUE(lesson->UpdateFromJson(text, Lesson::TaskParsing::FullTaskParsing));
        LessonInPlay::Set(lesson);
        LessonResult::CreateNewLessonResult(170, nullptr, nullptr, u"");
        // Open hangs its task object under this one, so it must exist before the first Open.
        PelluviaController::oObjects = &driver.world.CreateObject("Objects");
        PelluviaController::objectsTrf = PelluviaController::oObjects;
        ::test::TestScreen::AddHeadlessCamera(driver.world, 9.0f);
        scene = &driver.world.CreateObject("FakeLessonScene").AddComponent<test::FakeLessonScene>();
        scene->Connect();
    }

    // The view and the script drop their static state while the world of the base class still
    // exists; the base TearDown comes last, mirroring SetUp.
    void TearDown() override
    {
        ChatView::ResetForTests();
        TaskChatScript::ResetForTests();
        ContentTest::TearDown();
    }

    // The screen of task `id` on a fresh task object.
    TaskChatScript& Open(int id, TaskChatScript::ChatType type)
    {
        // The ids used in this file are 1 for typed answers, 2 for choosing an answer and 3 for
        // the letter grid; the caller passes the chat type that fits. The null check is an EXPECT
        // because gtest's ASSERT macros work only in functions that return void.
        Task* task = lesson->GetTaskById(id);
        EXPECT_NE(task, nullptr);
        // The choose-answers behaviour makes the chat's answer items before the screen starts.
        if (auto* choice = dynamic_cast<TaskChooseAnswers*>(task))
            TaskChooseAnswersBehaviour::FillChatItems(*choice);
        task->lesson = lesson;
        task->isBibleHintPanel = false;
        task->isShowHandHelper = false;
        // The current task is set, and the CurrentTask component filled, before the screen
        // component is added below, so the screen finds its task from the first moment.
        Task::SetCurrentTask(task);
        engine::Object& taskObject = driver.world.CreateObject("Task", PelluviaController::oObjects.Get());
        taskObject.AddComponent<CurrentTask>().task = task;
        TaskChatScript& screen =
            driver.world.CreateObject("TaskChat", &taskObject).AddComponent<TaskChatScript>();
        // No step has run since the component was added, so code that runs on the steps already
        // sees this type. A test must therefore call Run before it looks at the room or the
        // messages.
        screen.chatType = type;
        // Close destroys this object, and the keyboard test uses it as the parent of the hint
        // panel. A second Open overwrites it, so Close has to come first when a test opens two
        // screens in turn.
        current = &taskObject;
        return screen;
    }

    // Destroys the task object that holds the screen, then steps the world so that the removal and
    // the screen's own leaving work take effect. References returned by Open are dead afterwards.
    void Close()
    {
        driver.world.Destroy(*current);
        driver.Steps(3);
    }

    // The stored messages of the lesson's task room, oldest first, as (from, text).
    std::vector<std::pair<std::string, std::string>> Stored() const
    {
        // The path is built from the same room id and type as the lesson's task room, so this
        // reads the store directly and does not depend on what the screen shows.
        DBChatRoom room(DBChat::ChatRoomId(170));
        room.type = DBChatRoom::ChatRoomType::Task;
        return store.Messages(DBChat::PathToMessages(room));
    }

    // Turns seconds into whole steps at 60 a second. Adding 0.5 rounds to the nearest step, so a
    // product that lands just under a whole number doesn't lose one: 0.5 s gives 30 steps and 1.5
    // s gives 90.
    void Run(double seconds) { driver.Steps(static_cast<int>(seconds * 60.0 + 0.5)); }

    ::test::FakeChatStore store;
    // Bound to a member of the store, so it has to be declared after it: members are initialised
    // in the order of their declaration.
    const std::string& uid = store.uid;
    std::shared_ptr<Lesson> lesson;
    test::FakeLessonScene* scene = nullptr;
    engine::Object* current = nullptr;
};

const std::string wizard(DBChat::taskWizardId);

TEST_F(TaskChatScriptTest, TheWizardAsksOneQuestionAfterAnotherAndTheLastAnswerCompletes)
{
    TaskChatScript& chat = Open(1, TaskChatScript::ChatType::InputText);
    Run(1.0);
    ASSERT_NE(chat.Room(), nullptr);
    // Opening sends two lines by itself, the task's introduction and the first question.
    EXPECT_EQ(Stored(), (std::vector<std::pair<std::string, std::string>>{{wizard, "Tell me about the ark"},
                                                                          {wizard, "Who built the ark?"}}));
    // Counts the questions asked so far, so it is already 1 while the first one waits for its
    // answer.
    EXPECT_EQ(chat.questionIdx, 1);

    // A new message goes with an empty id and Send; an edit passes the id of the message to
    // change, as in TheChildEditsOnlyItsOwnMessages.
    chat.OnChatConfirmButton("", u"Noah", ChatRoom::ConfirmMode::Send);
    Run(0.5);
    EXPECT_EQ(Stored().size(), 3u) << "the next question waits 0.8 s";
    Run(0.5);
    ASSERT_EQ(Stored().size(), 4u);
    EXPECT_EQ(Stored()[2], std::make_pair(uid, std::string("Noah")));
    EXPECT_EQ(Stored()[3], std::make_pair(wizard, std::string("Which bird came back with a leaf?")));
    EXPECT_EQ(chat.SelectedAnswCount(), 1);
    // One of the two questions is answered, so the task has moved on from untouched but is not
    // done.
    EXPECT_EQ(chat.currStatus, TaskResult::Status::FullyViewed);

    // No further question is open after the second one, so from here on new entries come from the
    // child alone. The short answer must leave the count at 1 and the question open, or the next
    // answer could not raise it to 2.
    chat.OnChatConfirmButton("", u"A", ChatRoom::ConfirmMode::Send);
    Run(1.0);
    EXPECT_EQ(chat.SelectedAnswCount(), 1) << "an answer of one letter is sent but does not count";
    chat.OnChatConfirmButton("", u"The dove", ChatRoom::ConfirmMode::Send);
    Run(1.0);
    EXPECT_EQ(chat.SelectedAnswCount(), 2);
    EXPECT_EQ(Stored().back(), std::make_pair(uid, std::string("The dove")));
    // The bubbles follow the store through the live listener.
    EXPECT_EQ(chat.Room()->GetMessage(chat.Room()->MessagesCount() - 1)->Caption(), u"The dove");
}

TEST_F(TaskChatScriptTest, TheKeyboardFitsTheBiblePanelAboveTheInputAreaAndClosingItGivesTheSizeBack)
{
    TaskChatScript& chat = Open(1, TaskChatScript::ChatType::InputText);
    Run(1.0);
    ASSERT_NE(chat.Room(), nullptr);
    chat.OnKeyboardStatus(-100.0f, false);
    // Checked before the first call of Instance() below, so that it shows what the keyboard
    // handler did and not what this test created.
    EXPECT_FALSE(BibleHintPanel::IsInstance()) << "without the panel the keyboard changes nothing of it";

    BibleHintPanel& panel = *BibleHintPanel::Instance();
    panel.CreateObj(current, 0.0f, 300.0f, engine::Color{1, 1, 1, 1}, BibleHintPanel::None, 100.0f);
    const engine::Vec2 compact = panel.Size();
    ASSERT_GT(compact.y, 0.0f);
    const float inputArea = chat.Room()->BottomAreaSize().y;
    ASSERT_GT(inputArea, 0.0f);
    struct Case
    {
        float keyboardTop;
        float height;
    };
    // The expected height is the space from the keyboard's top edge to the top of the screen, less
    // the input area: 360 - keyboardTop - inputArea. For -100 that is 460 - inputArea. For 400 the
    // keyboard would reach past the top edge, the result would be negative, and the height stops
    // at 0.
    for (const Case c :
         {Case{-100.0f, 360.0f + 100.0f - inputArea}, Case{0.0f, 360.0f - inputArea}, Case{400.0f, 0.0f}})
    {
        SCOPED_TRACE(c.keyboardTop);
        chat.OnKeyboardStatus(c.keyboardTop, false);
        EXPECT_FLOAT_EQ(panel.Size().x, compact.x) << "the width stays";
        EXPECT_FLOAT_EQ(panel.Size().y, c.height);
        ASSERT_NE(panel.ResizeButton(), nullptr);
        EXPECT_FALSE(panel.ResizeButton()->Enabled());
    }
    // The three cases above ran with no closing between them, so the size given back must be the
    // one from before the first of them, not the one the previous call set.
    chat.OnKeyboardStatus(-360.0f, true);
    EXPECT_EQ(panel.Size(), compact) << "the closed keyboard gives the compact size back";
    EXPECT_FALSE(panel.Extended());
    EXPECT_TRUE(panel.ResizeButton()->Enabled());

    // While the keyboard is open an extended panel gets the same height as a compact one. What
    // differs is the way back: it returns compact, not extended.
    panel.ResizePanel(BibleHintPanel::SizeState::Extend);
    chat.OnKeyboardStatus(-100.0f, false);
    EXPECT_FLOAT_EQ(panel.Size().y, 360.0f + 100.0f - inputArea);
    chat.OnKeyboardStatus(-360.0f, true);
    EXPECT_FALSE(panel.Extended()) << "an extended panel also goes to its compact size";
    EXPECT_EQ(panel.Size(), compact);
}

TEST_F(TaskChatScriptTest, ReopeningRecognisesAnswersAndAsksTheOpenQuestionAgain)
{
    {
        // The inner block keeps this reference from being used after Close has destroyed the
        // screen; the second visit gets a new one.
        TaskChatScript& chat = Open(1, TaskChatScript::ChatType::InputText);
        Run(1.0);
        chat.OnChatConfirmButton("", u"Noah", ChatRoom::ConfirmMode::Send);
        Run(1.5);
        // The introduction, question 1, the child's answer and question 2, which is still open
        // when the screen is left.
        ASSERT_EQ(Stored().size(), 4u);
        chat.SaveResult();
        Close();
    }
    // Leaving takes the unanswered last question away.
    EXPECT_EQ(Stored().size(), 3u);
    ASSERT_NE(LessonResult::GetTaskResult(lesson->GetTaskById(1)), nullptr) << "the result is stored";
    // Leaving also gives up the current room, so the second visit has to join it again.
    EXPECT_EQ(DBChat::currentRoom(), nullptr);

    TaskChatScript& chat = Open(1, TaskChatScript::ChatType::InputText);
    Run(1.5);
    EXPECT_EQ(chat.questionIdx, 2) << "question 1 was answered; question 2 was asked again";
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 4u);
    // The answered pair keeps its place at the front. The introduction is no longer first: it now
    // stands behind the pair, followed by the open question. The count is 4 again, so neither line
    // is stored twice.
    EXPECT_EQ(stored[0], std::make_pair(wizard, std::string("Who built the ark?")));
    EXPECT_EQ(stored[1], std::make_pair(uid, std::string("Noah")));
    EXPECT_EQ(stored[2], std::make_pair(wizard, std::string("Tell me about the ark")));
    EXPECT_EQ(stored[3], std::make_pair(wizard, std::string("Which bird came back with a leaf?")));
    EXPECT_EQ(chat.SelectedAnswCount(), 1);
}

// The child's answer may be stored without this task's mark (written in the room between two
// visits): the answer right after a question is looked for in the whole page.
TEST_F(TaskChatScriptTest, AnAnswerIsRecognisedAmongAllTheRoomsMessages)
{
    {
        TaskChatScript& chat = Open(1, TaskChatScript::ChatType::InputText);
        Run(1.0);
        chat.OnChatConfirmButton("", u"Noah", ChatRoom::ConfirmMode::Send);
        Run(1.5);
        chat.SaveResult();
        Close();
    }
    DBChatRoom room(DBChat::ChatRoomId(170));
    room.type = DBChatRoom::ChatRoomType::Task;
    const std::string path = DBChat::PathToMessages(room);
    // Held by value, so the Seed calls in the loop don't disturb the iteration.
    const engine::Json messages = store.server.Tree().Get(path);
    ASSERT_TRUE(messages.is_object());
    bool unmarked = false;
    for (auto it = messages.begin(); it != messages.end(); ++it)
        if (it.value().value("from", "") == uid)
        {
            engine::Json answer = it.value();
            // Removes the mark that ties the message to the task. Seeding under the same key
            // replaces the stored answer and adds no second one.
            answer.erase("task_id");
            store.server.Seed(path + "/" + it.key(), answer);
            unmarked = true;
        }
    // Without this the test could pass with no message changed, and would then prove no more than
    // the reopening test above.
    ASSERT_TRUE(unmarked);

    TaskChatScript& chat = Open(1, TaskChatScript::ChatType::InputText);
    Run(1.5);
    EXPECT_EQ(chat.questionIdx, 2) << "question 1 counts as answered";
    const auto stored = Stored();
    ASSERT_GE(stored.size(), 2u);
    EXPECT_EQ(stored[0], std::make_pair(wizard, std::string("Who built the ark?")))
        << "the answered question stays";
}

TEST_F(TaskChatScriptTest, TheChildEditsOnlyItsOwnMessages)
{
    TaskChatScript& chat = Open(1, TaskChatScript::ChatType::InputText);
    Run(1.0);
    ChatRoom* room = chat.Room();
    ASSERT_NE(room, nullptr);
    ASSERT_GE(room->MessagesCount(), 2);
    // The last message is the wizard's question. Output() is false for it, meaning that it did not
    // come from this child, and its id is a real one, so the edit can fail only over who wrote it.
    const ChatMessage* question = room->GetMessage(room->MessagesCount() - 1);
    ASSERT_FALSE(question->Output());
    chat.OnChatConfirmButton(question->Id(), u"Rewritten", ChatRoom::ConfirmMode::Edit);
    Run(0.5);
    EXPECT_EQ(Stored().back().second, "Who built the ark?") << "the wizard's line is not the child's to edit";
}

TEST_F(TaskChatScriptTest, AWrongChoiceLeavesThePanelAndARightOneCompletes)
{
    TaskChatScript& chat = Open(2, TaskChatScript::ChatType::ChooseAnswer);
    Run(1.0);
    ASSERT_NE(chat.Room(), nullptr);
    EXPECT_EQ(chat.Room()->ChooseItems().size(), 3u);
    // Item 2 is a wrong answer and item 0, tapped below, the right one. The wrong one must neither
    // finish the task nor take the items away, or there would be nothing left to tap.
    chat.OnChose(2);
    Run(0.5);
    EXPECT_EQ(chat.currStatus, TaskResult::Status::FullyViewed);
    EXPECT_EQ(chat.Room()->ChooseItems().size(), 3u) << "the panel stays";
    // The right answer tapped on the screen.
    const PelSprite* right = chat.Room()->ChooseItems()[0];
    const engine::Vec3 at = right->GetObject().Position();
    engine::Input& input = driver.world.GetInput();
    // The tap goes the whole way through the input system. Press and release each get a step of
    // their own, so that the screen sees the button go down and then up.
    input.InjectMouseMove(::test::TestScreen::Pixel({at.x, at.y}));
    input.InjectMouseButton(0, true);
    driver.Step();
    input.InjectMouseButton(0, false);
    driver.Step();
    Run(0.5);
    EXPECT_EQ(chat.currStatus, TaskResult::Status::Done);
    const auto stored = Stored();
    // The exact number of lines is left open. What counts is the end of the room: the child's
    // right answer, then a closing line from the wizard.
    ASSERT_GE(stored.size(), 5u);
    EXPECT_EQ(stored[stored.size() - 2], std::make_pair(uid, std::string("A rainbow")));
    EXPECT_EQ(stored.back().first, wizard);
}

TEST_F(TaskChatScriptTest, FindWordsAcceptsOnlyTheFirstOpenWordTracedEitherWay)
{
    TaskChatScript& chat = Open(3, TaskChatScript::ChatType::FindWords);
    Run(1.0);
    ASSERT_NE(chat.Room(), nullptr);
    EXPECT_EQ(chat.Grid().Rows(), 4);
    EXPECT_EQ(chat.Grid().Cols(), 5);
    EXPECT_FALSE(chat.Room()->InputText()->GetObject().ActiveSelf()) << "the grid replaces typing";
    EXPECT_EQ(Stored(), (std::vector<std::pair<std::string, std::string>>{{wizard, "Find the words"},
                                                                          {wizard, "Who built the ark?"}}));
    // The list of questions holds the ones still open, and the front one is being asked. ARK
    // belongs to the second question, so it is turned down while NOAH is wanted.
    chat.OnGridSelection(u"ARK");
    Run(0.5);
    EXPECT_EQ(chat.questions.size(), 3u) << "another question's word is not taken yet";
    EXPECT_EQ(chat.SelectedAnswCount(), 0);
    // NOAH read from right to left. The trace is accepted and the question leaves the list, which
    // goes from 3 to 2.
    chat.OnGridSelection(u"HAON");
    Run(0.5);
    EXPECT_EQ(chat.questions.size(), 2u) << "a word traced backwards counts";
    EXPECT_EQ(chat.SelectedAnswCount(), 1);
    const auto stored = Stored();
    // The introduction, the first question, the answer and the next question. The refused ARK left
    // no message, and the accepted word is stored as NOAH, not in the order it was traced.
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[2], std::make_pair(uid, std::string("NOAH")));
    EXPECT_EQ(stored[3], std::make_pair(wizard, std::string("What did he build?")));
}

// The grid: NOAHX / ARKLM / DOVEP / SUNTB; a trace marked on the grid, then judged.
TEST_F(TaskChatScriptTest, AFoundWordsTilesStayMarkedAndATraceOfAnotherWordLetsGo)
{
    TaskChatScript& chat = Open(3, TaskChatScript::ChatType::FindWords);
    Run(1.0);
    ASSERT_NE(chat.Room(), nullptr);
    FindWordsLetterGrid& grid = chat.Grid();
    // Taken before any trace, as the colour an unmarked tile must return to.
    const engine::Color plain = WordTiles::Color(*grid.Tile(0));
    // Cells are numbered row by row with five columns, so 10 to 13 are the first four letters of
    // the third row, DOVE. The wait covers two colour tweens and a little more, so the colours
    // compared afterwards have settled.
    const auto trace = [&](const std::vector<int>& cells)
    {
        grid.SetSelection(cells);
        chat.OnGridSelection(grid.SelectedText());
        Run(2.0 * LetterMark::tweenSeconds + 0.1);
    };
    trace({0, 1, 2, 3});
    EXPECT_EQ(chat.questions.size(), 2u) << "NOAH answers the first question";
    EXPECT_EQ(grid.SelectedWordsNum(), 1);
    EXPECT_NE(WordTiles::Color(*grid.Tile(1)), plain) << "and stays marked";
    trace({10, 11, 12, 13});
    EXPECT_EQ(chat.questions.size(), 2u);
    EXPECT_EQ(grid.SelectedWordsNum(), 1) << "DOVE is not asked yet";
    EXPECT_EQ(WordTiles::Color(*grid.Tile(11)), plain);
}

TEST_F(TaskChatScriptTest, TheGridsTilesLieInFrontOfTheRoomsMasks)
{
    // The room view's masks hide what lies behind their surfaces; the lower one reaches down
    // over the grid, so a tile behind it would leave its letter alone on the background.
    TaskChatScript& chat = Open(3, TaskChatScript::ChatType::FindWords);
    Run(1.0);
    ASSERT_NE(chat.Room(), nullptr);
    ScrollingHelper* scroller = chat.Room()->ChatScroller();
    ASSERT_NE(scroller, nullptr);
    for (const engine::DepthMask* mask : {scroller->TopMask(), scroller->BottomMask()})
    {
        ASSERT_NE(mask, nullptr);
        // A smaller z lies nearer the viewer. The mask's surface stands its depth in front of the
        // object's position, so a tile must have a z below position minus depth to stay visible.
        const float surface = mask->GetObject().Position().z - mask->depth;
        for (int cell = 0; cell < chat.Grid().Rows() * chat.Grid().Cols(); ++cell)
        {
            const engine::Object* tile = chat.Grid().Tile(cell);
            ASSERT_NE(tile, nullptr);
            EXPECT_LT(tile->Position().z, surface) << mask->GetObject().Name() << " hides tile " << cell;
        }
    }
}

// The letter grid fills the strip above the navigation bar on a wide and on a tall window, its
// bottom row a padding clear of the bar instead of touching it.
TEST_F(TaskChatScriptTest, TheGridsBottomRowStandsClearOfTheNavigationBar)
{
    for (const engine::Vec2 screen : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        // The size must be set before Open, because the grid is laid out for the window it finds
        // when the screen starts.
        PelluviaController::ScreenWidth = screen.x;
        PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = screen.y;
        TaskChatScript& chat = Open(3, TaskChatScript::ChatType::FindWords);
        Run(1.0);
        const FindWordsLetterGrid& grid = chat.Grid();
        ASSERT_GT(grid.Rows() * grid.Cols(), 0);
        // Starts at the full screen height. With the origin in the centre the top edge is at half
        // of it, so the first tile already brings the value down.
        float lowest = PelluviaController::ScreenHeight;
        for (int cell = 0; cell < grid.Rows() * grid.Cols(); ++cell)
            if (const engine::Object* tile = grid.Tile(cell))
                lowest = std::min(lowest, tile->Position().y - grid.CellSize() / 2.0f);
        // Tile positions are centres, hence the half cell taken off above. A tenth of the padding
        // is allowed as tolerance: with a padding of 9 the gap must be at least 8.1.
        EXPECT_GE(lowest, PelluviaController::NaviBarTopYPos() + 0.9f * PelluviaController::padding);
        Close();
        // SetUp runs once for both windows, so the view's static state has to be dropped by hand
        // before the second pass.
        ChatView::ResetForTests();
    }
}

TEST_F(TaskChatScriptTest, ALessonRoomOfAnotherKindIsLeftAloneAndTheTaskStillRuns)
{
    // Someone made the lesson's room as a public room of their own before the app did.
    const std::string roomPath = "groups/" + DBChat::ChatRoomId(170);
    // Seeded before Open, so the screen finds the room already taken when it first looks for it.
    store.server.Seed(roomPath, engine::Json{{"type", 2}, {"title", "Taken"}, {"owner", "mallory"}});
    TaskChatScript& chat = Open(1, TaskChatScript::ChatType::InputText);
    Run(0.5);
    EXPECT_EQ(chat.Room(), nullptr) << "a room the task cannot write to is shown";
    EXPECT_EQ(DBChat::currentRoom(), nullptr);
    EXPECT_TRUE(chat.messagesLoaded) << "hints and the lesson navigation still run";
    EXPECT_EQ(store.server.Tree().Get(roomPath + "/title"), "Taken");
    // Nothing may be written under the foreign room's id either, not even the introduction.
    EXPECT_EQ(store.server.Tree().Find("messages/" + DBChat::ChatRoomId(170)), nullptr);
}

TEST_F(TaskChatScriptTest, WithoutAChatUserTheTaskStillRuns)
{
    // The reset and the switch come before Open, so the screen starts with no chat to join. It
    // must still report its messages as loaded, since other parts of the task wait for that.
    DBChat::ResetForTests();
    Settings::SetFlag(Settings::EnableChat, false);
    TaskChatScript& chat = Open(1, TaskChatScript::ChatType::InputText);
    Run(0.5);
    EXPECT_EQ(chat.Room(), nullptr);
    EXPECT_TRUE(chat.messagesLoaded) << "hints and the lesson navigation still run";
    EXPECT_TRUE(Stored().empty());
}

TEST(TaskChatScriptTextTest, WordQuestionsComeFromBracketedLines)
{
    // The bracketed word becomes the answer and the rest of the line the question. The space
    // before a closing [NOAH] is cut off, while the one after a leading [DOVE] stays. A line with
    // no brackets, or with the closing one first, gives no question.
    const auto questions =
        TaskChatScript::ParseWordQuestions(u"Who built the ark? [NOAH]\n[DOVE] brought a leaf\n"
                                           u"no brackets here\n]odd[ line");
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].question, u"Who built the ark?");
    EXPECT_EQ(questions[0].answerWord, u"NOAH");
    EXPECT_EQ(questions[1].question, u" brought a leaf");
    EXPECT_EQ(questions[1].answerWord, u"DOVE");
    // The opening bracket turns into a line break and the closing one disappears; CleanFromLink
    // below drops braces, brackets and line breaks alike.
    EXPECT_EQ(TaskChatScript::WizardText(u"Find [the word]"), u"Find \nthe word");
    EXPECT_EQ(TaskChatScript::CleanFromLink(u"{a}\n[b]"), u"ab");
}

} // namespace
} // namespace pelluvia

#include "tests/content/tasks/TaskTestSupport.h"

#include "content/CurrentTask.h"
#include "content/TaskResult.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "content/TaskAnimatedStoryBehaviour.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "content/TaskChooseAnswersBehaviour.h"
#include "content/tasks/TaskClassify.h"
#include "content/TaskClassifyBehaviour.h"
#include "content/tasks/TaskColorizeImage.h"
#include "content/TaskColorizeImageBehaviour.h"
#include "content/TaskErrorBehaviour.h"
#include "content/tasks/TaskFillBlanks.h"
#include "content/TaskFillBlanksBehaviour.h"
#include "content/tasks/TaskFindWords.h"
#include "content/TaskFindWordsBehaviour.h"
#include "content/tasks/TaskInputText.h"
#include "content/TaskInputTextBehaviour.h"
#include "content/tasks/TaskMarkWords.h"
#include "content/TaskMarkWordsBehaviour.h"
#include "content/tasks/TaskMatch.h"
#include "content/TaskMatchBehaviour.h"
#include "content/tasks/TaskMemorizeKeyVerse.h"
#include "content/TaskMemorizeKeyVerseBehaviour.h"
#include "content/tasks/TaskUnjumble.h"
#include "content/TaskUnjumbleBehaviour.h"
#include "content/TaskWebViewBehaviour.h"
#include "content/TaskWriteFirstLetterBehaviour.h"
#include "player/LessonScene.h"
#include "tasks/stories/StoriesWiring.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "tasks/toolkit/ToolkitWiring.h"
#include "tests/support/FrameDriver.h"

#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

namespace pelluvia::test
{
namespace
{

using Choice = TaskBehaviour::ScreenChoice;

// Stands in for a task screen built by another subsystem.
class FakeScreen final : public engine::Component
{
public:
    // Stays at -1 until the factory in RegisterScreen stores the number it was given, so a screen
    // made in another way can be told apart.
    int variant = -1;
};

// A stored result with a chosen status, progress and text.
class FakeResult final : public TaskResult
{
public:
    // The id must be the task's own for the lesson result to match the two. The progress is a
    // member of the base class, so it is set in the body and not in the initialiser list.
    FakeResult(int id, Status value, int progress, std::string text)
        : TaskResult(id), fakeStatus(value), json(std::move(text))
    {
        taskProgressPc = progress;
    }
    // Returns the status fixed by the test, so that each combination of status and progress can be
    // reported without playing a task.
    Status status() const override { return fakeStatus; }
    // The text goes out exactly as given; TaskEndProperties takes the value under "result" from
    // it.
    std::string ToJson() override { return json; }

private:
    Status fakeStatus;
    std::string json;
};

class TaskBehaviourTest : public TaskTest
{
protected:
    void SetUp() override
    {
        // The base set-up must run before the lines below add to the world and the session.
        TaskTest::SetUp();
        // The world owns the template system; this pointer only borrows it and is valid while
        // `driver` lives.
        templates = &driver.world.AddSystem<engine::Templates>(driver.world);
        // Without this template the fallback itself could not be built, and the tests of missing
        // screens would find no object.
        RegisterTemplate(std::string(TaskBehaviour::errorTemplatePath), "ErrorTemplate");
        AppRoot::session.didStart = true;
        // The story events and the shared background answer the behaviours as at start-up.
        engine::Object& wiring = driver.world.CreateObject("Wiring");
        StoriesWiring::Connect(wiring);
        ToolkitWiring::Connect(wiring);
    }

    // The name is captured by value, because the factory runs later, when a behaviour asks for its
    // template. The name given here does not survive on a task screen: "CrosswordTemplate" ends up
    // as "TaskCrossword", which shows that the behaviour renames what it builds.
    void RegisterTemplate(const std::string& path, const std::string& name)
    {
        templates->Register(path,
                            [name](engine::World& world, engine::Object* parent) -> engine::Object&
                            { return world.CreateObject(name, parent); });
    }

    // Registers a screen class that answers with a FakeScreen. The variant it keeps is the number
    // from the behaviour's choice, so a test can see that the number arrived.
    static void RegisterScreen(const std::string& screenClass)
    {
        TaskScreens::Register(screenClass,
                              [](engine::Object& target, int variant) -> engine::Component&
                              {
                                  FakeScreen& screen = target.AddComponent<FakeScreen>();
                                  screen.variant = variant;
                                  return screen;
                              });
    }

    // The lesson scene's task object holding the model, with the behaviour of its type.
    TaskBehaviour& Start(Task& task, std::string objectName = "Task")
    {
        engine::Object& holder = driver.world.CreateObject(std::move(objectName));
        // The model is attached before the behaviour is added, because the behaviour finds its
        // task through this component.
        holder.AddComponent<CurrentTask>().task = &task;
        TaskBehaviour& behaviour = TaskBehaviour::AddForType(holder, task.type);
        // Builds the screen and fires task_started at once, without a frame. The error behaviour
        // is the exception: its screen appears with the first driver step.
        behaviour.InitTb();
        return behaviour;
    }

    template <class T>
    std::unique_ptr<T> Model(std::string_view file, std::string_view name)
    {
        return ReadAs<T>(file, name);
    }

    // Collects from the shared client, so the count grows over a test: a second CleanUp that
    // reports gives two events, not one.
    std::vector<AnalyticsClient::Event> TaskEndEvents() const
    {
        std::vector<AnalyticsClient::Event> found;
        for (const auto& event : AnalyticsClient::Instance().Events())
            if (event.name == "taskEnd") found.push_back(event);
        return found;
    }

    // Returns the first value under the key, or nothing when the key is absent. That keeps a
    // missing property apart from one sent as an empty string, which the report of a task without
    // a result contains.
    static std::optional<AnalyticsClient::Value> Property(const AnalyticsClient::Properties& properties,
                                                          std::string_view key)
    {
        for (const auto& [name, value] : properties)
            if (name == key) return value;
        return std::nullopt;
    }

    ::test::FrameDriver driver;
    engine::Templates* templates = nullptr;
};

TEST_F(TaskBehaviourTest, BehaviourClassesAreFoundByType)
{
    // The class name is derived from the type in camel case: "write_first_letter" becomes
    // WriteFirstLetter between the prefix "Task" and the suffix "Behaviour".
    const std::pair<std::string_view, std::string_view> names[] = {
        {"crossword", "Pelluvia.TaskBehaviours.TaskCrosswordBehaviour"},
        {"choose_answers", "Pelluvia.TaskBehaviours.TaskChooseAnswersBehaviour"},
        {"write_first_letter", "Pelluvia.TaskBehaviours.TaskWriteFirstLetterBehaviour"},
        {"draw_image", "Pelluvia.TaskBehaviours.TaskDrawImageBehaviour"},
    };
    for (const auto& [type, name] : names)
    {
        EXPECT_EQ(TaskBehaviour::ClassNameForType(type), name);
        EXPECT_TRUE(TaskBehaviour::HasClass(name)) << name;
    }
    // No screen of their own, or no class at all: the error behaviour.
    for (std::string_view type : {"sea_battle", "final_screen", "no_such_type", "", "error"})
    {
        SCOPED_TRACE(std::string(type));
        engine::Object& holder = driver.world.CreateObject("Task");
        // AddForType gives back a usable behaviour even for an unknown or empty type, so its
        // callers need no null check.
        EXPECT_NE(dynamic_cast<TaskErrorBehaviour*>(&TaskBehaviour::AddForType(holder, type)), nullptr);
    }
    engine::Object& holder = driver.world.CreateObject("Task");
    // A type may share a class under another name: "audio" has no TaskAudioBehaviour here but is
    // played by the web view.
    EXPECT_NE(dynamic_cast<TaskWebViewBehaviour*>(&TaskBehaviour::AddForType(holder, "audio")), nullptr);
}

// ScreenFor decides from the model alone, so no object has to be built. A choice compares by its
// template path or screen class, the name for the screen object and the variant. A model read
// inside an expectation lives to the end of that statement.
TEST_F(TaskBehaviourTest, ScreensAreChosenByTypeAndView)
{
    EXPECT_EQ(TaskClassifyBehaviour::ScreenFor(*Model<TaskClassify>("groups.json", "classify")),
              Choice::FromTemplate("Prefabs/Tasks/Classify/TaskClassifyChoose", "TaskClassifyChoose"));
    EXPECT_EQ(TaskClassifyBehaviour::ScreenFor(*Model<TaskClassify>("groups.json", "classify_layouts")),
              Choice::FromTemplate("Prefabs/Tasks/Classify/TaskClassify", "TaskClassify"));
    EXPECT_EQ(TaskMatchBehaviour::ScreenFor(*Model<TaskMatch>("groups.json", "match_puzzle")),
              Choice::FromTemplate("Prefabs/Tasks/Match/TaskMatchStickers", "TaskMatch"));
    // The puzzle view above gets the stickers template; this view has none of its own and takes
    // the default one.
    EXPECT_EQ(TaskMatchBehaviour::ScreenFor(*Model<TaskMatch>("groups.json", "match_other")),
              Choice::FromTemplate("Prefabs/Tasks/Match/TaskMatchDefault", "TaskMatch"));
    EXPECT_EQ(TaskUnjumbleBehaviour::ScreenFor(*Model<TaskUnjumble>("letters.json", "unjumble_images")),
              Choice::FromTemplate("Prefabs/Tasks/Unjumble/TaskUnjumbleLetters", "TaskUnjumbleLetters"));
    EXPECT_EQ(TaskUnjumbleBehaviour::ScreenFor(*Model<TaskUnjumble>("letters.json", "unjumble_traffic")),
              Choice::FromTemplate("Prefabs/Tasks/Unjumble/TaskUnjumbleLettersTraffic",
                                   "TaskUnjumbleLettersTraffic"));
    EXPECT_EQ(TaskUnjumbleBehaviour::ScreenFor(*Model<TaskUnjumble>("letters.json", "unjumble_codelock")),
              Choice::WithScreen("TaskUnjumbleCodelockScript", "TaskUnjumbleCodeLock"));
    EXPECT_EQ(TaskChooseAnswersBehaviour::ScreenFor(
                  *Model<TaskChooseAnswers>("choose-answers.json", "bubble_view")),
              Choice::WithScreen("TaskChooseAnswersImagesScript", "TaskChooseAnswers"));
    EXPECT_EQ(TaskChooseAnswersBehaviour::ScreenFor(
                  *Model<TaskChooseAnswers>("choose-answers.json", "music_images")),
              Choice::WithScreen("MusicScene", "TaskChooseAnswers"));
    EXPECT_EQ(
        TaskChooseAnswersBehaviour::ScreenFor(*Model<TaskChooseAnswers>("choose-answers.json", "positioned")),
        Choice::FromTemplate("Prefabs/Tasks/ChooseAnswers/TaskChooseAnswersPositionedButtons",
                             "TaskChooseAnswers"));
    EXPECT_EQ(
        TaskChooseAnswersBehaviour::ScreenFor(*Model<TaskChooseAnswers>("choose-answers.json", "single")),
        Choice::WithScreen("TaskChooseAnswersDefaultScript", "TaskChooseAnswers"));
    // The same view without any content: the bubble model from the fixture gets the images screen,
    // while this bare one gets the default screen. The view alone therefore does not decide.
    TaskChooseAnswers bubble;
    bubble.view = TaskChooseAnswers::View::Bubble;
    EXPECT_EQ(TaskChooseAnswersBehaviour::ScreenFor(bubble),
              Choice::WithScreen("TaskChooseAnswersDefaultScript", "TaskChooseAnswers"));
    EXPECT_EQ(TaskFindWordsBehaviour::ScreenFor(*Model<TaskFindWords>("words.json", "reveal")),
              Choice::WithScreen("TaskRevealTextScript", "TaskRevealText"));
    EXPECT_EQ(TaskMarkWordsBehaviour::ScreenFor(*Model<TaskMarkWords>("words.json", "mark_spaces")),
              Choice::WithScreen("TaskMarkWordsColorizeScript", "Object"));
    // The sea battle is reached through a key-verse task, and the screen object still takes the
    // name of that task.
    EXPECT_EQ(TaskMemorizeKeyVerseBehaviour::ScreenFor(
                  *Model<TaskMemorizeKeyVerse>("words.json", "memorize_brackets")),
              Choice::WithScreen("TaskSeaBattleScript", "TaskMemorizeKeyVerse"));
    EXPECT_EQ(
        TaskFillBlanksBehaviour::ScreenFor(*Model<TaskFillBlanks>("letters.json", "fill_reader_additional")),
        Choice::WithScreen("TaskTextReaderScript", "TaskTextReader"));
    EXPECT_EQ(
        TaskColorizeImageBehaviour::ScreenFor(*Model<TaskColorizeImage>("groups.json", "colorize_dots")),
        Choice::WithScreen("TaskDrawByDotsScript", "TaskDrawByDots"));
    EXPECT_EQ(TaskAnimatedStoryBehaviour::ScreenFor(*Model<TaskAnimatedStory>("story.json", "share")),
              Choice::WithScreen("ShareScreen", "TaskAnimatedStory"));
    // A scene name that is not known leads to the map screen and not to an error.
    EXPECT_EQ(TaskAnimatedStoryBehaviour::ScreenFor(*Model<TaskAnimatedStory>("story.json", "unknown_scene")),
              Choice::WithScreen("TaskMapScript", "TaskMap"));
    // These views are known, yet lead to the error screen, unlike the unknown name above.
    for (auto view : {TaskAnimatedStory::View::EncourageScene, TaskAnimatedStory::View::AchievementsScene,
                      TaskAnimatedStory::View::TvkDonateScene})
    {
        TaskAnimatedStory scene;
        scene.view = view;
        EXPECT_EQ(TaskAnimatedStoryBehaviour::ScreenFor(scene), Choice::ErrorScreen());
    }
    // The chat flag is set ahead of the chat cases. They share one screen class, and the variant
    // tells it which kind of task it serves: 1 for text input, 3 for find words and, in the next
    // test, 2 for choose answers.
    Settings::SetFlag(Settings::EnableChat, true);
    EXPECT_EQ(TaskInputTextBehaviour::ScreenFor(*Model<TaskInputText>("letters.json", "input_text")),
              Choice::WithScreen("TaskChatScript", "TaskChat", 1));
    EXPECT_EQ(TaskFindWordsBehaviour::ScreenFor(*Model<TaskFindWords>("words.json", "find_chat")),
              Choice::WithScreen("TaskChatScript", "TaskFindWords_Chat", 3));
}

TEST_F(TaskBehaviourTest, RegisteredScreensAreBuiltUnderTheTaskObject)
{
    RegisterTemplate("Prefabs/Tasks/Crossword/TaskCrossword", "CrosswordTemplate");
    // Fixture entries are picked by position, so adding or moving tasks in all-types.json shifts
    // the indexes used throughout these tests. Entry 8 is the crossword.
    std::unique_ptr<Task> model = Read(Fixture("all-types.json")["tasks"][8]);
    TaskBehaviour& behaviour = Start(*model);
    engine::Object* screen = behaviour.taskObj.Get();
    ASSERT_NE(screen, nullptr);
    // The object carries the name from the behaviour's choice and no longer that of the registered
    // template.
    EXPECT_EQ(screen->Name(), "TaskCrossword");
    EXPECT_EQ(screen->Parent(), &behaviour.GetObject());
    EXPECT_EQ(screen->LocalPosition(), engine::Vec3(0.0f));

    RegisterScreen("TaskChatScript");
    Settings::SetFlag(Settings::EnableChat, true);
    std::unique_ptr<Task> chat = ReadCase("choose-answers.json", "chat");
    TaskBehaviour& chatBehaviour = Start(*chat);
    ASSERT_NE(chatBehaviour.taskObj.Get(), nullptr);
    EXPECT_EQ(chatBehaviour.taskObj.Get()->Name(), "TaskChooseAnswers");
    const FakeScreen* fake = chatBehaviour.taskObj.Get()->GetComponent<FakeScreen>();
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->variant, 2);
    // The chat view's items come from the answers.
    ASSERT_EQ(chat->chooseItems.size(), 2u);
    EXPECT_EQ(chat->chooseItems[0].id, 7);
    EXPECT_EQ(chat->chooseItems[0].text, u"Hi");
    EXPECT_TRUE(chat->chooseItems[0].isCorrect);
    EXPECT_EQ(chat->chooseItems[0].color, (engine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(chat->chooseItems[0].imagePath, Raster("p.png"));
    EXPECT_EQ(chat->chooseItems[0].imageText, u"Pic");
    // For the second item the colour is fully transparent black and the picture path empty, the
    // values that stand for nothing to show.
    EXPECT_EQ(chat->chooseItems[1].color, (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(chat->chooseItems[1].imagePath.empty());
}

TEST_F(TaskBehaviourTest, ATaskWithoutItsScreenShowsTheErrorScreen)
{
    const engine::Json tasks = Fixture("all-types.json")["tasks"];
    // Crossword (a template), find words and write_first_letter (screen classes), none registered here.
    for (int index : {8, 14, 30})
    {
        // The trace names the fixture position, as the same expectations run for three different
        // tasks.
        SCOPED_TRACE(index);
        std::unique_ptr<Task> model = Read(tasks[index]);
        ASSERT_NE(model, nullptr);
        TaskBehaviour& behaviour = Start(*model);
        engine::Object* screen = behaviour.taskObj.Get();
        ASSERT_NE(screen, nullptr);
        // The fallback is renamed like any other screen, from "ErrorTemplate" to "TaskError", and
        // hangs under the task object in the same place.
        EXPECT_EQ(screen->Name(), "TaskError");
        EXPECT_EQ(screen->Parent(), &behaviour.GetObject());
    }
    // One line for each of the three tasks, so none falls back silently or reports twice.
    EXPECT_EQ(log.Containing("showing the error screen").size(), 3u);
}

// A crossword without words has nothing to show; a mini-game without a game still has its page,
// whose start ends at once as not finished.
TEST_F(TaskBehaviourTest, ACrosswordWithoutWordsShowsTheErrorScreenAndAMiniGameWithoutAGameItsOwn)
{
    // Both real screens are registered, so an error screen below can come from the content alone
    // and not from a missing registration.
    RegisterTemplate("Prefabs/Tasks/Crossword/TaskCrossword", "CrosswordTemplate");
    RegisterScreen("TaskMiniGameScript");
    const struct
    {
        const char* what;
        const char* task;
        const char* screen;
        const char* warning;
    } cases[] = {
        {"a crossword of one word",
         R"({"type": "crossword", "data": {"words": {"vertical": [{"id": 1, "word": "SUN"}], "horizontal": []}}})",
         "TaskCrossword", ""},
        {"a crossword of no words",
         R"({"type": "crossword", "data": {"words": {"vertical": [], "horizontal": []}}})", "TaskError",
         "has no words"},
        {"a mini-game", R"({"type": "mini_game", "data": {}, "additional_data": {"game_name": "Runner"}})",
         "TaskMiniGame", ""},
        {"a mini-game of an empty name",
         R"({"type": "mini_game", "data": {}, "additional_data": {"game_name": " "}})", "TaskMiniGame", ""},
        {"a mini-game without a name", R"({"type": "mini_game", "data": {}, "additional_data": {}})",
         "TaskMiniGame", ""},
        {"a mini-game whose name is a number",
         R"({"type": "mini_game", "data": {}, "additional_data": {"game_name": 42}})", "TaskMiniGame", ""},
        {"a mini-game whose name is an object",
         R"({"type": "mini_game", "data": {}, "additional_data": {"game_name": {"en": "Runner"}}})",
         "TaskMiniGame", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that a warning is counted for the case that caused it.
        log.Clear();
        engine::Json document = *engine::JsonUtil::Parse(c.task);
        // The literals leave the id out to stay short, and it is added here before the model is
        // read.
        document["id"] = 5;
        std::unique_ptr<Task> model = Read(document);
        ASSERT_NE(model, nullptr) << failure;
        TaskBehaviour& behaviour = Start(*model);
        ASSERT_NE(behaviour.taskObj.Get(), nullptr);
        EXPECT_EQ(behaviour.taskObj.Get()->Name(), c.screen);
        // An empty text means that the row expects no particular warning and makes no claim about
        // the log.
        if (*c.warning)
        {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.warning), 1);
        }
    }
}

TEST_F(TaskBehaviourTest, TheErrorBehaviourBuildsWhenTheEngineStartsIt)
{
    std::unique_ptr<Task> empty = Read(Fixture("all-types.json")["tasks"][34]);
    ASSERT_NE(empty, nullptr);
    TaskBehaviour& behaviour = Start(*empty);
    EXPECT_NE(dynamic_cast<TaskErrorBehaviour*>(&behaviour), nullptr);
    // Initialising leaves the error behaviour without a screen; the next step makes the engine
    // start it, and that builds the screen.
    EXPECT_EQ(behaviour.taskObj.Get(), nullptr);
    driver.Step();
    ASSERT_NE(behaviour.taskObj.Get(), nullptr);
    EXPECT_EQ(behaviour.taskObj.Get()->Name(), "TaskError");
    EXPECT_EQ(behaviour.taskObj.Get()->Parent(), &behaviour.GetObject());

    behaviour.CleanUp(false);
    // The step after CleanUp lets the removal take effect before the handle is read, and it then
    // gives null.
    driver.Step();
    EXPECT_EQ(behaviour.taskObj.Get(), nullptr);
}

TEST_F(TaskBehaviourTest, StartFiresTaskStartedExceptForPreviewAndSystemLessons)
{
    engine::Json node = Case("common.json", "audio_and_events");
    // The handler aims at an object that does not exist, so firing the event leaves one line in
    // the log. That line is the sign the test counts.
    node["event_handlers"] = engine::Json::parse(R"({"task_started": [{"object_id": "ghost"}]})");
    std::unique_ptr<Task> task = Read(node);
    Start(*task);
    EXPECT_EQ(log.Containing("TObject not found.").size(), 1u);
    // The name of the holder object marks a preview. The count covers the whole test, so staying
    // at 1 means that this start and the next one fired nothing.
    Start(*task, "PreviewTask");
    EXPECT_EQ(log.Containing("TObject not found.").size(), 1u);
    lesson->isSystem = true;
    Start(*task);
    EXPECT_EQ(log.Containing("TObject not found.").size(), 1u);
}

TEST_F(TaskBehaviourTest, TaskEndReportsStatusAndProgress)
{
    using Status = TaskResult::Status;
    // One row: the status and progress of the stored result, the group and correctness of the
    // task, and what the report must then say. A group of -1 means that the task belongs to none.
    struct Case
    {
        Status status;
        int progress;
        int group;
        bool allCorrect;
        std::string statusText;
        int reported;
    };
    // A viewed task reports its progress, except that 100 becomes 50 and 0 becomes 1. Done gives
    // 100 whatever the progress, so 30 turns into 100, and opened gives 0, so 80 is dropped. An
    // opened task in group 3 counts as done when its answers are all correct.
    const Case cases[] = {
        {Status::FullyViewed, 100, -1, false, "FullyViewed", 50},
        {Status::FullyViewed, 0, -1, false, "FullyViewed", 1},
        {Status::FullyViewed, 60, -1, false, "FullyViewed", 60},
        {Status::FullyViewed, 99, -1, false, "FullyViewed", 99},
        {Status::Done, 30, -1, false, "Done", 100},
        {Status::Opened, 80, -1, false, "Opened", 0},
        {Status::Opened, 0, 3, true, "Done", 100},
        {Status::Opened, 0, 3, false, "Opened", 0},
    };
    std::unique_ptr<Task> task = Read(Fixture("all-types.json")["tasks"][4]);
    TaskBehaviour& behaviour = Start(*task);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.statusText + " " + std::to_string(c.progress));
        // The same model is changed for each row, so both fields are written every time and
        // nothing is left over from the row before.
        task->belongsToGroupId = c.group;
        task->isAllCorrect = c.allCorrect;
        FakeResult result(task->taskId, c.status, c.progress, R"({"result":{"answer_ids":[1]}})");
        const AnalyticsClient::Properties properties = behaviour.TaskEndProperties(&result, false);
        EXPECT_EQ(Property(properties, "taskStatus"), AnalyticsClient::Value(c.statusText));
        EXPECT_EQ(Property(properties, "taskProgress"), AnalyticsClient::Value(c.reported));
        // The report holds the object inside "result", without the wrapper around it.
        EXPECT_EQ(Property(properties, "result"),
                  AnalyticsClient::Value(std::string(R"({"answer_ids":[1]})")));
    }
    // Without a result the status is sent as an empty string and the progress as 0; both keys are
    // still present.
    const AnalyticsClient::Properties none = behaviour.TaskEndProperties(nullptr, true);
    EXPECT_EQ(Property(none, "taskStatus"), AnalyticsClient::Value(std::string()));
    EXPECT_EQ(Property(none, "taskProgress"), AnalyticsClient::Value(0));
    // The replay flag and the ids travel as strings, whereas the progress is a number, and a
    // comparison with a value of the other kind would fail.
    EXPECT_EQ(Property(none, "isReplay"), AnalyticsClient::Value(std::string("true")));
    EXPECT_EQ(Property(none, "taskID"), AnalyticsClient::Value(std::string("5")));
    // The reported type joins the task's type and its view: choose_answers and default.
    EXPECT_EQ(Property(none, "taskType"), AnalyticsClient::Value(std::string("choose_answers_default")));
    EXPECT_EQ(Property(none, "lessonID"), AnalyticsClient::Value(std::string("12")));
    EXPECT_EQ(Property(none, "language"), AnalyticsClient::Value(std::string("en")));
    EXPECT_TRUE(Property(none, "isMusicPlaying").has_value());
    // Subtitle clicks belong to stories, and the hint count appears once the panel has been shown,
    // so a plain task carries neither key.
    EXPECT_FALSE(Property(none, "ccClicks").has_value());
    EXPECT_FALSE(Property(none, "hintPanelShown").has_value());
}

TEST_F(TaskBehaviourTest, TaskEndCutsLongResultsAndDropsTooLongOnes)
{
    std::unique_ptr<Task> task = Read(Fixture("all-types.json")["tasks"][4]);
    TaskBehaviour& behaviour = Start(*task);
    // Builds a result text of exactly `total` characters by padding with x. The total must be at
    // least 19, the length of head and tail together, or the unsigned subtraction wraps round.
    const auto resultOfLength = [](std::size_t total)
    {
        const std::string head = R"({"result":{"t":")";
        const std::string tail = R"("}})";
        return head + std::string(total - head.size() - tail.size(), 'x') + tail;
    };
    const auto reported = [&](std::size_t total)
    {
        // The length that counts is that of the whole stored text, wrapper included, while the
        // returned string is the inner object.
        FakeResult result(task->taskId, TaskResult::Status::Done, 100, resultOfLength(total));
        return std::get<std::string>(*Property(behaviour.TaskEndProperties(&result, false), "result"));
    };
    // At 2047 characters the result is still reported, cut to its first 512. One character more
    // and the property is an empty string.
    EXPECT_EQ(reported(2047).size(), 512u);
    EXPECT_EQ(reported(2047).substr(0, 6), R"({"t":")");
    EXPECT_EQ(reported(2048), "");
    // 16 characters before the text and 3 after it.
    EXPECT_EQ(reported(40), R"({"t":")" + std::string(21, 'x') + R"("})");
}

TEST_F(TaskBehaviourTest, HintUseIsCountedForTaskEnd)
{
    std::unique_ptr<Task> task = Read(Fixture("all-types.json")["tasks"][4]);
    TaskBehaviour& behaviour = Start(*task);
    // Shown twice, hence the count of 2 below. Requests are counted by name under a key made of
    // "hint_" and that name, so Hand reaches 2 and Letters 1.
    behaviour.HintPanelShown();
    behaviour.HintPanelShown();
    behaviour.HintRequested("Hand");
    behaviour.HintRequested("Letters");
    behaviour.HintRequested("Hand");
    const AnalyticsClient::Properties properties = behaviour.TaskEndProperties(nullptr, false);
    EXPECT_EQ(Property(properties, "hintPanelShown"), AnalyticsClient::Value(2));
    // The value is a time that depends on the run, so its presence is all that is checked.
    EXPECT_TRUE(Property(properties, "hintPanelFirstTime").has_value());
    EXPECT_EQ(Property(properties, "hint_Hand"), AnalyticsClient::Value(2));
    EXPECT_EQ(Property(properties, "hint_Letters"), AnalyticsClient::Value(1));
}

TEST_F(TaskBehaviourTest, StoriesReportSubtitleUse)
{
    auto story = Model<TaskAnimatedStory>("story.json", "no_additional");
    // The count is kept on the model and not on the screen, so it can be set before the behaviour
    // exists.
    story->ccBtnPushCount = 3;
    TaskBehaviour& behaviour = Start(*story);
    const AnalyticsClient::Properties properties = behaviour.TaskEndProperties(nullptr, false);
    EXPECT_EQ(Property(properties, "ccClicks"), AnalyticsClient::Value(3));
    EXPECT_EQ(Property(properties, "ccShown"), AnalyticsClient::Value(std::string("true")));
    // A story reports its subtitles in place of the music state, the reverse of the plain task
    // above.
    EXPECT_FALSE(Property(properties, "isMusicPlaying").has_value());
}

TEST_F(TaskBehaviourTest, LeavingSendsTaskEndAndAReplayDropsTheResult)
{
    std::unique_ptr<Task> task = Read(Fixture("all-types.json")["tasks"][4]);
    // The current result is static and owned by this pointer. CleanUp looks in it for the result
    // that matches the task's id.
    LessonResult::currentLessonResult = std::make_unique<LessonResult>();
    LessonResult::currentLessonResult->lesson = lesson;
    LessonResult::currentLessonResult->taskResults.push_back(
        std::make_unique<FakeResult>(task->taskId, TaskResult::Status::Done, 100, "{}"));

    // Leaving without a replay sends the event and keeps the result, so the one stored here is
    // still there for the second run.
    Start(*task).CleanUp(false);
    ASSERT_EQ(TaskEndEvents().size(), 1u);
    EXPECT_EQ(LessonResult::currentLessonResult->taskResults.size(), 1u);

    // The argument true stands for a replay: the event goes out as before, and the stored result
    // is then deleted so that the task starts afresh.
    Start(*task).CleanUp(true);
    ASSERT_EQ(TaskEndEvents().size(), 2u);
    EXPECT_TRUE(LessonResult::currentLessonResult->taskResults.empty());

    // Without a result nothing is deleted; a system lesson sends nothing.
    Start(*task).CleanUp(true);
    EXPECT_EQ(TaskEndEvents().size(), 3u);
    lesson->isSystem = true;
    // The lesson became a system lesson a moment ago, so the count stays at 3.
    Start(*task).CleanUp(false);
    EXPECT_EQ(TaskEndEvents().size(), 3u);
}

TEST_F(TaskBehaviourTest, LeavingADoneTaskTellsTheLayersAboveInOrder)
{
    std::unique_ptr<Task> task = Read(Fixture("all-types.json")["tasks"][4]);
    LessonResult::currentLessonResult = std::make_unique<LessonResult>();
    LessonResult::currentLessonResult->lesson = lesson;
    LessonResult::currentLessonResult->taskResults.push_back(
        std::make_unique<FakeResult>(task->taskId, TaskResult::Status::Done, 100, "{}"));
    std::vector<std::string> heard;
    engine::Object& listener = driver.world.CreateObject("Listener");
    // The subscriptions are made before Start, since task_started is fired there. They belong to
    // the listener object and write into the local `heard`.
    TaskBehaviour::taskEvent.Subscribe(listener,
                                       [&heard](Task&, std::string_view name) { heard.emplace_back(name); });
    TaskBehaviour::taskDone.Subscribe(listener, [&heard](const Task&) { heard.emplace_back("done"); });
    TaskBehaviour::musicDefaultAsked.Subscribe(listener, [&heard](bool&) { heard.emplace_back("music"); });

    Start(*task).CleanUp(false);
    // The order is part of the contract: listeners hear task_before_leave before the task is
    // announced as done, and the default music is asked for last.
    EXPECT_EQ(heard, (std::vector<std::string>{"task_started", "task_before_leave", "done", "music"}));
    ASSERT_EQ(TaskEndEvents().size(), 1u);
    // The events are static and the callbacks refer to a local of this test, so the listener is
    // removed before the test ends.
    driver.world.Destroy(listener);
}

TEST_F(TaskBehaviourTest, TheSharedBackgroundFollowsTheTask)
{
    RegisterTemplate("Prefabs/Tasks/Crossword/TaskCrossword", "CrosswordTemplate");
    const engine::Json tasks = Fixture("all-types.json")["tasks"];
    std::unique_ptr<Task> crossword = Read(tasks[8]);
    // The background takes a plain pointer to the task that owns it, so the two go away together.
    crossword->backgroundImage = std::make_unique<BackgroundImage>(crossword.get());
    crossword->backgroundImage->bgPath = Raster("sky.png");
    crossword->backgroundImage->fit = "width";
    Start(*crossword);
    ASSERT_NE(BackgroundImageScript::isGameObject(), nullptr);
    EXPECT_EQ(BackgroundImageScript::Instance().imagePath, Raster("sky.png"));
    EXPECT_EQ(BackgroundImageScript::Instance().fit, "width");

    // A story paints over the background that is already there.
    std::unique_ptr<Task> story = Read(tasks[0]);
    story->isAnimatedStory = true;
    story->backgroundImage = std::make_unique<BackgroundImage>(story.get());
    story->backgroundImage->bgPath = Raster("forest.png");
    Start(*story);
    // The story names forest.png, yet the shared background keeps the sky.png of the crossword
    // before it.
    EXPECT_EQ(BackgroundImageScript::Instance().imagePath, Raster("sky.png"));

    // The error behaviour has no screen yet when the background is set.
    std::unique_ptr<Task> empty = Read(tasks[34]);
    empty->backgroundImage = std::make_unique<BackgroundImage>(empty.get());
    Start(*empty);
    // The background is applied during initialising, when the error behaviour has no screen
    // object, so this line in the log is what remains of the attempt.
    EXPECT_EQ(log.Containing("taskObj = null!").size(), 1u);

    std::unique_ptr<Task> plain = Read(tasks[4]);
    Start(*plain);
    // A task without a background takes the shared one away, so the picture of an earlier task
    // does not stay behind it.
    EXPECT_EQ(BackgroundImageScript::isGameObject(), nullptr);
}

TEST_F(TaskBehaviourTest, StarIndexesComeFromTheOpenLessonScene)
{
    // Looks the open scene up again at each call, so the same helper serves before and after the
    // scene exists. With no scene, no lesson or no task list it passes null, for which the result
    // is empty.
    const auto starIdxs = [](bool withCantReadHidden)
    {
        const LessonScene* open = PelluviaController::_LessonScene.Get();
        const bool listed = open && open->lesson && open->lesson->tasks;
        return Task::GetTaskHasStarIdxs(listed ? &*open->lesson->tasks : nullptr, withCantReadHidden);
    };
    EXPECT_TRUE(starIdxs(false).empty());
    engine::Object& sceneObject = driver.world.CreateObject("LessonScene");
    LessonScene& scene = sceneObject.AddComponent<LessonScene>();
    // The static handle is what marks the scene as open; creating the component would not be
    // enough for the helper to find it.
    PelluviaController::_LessonScene = &scene;
    scene.lesson = lesson;
    lesson->tasks.emplace();
    // Each row gives points, visibility and whether the task is hidden because the child cannot
    // read. Row 1 has no points and so no star. Row 2 has points but is hidden for that reason, so
    // it is listed in the second call below and left out of the first. Rows 0 and 3 are in both.
    for (const auto& [points, visible, hiddenByCantRead] : std::vector<std::tuple<int, bool, bool>>{
             {1, true, false}, {0, true, false}, {2, false, true}, {1, true, false}})
    {
        std::unique_ptr<Task> task = Task::CreateForType("crossword");
        task->points = points;
        task->isHasThumbnail = points > 0;
        task->isVisible = visible;
        task->isHiddenByCantRead = hiddenByCantRead;
        lesson->tasks->push_back(std::move(task));
    }
    // The indexes are positions in the lesson's full task list, so the tasks left out still count:
    // the last one is 3 and not 1.
    EXPECT_EQ(starIdxs(false), (std::vector<int>{0, 3}));
    EXPECT_EQ(starIdxs(true), (std::vector<int>{0, 2, 3}));
}

} // namespace
} // namespace pelluvia::test

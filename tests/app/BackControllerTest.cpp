/*
 * Checks two process-wide records of where the user has been: the short list of scene entries that
 * BackController keeps newest first, and the stack of scene names in the AppRoot session. Pushing
 * an entry depends on the kind of its lesson, which the fixture supplies by answering a query from
 * a small map. Both records are static, so the tests rely on the fixture's reset and call Clear
 * where one test needs several fresh lists.
 */
#include "AppTestFixture.h"

#include "app/AppRoot.h"
#include "app/BackController.h"

#include <map>

namespace pelluvia::test
{
namespace
{

using Type = BackController::SceneType;
using Prop = BackController::SceneProp;

class BackControllerTest : public AppTest
{
protected:
    // The base set-up runs first, so the query gets its answer only after the shared state has
    // been reset.
    void SetUp() override
    {
        AppTest::SetUp();
        // For a number missing from the map the handler leaves kind as the caller passed it, and
        // that is how lesson 77 comes to be unknown.
        BackController::lessonKindQuery.Subscribe(driver.world.CreateObject("Catalogue"),
                                                  [this](int number, BackController::LessonKind& kind)
                                                  {
                                                      if (const auto found = lessons.find(number);
                                                          found != lessons.end())
                                                          kind = found->second;
                                                  });
    }

    // Lesson 4 and 5 are regular lessons, 90 is a system lesson; others are unknown.
    std::map<int, BackController::LessonKind> lessons = {{4, BackController::LessonKind::Regular},
                                                         {5, BackController::LessonKind::Regular},
                                                         {90, BackController::LessonKind::System}};
};

TEST_F(BackControllerTest, PushStoresTheLessonOnlyWhereTheEntryNeedsItAndArmsTheExitOnlyForHome)
{
    struct Row
    {
        const char* what;
        Type type;
        int lesson;
        Prop stored;
        bool nextExit;
    };
    // A plain lesson entry keeps only a system lesson's number: 90 is stored, while 4 becomes 0.
    // Info and result entries keep the regular numbers 4 and 5 and have -1 in the third field, but
    // the unknown 77 falls back to zeros. Home with lesson 90 does not arm the exit, so the scene
    // type alone does not decide it.
    const Row rows[] = {
        {"home", Type::Home, -1, {Type::Home, 0, 0, {}}, true},
        {"home of a system lesson", Type::Home, 90, {Type::Home, 90, 0, {}}, false},
        {"settings", Type::Settings, -1, {Type::Settings, 0, 0, {}}, false},
        {"a regular lesson", Type::Lesson, 4, {Type::Lesson, 0, 0, {}}, false},
        {"a system lesson", Type::Lesson, 90, {Type::Lesson, 90, 0, {}}, false},
        {"lesson info", Type::LessonInfo, 4, {Type::LessonInfo, 4, -1, {}}, false},
        {"lesson result", Type::LessonResult, 5, {Type::LessonResult, 5, -1, {}}, false},
        {"info of an unknown lesson", Type::LessonInfo, 77, {Type::LessonInfo, 0, 0, {}}, false},
    };
    for (const Row& row : rows)
    {
        BackController::Clear();
        // The 12 and the tag are passed for each row, yet no expected entry holds them, so these
        // kinds of entry must drop both.
        BackController::Push(row.type, row.lesson, 12, {"tag"});
        ASSERT_EQ(BackController::Entries().size(), 1u) << row.what;
        EXPECT_EQ(BackController::Entries().front(), row.stored) << row.what;
        EXPECT_EQ(BackController::isNextExit, row.nextExit) << row.what;
    }
}

TEST_F(BackControllerTest, TheListKeepsThreeEntriesNewestFirstWithoutRepeats)
{
    // The second Settings repeats the newest entry and is ignored, leaving two. About makes three,
    // and HowToPlay pushes out the oldest, Home, so the list reads HowToPlay, About, Settings.
    BackController::Push(Type::Home);
    BackController::Push(Type::Settings);
    BackController::Push(Type::Settings);
    EXPECT_EQ(BackController::Entries().size(), 2u);
    BackController::Push(Type::About);
    BackController::Push(Type::HowToPlay);
    ASSERT_EQ(BackController::Entries().size(), 3u);
    EXPECT_EQ(BackController::Entries()[0].type, Type::HowToPlay);
    EXPECT_EQ(BackController::Entries()[2].type, Type::Settings);
}

TEST_F(BackControllerTest, LessonInfoReplacesTheInfoOfAnotherLessonOnlyOverAnOlderEntry)
{
    BackController::Push(Type::LessonInfo, 4);
    BackController::Push(Type::LessonInfo, 5);
    // One entry below: nothing is replaced.
    ASSERT_EQ(BackController::Entries().size(), 2u);
    BackController::Clear();
    BackController::Push(Type::Home);
    BackController::Push(Type::LessonInfo, 4);
    // With Home below, the info of lesson 5 takes the place of the info of lesson 4. Going back
    // then leads to Home instead of through each lesson looked at.
    BackController::Push(Type::LessonInfo, 5);
    ASSERT_EQ(BackController::Entries().size(), 2u);
    EXPECT_EQ(BackController::Entries()[0], (Prop{Type::LessonInfo, 5, -1, {}}));
    EXPECT_EQ(BackController::Entries()[1].type, Type::Home);
    // The same lesson again keeps one entry.
    BackController::Push(Type::LessonInfo, 5);
    ASSERT_EQ(BackController::Entries().size(), 2u);
    EXPECT_EQ(BackController::Entries()[1].type, Type::Home);
}

TEST_F(BackControllerTest, PopReturnsTheEntryBelowAndNeedsTwoEntries)
{
    BackController::Push(Type::Home);
    // With a single entry there is nothing to go back to, so Pop answers None and leaves that
    // entry in place.
    EXPECT_EQ(BackController::Pop().type, Type::None);
    EXPECT_EQ(BackController::Entries().size(), 1u);
    BackController::Push(Type::HowToPlay);
    BackController::Push(Type::About);
    // Pop removes About and returns HowToPlay without removing it, so HowToPlay stays as the
    // newest of the two entries left.
    EXPECT_EQ(BackController::Pop().type, Type::HowToPlay);
    ASSERT_EQ(BackController::Entries().size(), 2u);
    EXPECT_EQ(BackController::Entries()[1].type, Type::Home);
}

TEST_F(BackControllerTest, TheResultSceneIsLastOnlyOverAnotherEntry)
{
    BackController::Push(Type::LessonResult, 4);
    EXPECT_FALSE(BackController::isLastResultScene());
    BackController::Clear();
    BackController::Push(Type::LessonInfo, 4);
    // The result has to be the newest entry and also have another one beneath it; alone, as above,
    // it does not count.
    BackController::Push(Type::LessonResult, 4);
    EXPECT_TRUE(BackController::isLastResultScene());
}

TEST_F(BackControllerTest, SceneNamesRestartOnAScreenAndStackOnAnOverlay)
{
    AppRoot::session.didStart = true;
    // A fresh session answers "init", and the first screen replaces that name, so it is missing
    // from the stack checked below.
    EXPECT_EQ(AppRoot::LastActiveScene(), "init");
    // The second argument chooses between restarting the stack with this name (false) and putting
    // the name on top (true).
    AppRoot::SetSceneNameAndSendEvent("HomeScene", false, false);
    AppRoot::SetSceneNameAndSendEvent("InfoScene", true, false);
    AppRoot::SetSceneNameAndSendEvent("HowToPlay", true, false);
    EXPECT_EQ(AppRoot::session.scenesStack,
              (std::vector<std::string>{"HomeScene", "InfoScene", "HowToPlay"}));
    AppRoot::UnloadTopSceneName();
    EXPECT_EQ(AppRoot::session.scenesStack, (std::vector<std::string>{"HomeScene", "InfoScene"}));
    // Taken by reference, so the size check further down sees the list as it is by then. The four
    // events are three scene changes and one from the unload, which reports InfoScene, the scene
    // uncovered.
    const auto& events = AnalyticsClient::Instance().Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events.back().name, "loadScene");
    EXPECT_EQ(std::get<std::string>(events.back().properties.front().second), "InfoScene");
    // With the last argument true the stack still restarts, but no event is sent and the count
    // stays at four.
    AppRoot::SetSceneNameAndSendEvent("SettingsScene", false, true);
    EXPECT_EQ(AppRoot::session.scenesStack, (std::vector<std::string>{"SettingsScene"}));
    EXPECT_EQ(events.size(), 4u);
    // An emptied stack differs from a fresh session: the name is "" and not "init", and a log line
    // reports it.
    AppRoot::session.scenesStack.clear();
    EXPECT_EQ(AppRoot::LastActiveScene(), "");
    EXPECT_TRUE(log.Mentions("!!! sceneStack is empty!!!"));
}

} // namespace
} // namespace pelluvia::test

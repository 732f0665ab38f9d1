/*
 * Publishes lessons on a loopback server, lets SystemLessons load them and checks what the
 * download controller, the server's request log and the scene table in Lesson::catalogue then
 * hold. A test starts the work with one call and pumps the frame driver until the controller's
 * progress flag, its job registry or a lesson's own state shows the point it waits for. The
 * controller, the catalogue and the current scores are static, so a test reads and changes the
 * same state as the code it tests. Timing is made by hand: server faults hold a download open, and
 * long driver steps pass the waiting periods. The later tests cover regular lessons, whose
 * pre-download runs beside the system queue in the same controller.
 */
#include "tests/content/DownloadLessonFixture.h"

#include "audio/AudioWiring.h"
#include "audio/BackgrdMusicController.h"
#include "content/SystemLessons.h"
#include "content/tasks/Task.h"
#include "player/PlayerWiring.h"
#include "scores/LessonResultScores.h"
#include "scores/Scores.h"

namespace
{

using pelluvia::SystemLessons;
using test::LessonSpec;
using Lesson = pelluvia::Lesson;
using Scene = pelluvia::PelluviaController::SystemLesson;
using Controller = pelluvia::DownloadLessonAssetsController;
using Fault = test::TestServer::Fault;

// The system lessons on the loopback server, and the background-music controller that the
// default-music lesson hands its track to; the layers above listen as at start-up.
class SystemLessonsTest : public test::DownloadLessonFixture
{
public:
    void SetUp() override
    {
        // The base set-up comes first, because the next line already uses its driver and world.
        DownloadLessonFixture::SetUp();
        engine::Object& audio = driver->world.CreateObject("Audio");
        // The static pointer refers to a component owned by the Audio object, so it is valid for
        // as long as that object lives in the driver's world.
        pelluvia::PelluviaController::backgrdMusicController =
            &audio.AddComponent<pelluvia::BackgrdMusicController>();
        pelluvia::AudioWiring::Connect(audio);
        pelluvia::LessonResultScores::Connect(audio);
        pelluvia::PlayerWiring::Connect(audio);
    }

    // Publishes a system lesson. Its number becomes part of the addresses the tests script and
    // count, so 54 is served as /lessons/json/54.json.zip. The default-music lesson passes an
    // empty scene type and is marked by its flag and priority instead.
    std::shared_ptr<Lesson> System(int number, int priority, std::string sceneType = {},
                                   bool defaultMusic = false)
    {
        LessonSpec spec;
        spec.number = number;
        spec.isSystem = true;
        spec.downloadPriority = priority;
        spec.sceneType = std::move(sceneType);
        spec.defaultMusic = defaultMusic;
        return Publish(spec);
    }

    std::shared_ptr<Lesson> Regular(int number)
    {
        LessonSpec spec;
        spec.number = number;
        return Publish(spec);
    }

    // One section listing the regular lessons in catalogue order.
    static void OneSection(const std::vector<std::shared_ptr<Lesson>>& lessons)
    {
        // The two lists run in parallel: entry i of one holds a lesson's number and entry i of the
        // other its index. The index is read here, so the lessons must be published before the
        // call.
        Lesson::TagProp section;
        section.name = "regular";
        section.lessonIds = std::make_shared<std::vector<int>>();
        section.lessonIdxs = std::make_shared<std::vector<int>>();
        for (const auto& lesson : lessons)
        {
            section.lessonIds->push_back(lesson->number);
            section.lessonIdxs->push_back(lesson->index);
        }
        // Replaces whatever sections the catalogue had, which leaves "regular" as the one place to
        // look for a next lesson.
        Lesson::catalogue.tagsProp = std::vector<Lesson::TagProp>{section};
    }

    // Downloads the lessons through the system queue and waits for it to end.
    void DownloadAll(const std::vector<std::shared_ptr<Lesson>>& lessons)
    {
        // The argument true lets the queue start; with false the load registers what is on disk
        // and fetches the default music at most. A failed ASSERT in this helper leaves the helper,
        // not the test that called it.
        ASSERT_TRUE(SystemLessons::LoadSystemLessonsFromJson(true));
        // Waits for the flag and the registry together, so no job is still at work when the
        // lessons are checked or a test goes on to change their metadata.
        ASSERT_TRUE(RunUntil(
            [&] { return !Controller::isSysLessonsDownloadInProgress && Controller::jobsRegistry.empty(); }));
        for (const auto& lesson : lessons)
            ASSERT_TRUE(lesson->IsDownloaded()) << lesson->number;
    }

    // Makes the server's copy look newer by moving the remote stamp alone: a cached stamp of 1000
    // and a difference of 13 give a remote stamp of 1013. The first metadata entry must exist, so
    // the lesson is downloaded beforehand. Nothing changes on the server.
    static void MakeOutdated(Lesson& lesson, std::uint64_t difference)
    {
        lesson.assetsMeta[0].remoteTs = lesson.assetsMeta[0].cachedTs + difference;
    }
};

TEST_F(SystemLessonsTest, DefaultMusicIsFetchedAtOnceWithoutTheQueue)
{
    const auto music = System(51, SystemLessons::defaultMusicPriority, "", true);
    const auto share = System(52, 0, "share_scene");

    // Even with the queue not allowed, this call starts the music lesson. The share lesson,
    // published next to it, shows that the exception does not reach ordinary system lessons.
    EXPECT_TRUE(SystemLessons::LoadSystemLessonsFromJson(false));
    EXPECT_TRUE(Controller::IsDownloading(*music));
    EXPECT_FALSE(Controller::IsDownloading(*share));
    EXPECT_FALSE(Controller::isSysLessonsDownloadInProgress);

    ASSERT_TRUE(RunToEnd(*music));
    EXPECT_TRUE(SystemLessons::IsSystemSceneReady(Scene::DefaultMusic));
    // The path is built from the lesson's number, 51, and is handed to the music controller once
    // the lesson has been read.
    EXPECT_EQ(pelluvia::BackgrdMusicController::DEFAULT_MUSIC_PATH, "/lessons/audios/51/s1.ogg");
    EXPECT_FALSE(SystemLessons::IsSystemSceneExist(Scene::ShareScene));
    ExpectInvariantForAll();
}

TEST_F(SystemLessonsTest, ASceneIsReadyOnlyOnceItsLessonIsDownloadedAndRead)
{
    const auto encourage = System(53, -1, "encourage_scene");
    // The result true tells that the load ran, not that a download began: the next line finds none
    // for this lesson.
    EXPECT_TRUE(SystemLessons::LoadSystemLessonsFromJson(false));
    EXPECT_FALSE(Controller::IsDownloading(*encourage));
    EXPECT_FALSE(SystemLessons::IsSystemSceneReady(Scene::EncourageScene));

    DownloadAll({encourage});
    EXPECT_TRUE(SystemLessons::IsSystemSceneExist(Scene::EncourageScene));
    EXPECT_TRUE(SystemLessons::IsSystemSceneDownloaded(Scene::EncourageScene));
    EXPECT_TRUE(SystemLessons::IsSystemSceneReady(Scene::EncourageScene));
    EXPECT_EQ(Lesson::catalogue.systemTaskDic[Scene::EncourageScene], "53/1");

    // A catalogue build registers the scenes again from what is on disk, without a download.
    server->ClearLog();
    // The log was emptied just before, so the empty request list below speaks for this one load.
    EXPECT_TRUE(SystemLessons::LoadSystemLessonsFromJson(false));
    EXPECT_TRUE(SystemLessons::IsSystemSceneReady(Scene::EncourageScene));
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(SystemLessonsTest, ARefreshReadsADocumentAgainOnlyWhenItsTextChanged)
{
    const auto encourage = System(53, -1, "encourage_scene");
    DownloadAll({encourage});
    // Guards the front() calls below, which need a parsed model with at least one task.
    ASSERT_TRUE(encourage->tasks && !encourage->tasks->empty());
    // A mark on the model read: a parse makes a new model without it.
    encourage->tasks->front()->viewStr = "marked";

    // Each refresh clears the scene table; the same text registers its scenes without a parse.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SystemLessons::LoadSystemLessonsFromJson(false));
    EXPECT_TRUE(SystemLessons::IsSystemSceneReady(Scene::EncourageScene));
    EXPECT_EQ(Lesson::catalogue.systemTaskDic[Scene::EncourageScene], "53/1");
    EXPECT_EQ(encourage->tasks->front()->viewStr, "marked");

    // A changed document is read again.
    const std::string text = SystemLessons::GetLocalLessonJson(*encourage);
    ASSERT_FALSE(text.empty());
    // The added newline makes the text differ while the JSON still means the same, so the scene
    // comes back ready and the lost mark alone shows the new parse.
    encourage->jsonString = text + "\n";
    EXPECT_TRUE(SystemLessons::LoadSystemLessonsFromJson(false));
    EXPECT_TRUE(SystemLessons::IsSystemSceneReady(Scene::EncourageScene));
    EXPECT_NE(encourage->tasks->front()->viewStr, "marked");
}

TEST_F(SystemLessonsTest, AFailedDownloadLeavesTheSceneUnregistered)
{
    const auto rate = System(54, 0, "rate_scene");
    // Both forms of the document are refused. With the archive alone missing, the plain text could
    // still complete the download.
    server->Script("/lessons/json/54.json.zip", Fault::NotFound);
    server->Script("/lessons/json/54.json", Fault::NotFound);
    ASSERT_TRUE(SystemLessons::LoadSystemLessonsFromJson(true));
    // A failure must end the queue too; if the flag stayed up, this wait would not succeed.
    ASSERT_TRUE(RunUntil([] { return !Controller::isSysLessonsDownloadInProgress; }));
    EXPECT_FALSE(SystemLessons::IsSystemSceneExist(Scene::RateScene));
    EXPECT_FALSE(SystemLessons::IsSystemSceneReady(Scene::RateScene));
    ExpectInvariantForAll();
}

// One row of the outdated check: the stamp difference to set and whether the lesson must then be
// fetched again. The name becomes part of the test's name, where googletest accepts letters and
// digits but no spaces.
struct OutdatedCase
{
    const char* name;
    std::uint64_t difference;
    bool refetched;
};

// Googletest finds this function by the argument's type, so it has to stay in the namespace of
// OutdatedCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const OutdatedCase& c, std::ostream* out)
{
    *out << c.name;
}

class SystemLessonsOutdatedTest : public SystemLessonsTest, public ::testing::WithParamInterface<OutdatedCase>
{
};

TEST_P(SystemLessonsOutdatedTest, ADownloadedLessonIsFetchedAgainOnlyAboveTheDifference)
{
    const auto share = System(55, 0, "share_scene");
    DownloadAll({share});
    // One long frame carries the clock past the period in which a recent download blocks a
    // refresh, so that the stamp difference alone decides the outcome.
    driver->Steps(1, SystemLessons::recentDownloadSeconds + 1.0);
    MakeOutdated(*share, GetParam().difference);
    server->ClearLog();

    ASSERT_TRUE(SystemLessons::LoadSystemLessonsFromJson(true));
    // The flag is read straight after the call, before any frame runs. Where nothing is to be
    // fetched it is already down and the wait below ends at once.
    EXPECT_EQ(Controller::isSysLessonsDownloadInProgress, GetParam().refetched);
    ASSERT_TRUE(RunUntil([] { return !Controller::isSysLessonsDownloadInProgress; }));
    EXPECT_EQ(server->Count("/lessons/json/55.json.zip") > 0, GetParam().refetched);
    ExpectInvariantForAll();
}

// The two rows stand on either side of the limit: a difference of 12 is still tolerated and 13 is
// not, so the comparison is strict.
INSTANTIATE_TEST_SUITE_P(Differences, SystemLessonsOutdatedTest,
                         ::testing::Values(OutdatedCase{"Exactly12", 12, false},
                                           OutdatedCase{"Above12", 13, true}),
                         [](const ::testing::TestParamInfo<OutdatedCase>& param)
                         { return std::string(param.param.name); });

TEST_F(SystemLessonsTest, AnOutdatedLessonWaitsFor300sAfterTheLastBackgroundDownload)
{
    const auto share = System(56, 0, "share_scene");
    const auto notify = System(57, -1, "notify_scene");
    // The delay holds lesson 57 open long enough for the test to meet the moment when 56 is done
    // and the queue is still running.
    server->Script("/lessons/json/57.json.zip", Fault::Delay, 0.05);
    ASSERT_TRUE(SystemLessons::LoadSystemLessonsFromJson(true));
    ASSERT_TRUE(RunUntil([&] { return share->IsDownloaded() && Controller::IsDownloading(*notify); }));
    // While the queue runs in the same language nothing changes.
    EXPECT_FALSE(SystemLessons::LoadSystemLessonsFromJson(true));
    // A scene becomes ready as soon as its own lesson is done; it does not wait for the rest of
    // the queue.
    EXPECT_TRUE(SystemLessons::IsSystemSceneReady(Scene::ShareScene));
    ASSERT_TRUE(RunUntil([] { return !Controller::isSysLessonsDownloadInProgress; }));
    ASSERT_TRUE(notify->IsDownloaded());

    // A difference of 20 is above the limit of 12, so from here on the elapsed time is what holds
    // the download back.
    MakeOutdated(*share, 20);
    server->ClearLog();
    driver->Steps(1, 100.0);
    ASSERT_TRUE(SystemLessons::LoadSystemLessonsFromJson(true));
    EXPECT_FALSE(Controller::isSysLessonsDownloadInProgress)
        << "within 300 s of the last background download";

    // 100 s and 201 s make 301 s since the queue ended, just over the 300 s wait.
    driver->Steps(1, 201.0);
    ASSERT_TRUE(SystemLessons::LoadSystemLessonsFromJson(true));
    EXPECT_TRUE(Controller::isSysLessonsDownloadInProgress);
    ASSERT_TRUE(RunUntil([] { return !Controller::isSysLessonsDownloadInProgress; }));
    // The new queue takes the outdated lesson alone; 57 is still up to date and is not asked for.
    EXPECT_EQ(server->Count("/lessons/json/56.json.zip"), 1);
    EXPECT_EQ(server->Count("/lessons/json/57.json.zip"), 0);
    ExpectInvariantForAll();
}

TEST_F(SystemLessonsTest, ALanguageChangeCancelsTheRunningSystemDownloads)
{
    const auto share = System(58, -1, "share_scene");
    // A stalled answer does not finish by itself, so the download can stop within this test
    // through the cancel alone.
    server->Script("/lessons/json/58.json.zip", Fault::Stall);
    ASSERT_TRUE(SystemLessons::LoadSystemLessonsFromJson(true));
    ASSERT_TRUE(RunUntil([&] { return Controller::IsDownloading(*share); }));
    // The catalogue now claims another language than the settings, which is what the load
    // compares. It is called with false so that no new queue hides the cancelled one, and it
    // writes the settings' language back.
    Lesson::catalogue.sysLessonsLanguage = "ru";
    ASSERT_TRUE(SystemLessons::LoadSystemLessonsFromJson(false));
    EXPECT_FALSE(Controller::IsDownloading(*share));
    EXPECT_FALSE(Controller::isSysLessonsDownloadInProgress);
    EXPECT_EQ(Lesson::catalogue.sysLessonsLanguage, pelluvia::Settings::Language());
    ExpectInvariantForAll();
}

// ---- pre-downloading ----

TEST_F(SystemLessonsTest, TheNextLessonIsPredownloadedInTheBackground)
{
    const auto first = Regular(1);
    const auto second = Regular(2);
    OneSection({first, second});
    Start(first);
    ASSERT_TRUE(RunToEnd(*first));
    // The name must match the section made by OneSection, since the next lesson is looked up
    // there: lesson 1 is followed by lesson 2.
    first->SetCurrent("regular");

    first->PredownloadNextLesson();
    ASSERT_TRUE(Controller::IsDownloading(*second));
    EXPECT_TRUE(Controller::GetForLessonNumber(*second)->isBackground);
    ASSERT_TRUE(RunToEnd(*second));
    EXPECT_TRUE(second->IsAssetsDownloaded());
    ExpectInvariantForAll();
}

TEST_F(SystemLessonsTest, TheFirstLessonDownloadRunsInTheForegroundAndStillRefreshesSystemLessons)
{
    const auto first = Regular(1);
    const auto share = System(59, 0, "share_scene");
    OneSection({first});

    // With -1 as the starting point the search arrives at lesson 1. The result true reports that a
    // regular lesson was started; the system queue starts beside it.
    EXPECT_TRUE(SystemLessons::DownloadNextAvailableLesson(-1, false));
    ASSERT_TRUE(Controller::IsDownloading(*first));
    EXPECT_FALSE(Controller::GetForLessonNumber(*first)->isBackground);
    EXPECT_TRUE(Controller::isSysLessonsDownloadInProgress);
    ASSERT_TRUE(RunUntil(
        [&] { return Controller::jobsRegistry.empty() && !Controller::isSysLessonsDownloadInProgress; }));
    EXPECT_TRUE(SystemLessons::IsSystemSceneReady(Scene::ShareScene));
    ExpectInvariantForAll();
}

TEST_F(SystemLessonsTest, ADoneFirstLessonIsNotFetchedButSystemLessonsAreStillLookedAt)
{
    const auto first = Regular(1);
    const auto share = System(59, 0, "share_scene");
    OneSection({first});
    pelluvia::Scores::currLangScores = &pelluvia::Scores::LangScores("en");
    // Six equal done entries make lesson 1 count as finished, so the call below returns false for
    // it yet still starts the system queue.
    pelluvia::Scores::currLangScores->SaveScoresAndIsDoneByLevel(
        1, std::vector<pelluvia::ScoreAndIsDone>(6, pelluvia::ScoreAndIsDone{true, 3, 1, 1, 100}));

    EXPECT_FALSE(SystemLessons::DownloadNextAvailableLesson(-1, false));
    EXPECT_FALSE(Controller::IsDownloading(*first));
    EXPECT_TRUE(Controller::isSysLessonsDownloadInProgress);
    ASSERT_TRUE(RunUntil([] { return !Controller::isSysLessonsDownloadInProgress; }));
    // The pointer is static and would otherwise carry these scores into the next test.
    pelluvia::Scores::currLangScores = nullptr;
    ExpectInvariantForAll();
}

TEST_F(SystemLessonsTest, DownloadAllFetchesEveryLessonAtMostFourAtATimeAndEnds)
{
    std::vector<std::shared_ptr<Lesson>> lessons;
    for (int number = 1; number <= 6; ++number)
    {
        lessons.push_back(Regular(number));
        // The delay makes the downloads overlap. Without it they could end so quickly that the
        // highest count seen below stays at one.
        server->Script("/lessons/json/" + std::to_string(number) + ".json.zip", Fault::Delay, 0.05);
    }
    OneSection(lessons);
    const engine::RoutineHandle routine = pelluvia::PelluviaController::mainScript->StartRoutine(
        SystemLessons::PredownloadAllAvailableLessonsIe());
    int most = 0;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // Sampled each time the condition is polled, so `most` is the highest number seen
            // between frames. The wait ends with the routine, not with the registry.
            most = std::max(most, Controller::TotalConcurrentDownloads(0));
            return !routine.IsRunning();
        }));
    // Six lessons are enough to go over a limit of four, and the lower bound of two shows that the
    // downloads do not simply run one after another.
    EXPECT_LE(most, 4);
    EXPECT_GE(most, 2);
    for (const auto& lesson : lessons)
        EXPECT_TRUE(lesson->IsAssetsDownloaded()) << lesson->number;
    ExpectInvariantForAll();
}

} // namespace

/*
 * Raises the events of the home screen and the lesson player and checks that the wiring on the
 * root component answers them. The fixture holds a catalogue of one lesson in memory and one of
 * two on the server, so the catalogue's size shows whether a refresh has been applied. The tests
 * either raise an event and read main's fields and the settings, or run main's refresh up to its
 * callback. PelluviaController::_LessonScene is shared state: while it holds a regular lesson a
 * refreshed catalogue waits in HomeScene::state, and MaybeRefreshLessons applies it once the scene
 * is cleared.
 */
#include "tests/app/ServicesFixture.h"

#include "content/Lesson.h"
#include "home/HomeRequests.h"
#include "home/HomeScene.h"
#include "home/LessonIconController.h"
#include "player/AdditionalLessonPanel.h"
#include "player/LessonScene.h"
#include "shell/AppWiring.h"

namespace pelluvia::test
{
namespace
{

// Lessons are numbered from 1 and the comma goes before every entry but the first: Catalogue(2)
// lists /lessons/json/1.json with icon 1.png, then /lessons/json/2.json with icon 2.png.
std::string Catalogue(int lessons)
{
    std::string list;
    for (int i = 1; i <= lessons; ++i)
    {
        const std::string n = std::to_string(i);
        list += (i > 1 ? "," : "") + std::string(R"({"number":)") + n + R"(,"url":"/lessons/json/)" + n +
                R"(.json","title":"Lesson )" + n + R"(","published":true,"icon":{"raster":")" + n +
                R"(.png"}})";
    }
    return R"({"lessons":[)" + list +
           R"(],"icons":{"paths":{"raster":{"128":"/lessons/icons/128/"}}},"additional_data":{}})";
}

// The whole app wiring on the root component, with a catalogue of one lesson shown and one of
// two lessons on the server.
class HomeShellWiringTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // The home screen's class-wide state is not part of the app's reset.
        HomeScene::ResetForTests();
        AppWiring::Connect(main->GetObject());
        InstallLanguages({"en"}, {"en-us"});
        Settings::SetLanguage("en");
        path = Storage::GetLessonsJsonPath("en", Settings::Level());
        server->SetFile(Storage::GetAddDataJsonPath(), R"({"data":{}})");
        server->SetFile(path, Catalogue(2));
        ASSERT_TRUE(Lesson::InitializeLessonsFromJson(Catalogue(1), true));
    }
    // The lesson scene is static state, so it is cleared while the fixture's world still exists
    // and does not carry over to the next test.
    void TearDown() override
    {
        PelluviaController::_LessonScene.Reset();
        ServicesTest::TearDown();
    }
    // Sets the regular flag directly instead of loading a lesson. The new scene becomes the
    // current one; an earlier scene object is not destroyed.
    LessonScene& OpenLessonScene(bool regular)
    {
        LessonScene& scene = driver.world.CreateObject("LessonScene").AddComponent<LessonScene>();
        scene.isRegularLessonCreated = regular;
        PelluviaController::_LessonScene = &scene;
        return scene;
    }
    static std::size_t CatalogueSize() { return Lesson::catalogue.lessonsIdx.size(); }
    // True only if the callback came in time and reported success. The optional keeps "no answer
    // yet" apart from "answered false", and the short circuit reads it only once it is filled.
    bool RefreshAnswered()
    {
        std::optional<bool> result;
        main->TryToUpdateLessonsJson(true, true, 0, [&result](bool ok) { result = ok; });
        return RunUntil([&] { return result.has_value(); }) && *result;
    }

    std::string path;
};

TEST_F(HomeShellWiringTest, TheHomeScreensQuestionsAndRequestsReachMain)
{
    for (const bool value : {true, false})
    {
        SCOPED_TRACE(value);
        main->isLessonsJsonUpdated = value;
        main->isFreshAppInstall = value;
        // Both start as the opposite of the expected value, so an event that nobody answers fails
        // the test.
        bool updated = !value;
        bool fresh = !value;
        HomeRequests::catalogueUpdatedAsked.Raise(updated);
        HomeRequests::freshInstallAsked.Raise(fresh);
        EXPECT_EQ(updated, value);
        EXPECT_EQ(fresh, value);
    }

    main->isFreshAppInstall = true;
    HomeRequests::freshInstallEnded.Raise();
    EXPECT_FALSE(main->isFreshAppInstall);

    main->isLessonsJsonUpdated = true;
    HomeScene::preloadedCatalogueUnpacked.Raise();
    EXPECT_FALSE(main->isLessonsJsonUpdated);

    // Both the saved ids and main's pending jump start non-zero: the one event has to clear all
    // four.
    Settings::SetLastLessonId(7);
    Settings::SetLastTaskId(3);
    main->jumpToLessonNo = 7;
    main->jumpToTaskId = 3;
    HomeRequests::lastLessonIdReset.Raise();
    EXPECT_EQ(Settings::LastLessonId(), 0);
    EXPECT_EQ(Settings::LastTaskId(), 0);
    EXPECT_EQ(main->jumpToLessonNo, 0);
    EXPECT_EQ(main->jumpToTaskId, 0);
}

TEST_F(HomeShellWiringTest, TheLessonSceneTellsWhetherItHoldsARegularLesson)
{
    bool regular = true;
    HomeScene::regularLessonOpenAsked.Raise(regular);
    EXPECT_TRUE(regular) << "no lesson scene: the asker's value stays";

    LessonScene& scene = OpenLessonScene(false);
    HomeScene::regularLessonOpenAsked.Raise(regular);
    EXPECT_FALSE(regular);
    // The flag changes on the same scene, so the answer must be read at each question and not
    // remembered from the last one.
    scene.isRegularLessonCreated = true;
    HomeScene::regularLessonOpenAsked.Raise(regular);
    EXPECT_TRUE(regular);
}

TEST_F(HomeShellWiringTest, TheGridsRefreshRequestStartsMainsCatalogueRefresh)
{
    HomeRequests::catalogueRefreshWanted.Raise(true, true, 0);
    EXPECT_TRUE(main->TryToUpdateLessonsJsonCo.IsRunning());
    ASSERT_TRUE(RunUntil([&] { return CatalogueSize() == 2; }));
    EXPECT_TRUE(main->isLessonsJsonUpdated);
}

TEST_F(HomeShellWiringTest, ARefreshedCatalogueWaitsWhileARegularLessonIsOpen)
{
    struct Case
    {
        const char* name;
        bool regular;
        std::size_t countAfterRefresh;
    };
    // With a system lesson the count goes from 1 to 2 at the refresh; with a regular one it stays
    // 1 until the home loader raises it to 2.
    const Case cases[] = {{"system lesson: applied at once", false, 2},
                          {"regular lesson: kept until home", true, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Lesson::InitializeLessonsFromJson(Catalogue(1), true));
        // Each round starts with one lesson in memory and no catalogue file on disk from the round
        // before.
        engine::FileSystem::DeleteFile(DataFile(path));
        OpenLessonScene(c.regular);
        ASSERT_TRUE(RefreshAnswered());
        EXPECT_EQ(CatalogueSize(), c.countAfterRefresh);
        PelluviaController::_LessonScene.Reset();
        HomeScene::MaybeRefreshLessons(false);
        EXPECT_EQ(CatalogueSize(), 2u) << "the home loader applies a waiting catalogue";
        EXPECT_TRUE(HomeScene::state.newLessonsJsonString.empty());
        driver.Steps(2);
    }
}

TEST_F(HomeShellWiringTest, ACancelledRefreshDropsTheWaitingCatalogue)
{
    OpenLessonScene(true);
    ASSERT_TRUE(RefreshAnswered());
    // Proves that something was waiting; otherwise the false from MaybeRefreshLessons below would
    // say nothing about the cancelling.
    ASSERT_FALSE(HomeScene::state.newLessonsJsonString.empty());
    main->CancelUpdateLessonsJson("en");
    PelluviaController::_LessonScene.Reset();
    EXPECT_FALSE(HomeScene::MaybeRefreshLessons(false));
    EXPECT_EQ(CatalogueSize(), 1u);
}

TEST_F(HomeShellWiringTest, ThePreviousVersionPanelGetsAHomeIconThatTakesItsTaps)
{
    engine::Object& panel = driver.world.CreateObject("AdditionalLessonPanel");
    engine::Handle<LessonIconController> icon;
    engine::Handle<engine::Object> object;
    // The answer comes back through the last two arguments: the icon's controller and its object,
    // which must be one and the same object, placed under the panel.
    AdditionalLessonPanel::iconBuildAsked.Raise(panel, Lesson::GetLessonByNumber(1), icon, object);
    ASSERT_TRUE(icon);
    ASSERT_TRUE(object);
    EXPECT_EQ(object.Get(), &icon->GetObject());
    EXPECT_EQ(object->Parent(), &panel);
    // A poll with no tap in progress leaves the icon as it is.
    AdditionalLessonPanel::iconTapPolled.Raise(icon);
    EXPECT_TRUE(icon);
}

} // namespace
} // namespace pelluvia::test

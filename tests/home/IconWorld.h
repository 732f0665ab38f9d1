/*
 * Gives the home tests a world in which a lesson icon can be made, drawn, tapped and downloaded
 * without the real application shell. SetUp runs the download fixture first, because everything
 * else is added to that fixture's world, then fills the controller's static screen values and
 * subscribes recorders to the shell's requests. A test builds a lesson with Stub, may store a
 * record with Score, and hands the lesson to MakeIcon. Much of the state is static and outlives
 * one test, so SetUp and TearDown both reset it.
 */
#pragma once

#include "tests/content/DownloadLessonFixture.h"
#include "tests/engine/font/TestFonts.h"
#include "tests/support/SourceDir.h"

#include "app/AppRoot.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "home/CancelDownloadDialog.h"
#include "home/DifficultySelector.h"
#include "home/HomeHand.h"
#include "home/HomeRequests.h"
#include "home/HomeScene.h"
#include "home/LessonIconController.h"
#include "home/LessonsGroup.h"
#include "scores/Scores.h"
#include "settings/Settings.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/font/FontLibrary.h"
#include "engine/render/TextSystem.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

#include <memory>
#include <string>
#include <vector>

namespace test
{

// The root component of the home tests: it records the lessons asked to open instead of
// building the lesson scene.
class RecordingRoot final : public pelluvia::AppRoot
{
public:
    bool LoadLesson(bool isSysLesson) override
    {
        // Records -1 when no lesson is current, so a test sees the call itself instead of a null
        // dereference. The isSysLesson flag is not kept.
        opened.push_back(pelluvia::Lesson::GetCurrent() ? pelluvia::Lesson::GetCurrent()->number : -1);
        return true;
    }
    void LoadLabScene() override { ++labOpened; }
    std::vector<int> opened;
    int labOpened = 0;
};

// The download fixture's world (data folder, loopback content server, the home layer's download
// wiring) with what icons need to draw and measure: the test font, the app's resources, the icon
// templates, a 1280 x 720 screen with padding 10 and a score store for the app's language. The
// root component records lesson openings; the shell's requests are counted.
class IconWorld : public DownloadLessonFixture
{
public:
    void SetUp() override
    {
        DownloadLessonFixture::SetUp();
        // These four hold state in statics, so whatever an earlier test in the same process left
        // would otherwise show up here.
        pelluvia::LessonIconController::ResetForTests();
        pelluvia::CancelDownloadDialog::ResetForTests();
        pelluvia::HomeHand::ResetForTests();
        pelluvia::DifficultySelector::instance.Reset();
        engine::World& world = driver->world;
        // The library gets its font and its default before it is moved into the text system; after
        // the move this pointer is empty.
        auto library = std::make_unique<engine::FontLibrary>();
        library->AddFont("Mono", {engine::test::TestFonts::MonoPath()});
        library->SetDefaultFont(library->GetFont("Mono"));
        world.AddSystem<engine::TextSystem>(world, std::move(library));
        world.GetOrAddSystem<engine::Resources>().SetRoot(SourceDir() / "resources");
        pelluvia::LessonIconController::RegisterTemplates(world.GetOrAddSystem<engine::Templates>());
        // One Objects root, as the start-up builds it.
        pelluvia::PelluviaController::oObjects = pelluvia::PelluviaController::objectsTrf;
        engine::Object& rootObject = world.CreateObject("Root");
        root = &rootObject.AddComponent<RecordingRoot>();
        pelluvia::PelluviaController::mainScript = root;
        engine::Object& cameraObject = world.CreateObject("MainCamera");
        cameraObject.SetTag("MainCamera");
        cameraObject.SetLocalPosition({0.0f, 0.0f, -500.0f});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        // Half of the 720 high screen, so that one unit is one pixel at 1280 x 720.
        camera.orthographicSize = 360.0f;
        // Seen from z -500, this reaches z 510, well behind the icons' depths around 0.
        camera.farClip = 1010.0f;
        pelluvia::PelluviaController::mainCamera = &camera;
        pelluvia::PelluviaController::padding = 10.0f;
        // These statics are in units and separate from the world's GetScreen(). A test that
        // changes the pixel size there leaves them at 1280 x 720.
        pelluvia::PelluviaController::ScreenWidth = 1280.0f;
        pelluvia::PelluviaController::ScreenHeight = 720.0f;
        pelluvia::PelluviaController::ScreenHeightUnSafe = 720.0f;
        pelluvia::PelluviaController::safeAspect = 1280.0f / 720.0f;
        pelluvia::PelluviaController::landscape = true;
        pelluvia::PelluviaController::soonStr = "soon";
        // Score writes through this pointer, so it has to be set before a test stores a record.
        pelluvia::Scores::currLangScores = &pelluvia::Scores::LangScores(pelluvia::Settings::Language());
        // One entry per request, holding only its force flag; the other two arguments are dropped.
        pelluvia::HomeRequests::catalogueRefreshWanted.Subscribe(
            rootObject, [this](bool, bool force, std::uint64_t) { refreshes.push_back(force); });
        pelluvia::HomeRequests::engagementResponded.Subscribe(
            rootObject,
            [this](std::string_view type, std::string_view response, std::string_view param) {
                // The views are copied into one string, "type/response/param", since they need not
                // outlive the call.
                engagements.push_back(std::string(type) + "/" + std::string(response) + "/" +
                                      std::string(param));
            });
        // This request wants an answer through its reference. The member is read when the question
        // comes, so a test may change catalogueUpdated at any time before that.
        pelluvia::HomeRequests::catalogueUpdatedAsked.Subscribe(rootObject, [this](bool& updated)
                                                                { updated = catalogueUpdated; });
        pelluvia::HomeRequests::lastLessonIdReset.Subscribe(rootObject, [this] { ++resets; });
    }

    // Undoes SetUp in reverse: the home layer's statics go first and the base fixture is torn down
    // last.
    void TearDown() override
    {
        pelluvia::LessonIconController::ResetForTests();
        pelluvia::CancelDownloadDialog::ResetForTests();
        pelluvia::HomeHand::ResetForTests();
        pelluvia::DifficultySelector::instance.Reset();
        pelluvia::HomeScene::gameObject.Reset();
        DownloadLessonFixture::TearDown();
    }

    // A lesson of the catalogue (number, published), not downloaded.
    std::shared_ptr<pelluvia::Lesson> Stub(int number, bool published = true)
    {
        // The returned lesson is the same object the catalogue was given, so a test can still set
        // its title, course or icon path before it calls MakeIcon.
        auto lesson = pelluvia::Lesson::CreateStubLesson(number, pelluvia::Settings::Language());
        lesson->published = published;
        lesson->level = 1;
        pelluvia::Lesson::AddLesson(lesson);
        return lesson;
    }

    // The lesson's record at the current difficulty level.
    void Score(int number, int score, bool done)
    {
        // Only the entry of the current difficulty is filled, and the level must lie in 0 to 5.
        // The pair is {done, score}, the reverse of the parameters: Score(73, 5, false) stores
        // {false, 5}.
        std::vector<pelluvia::ScoreAndIsDone> records(6);
        records[static_cast<std::size_t>(pelluvia::Settings::LevelOfDifficulty())] = {done, score};
        pelluvia::Scores::currLangScores->SaveScoresAndIsDoneByLevel(number, records);
    }

    // Icons are numbered 0, 1, 2 and so on in the order of the calls and share one parent. They
    // are placed at position zero, where an icon keeps its own scale instead of taking the grid
    // size.
    pelluvia::LessonIconController& MakeIcon(const std::shared_ptr<pelluvia::Lesson>& lesson,
                                             bool lazy = false, bool groupedPanel = false,
                                             bool showTitle = false)
    {
        if (!parent)
        {
            // The download jobs find the home screen's icons under its object.
            parent = &driver->world.CreateObject("Home");
            pelluvia::HomeScene::gameObject = parent;
        }
        return *pelluvia::LessonIconController::CreateInstance(*parent, lesson, next++, engine::Vec3(0.0f),
                                                               lazy, groupedPanel, showTitle, true, false);
    }

    RecordingRoot* root = nullptr;
    // Null until the first MakeIcon. A test that calls CreateInstance itself has to call MakeIcon
    // once before it uses this.
    engine::Object* parent = nullptr;
    int next = 0;
    bool catalogueUpdated = false;
    std::vector<bool> refreshes;
    std::vector<std::string> engagements;
    int resets = 0;
};

} // namespace test

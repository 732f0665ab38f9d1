#include "games/minigame/TaskMiniGameScript.h"

#include "app/AppRoot.h"
#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "content/TaskMiniGameResult.h"
#include "games/minigame/MCtrl.h"
#include "games/minigame/MiniGamePrefabs.h"
#include "player/LessonScene.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/DownloadScript.h"
#include "storage/ServerHosts.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tests/support/TestServer.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/dialogs/GenericScene.h"
#include "ui/text/IPelText.h"
#include "app/ColorUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "engine/render/ImageCodec.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The root component as the mini-game screen sees it: where the loading bar was asked to show.
class BarRoot final : public AppRoot
{
public:
    void ShowLoadingBar(bool, bool, float localPosY) override { shownAt.push_back(localPosY); }
    std::vector<float> shownAt;
};

// A mini-game task without a bundle for any platform: the start button loads and ends at once.
class TaskMiniGameScriptTest : public PointerTaskTest
{
protected:
    void SetUp() override
    {
        PointerTaskTest::SetUp();
        root = &driver.world.CreateObject("Root").AddComponent<BarRoot>();
        PelluviaController::mainScript = root;
        ASSERT_NO_FATAL_FAILURE(UseTask(R"({"id": 1, "type": "mini_game", "data": {
            "title": "Play", "areas": [{"name": "work", "height": 30}, {"name": "work2", "height": 50}]},
            "additional_data": {"game_name": "lost_sheep"}})"));
    }

    BarRoot* root = nullptr;
};

TEST_F(TaskMiniGameScriptTest, TheLoadingBarShowsFivePaddingsLowerWhileTheGameLoads)
{
    TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    root->shownAt.clear();
    screen.LoadGame();
    Run(0.2);
    ASSERT_EQ(root->shownAt.size(), 1u);
    EXPECT_FLOAT_EQ(root->shownAt.front(), -5.0f * PelluviaController::padding);
    EXPECT_TRUE(screen.StartButton()->GetObject().ActiveSelf()) << "no bundle: the button is back at once";
}

// The task left while its game runs (the forward button of a time limit) takes the game with it:
// its root and HUD are gone and the lesson screen is back for the next task.
TEST_F(TaskMiniGameScriptTest, LeavingTheTaskWhileItsGameRunsEndsTheGame)
{
    TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
    engine::Object& sceneObject = driver.world.CreateObject("LessonScene");
    PelluviaController::_LessonScene = &sceneObject.AddComponent<LessonScene>();
    engine::Object& game = driver.world.CreateObject("MiniGameRoot");
    driver.world.CreateObject("HUD", &game);
    Korvel2d::MCtrl::state.miniGameObj = &game;
    sceneObject.SetActive(false);
    driver.world.Destroy(screen.GetObject());
    driver.Step(frame);
    EXPECT_EQ(driver.world.Find("MiniGameRoot"), nullptr);
    EXPECT_EQ(driver.world.Find("HUD"), nullptr);
    EXPECT_EQ(Korvel2d::MCtrl::state.miniGameObj.Get(), nullptr);
    EXPECT_TRUE(sceneObject.ActiveSelf()) << "the lesson screen is back";
    PelluviaController::_LessonScene = nullptr;
}

TEST_F(TaskMiniGameScriptTest, ATaskDoneBeforeOpensDoneWithItsAnswerCorrect)
{
    auto stored = std::make_unique<TaskMiniGameResult>(task->taskId);
    stored->lesson = lesson;
    stored->SetStatus(TaskResult::Status::Done);
    LessonResult::AddTaskResult(task, std::move(stored), true);
    TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
    EXPECT_TRUE(IsDone(screen));
    EXPECT_TRUE(screen.IsAllCorrect());
    EXPECT_TRUE(screen.isCorrectAllAnswers) << "reported as correct on opening";
}

// A task that names no game is still its own page: the text and the start button show, and a
// press ends the game at once as not finished, the button back for another try.
TEST_F(TaskMiniGameScriptTest, ATaskNamingNoGameShowsItsPageAndItsStartEndsNotFinished)
{
    for (const char* additional : {R"({})", R"({"game_name": ""})"})
    {
        SCOPED_TRACE(additional);
        ASSERT_NO_FATAL_FAILURE(UseTask(std::string(R"({"id": 1, "type": "mini_game", "data": {
            "title": "Play", "areas": [{"name": "work", "height": 30}, {"name": "work2", "height": 50}],
            "files": [{"type": "text", "key": "game_text", "text": "This game has no name."}]},
            "additional_data": )") + additional +
                                        "}"));
        TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
        ASSERT_TRUE(screen.IsTaskSet());
        const engine::Object* text = screen.GetObject().FindDeep("descripText");
        ASSERT_NE(text, nullptr);
        ASSERT_NE(screen.StartButton(), nullptr);
        screen.LoadGame();
        Run(0.2);
        EXPECT_TRUE(screen.StartButton()->GetObject().ActiveSelf());
        EXPECT_FALSE(screen.IsAllCorrect());
        EXPECT_FALSE(IsDone(screen));
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskMiniGameScriptTest, TheDownloadsProgressReachesTheLoadingBarAsPercent)
{
    engine::Object& bar = driver.world.CreateObject("bar");
    std::vector<int> percents;
    GenericScene::loadingProgressSet.Subscribe(bar,
                                               [&percents](int percent) { percents.push_back(percent); });
    for (float progress : {0.0f, 0.5f, 1.0f})
        TaskMiniGameScript::OnSetProgress(progress);
    EXPECT_EQ(percents, (std::vector<int>{0, 50, 100}));
}

// The description stands on the lesson's picture, whatever colours that holds: without an
// effect of the lesson's own it keeps a rim of its own that it reads on; with one, the lesson's.
// The description stands on a plate of the opposite lightness that covers its letters and keeps
// two paddings inside its area, so it reads on any lesson picture clear of the window's sides; a
// lesson's own text effect is kept.
TEST_F(TaskMiniGameScriptTest, TheDescriptionReadsOnItsPlateWithTheLessonsEffect)
{
    struct Case
    {
        const char* areas;
        bool shadowed;
    };
    const Case cases[] = {
        {R"([{"name": "work", "height": 30}, {"name": "work2", "height": 50}])", false},
        {R"([{"name": "work", "height": 30, "items_font_color": "#FFFFFF"}, {"name": "work2", "height": 50}])",
         false},
        {R"([{"name": "work", "height": 30, "items_font_effect": "shadow", "items_font_effect_color": "#C8E6C9"},
             {"name": "work2", "height": 50}])",
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.areas);
        ASSERT_NO_FATAL_FAILURE(UseTask(std::string(
                                            R"({"id": 1, "type": "mini_game", "data": {"title": "Play",
            "files": [{"type": "text", "key": "game_text", "text":
                "Run over the hills, jump across the rivers, find the little lost sheep and bring it home."}],
            "areas": )") + c.areas + R"(}, "additional_data": {"game_name": "lost_sheep"}})"));
        TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
        engine::Object* description = driver.world.Find("descripText");
        engine::Object* plate = driver.world.Find("descripPlate");
        ASSERT_NE(description, nullptr);
        ASSERT_NE(plate, nullptr);
        auto* text = description->GetComponent<IPelText>();
        const auto* drawn = description->GetComponent<engine::Text>();
        const auto* plateSprite = plate->GetComponent<PelSprite>();
        ASSERT_TRUE(text && drawn && plateSprite);
        EXPECT_EQ(drawn->settings.shadow.enabled, c.shadowed);
        EXPECT_GE(ColorUtils::ContrastRatio(text->Color(), plateSprite->Color()), 4.5f);
        // In front of the area, behind the letters, round all of them and inside the area.
        EXPECT_LT(plate->Position().z, plate->Parent()->Position().z);
        EXPECT_GT(plate->Position().z, description->Position().z);
        text->ForceMeshUpdate();
        const engine::Vec2 plateSize = plateSprite->Size();
        EXPECT_GE(plateSize.x, std::min(text->PreferredWidth(), text->TextContainerSize().x));
        EXPECT_GE(plateSize.y, std::min(text->PreferredHeight(), text->TextContainerSize().y));
        const auto* area = plate->Parent()->GetComponent<engine::BoxCollider>();
        ASSERT_NE(area, nullptr);
        EXPECT_LE(plateSize.x, area->size.x - 4.0f * PelluviaController::padding + 0.5f);
        EXPECT_LE(plateSize.y, area->size.y - 4.0f * PelluviaController::padding + 0.5f);
        Leave(screen);
    }
}

// The start button stands two paddings above the lowest edge its area reaches: the navigation
// bar's top (plus a padding) when the lowest area ends above it, so the free band under a short
// lesson's areas holds the picture and button; the area's own bottom when the area reaches
// under the bar, or when another area lies below it.
TEST_F(TaskMiniGameScriptTest, TheStartButtonStandsOnTheLowestFreeEdge)
{
    struct Case
    {
        const char* areas;
        bool downToTheBar;
    };
    const Case cases[] = {
        {R"([{"name": "work", "height": 30}, {"name": "work2", "height": 40}])", true},
        {R"([{"name": "work", "height": 30}, {"name": "work2", "height": 66}])", false},
        {R"([{"name": "work", "height": 30}, {"name": "work2", "height": 30}, {"name": "work", "height": 20}])",
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.areas);
        ASSERT_NO_FATAL_FAILURE(UseTask(std::string(
                                            R"({"id": 1, "type": "mini_game", "data": {"title": "Play",
            "areas": )") + c.areas + R"(}, "additional_data": {"game_name": "lost_sheep"}})"));
        TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
        ButtonS_UI* start = screen.StartButton();
        ASSERT_NE(start, nullptr);
        const engine::Object& area = *start->GetObject().Parent();
        const float p = PelluviaController::padding;
        const float areaBottom =
            area.Position().y - area.GetComponent<engine::BoxCollider>()->size.y * area.LossyScale().y / 2.0f;
        const float edge = c.downToTheBar ? PelluviaController::NaviBarTopYPos() + p : areaBottom;
        if (c.downToTheBar)
        {
            ASSERT_LT(edge, areaBottom - p) << "the case leaves no band";
        }
        const float buttonBottom = start->GetObject().Position().y - start->Size().y / 2.0f;
        EXPECT_NEAR(buttonBottom, edge + 2.0f * p, 0.5f);
        Leave(screen);
    }
}

// The start card is read and pressed by a child: a short description is set at least 40 units
// high on a wide and a tall screen, and the start button is at least a tenth of the shorter side
// high (a tall screen keeps its height's 0.07), its caption at least 36 units.
TEST_F(TaskMiniGameScriptTest, TheStartCardIsSetLargeEnoughForAChild)
{
    struct Case
    {
        float width;
        float height;
        float buttonHeight;
    };
    for (const Case c : {Case{1280.0f, 720.0f, 72.0f}, Case{720.0f, 1280.0f, 0.07f * 1280.0f}})
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        PelluviaController::ScreenWidth = c.width;
        PelluviaController::ScreenHeight = c.height;
        PelluviaController::padding = 0.0125f * c.height;
        ASSERT_NO_FATAL_FAILURE(UseTask(R"({"id": 1, "type": "mini_game", "data": {"title": "Play",
            "files": [{"type": "text", "key": "game_text", "text": "Help the lamb reach the star!"}],
            "areas": [{"name": "work", "height": 30}, {"name": "work2", "height": 50}]},
            "additional_data": {"game_name": "lost_sheep"}})"));
        TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
        engine::Object* description = driver.world.Find("descripText");
        ASSERT_NE(description, nullptr);
        auto* text = description->GetComponent<IPelText>();
        ASSERT_NE(text, nullptr);
        text->ForceMeshUpdate();
        EXPECT_GE(text->FontSizeUsedForBestFit(), 40.0f);
        ButtonS_UI* start = screen.StartButton();
        ASSERT_NE(start, nullptr);
        EXPECT_NEAR(start->Size().y, c.buttonHeight, 0.5f);
        ASSERT_NE(start->ButtonTextObj(), nullptr);
        start->ButtonTextObj()->ForceMeshUpdate();
        EXPECT_GE(start->ButtonTextObj()->FontSizeUsedForBestFit(), 36.0f);
        Leave(screen);
    }
}

// The game's picture stands whole and in proportion on a white card inside its area, a margin
// of the card's shorter side from every edge of the card, so that the card's rounded corners
// never cut a picture drawn to its edges: a wide picture on a tall screen keeps the card two
// paddings from the window's sides, and a square one on a wide screen keeps it two paddings
// above the start button, also at the top of the button's pulse.
TEST_F(TaskMiniGameScriptTest, TheGamesPictureStandsOnACardInsideTheWindow)
{
    struct Case
    {
        float screenWidth, screenHeight;
        int pictureWidth, pictureHeight;
    };
    for (const Case& c : {Case{720.0f, 1280.0f, 400, 100}, Case{1280.0f, 720.0f, 100, 100}})
    {
        SCOPED_TRACE(c.screenWidth);
        PelluviaController::ScreenWidth = c.screenWidth;
        PelluviaController::ScreenHeight = c.screenHeight;
        PelluviaController::padding = 16.0f;
        PelluviaController::safeAspect = c.screenWidth / c.screenHeight;
        engine::Texture picturePixels(c.pictureWidth, c.pictureHeight);
        picturePixels.Fill(engine::Color{0.2f, 0.4f, 0.8f, 1.0f});
        const auto png = engine::ImageCodec::EncodePng(picturePixels);
        ASSERT_NO_FATAL_FAILURE(UseTask(R"({"id": 1, "type": "mini_game", "data": {"title": "Play",
            "files": [{"type": "image", "key": "game_image", "image": "picture.png"}],
            "areas": [{"name": "work", "height": 30}, {"name": "work2", "height": 50}]},
            "additional_data": {"game_name": "lost_sheep"}})"));
        WriteData(task->RasterPath("picture.png"), std::string(png.begin(), png.end()));
        TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
        Run(0.5);
        engine::Object* picture = driver.world.Find("gameSpr");
        engine::Object* card = driver.world.Find("gameSprFrame");
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(card, nullptr);
        const auto* cardSprite = card->GetComponent<PelSprite>();
        const auto* pictureSprite = picture->GetComponent<PelSprite>();
        ASSERT_TRUE(cardSprite && pictureSprite);
        const engine::Vec2 cardHalf = cardSprite->Size() * card->LossyScale().x / 2.0f;
        const engine::Vec2 pictureHalf = pictureSprite->Size() * picture->LossyScale().x / 2.0f;
        const float margin = TaskMiniGameScript::pictureMargin * 2.0f * std::min(cardHalf.x, cardHalf.y);
        EXPECT_GE(cardHalf.x - pictureHalf.x, margin - 0.5f) << "the card shows round the picture";
        EXPECT_GE(cardHalf.y - pictureHalf.y, margin - 0.5f);
        EXPECT_NEAR(card->Position().x, picture->Position().x, 0.5f);
        EXPECT_NEAR(card->Position().y, picture->Position().y, 0.5f);
        EXPECT_NEAR(pictureHalf.x * static_cast<float>(c.pictureHeight),
                    pictureHalf.y * static_cast<float>(c.pictureWidth), 0.5f)
            << "in proportion";
        EXPECT_GT(card->Position().z, picture->Position().z) << "behind the picture";
        const float p = PelluviaController::padding;
        EXPECT_LE(std::abs(card->Position().x) + cardHalf.x, c.screenWidth / 2.0f - 2.0f * p + 0.5f);
        ButtonS_UI* start = screen.StartButton();
        ASSERT_NE(start, nullptr);
        const float pulsedTop =
            start->GetObject().Position().y +
            start->Size().y * ButtonS::PingPongPeak(TaskMiniGameScript::startPulse) / 2.0f;
        EXPECT_GE(card->Position().y - cardHalf.y - pulsedTop, 2.0f * p - 0.5f);
        Leave(screen);
    }
}

// The task's bundle on a loopback content server, which answers as each case scripts it.
class TaskMiniGameServerTest : public TaskMiniGameScriptTest
{
protected:
    void SetUp() override
    {
        TaskMiniGameScriptTest::SetUp();
        server = std::make_unique<::test::TestServer>(ContentTest::root / "server");
        server->Start();
        ServerHosts::staging = server->Host();
        Settings::SetApiServer(static_cast<int>(Settings::ApiServerEnum::Staging));
        server->SetFile(path, std::string(4096, 'b'));
        driver.world.GetOrAddSystem<engine::Physics>();
        driver.world.GetOrAddSystem<engine::Templates>().Register(
            "Prefabs/MainController",
            [](engine::World& w, engine::Object* parent) -> engine::Object&
            { return Korvel2d::MiniGamePrefabs::BuildMainController(w, parent); });
        ASSERT_NO_FATAL_FAILURE(UseTask(std::string(R"({"id": 1, "type": "mini_game", "data": {
            "title": "Play", "areas": [{"name": "work", "height": 30}, {"name": "work2", "height": 50}],
            "files": [{"type": "binary", "key": "linux", "binary_file_url": ")") +
                                        path + R"(", "sha256": ")" + std::string(64, 'f') + R"("}]},
            "additional_data": {"game_name": "lost_sheep"}})"));
        DownloadScript::checkNetworkMessageRequested.Subscribe(
            listener, [this](std::string_view message, std::string_view, std::string_view, bool)
            { messages.emplace_back(message); });
        TaskScreenEvents::forwardTimerChanged.Subscribe(listener,
                                                        [this](float seconds, bool)
                                                        {
                                                            if (seconds == 0.0f) ++forwardFreed;
                                                        });
        TaskScreenEvents::contentNotOpened.Subscribe(listener,
                                                     [this](int taskId) { unopened.push_back(taskId); });
    }

    void TearDown() override
    {
        server.reset();
        TaskMiniGameScriptTest::TearDown();
    }

    // A Start press, and the frames until the game that it may have started has ended again.
    void Press(TaskMiniGameScript& screen)
    {
        screen.LoadGame();
        ASSERT_TRUE(driver.StepUntil([&] { return !screen.IsGameRunning(); }, frame,
                                     std::chrono::microseconds(200), std::chrono::seconds(20)));
        driver.Step(frame);
    }

    const std::string path = "/minigames/linux_lost_sheep";
    std::unique_ptr<::test::TestServer> server;
    engine::Object& listener = driver.world.CreateObject("listener");
    std::vector<std::string> messages;
    int forwardFreed = 0;
    std::vector<int> unopened;
};

// A bundle the server does not have, or one refused as damaged, is fetched once however often
// the child presses Start: each press says why the game does not open, the way on is free and
// the lesson hears that the task could not be opened. The hand of the automatic test points on.
TEST_F(TaskMiniGameServerTest, AMissingOrDamagedGameIsFetchedOnceAndEveryPressSaysWhy)
{
    struct Case
    {
        const char* name;
        ::test::TestServer::Fault fault;
        const char* textKey;
    };
    for (const Case& c : {Case{"missing", ::test::TestServer::Fault::NotFound, "GameMissing"},
                          Case{"damaged", ::test::TestServer::Fault::None, "ContentDamaged"}})
    {
        SCOPED_TRACE(c.name);
        server->Script(path, c.fault);
        const int before = server->Count(path);
        TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
        messages.clear();
        forwardFreed = 0;
        unopened.clear();
        for (int press = 0; press < 5; ++press)
            ASSERT_NO_FATAL_FAILURE(Press(screen));
        EXPECT_EQ(server->Count(path) - before, 1);
        EXPECT_EQ(messages, std::vector<std::string>(5, Localization::Translate(c.textKey)));
        EXPECT_EQ(forwardFreed, 1);
        EXPECT_EQ(unopened, std::vector<int>{1});
        EXPECT_FALSE(screen.MayFetchBundle());
        EXPECT_EQ(Korvel2d::MCtrl::state.miniGameObj.Get(), nullptr);
        EXPECT_TRUE(screen.StartButton()->GetObject().ActiveSelf());
        EXPECT_FALSE(screen.IsAllCorrect());
        Leave(screen);
    }
}

// A download that fails for another reason may come right later: Start fetches it again only
// once the wait after the last failure has passed (3 s, then twice as long, each within a fifth),
// and no press leaves a game or a download behind.
TEST_F(TaskMiniGameServerTest, AFailedDownloadIsFetchedAgainOnlyAfterAGrowingWait)
{
    server->Script(path, ::test::TestServer::Fault::ServerError);
    TaskMiniGameScript& screen = Start<TaskMiniGameScript>();
    forwardFreed = 0;
    const struct
    {
        double waitSeconds;
        int fetches;
    } presses[] = {{0.0, 1}, {0.0, 1}, {1.0, 1}, {3.0, 2}, {0.0, 2}, {4.0, 2}, {3.5, 3}};
    for (const auto& press : presses)
    {
        Run(press.waitSeconds);
        ASSERT_NO_FATAL_FAILURE(Press(screen));
        SCOPED_TRACE(press.waitSeconds);
        EXPECT_EQ(server->Count(path), press.fetches);
        // No game root and no download job stays behind.
        EXPECT_EQ(driver.world.Find("MiniGameObj"), nullptr);
        EXPECT_EQ(DownloadScript::TempObject().ChildCount(), 0u);
    }
    EXPECT_EQ(messages,
              std::vector<std::string>(std::size(presses), Localization::Translate("CheckNetworkHint")));
    EXPECT_EQ(forwardFreed, 0);
    EXPECT_TRUE(unopened.empty());
}

} // namespace
} // namespace pelluvia::test

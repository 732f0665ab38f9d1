/*
 * Checks the music menu: which items get a progress ring for the playing track, how the ring
 * follows the player, what taps and buttons request, and where the items stand. A test builds
 * lesson JSON from small helpers, loads it with UseLesson, writes the sounds onto the parsed
 * answers with SetTracks, registers the player with Playing and then starts the screen. That order
 * matters, because the rings are decided while the screen starts. Tests that run several cases
 * leave the screen after each one and renew the lesson result or other shared state.
 */
#include "tasks/choice/ShopScene.h"

#include "audio/AudioControlBase.h"
#include "audio/BackgrdMusicController.h"
#include "audio/MusicButtonController.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "settings/Features.h"
#include "tasks/framework/HandHelper.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tests/support/WorldBox.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CheckBoxWithLabel.h"
#include "ui/widgets/CircleTimerScript.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// One item of a menu: a picture and a caption, leading to `target` (-1 none).
std::string MenuItem(int id, int target)
{
    // The link is written even when it is -1, so an item without a target carries that value
    // instead of lacking the key.
    return R"({"id": )" + std::to_string(id) + R"(, "text": "Item )" + std::to_string(id) +
           R"(", "image": {"raster": "item.png"}, "goto_task_id": )" + std::to_string(target) + "}";
}

// A choose-answers task of the lesson with those answers; a menu when `type` is "shop_scene", a
// plain list of tracks when it is empty.
std::string TaskJson(int id, const std::string& type, const std::vector<std::string>& answers)
{
    // The answers are joined with commas between them and none in front, as JSON allows no stray
    // comma.
    std::string list;
    for (const std::string& a : answers)
        list += (list.empty() ? "" : ", ") + a;
    // The optional pieces bring their own trailing comma, so leaving one out still gives valid
    // JSON.
    const std::string additional = type.empty() ? "" : R"("additional_data": {"type": ")" + type + R"("}, )";
    // Menu items are square tiles a fifth of the screen high, stacked in a list.
    const std::string areas =
        type == "shop_scene" ? R"("areas": [{"name": "work", "height": 80, "items_size": "20"}], )" : "";
    return R"({"id": )" + std::to_string(id) + R"(, "type": "choose_answers", "points": 0, )" + additional +
           R"("data": {"title": "Music", "view": "images", "answer_shape": "square", )" + areas +
           R"("answers": [)" + list + "]}}";
}

// A track of a music scene: `sound` is set on the model after parsing ("" none).
struct Track
{
    int id;
    // A file name inside the lesson's audio folder, compared with the track that the controller
    // holds.
    std::string sound;
    // Lets an answer with an empty sound stand for the app's default music.
    bool isDefault = false;
    // When this or the next flag is false, the key is left out of the JSON, and the menu's search
    // no longer counts the answer as a track.
    bool hasPicture = true;
    bool hasText = true;
};

// Shared steps for the menu tests. UseLesson replaces the lesson's tasks and resets the fixture's
// task pointers, so pointers taken from an earlier lesson must not be used after it.
class ShopSceneTest : public ChoiceViewTest
{
protected:
    void TearDown() override
    {
        // The path is static and would otherwise carry over from the default music test into later
        // ones.
        BackgrdMusicController::DEFAULT_MUSIC_PATH.clear();
        ChoiceViewTest::TearDown();
    }

    // The lesson's tasks become `tasks` (the menu is task 1); the menu's pictures are a picture
    // of the app's own, so each item carries its "Image".
    void UseLesson(const std::vector<std::string>& tasks)
    {
        // Only the task list of the core lesson is replaced; its other data, such as the audio
        // folder, stays in use.
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        document["tasks"] = engine::Json::array();
        for (const std::string& t : tasks)
            document["tasks"].push_back(engine::Json::parse(t));
        ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        for (const auto& each : *lesson->tasks)
            each->lesson = lesson;
        // The menu becomes the current task everywhere the screen may look: the fixture's pointer,
        // the static current task and the component on the task object.
        task = lesson->GetTaskById(1);
        ASSERT_NE(task, nullptr);
        task->isBibleHintPanel = false;
        task->isShowHandHelper = false;
        Task::SetCurrentTask(task);
        taskObject->GetComponent<CurrentTask>()->task = task;
        choose = dynamic_cast<TaskChooseAnswers*>(task);
        ASSERT_NE(choose, nullptr);
        // The JSON asks for the images view; the additional type "shop_scene" is what turns it
        // into the shop view.
        ASSERT_EQ(choose->view, TaskChooseAnswers::View::Shop);
        // The bytes are copied in binary mode, and the answers are then pointed at the copy, so
        // the pictures exist before the screen loads them.
        std::ifstream in(::test::SourceDir() / "resources/Textures/emojiIcon.png", std::ios::binary);
        WriteData("/pictures/item.png", std::string(std::istreambuf_iterator<char>(in), {}));
        for (Answer& answer : choose->answers)
            answer.imagePaths = {"/pictures/item.png"};
    }

    // A music scene `id` whose answers are `tracks`, their sound paths set on the model.
    std::string MusicTask(int id, const std::vector<Track>& tracks)
    {
        std::vector<std::string> answers;
        for (const Track& t : tracks)
        {
            // The object is left open until the optional keys are added: a track 1 without picture
            // becomes {"id": 1, "text": "Song"}.
            std::string a = R"({"id": )" + std::to_string(t.id);
            if (t.hasText) a += R"(, "text": "Song")";
            if (t.hasPicture) a += R"(, "image": {"raster": "song.png"})";
            answers.push_back(a + "}");
        }
        // Calling this also records the tracks for SetTracks, so a test that builds several
        // lessons has to clear the records before it builds the next one.
        pendingTracks.push_back({id, tracks});
        return TaskJson(id, "", answers);
    }

    // Sets the parsed music scenes' tracks (the document's sound keys depend on the platform).
    void SetTracks()
    {
        // Runs after UseLesson, whose parsing creates the answers, and before the screen starts,
        // which reads the sounds to place its rings.
        for (const auto& [id, tracks] : pendingTracks)
        {
            auto* musicTask = dynamic_cast<TaskChooseAnswers*>(lesson->GetTaskById(id));
            ASSERT_NE(musicTask, nullptr);
            // Tracks and answers are paired by index, so the counts have to agree before the loop
            // writes to them.
            ASSERT_EQ(musicTask->answers.size(), tracks.size());
            for (std::size_t i = 0; i < tracks.size(); ++i)
            {
                musicTask->answers[i].imageSoundPath = tracks[i].sound;
                musicTask->answers[i].isDefaultAudio = tracks[i].isDefault;
            }
        }
    }

    // The background music controller, its track path `playing` (relative to the lesson's audio
    // folder unless absolute), and the music player.
    void Playing(const std::string& track, bool relative = true)
    {
        // The player gets no sound source here: the controller knows which track is chosen, but
        // nothing plays until a test attaches a source.
        engine::Object& audio = driver.world.CreateObject("Audio");
        auto& music = audio.AddComponent<AudioControlBase>();
        music.audioKind = AudioControlBase::AudioKind::Music;
        PelluviaController::backgroundAudio = music;
        auto& controller = audio.AddComponent<BackgrdMusicController>();
        PelluviaController::backgrdMusicController = controller;
        // For "c.ogg" the path becomes the lesson's audio folder plus that name; the default music
        // path is not inside the lesson and is taken unchanged.
        controller.backgrdAudioPath = relative ? lesson->audiosPath + track : track;
    }

    // Loads the lesson before Playing, which needs its audio folder, and starts the screen last.
    ShopScene& StartMenu(const std::vector<std::string>& tasks, const std::string& track)
    {
        UseLesson(tasks);
        SetTracks();
        Playing(track);
        return Start<ShopScene>();
    }

    // The ring is a component on the item's "Image" child, so an item without that child counts as
    // having none.
    static bool HasRing(const engine::Object& item)
    {
        const engine::Object* image = item.FindChild("Image");
        return image && image->GetComponent<CircleTimerScript>();
    }

    // An item without a picture gives 0, which a caller can tell from a real scale.
    static float ImageScale(const engine::Object& item)
    {
        const engine::Object* image = item.FindChild("Image");
        return image ? image->LocalScale().x : 0.0f;
    }

    // Task id and tracks of the music scenes built so far, in the order MusicTask was called.
    std::vector<std::pair<int, std::vector<Track>>> pendingTracks;
};

TEST_F(ShopSceneTest, RingsTheItemsBehindWhichThePlayingTrackWasChosen)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> tasks;
        std::string track;
        // One entry for each menu item, in the order of the items.
        std::vector<bool> rings;
    };
    // Built lazily: MusicTask records the tracks of the case being run.
    const auto cases = [this]
    {
        return std::vector<std::function<Case()>>{
            [this]
            {
                // Item 1 leads to a.ogg and b.ogg, item 2 to c.ogg, so playing c.ogg rings the
                // second item alone.
                return Case{"the track behind the second item",
                            {TaskJson(1, "shop_scene", {MenuItem(1, 2), MenuItem(2, 3)}),
                             MusicTask(2, {{1, "a.ogg"}, {2, "b.ogg"}}), MusicTask(3, {{1, "c.ogg"}})},
                            "c.ogg",
                            {false, true}};
            },
            [this]
            {
                // The track lies two links away: item 1 opens menu 2, whose item opens task 3 with
                // deep.ogg. The ring still goes on the first menu's item.
                return Case{"through a further menu",
                            {TaskJson(1, "shop_scene", {MenuItem(1, 2), MenuItem(2, 4)}),
                             TaskJson(2, "shop_scene", {MenuItem(1, 3)}), MusicTask(3, {{1, "deep.ogg"}}),
                             MusicTask(4, {{1, "other.ogg"}})},
                            "deep.ogg",
                            {true, false}};
            },
            [this]
            {
                // The track is found in both lists, at different places, and finding it behind
                // item 1 must not end the search for item 2.
                return Case{"both items lead to the track",
                            {TaskJson(1, "shop_scene", {MenuItem(1, 2), MenuItem(2, 3)}),
                             MusicTask(2, {{1, "same.ogg"}}), MusicTask(3, {{1, "x.ogg"}, {2, "same.ogg"}})},
                            "same.ogg",
                            {true, true}};
            },
            [this]
            {
                // Both lists hold the playing file, but one answer has no picture and the other no
                // caption, so neither item is ringed.
                return Case{"answers without picture or caption are not tracks",
                            {TaskJson(1, "shop_scene", {MenuItem(1, 2), MenuItem(2, 3)}),
                             MusicTask(2, {{1, "t.ogg", false, false, true}}),
                             MusicTask(3, {{1, "t.ogg", false, true, false}})},
                            "t.ogg",
                            {false, false}};
            },
            [this]
            {
                // Menus 2 and 3 link to each other and 3 also links back to 1. No list holds a
                // track, so the case passes only if the search ends by itself.
                return Case{"a loop of links ends",
                            {TaskJson(1, "shop_scene", {MenuItem(1, 2)}),
                             TaskJson(2, "shop_scene", {MenuItem(1, 3)}),
                             TaskJson(3, "shop_scene", {MenuItem(1, 2), MenuItem(2, 1)})},
                            "none.ogg",
                            {false}};
            },
        };
    }();
    for (const auto& make : cases)
    {
        // The records must be empty before the case is made. Task 2 has two tracks in the first
        // case but is a menu with one item in the second, so left-over records would fail the
        // count check in SetTracks.
        pendingTracks.clear();
        const Case c = make();
        SCOPED_TRACE(c.name);
        // A new result keeps what the previous case viewed from affecting this one.
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        ShopScene& screen = StartMenu(c.tasks, c.track);
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.answerObjects.size(), c.rings.size());
        // Ends up as the picture of the last ringed item, or null when the case expects no ring.
        const engine::Object* last = nullptr;
        for (std::size_t i = 0; i < c.rings.size(); ++i)
        {
            EXPECT_EQ(HasRing(*screen.answerObjects[i]), c.rings[i]) << "item " << i;
            if (c.rings[i]) last = screen.answerObjects[i]->FindChild("Image");
        }
        if (last)
        {
            ASSERT_TRUE(screen.musicCircleTimer);
            EXPECT_EQ(&screen.musicCircleTimer->GetObject(), last)
                << "the last ring made is the one that moves";
            EXPECT_TRUE(last->FindChild("quadSprite")) << "the stroke under the ring";
        }
        else
        {
            EXPECT_FALSE(screen.musicCircleTimer);
        }
        // The screen is left before the player and controller references are reset, so it does not
        // lose them while it is still running.
        Leave(screen);
        PelluviaController::backgrdMusicController.Reset();
        PelluviaController::backgroundAudio.Reset();
    }
}

TEST_F(ShopSceneTest, DefaultMusicMatchesAnAnswerWithoutSoundThatIsDefault)
{
    // Set before Playing is called, as its value is the track handed over there.
    BackgrdMusicController::DEFAULT_MUSIC_PATH = "Audio/default_music";
    // The two lists differ in nothing but the default flag, so that flag alone decides which item
    // is ringed.
    UseLesson({TaskJson(1, "shop_scene", {MenuItem(1, 2), MenuItem(2, 3)}), MusicTask(2, {{1, "", false}}),
               MusicTask(3, {{1, "", true}})});
    SetTracks();
    Playing(BackgrdMusicController::DEFAULT_MUSIC_PATH, false);
    ShopScene& screen = Start<ShopScene>();
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    EXPECT_FALSE(HasRing(*screen.answerObjects[0])) << "no sound and not the default: no track";
    EXPECT_TRUE(HasRing(*screen.answerObjects[1]));
}

// Items are handled in order: a picture is shrunk to 0.94 of its scale, then the link is looked
// at. The first item without a link is still shrunk but ends the walk, so later items keep their
// scale and get no ring.
TEST_F(ShopSceneTest, TheWalkStopsAtTheFirstItemWithoutLink)
{
    struct Case
    {
        const char* name;
        std::vector<int> links;
        std::vector<float> scales;
        std::vector<bool> rings;
    };
    // With links 2, -1, 2 the first item is shrunk and ringed, the second is shrunk only, and the
    // third stays as it was, although it leads to the playing song.
    const Case cases[] = {
        {"first item without link", {-1, 2}, {0.94f, 1.0f}, {false, false}},
        {"second item without link", {2, -1, 2}, {0.94f, 0.94f, 1.0f}, {true, false, false}},
        {"every item linked", {2, 2}, {0.94f, 0.94f}, {true, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        pendingTracks.clear();
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        std::vector<std::string> items;
        for (std::size_t i = 0; i < c.links.size(); ++i)
            items.push_back(MenuItem(static_cast<int>(i) + 1, c.links[i]));
        UseLesson({TaskJson(1, "shop_scene", items), MusicTask(2, {{1, "song.ogg"}})});
        SetTracks();
        Playing("song.ogg");
        ShopScene& screen = Start<ShopScene>();
        ASSERT_EQ(screen.answerObjects.size(), c.links.size());
        // The Images view's own scale of a picture, before the menu's.
        const float base = ImageScale(*screen.answerObjects.back()) / c.scales.back();
        // The base comes from the last item, by dividing its scale by its expected factor; a 0
        // here would mean that the item has no picture, and the comparisons below would say
        // nothing.
        ASSERT_GT(base, 0.0f);
        for (std::size_t i = 0; i < c.links.size(); ++i)
        {
            EXPECT_NEAR(ImageScale(*screen.answerObjects[i]), base * c.scales[i], 1e-4f) << "item " << i;
            EXPECT_EQ(HasRing(*screen.answerObjects[i]), c.rings[i]) << "item " << i;
        }
        Leave(screen);
        PelluviaController::backgrdMusicController.Reset();
        PelluviaController::backgroundAudio.Reset();
    }
}

// A menu item marked correct stands for music in other languages. Its target is searched for
// answers that do not fit the current language, which is the reverse of the usual choice.
TEST_F(ShopSceneTest, OtherLanguagesItemSearchesTheTargetWithItsTagReversed)
{
    UseLesson({TaskJson(1, "shop_scene", {MenuItem(1, 2)}), MusicTask(2, {{1, "foreign.ogg"}})});
    SetTracks();
    auto* target = dynamic_cast<TaskChooseAnswers*>(lesson->GetTaskById(2));
    // The tag has to differ from the current language whatever that is, so "xx" gives way to "yy"
    // if it happens to be the language in use.
    target->answers[0].lgTags = std::vector<std::string>{Settings::Language() == "xx" ? "yy" : "xx"};
    choose->answers[0].isCorrect = true;
    Playing("foreign.ogg");
    ShopScene& screen = Start<ShopScene>();
    // The tag is written to the target task during the search, before anyone taps the item.
    EXPECT_EQ(target->shop_tag, "allButThisLg");
    EXPECT_TRUE(HasRing(*screen.answerObjects[0])) << "a track of another language counts for that item";
}

TEST_F(ShopSceneTest, IsViewedAtOnceStoresNothingAndKeepsTheNavigationBarHidden)
{
    UseLesson({TaskJson(1, "shop_scene", {MenuItem(1, 2)}), MusicTask(2, {{1, "song.ogg"}})});
    SetTracks();
    Playing("song.ogg");
    std::vector<bool> naviBar;
    // Subscribed before the screen starts, so requests made during the start are recorded too.
    TaskScreenEvents::naviBarVisibleRequested.Subscribe(*taskObject,
                                                        [&naviBar](bool on) { naviBar.push_back(on); });
    ShopScene& screen = Start<ShopScene>();
    EXPECT_EQ(screen.currStatus, TaskResult::Status::FullyViewed);
    EXPECT_FALSE(screen.isShowNaviPanelOnDone);
    EXPECT_EQ(std::count(naviBar.begin(), naviBar.end(), true), 0)
        << "the menu runs with the navigation bar left hidden";
    Leave(screen);
    // The status is fully viewed on the screen itself, yet leaving must not turn it into a stored
    // result.
    EXPECT_EQ(Stored(), nullptr) << "leaving the menu stores no result";
}

TEST_F(ShopSceneTest, RingFollowsThePlayerFromTheFirstFrameItPlays)
{
    UseLesson({TaskJson(1, "shop_scene", {MenuItem(1, 2)}), MusicTask(2, {{1, "song.ogg"}})});
    SetTracks();
    Playing("song.ogg");
    ShopScene& screen = Start<ShopScene>();
    ASSERT_TRUE(screen.musicCircleTimer);
    AudioControlBase& music = *PelluviaController::backgroundAudio;
    // The item has its ring already, as that depends on the chosen track; the progress waits for a
    // source.
    EXPECT_FALSE(screen.isInitProgress) << "the player has no source";

    // Four seconds of sound, so the clip is still playing after the second that is run below.
    std::vector<float> samples(44100 * 4);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.2f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
    auto clip = engine::AudioClip::FromSamples("song", samples, 1, 44100);
    auto source = std::make_shared<StreamingAudioSourceInterop>("", music.GetObject(), true);
    source->SetClip(clip.get());
    music.SetAudioSource(source);
    music.PlayAudio(false);
    // A single frame is enough for the ring to notice that the player has begun.
    driver.Step(frame);
    EXPECT_TRUE(screen.isInitProgress);
    Run(1.0);
    EXPECT_GT(music.playProgress, 0);
    // The two values are compared with a tolerance of 1, since the ring and the player need not be
    // updated at the same moment of a frame.
    EXPECT_NEAR(screen.musicCircleTimer->Progress(), static_cast<float>(music.playProgress), 1.0f);

    // Switched off: the ring keeps its last value.
    music.StopAudio();
    // Read after the stop and compared exactly a second later: the ring must neither go on nor
    // fall back to zero.
    const float last = screen.musicCircleTimer->Progress();
    Run(1.0);
    EXPECT_EQ(screen.musicCircleTimer->Progress(), last);
    Leave(screen);
}

TEST_F(ShopSceneTest, TappingAnItemOpensItsTaskWithTheShopTagOfTheItem)
{
    struct Case
    {
        const char* name;
        bool otherLanguages;
        const char* tag;
    };
    const Case cases[] = {{"this language", false, ""}, {"other languages", true, "allButThisLg"}};
    std::vector<int> opened;
    // One subscription serves both cases, and the list is cleared at the start of each.
    TaskChooseAnswersScript::goToTaskRequested.Subscribe(*taskObject,
                                                         [&opened](int idx) { opened.push_back(idx); });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        opened.clear();
        pendingTracks.clear();
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        UseLesson({TaskJson(1, "shop_scene", {MenuItem(1, 2), MenuItem(2, 3)}), MusicTask(2, {{1, "a.ogg"}}),
                   MusicTask(3, {{1, "b.ogg"}})});
        SetTracks();
        // The flag goes on the second item, the one that is tapped; on a menu it selects the other
        // languages' music and does not mark a right answer.
        choose->answers[1].isCorrect = c.otherLanguages;
        auto* target = dynamic_cast<TaskChooseAnswers*>(lesson->GetTaskById(3));
        Playing("none.ogg");
        ShopScene& screen = Start<ShopScene>();
        ASSERT_EQ(screen.answerObjects.size(), 2u);
        // The search for the playing track set it already.
        target->shop_tag = "stale";
        // The press and release are followed by two frames, so that the tap can be handled and the
        // request delivered before the list is read.
        Press(screen.answerObjects[1]->Position());
        Release();
        driver.Step(frame);
        driver.Step(frame);
        ASSERT_EQ(opened.size(), 1u);
        // The request carries the task's index in the lesson and not its id, so id 3 is converted
        // before comparing.
        EXPECT_EQ(opened[0], lesson->GetTaskIdxByTaskId(3));
        // An empty tag has to be written as well: for this language "stale" must be replaced by an
        // empty string.
        EXPECT_EQ(target->shop_tag, c.tag);
        Leave(screen);
    }
}

TEST_F(ShopSceneTest, BackButtonLeavesForHomeUnlessTheMenuIsAGroupMember)
{
    struct Case
    {
        const char* name;
        int group;
        bool home;
    };
    // The menu's own id is 1, so group 1 makes it the head of its group, while group 7 makes it a
    // member under another task.
    const Case cases[] = {
        {"in no group", -1, true}, {"head of its group", 1, true}, {"group member", 7, false}};
    int previous = 0;
    ShopScene::previousTaskRequested.Subscribe(*taskObject, [&previous] { ++previous; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        pendingTracks.clear();
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        UseLesson({TaskJson(1, "shop_scene", {MenuItem(1, -1)})});
        task->belongsToGroupId = c.group;
        // The count and the scene's recorded calls are both emptied, so that each case sees just
        // its own click.
        previous = 0;
        scene->calls.clear();
        ShopScene& screen = Start<ShopScene>();
        // The button is found by its type among the screen's buttons; the pointer stays null if
        // there is none.
        ButtonS_UI* back = nullptr;
        for (ButtonS_UI* button : screen.GetObject().GetComponentsInChildren<ButtonS_UI>())
            if (button->ButtonType() == ButtonTypes::Backward) back = button;
        ASSERT_NE(back, nullptr);
        back->Click();
        driver.Step(frame);
        EXPECT_EQ(scene->Has("goHome"), c.home);
        // The two ways out exclude each other: home without a previous-task request, or exactly
        // one such request without home.
        EXPECT_EQ(previous, c.home ? 0 : 1);
        Leave(screen);
    }
}

TEST_F(ShopSceneTest, MusicButtonSwitchesTheBackgroundMusic)
{
    UseLesson({TaskJson(1, "shop_scene", {MenuItem(1, -1)})});
    std::vector<std::pair<bool, bool>> switches;
    // The subscriber records both arguments: the wanted state and whether the request came from a
    // lesson.
    ShopScene::musicSwitchRequested.Subscribe(*taskObject, [&switches](bool on, bool fromLesson)
                                              { switches.emplace_back(on, fromLesson); });
    ShopScene& screen = Start<ShopScene>();
    engine::Object* button = screen.GetObject().FindChild("Music");
    ASSERT_NE(button, nullptr);
    auto* controller = button->GetComponent<MusicButtonController>();
    ASSERT_NE(controller, nullptr);
    // The setting is read before the click, so the test holds whether music starts on or off.
    const bool wasOn = Settings::MusicOn();
    ASSERT_TRUE(controller->buttonScpt);
    controller->buttonScpt->Click();
    driver.Step(frame);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].first, !wasOn);
    // The menu's button counts as the user's own switch, so the second argument is false.
    EXPECT_FALSE(switches[0].second);
}

TEST_F(ShopSceneTest, TheMusicCheckBoxNeedsACustomizedMenuAndTheServerFlag)
{
    struct Case
    {
        bool customized;
        bool serverFlag;
    };
    // All four combinations are run, and the box is expected in the last one alone.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}})
    {
        SCOPED_TRACE(std::string(c.customized ? "customized" : "plain") + (c.serverFlag ? ", flag on" : ""));
        // The flags are shared by the whole program, so they are emptied before a case sets its
        // own.
        Features::flags.clear();
        if (c.serverFlag) Features::flags["enableBgMusicCheckBox"] = "true";
        UseLesson({TaskJson(1, "shop_scene", {MenuItem(1, -1)})});
        // Set on the parsed task before the start, because the screen decides about the box while
        // it is built.
        choose->isCustomized = c.customized;
        ShopScene& screen = Start<ShopScene>();
        engine::Object* box = screen.GetObject().FindChild("CheckBoxWithLabel");
        EXPECT_EQ(box != nullptr, c.customized && c.serverFlag);
        if (box)
        {
            EXPECT_NE(box->GetComponent<CheckBoxWithLabel>(), nullptr);
        }
        Leave(screen);
    }
}

// A menu that fits is a column centred in the work area, which lies above the back and music
// buttons; a longer one in a scrolling work area scrolls there behind the area's masks.
TEST_F(ShopSceneTest, TheItemsStayInTheWorkAreaAboveTheButtons)
{
    const float tolerance = 0.01f;
    // Two tiles of 20 take about half of a work area that is 80 high, so no scrolling is needed.
    UseLesson({TaskJson(1, "shop_scene", {MenuItem(1, -1), MenuItem(2, -1)})});
    ShopScene& screen = Start<ShopScene>();
    engine::Object* area = screen.WorkArea();
    engine::Object* back = nullptr;
    for (ButtonS_UI* button : screen.GetObject().GetComponentsInChildren<ButtonS_UI>())
        if (button->ButtonType() == ButtonTypes::Backward) back = &button->GetObject();
    engine::Object* music = screen.GetObject().FindChild("Music");
    ASSERT_TRUE(area && back && music);
    // The box holds the left and bottom edges in x and y, and the width and height in z and w.
    const engine::Vec4 work = ::test::WorldBox(*area);
    for (engine::Object* button : {back, music})
    {
        SCOPED_TRACE(button->Name());
        const auto* collider = button->GetComponent<engine::BoxCollider>();
        // The button's upper edge is its centre plus half the collider's height in world units;
        // without a collider the centre itself is used.
        const float top =
            button->Position().y + (collider ? collider->size.y * button->LossyScale().y / 2.0f : 0.0f);
        EXPECT_LE(top, work.y + tolerance);
    }
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    // Begins at the work area's top edge and moves to the bottom of each item in turn, so the
    // items must follow one another downwards without overlapping.
    float above = work.y + work.w;
    for (engine::Object* item : screen.answerObjects)
    {
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(item->Name());
        const engine::Vec4 box = ::test::WorldBox(*item);
        EXPECT_NEAR(box.x + box.z / 2.0f, work.x + work.z / 2.0f, tolerance);
        EXPECT_GE(box.y, work.y - tolerance);
        EXPECT_LE(box.y + box.w, above + tolerance);
        above = box.y;
    }
    // A column that fits gets no scroller.
    EXPECT_EQ(screen.scroller, nullptr);
    Leave(screen);

    std::vector<std::string> many;
    // Eight tiles of 20 add up to 160, twice the height of the area, so the column cannot fit.
    for (int id = 1; id <= 8; ++id)
        many.push_back(MenuItem(id, -1));
    std::string long_ = TaskJson(1, "shop_scene", many);
    // The 18 characters replaced are exactly the items_size entry, which is put back with the
    // scrolling key after it. The text must match what TaskJson writes, or find would not locate
    // it.
    long_.replace(long_.find(R"("items_size": "20")"), 18, R"("items_size": "20", "items_scrollable": true)");
    UseLesson({long_});
    ShopScene& scrolling = Start<ShopScene>();
    ASSERT_EQ(scrolling.answerObjects.size(), 8u);
    EXPECT_NE(scrolling.scroller, nullptr);
    Leave(scrolling);
}

// A menu marks no item correct: the hand taps an item that leads to a task of the lesson, as a
// child would (not one whose link names a task the lesson lacks).
TEST_F(ShopSceneTest, TheHandTapsAnItemThatLeadsToATaskOfTheLesson)
{
    // The first item has a link, but its number matches no task in this lesson; the second leads
    // to the music list.
    UseLesson(
        {TaskJson(1, "shop_scene", {MenuItem(1, 2147483647), MenuItem(2, 2)}), MusicTask(2, {{1, "a.ogg"}})});
    SetTracks();
    Playing("none.ogg");
    ShopScene& screen = Start<ShopScene>();
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    // Confirms that no answer is marked correct, so the hand must have chosen its item by the
    // link.
    ASSERT_TRUE(std::none_of(choose->answers.begin(), choose->answers.end(),
                             [](const Answer& answer) { return answer.isCorrect; }));
    EXPECT_TRUE(screen.AnimHelper()) << "the hand has an item to tap";
    HandHelper* hand = HandHelper::isGameObject();
    ASSERT_NE(hand, nullptr);
    // The hand gets a second and a half to reach its item before the finger's place is read.
    Run(1.5);
    const engine::Vec3 finger = hand->GetFingerPointPos();
    const auto distance = [&finger](const engine::Object* item)
    {
        const engine::Vec3 at = item->Position();
        return std::hypot(at.x - finger.x, at.y - finger.y);
    };
    // Comparing the distances to both items avoids depending on the exact spot that the finger
    // touches.
    EXPECT_LT(distance(screen.answerObjects[1]), distance(screen.answerObjects[0]));
    Leave(screen);
}

// Two items asked for as one row of two columns stand side by side in the work area, not in
// one column running down under the bar.
TEST_F(ShopSceneTest, ItemsStandInTheGridTheWorkAreaAsksFor)
{
    const float tolerance = 0.01f;
    std::string menu = TaskJson(1, "shop_scene", {MenuItem(1, -1), MenuItem(2, -1)});
    // The grid keys are added in place of the 18-character items_size entry, which is repeated in
    // front of them.
    menu.replace(menu.find(R"("items_size": "20")"), 18,
                 R"("items_size": "20", "items_grid_rows": 1, "items_grid_cols": 2)");
    UseLesson({menu});
    ShopScene& screen = Start<ShopScene>();
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    ASSERT_TRUE(screen.answerObjects[0] && screen.answerObjects[1]);
    const engine::Vec4 work = ::test::WorldBox(*screen.WorkArea());
    const engine::Vec4 left = ::test::WorldBox(*screen.answerObjects[0]);
    const engine::Vec4 right = ::test::WorldBox(*screen.answerObjects[1]);
    // Equal bottom edges mean one row; the next check compares the first item's right edge, x plus
    // width, with the second item's left edge.
    EXPECT_NEAR(left.y, right.y, tolerance) << "one row";
    EXPECT_LE(left.x + left.z, right.x + tolerance) << "the first item left of the second";
    // Both items must lie inside the work area on all four sides, with the tolerance taking up
    // rounding.
    for (const engine::Vec4& box : {left, right})
    {
        EXPECT_GE(box.x, work.x - tolerance);
        EXPECT_LE(box.x + box.z, work.x + work.z + tolerance);
        EXPECT_GE(box.y, work.y - tolerance);
        EXPECT_LE(box.y + box.w, work.y + work.w + tolerance);
    }
    Leave(screen);
}

} // namespace
} // namespace pelluvia::test

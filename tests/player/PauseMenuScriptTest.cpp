/*
 * Drives the pause menu through a real world and checks it from outside: its flags and position,
 * the calls its bar receives, the analytics events it logs and the scene answer it gives the task
 * framework. SetUp registers a recording bar and connects the menu to the lesson scene, after
 * which Menu() raises the creation request and hands back the result. Tests then open or close it,
 * step frames until the slide ends, and compare. Bar, menu and event log are reached through
 * statics, so the fixture resets the first two and remembers where the third stood.
 */
#include "player/PauseMenuScript.h"

#include "platform/AnalyticsClient.h"
#include "audio/AudioControlBase.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "player/INaviBar.h"
#include "player/LessonNavigation.h"
#include "player/PauseMenuTextWindow.h"
#include "player/ThumbnailsWidgetBase.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tests/player/PlayerNaviFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

#include "content/CurrentTask.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "tasks/stories/TaskAnimatedStoryScript.h"
#include "tasks/toolkit/AnimStoryProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The old style's bar as the menu sees it: the calls it gets, in order.
class RecordingBar final : public INaviBar
{
public:
    // Compared as a whole list, so an extra, missing or reordered call fails a test. Tests clear
    // it before the stretch they look at.
    std::vector<std::string> calls;
    void InitObjs() override {}
    // The argument is folded into the text, so SetPause(false) is recorded as "pause(0)" and one
    // string tells both the call and its value.
    void SetPause(bool enable) override { calls.push_back(enable ? "pause(1)" : "pause(0)"); }
    void EnablePlayButton() override { calls.push_back("enablePlay"); }
    void SetPauseMenuMode() override { calls.push_back("pauseMenuMode"); }
    void SetTaskMode() override { calls.push_back("taskMode"); }
    void SetLessonInfoMode() override { calls.push_back("infoMode"); }
    void SetResultMode() override { calls.push_back("resultMode"); }
    void DisableAllButtons() override { calls.push_back("disableAll"); }
};

// The strings are taken by value and moved in, so the literals in the case tables are built just
// once. Cases that play nothing leave the audio path out.
BibleVerse Verse(std::u16string text, std::u16string reference, std::string audio = "")
{
    BibleVerse verse;
    verse.text = std::move(text);
    verse.reference = std::move(reference);
    verse.audioPath = std::move(audio);
    return verse;
}

class PauseMenuScriptTest : public PlayerNaviTest
{
protected:
    // The bar is registered before the menu is connected, because building the menu already calls
    // it. The event count is read last, which keeps whatever was logged earlier out of the test's
    // own results.
    void SetUp() override
    {
        PlayerNaviTest::SetUp();
        PelluviaController::IsNewNavi = false;
        // Fixes the closed position: the body rests at minus this height minus the padding, so
        // below -720.
        PelluviaController::ScreenHeightUnSafe = 720.0f;
        bar = &driver.world.CreateObject("Navigationbar").AddComponent<RecordingBar>();
        PelluviaController::_NavigationBar = bar;
        PauseMenuScript::Connect(*lessonScene);
        firstEvent = AnalyticsClient::Instance().Events().size();
    }

    // Both references are static and point at objects of this test's world, so they are emptied
    // before the base fixture tears down.
    void TearDown() override
    {
        PelluviaController::_NavigationBar.Reset();
        PelluviaController::pauseMenuScript.Reset();
        PlayerNaviTest::TearDown();
    }

    // The menu as a task screen's start animation asks for it.
    PauseMenuScript& Menu()
    {
        // The menu is made inside Raise, by the handler that SetUp connected, so Get() can be
        // asked straight afterwards.
        TaskScreenEvents::createPauseMenuRequested.Raise();
        PauseMenuScript* menu = PauseMenuScript::Get();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    // The scene is passed by reference and filled in by whoever listens; a field that nobody
    // answers keeps its default.
    static TaskScreenEvents::Scene AskScene()
    {
        TaskScreenEvents::Scene scene;
        TaskScreenEvents::sceneAsked.Raise(scene);
        return scene;
    }

    // Forty frames are about two thirds of a second, as sixty count as roughly one second of
    // listening further down. That is long enough for a slide to finish and run its end step.
    void Slide() { driver.Steps(40, frame); }

    // The client is shared by all tests, so the search starts at firstEvent. The pointers lead
    // into the client's own list; ask again after new events are logged instead of keeping them.
    std::vector<const AnalyticsClient::Event*> EventsNamed(const std::string& name) const
    {
        std::vector<const AnalyticsClient::Event*> found;
        const auto& events = AnalyticsClient::Instance().Events();
        for (std::size_t i = firstEvent; i < events.size(); ++i)
            if (events[i].name == name) found.push_back(&events[i]);
        return found;
    }

    // Reads text properties only: std::get throws if the value holds another type. A missing key
    // gives "(none)", which makes a failed comparison easy to read.
    static std::string Text(const AnalyticsClient::Event& event, const std::string& key)
    {
        for (const auto& [name, value] : event.properties)
            if (name == key) return std::get<std::string>(value);
        return "(none)";
    }

    // Looks at the key and never at the value, so it also works for properties that are not text.
    static bool HasKey(const AnalyticsClient::Event& event, const std::string& key)
    {
        for (const auto& entry : event.properties)
            if (entry.first == key) return true;
        return false;
    }

    // Owned by the world; the fixture only borrows it.
    RecordingBar* bar = nullptr;
    // Index of the first event that belongs to the running test.
    std::size_t firstEvent = 0;
};

// Built once, closed and out of sight below the screen, with the lesson's strip; the task
// framework learns that it exists but is not open.
TEST_F(PauseMenuScriptTest, TheMenuIsBuiltOnceClosedBelowTheScreen)
{
    PauseMenuScript& menu = Menu();
    // Comparing addresses afterwards shows that the existing menu was kept, and the bar's list
    // below holds one set of building calls, not two.
    TaskScreenEvents::createPauseMenuRequested.Raise();
    EXPECT_EQ(PauseMenuScript::Get(), &menu) << "a second request builds no second menu";
    EXPECT_EQ(menu.GetObject().Parent(), &lessonScene->GetObject());
    EXPECT_TRUE(menu.isHidden);
    EXPECT_FALSE(menu.GetObject().ActiveSelf());
    ASSERT_NE(menu.bgBkgArea.Get(), nullptr);
    // The closed height is -720 minus the padding, and the strict comparison asks for a gap beyond
    // the screen's height.
    EXPECT_LT(menu.bgBkgArea.Get()->LocalPosition().y, -720.0f);
    EXPECT_NE(ThumbnailsWidgetBase::Current(), nullptr);
    EXPECT_EQ(bar->calls, (std::vector<std::string>{"pause(0)", "enablePlay"}));
    const TaskScreenEvents::Scene asked = AskScene();
    EXPECT_TRUE(asked.pauseMenuExists);
    EXPECT_FALSE(asked.pauseMenuOpen);
    EXPECT_FALSE(PauseMenuScript::IsShownForNavigation());
}

// The navigation opens the menu over a task and closes it: the bar is handed to the menu while
// it is open and given back when it is closed; the events tell how long it was open.
TEST_F(PauseMenuScriptTest, OpeningAndClosingHandTheBarOverAndBack)
{
    PauseMenuScript& menu = Menu();
    // Building the menu has already left two calls in the list; they are dropped so that the next
    // comparison covers the opening alone.
    bar->calls.clear();
    // The first argument asks to show or hide, and the third selects the screenshot mode, which is
    // off here.
    PauseMenuScript::NavigationRequest(true, true, false);
    EXPECT_TRUE(menu.isMoving);
    // Two different questions: the navigation counts the menu as shown from the moment of the
    // request, while bLoaded() waits until the slide is over.
    EXPECT_TRUE(PauseMenuScript::IsShownForNavigation()) << "asked to show while it slides in";
    EXPECT_FALSE(menu.bLoaded());
    Slide();
    EXPECT_FALSE(menu.isMoving);
    EXPECT_FALSE(menu.isHidden);
    EXPECT_TRUE(menu.bLoaded());
    EXPECT_FLOAT_EQ(menu.bgBkgArea.Get()->LocalPosition().y, 0.0f);
    EXPECT_EQ(bar->calls, (std::vector<std::string>{"pause(0)", "enablePlay", "pauseMenuMode"}));
    EXPECT_TRUE(AskScene().pauseMenuOpen);
    // This event belongs to the end of the opening slide, so it is looked for only after Slide().
    ASSERT_EQ(EventsNamed("pauseMenuShown").size(), 1u);
    EXPECT_EQ(Text(*EventsNamed("pauseMenuShown")[0], "lessonID"), "12");

    bar->calls.clear();
    PauseMenuScript::NavigationRequest(false, false, false);
    EXPECT_FALSE(PauseMenuScript::IsShownForNavigation());
    // Unlike the shown event, the hidden one is logged by the request itself, before any frame of
    // the closing slide has run.
    ASSERT_EQ(EventsNamed("pauseMenuHidden").size(), 1u);
    const AnalyticsClient::Event& hidden = *EventsNamed("pauseMenuHidden")[0];
    EXPECT_TRUE(HasKey(hidden, "menuTimeOpen"));
    EXPECT_FALSE(HasKey(hidden, "verseAudioTime")) << "nothing was listened to";
    // Closing happens in two stages. The menu object is switched off immediately, while isHidden
    // changes only when the body has arrived below the screen.
    EXPECT_FALSE(menu.GetObject().ActiveSelf()) << "the menu goes at once";
    EXPECT_FALSE(menu.isHidden) << "its body is still sliding out";
    Slide();
    EXPECT_TRUE(menu.isHidden);
    EXPECT_FALSE(menu.GetObject().ActiveSelf());
    // The same two calls as at building: closing releases the pause but does not itself ask for
    // the task mode.
    EXPECT_EQ(bar->calls, (std::vector<std::string>{"pause(0)", "enablePlay"}));
    EXPECT_FALSE(AskScene().pauseMenuOpen);
}

// A request while the body slides is taken, whichever way it slides: it starts its own slide,
// and the slide it replaces never reaches its end step.
TEST_F(PauseMenuScriptTest, ARequestWhileItSlidesStartsItsOwnSlide)
{
    PauseMenuScript& menu = Menu();
    // The resting place of a closed menu, worked out from the same two values the menu uses.
    const float below = -PelluviaController::ScreenHeightUnSafe - PelluviaController::padding;
    PauseMenuScript::NavigationRequest(true, true, false);
    // Five frames are well short of a whole slide, so the next request arrives while the body is
    // still on its way.
    driver.Steps(5, frame);
    PauseMenuScript::NavigationRequest(false, false, false);
    Slide();
    EXPECT_TRUE(menu.isHidden) << "the close during the opening slide was taken";
    EXPECT_FALSE(menu.GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(menu.bgBkgArea.Get()->LocalPosition().y, below);
    // The shown event is part of the end step, so its absence proves that the replaced slide was
    // dropped and did not finish later.
    EXPECT_TRUE(EventsNamed("pauseMenuShown").empty()) << "the opening slide never ended";

    // Now the reverse: a complete opening first, then a close that is interrupted by another
    // opening.
    menu.MovePauseMenuToShow(true);
    Slide();
    PauseMenuScript::NavigationRequest(false, false, false);
    driver.Steps(5, frame);
    menu.MovePauseMenuToShow(true);
    Slide();
    EXPECT_FALSE(menu.isHidden) << "the open during the closing slide was taken";
    EXPECT_TRUE(menu.GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(menu.bgBkgArea.Get()->LocalPosition().y, 0.0f);
    // One event from the complete opening and one from the reopening; the interrupted opening at
    // the start of the test added none.
    EXPECT_EQ(EventsNamed("pauseMenuShown").size(), 2u);
}

// Over a task, a menu that is already up is not slid in again, and the screenshot mode only
// switches it on without the slide.
TEST_F(PauseMenuScriptTest, TheScreenshotModeSwitchesTheMenuOnWithoutItsSlide)
{
    PauseMenuScript& menu = Menu();
    // With the third argument set, the object is switched on and nothing else of the opening runs,
    // so neither the moving nor the shown flag is raised.
    PauseMenuScript::NavigationRequest(true, true, true);
    EXPECT_TRUE(menu.GetObject().ActiveSelf());
    EXPECT_FALSE(menu.isMoving);
    EXPECT_FALSE(menu.isMenuShown);
}

// The lesson navigation asks the menu in the old style: whether it shows, and to close it.
TEST_F(PauseMenuScriptTest, TheNavigationSeesAndClosesTheMenu)
{
    PauseMenuScript& menu = Menu();
    LessonNavigation& navigation = LessonNavigation::Instance();
    EXPECT_FALSE(navigation.IsPauseMenuShown());
    PauseMenuScript::NavigationRequest(true, true, false);
    Slide();
    EXPECT_TRUE(navigation.IsPauseMenuShown());
    // The close goes through the navigation and not through NavigationRequest, yet it has to end
    // in the same hidden state.
    navigation.ShowPauseMenu(false);
    Slide();
    EXPECT_TRUE(menu.isHidden);
    EXPECT_FALSE(navigation.IsPauseMenuShown());
    // Instance() created the navigation for this test; destroying it keeps its state from reaching
    // the next one.
    LessonNavigation::DestroyInstance();
}

// Listening times go out with one decimal, both of them as soon as either was listened to.
TEST_F(PauseMenuScriptTest, TheHiddenEventCarriesTheListeningTimesWithOneDecimal)
{
    PauseMenuScript& menu = Menu();
    PauseMenuScript::NavigationRequest(true, true, false);
    Slide();
    // Set after the opening because each opening starts the count afresh. 3.24 is cut to "3.2",
    // and the story, never played, is still reported as "0.0" since one of the two was heard.
    menu.listenTimeGv = 3.24f;
    PauseMenuScript::NavigationRequest(false, false, false);
    ASSERT_EQ(EventsNamed("pauseMenuHidden").size(), 1u);
    const AnalyticsClient::Event& hidden = *EventsNamed("pauseMenuHidden")[0];
    EXPECT_EQ(Text(hidden, "verseAudioTime"), "3.2");
    EXPECT_EQ(Text(hidden, "bibleAudioTime"), "0.0");
}

// Each opening counts its own listening: a second opening without listening reports no times.
TEST_F(PauseMenuScriptTest, EachOpeningCountsItsOwnListeningTime)
{
    PauseMenuScript& menu = Menu();
    PauseMenuScript::NavigationRequest(true, true, false);
    Slide();
    // Gives the first opening a time that would show up in the second event if it were carried
    // over.
    menu.listenTimeGv = 3.24f;
    PauseMenuScript::NavigationRequest(false, false, false);
    Slide();
    PauseMenuScript::NavigationRequest(true, true, false);
    Slide();
    PauseMenuScript::NavigationRequest(false, false, false);
    const auto hidden = EventsNamed("pauseMenuHidden");
    ASSERT_EQ(hidden.size(), 2u);
    // The listening keys have to be absent altogether; a "0.0" entry would fail here as well.
    for (const auto& [key, value] : hidden[1]->properties)
        EXPECT_EQ(key, "menuTimeOpen") << "nothing was heard during the second opening";
}

// The two voice-overs take turns: starting the key verse pauses a playing story, the buttons
// show who plays, and the time heard is reported when the menu closes.
TEST_F(PauseMenuScriptTest, TheKeyVerseTakesOverFromAPlayingStory)
{
    // The texts are set before the menu first opens, since its windows are built then and kept.
    lesson->keyVerses = {Verse(u"Love", u"John 3:16", "key.mp3")};
    lesson->bibleTexts = {Verse(u"In the beginning", u"Gen 1", "story.mp3")};
    engine::Object& audio = driver.world.CreateObject("AudioControl");
    // The sources receive bare pointers to the clips, so this vector owns them and has to outlive
    // the playing. It is therefore declared outside the loop.
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    for (auto* channel :
         {&PelluviaController::voiceOverAudio4KeyVerse, &PelluviaController::voiceOverAudio4BibleStory})
    {
        auto& player = audio.AddComponent<AudioControlBase>();
        // Five seconds of mono sound at 44100 samples a second, 220500 in all. The test listens
        // for about one second, so no voice-over runs out by itself and gets mistaken for a pause.
        std::vector<float> samples(5 * 44100);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.25f * static_cast<float>(std::sin(static_cast<double>(i) * 0.05));
        clips.push_back(engine::AudioClip::FromSamples("tone", samples, 1, 44100));
        auto source = std::make_shared<StreamingAudioSourceInterop>("", audio, true);
        source->SetClip(clips.back().get());
        player.SetAudioSource(source);
        *channel = player;
    }
    AudioControlBase& keyVerse = *PelluviaController::voiceOverAudio4KeyVerse.Get();
    AudioControlBase& story = *PelluviaController::voiceOverAudio4BibleStory.Get();
    PauseMenuScript& menu = Menu();
    menu.MovePauseMenuToShow(true);
    Slide();
    ASSERT_NE(menu.gv_buttonScript.Get(), nullptr);
    ASSERT_NE(menu.bv_buttonScript.Get(), nullptr);

    // The argument chooses the voice-over: false is the Bible story, true the key verse.
    menu.OnPlayButton(false);
    EXPECT_TRUE(story.IsPlaying());
    EXPECT_TRUE(menu.isPlayingBv);
    EXPECT_EQ(menu.bv_buttonScript.Get()->ButtonType(), ButtonTypes::Pause);

    // One press has to change both sides: the verse starts, the story pauses, and each button
    // swaps its picture to match.
    menu.OnPlayButton(true);
    EXPECT_TRUE(keyVerse.IsPlaying());
    EXPECT_FALSE(story.IsPlaying());
    EXPECT_TRUE(menu.isPlayingGv);
    EXPECT_FALSE(menu.isPlayingBv);
    EXPECT_EQ(menu.gv_buttonScript.Get()->ButtonType(), ButtonTypes::Pause);
    EXPECT_EQ(menu.bv_buttonScript.Get()->ButtonType(), ButtonTypes::Play);

    // Sixty frames make about one second; the tolerance of 0.05 allows for some three frames lost
    // or gained at the start.
    driver.Steps(60, frame);
    EXPECT_NEAR(menu.listenTimeGv, 1.0f, 0.05f);
    menu.OnPlayButton(true);
    EXPECT_FALSE(keyVerse.IsPlaying()) << "a second press pauses it";
    EXPECT_EQ(menu.gv_buttonScript.Get()->ButtonType(), ButtonTypes::Play);
    // Starts the story again so that the closing below has something playing to stop.
    menu.OnPlayButton(false);
    EXPECT_TRUE(story.IsPlaying()) << "the paused story goes on";

    PauseMenuScript::NavigationRequest(false, false, false);
    EXPECT_FALSE(story.IsPlaying()) << "closing stops both";
    ASSERT_EQ(EventsNamed("pauseMenuHidden").size(), 1u);
    // The verse was heard for about one second and then paused, so the later story playback must
    // not have added to its time.
    EXPECT_EQ(Text(*EventsNamed("pauseMenuHidden")[0], "verseAudioTime"), "1.0");
}

// Over an animated story the menu hides the story's timeline while it is open and raises it again
// when it closes on the same task; closed after the task changed, the timeline stays hidden.
TEST_F(PauseMenuScriptTest, TheStorysTimelineHidesUnderTheMenu)
{
    // A local object that the screen, the task component and the static current task all point to,
    // so it has to stay alive until the screen is destroyed.
    TaskAnimatedStory story;
    story.taskId = 1;
    story.lesson = lesson;
    story.isShowHandHelper = false;
    story.isBibleHintPanel = false;
    story.isAnimatedStory = true;
    story.isProgressArea = true;
    story.bg_size = {1600.0f, 900.0f};
    storyFrame shot;
    // A single frame lasting from 0 to 20 seconds that shows the whole 1600 by 900 picture, with
    // its position at the centre, 800 by 450. Start and end are equal, so nothing moves during the
    // test.
    shot.start_timestamp = 0.0f;
    shot.end_timestamp = 20.0f;
    shot.start_size = shot.end_size = {1600.0f, 900.0f};
    shot.start_position = shot.end_position = {800.0f, 450.0f};
    shot.phraseText = u"Noah builds a boat.";
    story.FramesData = {shot};
    // The story is made the current task in both places before the screen component is created.
    taskObject->GetComponent<CurrentTask>()->task = &story;
    Task::SetCurrentTask(&story);
    TaskAnimatedStoryScript& screen =
        driver.world.CreateObject("TaskAnimatedStory", taskObject).AddComponent<TaskAnimatedStoryScript>();
    driver.Steps(6, frame);
    screen.RunTaskSafe(false);
    driver.Steps(6, frame);
    lesson->SetCurrentTaskScript(&screen);
    AnimStoryProgress* timeline = screen.Progress();
    ASSERT_NE(timeline, nullptr);
    // The timeline has to be visible beforehand, or finding it hidden under the menu would prove
    // nothing.
    ASSERT_NE(timeline->State(), AnimStoryProgress::ShowMode::hidden);

    PauseMenuScript& menu = Menu();
    menu.MovePauseMenuToShow(true);
    // Checked before Slide(): the timeline changes with the call itself, not when the menu
    // arrives. The same holds for raising it on closing.
    EXPECT_EQ(timeline->State(), AnimStoryProgress::ShowMode::hidden);
    Slide();
    menu.MovePauseMenuToShow(false);
    EXPECT_EQ(timeline->State(), AnimStoryProgress::ShowMode::up);
    Slide();

    menu.MovePauseMenuToShow(true);
    Slide();
    // The lesson moves to another task while the menu is open, so the timeline that was hidden no
    // longer belongs to the current one.
    lesson->currentTaskIdx = 1;
    menu.MovePauseMenuToShow(false);
    EXPECT_EQ(timeline->State(), AnimStoryProgress::ShowMode::hidden);
    Slide();
    // The lesson lets go of the screen before it is destroyed, so it is not left with a pointer to
    // a dead component.
    lesson->SetCurrentTaskScript(nullptr);
    // The story's model is this test's own: its screen goes first.
    driver.world.DestroyImmediate(screen.GetObject());
}

// The shown event names the task under the menu; the information screen reports "0" under the
// label "resultsScreen", and an index naming no task (the result screen's) "0" and no type.
TEST_F(PauseMenuScriptTest, TheShownEventNamesTheScreenUnderTheMenu)
{
    // A task index and the two properties the shown event is expected to carry for it.
    struct Case
    {
        int taskIdx;
        std::string taskId;
        std::string taskType;
    };
    // The expected id and type come from the fixture's own lesson, so the table does not depend on
    // their values.
    const Task* first = lesson->GetTaskByIndex(0);
    ASSERT_NE(first, nullptr);
    const Case cases[] = {
        {-1, "0", "resultsScreen"},
        {NaviRequests::resultScreenTaskIdx, "0", ""},
        {0, std::to_string(first->taskId), first->type},
        {999, "0", ""},
    };
    // One menu serves every case, which also shows that the task is looked up at each opening and
    // not remembered from the first.
    PauseMenuScript& menu = Menu();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.taskIdx);
        lesson->currentTaskIdx = c.taskIdx;
        // Events pile up over the cases, so each one expects exactly one more than before and then
        // reads the newest.
        const std::size_t before = EventsNamed("pauseMenuShown").size();
        menu.MovePauseMenuToShow(true);
        Slide();
        ASSERT_EQ(EventsNamed("pauseMenuShown").size(), before + 1);
        const AnalyticsClient::Event& shown = *EventsNamed("pauseMenuShown").back();
        EXPECT_EQ(Text(shown, "taskID"), c.taskId);
        EXPECT_EQ(Text(shown, "taskType"), c.taskType);
        // Brings the menu back below the screen, so that the next case begins with a full opening.
        menu.MovePauseMenuToShow(false);
        Slide();
    }
}

// The windows follow the lesson's texts: their names, heights (a fraction of the screen) and
// order from the top; they are built at the first opening and kept for the lesson.
TEST_F(PauseMenuScriptTest, TheTextWindowsFollowTheLessonsTextsAndAreBuiltOnce)
{
    // The lesson's texts, the window names expected from top to bottom, and the height each window
    // gets. Up to two windows take 0.3 of the screen each, three take 0.2.
    struct Case
    {
        const char* name;
        std::vector<BibleVerse> keyVerses;
        std::vector<BibleVerse> bibleTexts;
        std::vector<std::string> windows;
        float heightFraction;
    };
    const Case cases[] = {
        {"key verse and one story",
         {Verse(u"Love", u"John 3:16")},
         {Verse(u"In the beginning", u"Gen 1")},
         {"ScrollViewGK", "ScrollViewBV"},
         0.3f},
        {"three stories, the second with text",
         {Verse(u"Love", u"John 3:16")},
         {Verse(u"One", u"R1"), Verse(u"Two", u"R2"), Verse(u"Three", u"R3")},
         {"ScrollViewGK", "ScrollViewBV", "ScrollViewBV2"},
         0.2f},
        {"key verse only", {Verse(u"Love", u"John 3:16")}, {}, {"ScrollViewGK"}, 0.3f},
        {"no texts", {}, {}, {}, 0.3f},
        {"a story without text", {}, {Verse(u"", u"Gen 1")}, {}, 0.3f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set before the menu is created, because the first opening fixes the windows for that
        // menu's lifetime.
        lesson->keyVerses = c.keyVerses;
        lesson->bibleTexts = c.bibleTexts;
        // Called directly instead of through the request, so that each case gets a menu of its
        // own.
        PauseMenuScript* made = PauseMenuScript::CreatePauseMenu(*lessonScene);
        ASSERT_NE(made, nullptr);
        PauseMenuScript& menu = *made;
        // Three rounds expose any rebuilding: two windows made anew at each opening would add up
        // to six.
        for (int opening = 0; opening < 3; ++opening)
        {
            menu.MovePauseMenuToShow(true);
            Slide();
            menu.MovePauseMenuToShow(false);
            Slide();
        }
        const std::vector<PauseMenuTextWindow*> windows = menu.Windows();
        ASSERT_EQ(windows.size(), c.windows.size()) << "built once, whatever the texts";
        // Starts far above any possible window, so the first one passes and the later ones are
        // compared with their neighbour.
        float lastY = 1e9f;
        for (std::size_t i = 0; i < windows.size(); ++i)
        {
            EXPECT_EQ(windows[i]->GetObject().Name(), c.windows[i]);
            // On a screen 720 high, for example, 0.3 gives 216 and 0.2 gives 144.
            EXPECT_FLOAT_EQ(windows[i]->Size().y, c.heightFraction * PelluviaController::ScreenHeight);
            const float y = windows[i]->GetObject().LocalPosition().y;
            EXPECT_LT(y, lastY) << "each window below the one before";
            lastY = y;
        }
        // The first story has a window to itself; the second and third share the last window,
        // which must not repeat the first.
        if (c.windows.size() == 3)
        {
            const std::u16string& listed = windows[2]->VerseText();
            EXPECT_NE(listed.find(u"Two"), std::u16string::npos);
            EXPECT_NE(listed.find(u"Three"), std::u16string::npos);
            EXPECT_EQ(listed.find(u"One"), std::u16string::npos);
        }
        // The story's scroll content exists exactly when the first story has text; an empty list
        // and a story with only a reference both leave it null.
        EXPECT_EQ(menu.oScrollContentBV.Get() != nullptr,
                  !c.bibleTexts.empty() && !c.bibleTexts[0].text.empty());
        // Taking the menu down clears the way for the next case, and the current strip has to
        // vanish along with it.
        driver.world.DestroyImmediate(menu.GetObject());
        ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current();
        EXPECT_EQ(strip, nullptr) << "the strip goes with its menu";
    }
}

// The mark-up of a window: one verse keeps its own reference; several are listed with grey
// italic references under one blank reference; missing references become four spaces.
TEST_F(PauseMenuScriptTest, TheWindowMarkUpListsSeveralVersesWithGreyReferences)
{
    // The verses handed in, and the exact text and reference line expected back.
    struct Case
    {
        const char* name;
        std::vector<BibleVerse> verses;
        std::u16string text;
        std::u16string reference;
    };
    // A list starts with one space, then adds for each verse its text, a line with the grey
    // reference and an empty line. The form depends on how many verses are passed, not on how many
    // have text: two verses with one of them empty still give the list form and the blank
    // reference. With no verses, only the leading space is left.
    const Case cases[] = {
        {"one verse", {Verse(u"Love", u"John 3:16")}, u"Love", u"John 3:16"},
        {"one verse without reference", {Verse(u"Love", u"")}, u"Love", u"    "},
        {"two verses",
         {Verse(u"Two", u"R2"), Verse(u"Three", u"")},
         u" Two\n<i><color=#999999ff>R2</color></i>\n\nThree\n<i><color=#999999ff>    </color></i>\n\n",
         u"    "},
        {"verses without text are left out",
         {Verse(u"", u"R1"), Verse(u"Two", u"R2")},
         u" Two\n<i><color=#999999ff>R2</color></i>\n\n",
         u"    "},
        {"nothing at all", {}, u" ", u"    "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A static function that works from the verses alone, so no menu has to be built here.
        const PauseMenuScript::WindowText made = PauseMenuScript::TextFor(c.verses);
        EXPECT_EQ(made.text, c.text);
        EXPECT_EQ(made.reference, c.reference);
    }
}

} // namespace
} // namespace pelluvia::test

/*
 * Drives the behaviour that shows a task as a web page, with a recording web view in place of the
 * platform's. The fixture prepares a lesson and a current task; a test then chooses the web client
 * host and the view factory, starts the task and plays the page's part by sending messages,
 * setting the view's flags and stepping frames. What is observed is the link loaded, the view's
 * visibility, the loading indicator and the events for a finished or unopened page. Host, factory,
 * main script and current task are static state that is read while the task starts, so a test sets
 * them before StartTask.
 */
#include "tests/content/tasks/TaskTestSupport.h"

#include "app/PelluviaController.h"
#include "content/CurrentTask.h"
#include "content/tasks/PrintingObject.h"
#include "content/TaskWebPageBehaviour.h"
#include "content/TaskWebViewBehaviour.h"
#include "platform/WebView.h"
#include "storage/ServerHosts.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/app/RecordingWebView.h"

#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

#include <cmath>
#include <functional>
#include <fstream>

namespace pelluvia::test
{
namespace
{

// The root component's loading bar: shown while asked for.
class LoadingRoot final : public AppRoot
{
public:
    // The arguments are dropped: the tests ask only whether the bar is up, not how it looks.
    void ShowLoadingBar(bool, bool, float) override { shown = true; }
    void HideLoadingBar() override { shown = false; }
    bool IsLoadingBarActive() const override { return shown; }
    bool shown = false;
};

class TaskWebViewBehaviourTest : public TaskTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the lesson filled in below comes from it.
        TaskTest::SetUp();
        auto& templates = driver.world.AddSystem<engine::Templates>(driver.world);
        // The error screen is built from a template path. Registering a bare object under that
        // path lets the tests reach the error screen without its real layout.
        templates.Register(std::string(TaskBehaviour::errorTemplatePath),
                           [](engine::World& world, engine::Object* parent) -> engine::Object&
                           { return world.CreateObject("ErrorTemplate", parent); });
        Lesson::AddLesson(lesson);
        lesson->SetCurrent("intro");
        // The id 4 is what the expected links end in, as in "tasks/4".
        task = Read(
            engine::JsonUtil::Parse(R"({"id": 4, "type": "animation", "data": {"title": "Page"}})").value());
        Task::SetCurrentTask(task.get());
        AppRoot::session.didStart = true;
    }

    void UseRecordingWebView()
    {
        // The factory runs only when the behaviour asks for a web view. Until then view stays
        // null, so a test can tell from the pointer whether one was requested. A later start
        // overwrites the pointer with the newest view.
        WebView::SetFactory(
            [this](engine::Object& host) -> WebView*
            {
                view = &host.AddComponent<::test::RecordingWebView>();
                return view;
            });
    }

    TaskBehaviour& StartTask()
    {
        engine::Object& holder = driver.world.CreateObject("Task");
        // The holder gets its task before the behaviour is added and initialised. The one Step at
        // the end gives the behaviour its first frame, so callers see the state after that frame.
        holder.AddComponent<CurrentTask>().task = task.get();
        TaskBehaviour& behaviour = TaskBehaviour::AddForType(holder, task->type);
        behaviour.InitTb();
        driver.Step();
        return behaviour;
    }

    ::test::FrameDriver driver;
    // The fixture owns the task; the component and the static current task hold raw pointers to
    // it.
    std::unique_ptr<Task> task;
    ::test::RecordingWebView* view = nullptr;
};

TEST_F(TaskWebViewBehaviourTest, FragmentNamesLanguageLevelLessonAndTask)
{
    EXPECT_EQ(TaskWebViewBehaviour::PageFragment(*lesson, *task), "#/en/level1/lessons/12/tasks/4");
    // The language becomes a part of the path. One that contains slashes and dots gives no
    // fragment at all, so it cannot lead the link to another place.
    lesson->language = "en/../x";
    EXPECT_EQ(TaskWebViewBehaviour::PageFragment(*lesson, *task), std::nullopt);
}

TEST_F(TaskWebViewBehaviourTest, ThePageComesFromTheWebClientHostOnly)
{
    // The link is the scheme, the host, a slash and the fragment put together.
    ServerHosts::webclient = "web.test";
    EXPECT_EQ(TaskWebViewBehaviour::PageLink("#/en/level1/lessons/12/tasks/4"),
              "http://web.test/#/en/level1/lessons/12/tasks/4");

    // A page in the data folder, which downloads can write, is never loaded.
    ServerHosts::webclient.clear();
    std::filesystem::create_directories(root / "data");
    // The file really exists, so the nullopt below shows that it is passed over and not merely
    // missing.
    std::ofstream(root / "data" / "index.html") << "<html></html>";
    EXPECT_EQ(TaskWebViewBehaviour::PageLink("#/en"), std::nullopt);
}

TEST_F(TaskWebViewBehaviourTest, ShowsThePageAndInstallsTheBridge)
{
    ServerHosts::webclient = "web.test";
    UseRecordingWebView();
    // The bar is asked for while the task starts, so the main script has to be in place before
    // StartTask.
    PelluviaController::mainScript = &driver.world.CreateObject("Main").AddComponent<LoadingRoot>();
    TaskBehaviour& behaviour = StartTask();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(PelluviaController::IsLoadingIndicatorActive());
    EXPECT_EQ(view->loaded, std::vector<std::string>{"http://web.test/#/en/level1/lessons/12/tasks/4"});
    // One script carries the whole bridge: it tells the page that it runs inside a web view,
    // passes page messages on to the program and reports the load by itself.
    ASSERT_EQ(view->scripts.size(), 1u);
    EXPECT_NE(view->scripts[0].find("insideWebView(true)"), std::string::npos);
    EXPECT_NE(view->scripts[0].find(WebView::BridgeCall("msg")), std::string::npos);
    EXPECT_NE(view->scripts[0].find("call('LOADED')"), std::string::npos);
    EXPECT_FALSE(view->visible) << "a page still loading is a blank sheet: the loading indicator shows";
    auto* web = dynamic_cast<TaskWebViewBehaviour*>(&behaviour);
    ASSERT_NE(web, nullptr);
    ASSERT_NE(web->webViewObj.Get(), nullptr);
    EXPECT_EQ(web->webViewObj.Get()->Name(), "WebView");
    EXPECT_TRUE(web->webViewObj.Get()->ActiveSelf());
    // The page takes the place of the task's own screen object. In the tests where no page can be
    // shown, this handle holds "TaskError" instead.
    EXPECT_EQ(behaviour.taskObj.Get(), nullptr);

    // The page stands above the navigation bar, so its own buttons at the bottom can be reached.
    ASSERT_TRUE(view->margins);
    EXPECT_EQ((*view->margins)[3], TaskWebViewBehaviour::BottomMarginPixels(driver.world.GetScreen().height));
    EXPECT_EQ((*view->margins)[0] + (*view->margins)[1] + (*view->margins)[2], 0);
    // Only "done" after "LOADED" says the page is finished; other messages only log.
    int finished = 0;
    engine::Object& listener = driver.world.CreateObject("Listener");
    TaskWebViewBehaviour::pageFinished.Subscribe(listener,
                                                 [&finished](TaskWebViewBehaviour&) { ++finished; });
    // The page has not reported its load yet, so this "done" must not count.
    view->onMessage("done");
    EXPECT_EQ(finished, 0);
    view->onMessage("LOADED");
    EXPECT_EQ(log.Containing("CallFromJS[LOADED]").size(), 1u);
    EXPECT_TRUE(web->IsPageLoaded());
    EXPECT_TRUE(view->visible);
    // The load event can come before the page's first frame: the loading indicator stays over
    // the blank sheet until the page has drawn.
    EXPECT_FALSE(web->IsPageShown());
    EXPECT_TRUE(PelluviaController::IsLoadingIndicatorActive());
    driver.Step();
    EXPECT_TRUE(PelluviaController::IsLoadingIndicatorActive());
    // The recorded view counts as undrawn until a test sets this flag, and the behaviour picks the
    // change up in the following Step.
    view->pageDrawn = true;
    driver.Step();
    EXPECT_TRUE(web->IsPageShown());
    EXPECT_FALSE(PelluviaController::IsLoadingIndicatorActive());
    // A result message does not finish the page. Of the two "done" messages that follow, only the
    // first raises the event, so the counter goes from 0 to 1 and stays there.
    view->onMessage("result&stars=3");
    view->onMessage("done");
    view->onMessage("done");
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(web->IsPageFinished());

    // Leaving destroys the web view and reports nothing.
    behaviour.CleanUp(false);
    driver.Step();
    EXPECT_EQ(web->webViewObj.Get(), nullptr);
    // The view is not under the task's screen: left behind, its page would stay over the next task.
    EXPECT_EQ(driver.world.Find("WebView"), nullptr);
    for (const auto& event : AnalyticsClient::Instance().Events())
        EXPECT_NE(event.name, "taskEnd");
}

// A page that cannot be opened, whether the view says so or it never shows, does not strand the
// child: the view hides, the lesson player's wait ends, the notice is asked for once, and trying
// again loads the page anew.
TEST_F(TaskWebViewBehaviourTest, APageThatIsNotOpenedEndsTheWaitAndCanBeTriedAgain)
{
    struct Case
    {
        const char* what;
        // Each case brings about its own failure and steps the frames it needs, so the checks in
        // the loop can be the same for both.
        std::function<void(::test::RecordingWebView&, ::test::FrameDriver&)> fail;
    };
    const Case cases[] = {
        {"the view reports a failure",
         [](::test::RecordingWebView& shown, ::test::FrameDriver& frames)
         {
             // Setting the text alone changes nothing; the behaviour notices the failure in the
             // next Step.
             shown.failure = "The page http://web.test/ did not load: Error resolving \"web.test\"";
             frames.Step();
         }},
        {"the page never shows",
         [](::test::RecordingWebView& shown, ::test::FrameDriver& frames)
         {
             // The page reports its load but pageDrawn stays false, so the wait has to end by
             // time. The cast rounds down and the two extra steps make up for it: were the limit
             // 10, 33 + 2 steps of 0.3 would cover 10.5.
             shown.onMessage("LOADED");
             frames.Steps(static_cast<int>(TaskWebViewBehaviour::pageOpenLimit / 0.3f) + 2, 0.3);
         }},
    };
    ServerHosts::webclient = "web.test";
    UseRecordingWebView();
    PelluviaController::mainScript = &driver.world.CreateObject("Main").AddComponent<LoadingRoot>();
    engine::Object& listener = driver.world.CreateObject("Listener");
    int notices = 0;
    // The event is subscribed once for both cases; a subscription inside the loop would count each
    // notice twice in the second case. The counter is reset per case instead.
    TaskWebViewBehaviour::pageNotOpened.Subscribe(listener, [&notices](TaskWebViewBehaviour&) { ++notices; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        notices = 0;
        auto* web = dynamic_cast<TaskWebViewBehaviour*>(&StartTask());
        ASSERT_NE(web, nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(PelluviaController::IsLoadingIndicatorActive());
        // A few frames of ordinary waiting must not bring the notice yet.
        driver.Steps(3);
        EXPECT_EQ(notices, 0);
        c.fail(*view, driver);
        EXPECT_TRUE(web->IsPageNotOpened());
        EXPECT_EQ(notices, 1);
        EXPECT_FALSE(PelluviaController::IsLoadingIndicatorActive()) << "the bar must lead on";
        EXPECT_FALSE(view->visible);
        ASSERT_NE(web->webViewObj.Get(), nullptr);
        // Two switches are checked: the view's own visibility and the active state of the object
        // that carries it.
        EXPECT_FALSE(web->webViewObj.Get()->ActiveSelf());
        // A late answer of the browser's own error page shows nothing.
        view->onMessage("LOADED");
        EXPECT_FALSE(view->visible);
        driver.Steps(3);
        EXPECT_EQ(notices, 1) << "the notice is asked for once per load";

        // Trying again reuses the same view: its list of loaded pages grows to two, and the
        // indicator returns for the new wait.
        web->TryAgain();
        EXPECT_FALSE(web->IsPageNotOpened());
        EXPECT_EQ(view->loaded.size(), 2u);
        EXPECT_TRUE(web->webViewObj.Get()->ActiveSelf());
        EXPECT_TRUE(PelluviaController::IsLoadingIndicatorActive());
        view->onMessage("LOADED");
        view->pageDrawn = true;
        driver.Step();
        EXPECT_TRUE(web->IsPageShown());
        EXPECT_EQ(notices, 1);
        // The world is shared by the cases, so this page has to go before the next task starts.
        web->CleanUp(false);
        driver.Step();
    }
}

// A page finished before its first frame (the automatic test plays a page that is slow to draw)
// still ends the lesson player's wait once it draws: the move on waits for that wait.
TEST_F(TaskWebViewBehaviourTest, APageFinishedBeforeItDrewStillEndsTheWait)
{
    ServerHosts::webclient = "web.test";
    UseRecordingWebView();
    PelluviaController::mainScript = &driver.world.CreateObject("Main").AddComponent<LoadingRoot>();
    auto* web = dynamic_cast<TaskWebViewBehaviour*>(&StartTask());
    ASSERT_NE(web, nullptr);
    view->onMessage("LOADED");
    view->onMessage("done");
    // Finished and shown are separate states: the page is already finished here while the
    // indicator is still up.
    ASSERT_TRUE(web->IsPageFinished());
    driver.Step();
    EXPECT_TRUE(PelluviaController::IsLoadingIndicatorActive());
    view->pageDrawn = true;
    driver.Step();
    EXPECT_FALSE(PelluviaController::IsLoadingIndicatorActive());
}

// The margin reaches from the screen's lower edge to the bar's top edge, in pixels.
TEST_F(TaskWebViewBehaviourTest, TheBottomMarginIsTheBarsHeightInPixels)
{
    PelluviaController::ScreenHeightUnSafe = 720.0f;
    PelluviaController::ScreenHeight = 720.0f;
    // The bar's top is measured from the middle of a screen 720 units high, so adding half the
    // height gives the distance from the lower edge. A top at -280 would give 80 units: 80 pixels
    // on a screen of 720 and 160 on one of 1440. Rounding up keeps a partly covered pixel row out
    // of the page.
    const float bar = PelluviaController::NaviBarTopYPos() + 360.0f;
    ASSERT_GT(bar, 0.0f);
    EXPECT_EQ(TaskWebViewBehaviour::BottomMarginPixels(720), static_cast<int>(std::ceil(bar)));
    EXPECT_EQ(TaskWebViewBehaviour::BottomMarginPixels(1440), static_cast<int>(std::ceil(2.0f * bar)));
    EXPECT_EQ(TaskWebViewBehaviour::BottomMarginPixels(0), 0);
}

// No factory is set here, so the behaviour logs its default action once and falls back to the
// error screen.
TEST_F(TaskWebViewBehaviourTest, WithoutAWebViewTheErrorScreenEndsTheWait)
{
    ServerHosts::webclient = "web.test";
    TaskBehaviour& behaviour = StartTask();
    EXPECT_EQ(log.Containing("Default action for ShowWebView, Application.platform: ").size(), 1u);
    ASSERT_NE(behaviour.taskObj.Get(), nullptr);
    EXPECT_EQ(behaviour.taskObj.Get()->Name(), "TaskError");
}

TEST_F(TaskWebViewBehaviourTest, WithoutAPageTheErrorScreenIsShownToo)
{
    ServerHosts::webclient.clear();
    UseRecordingWebView();
    TaskBehaviour& behaviour = StartTask();
    // The view is created even though there is no link for it; what must not happen is a load.
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->loaded.empty());
    ASSERT_NE(behaviour.taskObj.Get(), nullptr);
    EXPECT_EQ(behaviour.taskObj.Get()->Name(), "TaskError");
}

TEST_F(TaskWebViewBehaviourTest, NothingIsShownWithoutACurrentTask)
{
    // Only the static current task is cleared, while the holder still gets the fixture's task in
    // StartTask. That no view and no screen appear shows that the static one decides.
    Task::SetCurrentTask(nullptr);
    UseRecordingWebView();
    TaskBehaviour& behaviour = StartTask();
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(behaviour.taskObj.Get(), nullptr);
}

TEST_F(TaskWebViewBehaviourTest, PrintingObjectPassesMessagesOn)
{
    engine::Object& object = driver.world.CreateObject("Printer");
    auto& printer = object.AddComponent<PrintingObject>();
    // No receiver is set before Init, so this message is dropped and not kept for later.
    printer.CallFromJS("ignored");
    std::vector<std::string> received;
    printer.Init([&received](const std::string& message) { received.push_back(message); });
    printer.CallFromJS("saved");
    // Printing and sharing take links of their own and must not reach the message receiver.
    printer.PrintURL("file:///x.png");
    printer.ShareURL("file:///x.png", "text");
    EXPECT_EQ(received, std::vector<std::string>{"saved"});
}

} // namespace
} // namespace pelluvia::test

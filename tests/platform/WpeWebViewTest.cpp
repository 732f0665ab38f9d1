// The web view on WPE WebKit, headless under the pixel tests' Xvfb: pages drawn into the engine
// texture and onto the screen, the app's input reaching the page, the page's messages reaching
// the handler and scripts run in the page. Skipped where WPE cannot start or no display exists.
#if PELLUVIA_HAVE_WPE

#include "platform/WpeWebView.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/PageDrawnScript.h"
#include "tests/support/app/PixelShot.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/net/Url.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

constexpr int marginLeft = 100, marginTop = 50, marginRight = 100, marginBottom = 80;

// Red in the page's top-left 100 x 100 pixels on green; a click turns the page blue and reports
// where it landed; ping(n) answers "pong n+1"; an invisible link right of the red square opens
// another host in a window of its own.
constexpr const char* testPage = R"(<!DOCTYPE html>
<html><body style="margin:0;background:#00c000">
<div style="position:absolute;left:0;top:0;width:100px;height:100px;background:#ff0000"></div>
<a href="https://203.0.113.8/" target="_blank"
   style="position:absolute;left:200px;top:0;width:100px;height:100px;display:block"></a>
<script>
function post(m) { window.webkit.messageHandlers.pelluvia.postMessage(m); }
function ping(n) { post('pong ' + (n + 1)); }
document.addEventListener('click', function (e) {
  document.body.style.background = '#0000ff';
  post('click ' + e.clientX + ',' + e.clientY);
});
window.addEventListener('load', function () { post({not: 'text'}); post('ready'); });
</script></body></html>)";

class WpeWebViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        if (!WpeWebView::Available(why)) GTEST_SKIP() << "WPE WebKit cannot start here: " << why;
        if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    }

    // A web view over the world's screen within the margins, collecting the page's messages.
    WpeWebView& MakeView(bool margins)
    {
        engine::Object& object = shot.World().CreateObject("WebView");
        auto& view = object.AddComponent<WpeWebView>();
        EXPECT_EQ(view.Init([this](const std::string& message) { messages.push_back(message); }, false, true),
                  std::nullopt);
        if (margins) view.SetMargins(marginLeft, marginTop, marginRight, marginBottom);
        return view;
    }

    // Steps frames (real time passes for WebKit) until done, at most 20 s.
    bool StepUntil(const std::function<bool()>& done)
    {
        return shot.Driver().StepUntil(done, 1.0 / 60.0, std::chrono::milliseconds(4),
                                       std::chrono::seconds(20));
    }

    bool Received(const std::string& message) const
    {
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }

    // The texture's pixel at page pixel (x, y) from the page's top-left corner.
    static engine::Color32 PagePixel(const WpeWebView& view, int x, int y)
    {
        const engine::Texture& texture = *view.PageTexture();
        return texture.GetPixel32(x, texture.Height() - 1 - y);
    }

    // Clicks the app's pointer at page pixel (x, y) of a view placed at the test's margins.
    void ClickPage(int x, int y)
    {
        const engine::Vec2 screen{static_cast<float>(marginLeft + x),
                                  static_cast<float>(shot.World().GetScreen().height - marginTop - y)};
        engine::Input& input = shot.World().GetInput();
        input.InjectMouseMove(screen);
        shot.Steps(1);
        input.InjectMouseButton(0, true);
        shot.Steps(1);
        input.InjectMouseButton(0, false);
        shot.Steps(1);
    }

    // A window shape for a page: margins left and right (each `side`) and at the top, pixels.
    struct ViewShape
    {
        const char* name;
        int side;
        int top;
    };

    // Loads the web client's page at `route` (after "#") from the sample web client's own files
    // over the built client, in each window shape, and expects `check` (a script giving "inside"
    // when every part it looks at stands inside its card) to say so.
    void ExpectInsideItsCardInEachShape(const std::string& route, const std::string& check,
                                        std::initializer_list<ViewShape> shapes)
    {
        const std::filesystem::path source = ::test::SourceDir();
        const engine::ScopedTempFolder client{"pelluvia-webclient-sources"};
        std::filesystem::copy(source / "content-build/server/webclient", client.Path(),
                              std::filesystem::copy_options::recursive);
        for (const char* file : {"webclient.js", "webclient.css"})
            std::filesystem::copy_file(source / "sample-content/webclient" / file, client.Path() / file,
                                       std::filesystem::copy_options::overwrite_existing);
        engine::Handle<engine::Object> previous;
        for (const ViewShape& shape : shapes)
        {
            SCOPED_TRACE(shape.name);
            messages.clear();
            if (engine::Object* object = previous.Get()) shot.World().DestroyImmediate(*object);
            WpeWebView& view = MakeView(false);
            previous = view.GetObject();
            view.SetMargins(shape.side, shape.top, shape.side, 0);
            ASSERT_EQ(view.LoadURL(engine::FileUrlFromPath(client.Path() / "index.html") + "#" + route),
                      std::nullopt);
            view.EvaluateJS(::test::PageDrawnScript(check));
            ASSERT_TRUE(StepUntil([&] { return !messages.empty(); }));
            EXPECT_TRUE(Received("inside")) << ::testing::PrintToString(messages);
        }
    }

    // The side margins that make the test's window a tall 9:16 view.
    static int TallSide()
    {
        return (::test::PixelShot::designWidth - ::test::PixelShot::designHeight * 9 / 16) / 2;
    }

    ::test::PixelShot shot;
    std::vector<std::string> messages;
};

// The web process's media framework writes its plug-in registry into the app's data folder,
// never under the home folder.
TEST_F(WpeWebViewTest, TheMediaRegistryIsKeptInTheDataFolder)
{
    const char* registry = std::getenv("GST_REGISTRY");
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(std::filesystem::path(registry).filename(), "gstreamer-registry.bin");
    EXPECT_EQ(std::filesystem::path(registry).parent_path(), engine::FileSystem::DataFolder());
}

// The page-rule compiler's work files and the web process's caches go to the data folder,
// never to the system's temporary folder or under the home folder.
TEST_F(WpeWebViewTest, TheRuleCompilersFilesAndTheCachesAreKeptInTheDataFolder)
{
    for (const char* variable : {"TMPDIR", "XDG_CACHE_HOME"})
    {
        SCOPED_TRACE(variable);
        const char* folder = std::getenv(variable);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(std::filesystem::path(folder).parent_path(), engine::FileSystem::DataFolder());
    }
}

TEST_F(WpeWebViewTest, APageIsDrawnReceivesClicksAndScriptsAndTalksBack)
{
    const engine::ScopedTempFolder folder{"pelluvia-webview"};
    std::ofstream(folder / "page.html") << testPage;
    WpeWebView& view = MakeView(true);
    EXPECT_EQ(view.PixelWidth(), ::test::PixelShot::designWidth - marginLeft - marginRight);
    EXPECT_EQ(view.PixelHeight(), ::test::PixelShot::designHeight - marginTop - marginBottom);
    const engine::Color32 red{255, 0, 0, 255}, green{0, 192, 0, 255}, blue{0, 0, 255, 255};
    ASSERT_EQ(view.LoadURL(engine::FileUrlFromPath(folder / "page.html")), std::nullopt);
    EXPECT_FALSE(view.HasDrawnPage()) << "nothing of the page has come yet";
    // The view's first frame is its blank white sheet, from before the page's document came.
    ASSERT_TRUE(StepUntil([&] { return view.HasDrawnPage(); }));
    EXPECT_EQ(PagePixel(view, 10, 10), red) << "the first frame that counts is the page's own";
    ASSERT_TRUE(StepUntil([&] { return Received("ready") && PagePixel(view, 10, 10) == red; }))
        << "the page did not load and draw";
    EXPECT_TRUE(view.HasDrawnPage());

    // The page in the engine texture, at the view's size.
    EXPECT_EQ(view.PageTexture()->Width(), view.PixelWidth());
    EXPECT_EQ(PagePixel(view, 99, 99), red);
    EXPECT_EQ(PagePixel(view, 100, 100), green);
    EXPECT_EQ(PagePixel(view, view.PixelWidth() - 1, view.PixelHeight() - 1), green);
    // Only text is a message: the object the page posted never arrived.
    for (const std::string& message : messages)
        EXPECT_EQ(message.find("object"), std::string::npos) << message;

    // On the screen within the margins: the page's corners, and the app outside them.
    shot.Steps(2);
    const int top = ::test::PixelShot::designHeight - marginTop - 1;
    EXPECT_EQ(shot.Pixel(marginLeft, top), red);
    EXPECT_EQ(shot.Pixel(marginLeft + 99, top - 99), red);
    EXPECT_EQ(shot.Pixel(marginLeft + 100, top - 100), green);
    EXPECT_EQ(shot.Pixel(::test::PixelShot::designWidth - marginRight - 1, marginBottom), green);
    EXPECT_NE(shot.Pixel(marginLeft - 1, top), red);
    EXPECT_NE(shot.Pixel(marginLeft + 200, marginBottom - 1), green);
    shot.Save("web-page");

    // The app's pointer reaches the page at the same place.
    ClickPage(300, 200);
    ASSERT_TRUE(StepUntil([&] { return Received("click 300,200") && PagePixel(view, 300, 200) == blue; }));
    shot.Steps(2);
    EXPECT_EQ(shot.Pixel(marginLeft + 300, top - 200), blue);
    shot.Save("web-page-clicked");

    // Script run in the page, answered through the handler.
    ASSERT_EQ(view.EvaluateJS("ping(41);"), std::nullopt);
    EXPECT_TRUE(StepUntil([&] { return Received("pong 42"); }));
}

// A script that fails in the page is logged by the function it calls, and none of the values it
// carries reach the log, though WebKit's message quotes the failing part of the script.
TEST_F(WpeWebViewTest, AFailedScriptIsLoggedWithoutTheValuesItCarries)
{
    const engine::ScopedTempFolder folder{"pelluvia-webview"};
    std::ofstream(folder / "page.html") << testPage;
    WpeWebView& view = MakeView(false);
    ASSERT_EQ(view.LoadURL(engine::FileUrlFromPath(folder / "page.html")), std::nullopt);
    const engine::LogCapture log;
    view.EvaluateJS(R"(setInfo({"realname":"Anna Lee"});)");
    view.EvaluateJS("document.getElementById('none').value = 'anna@example.org';");
    ASSERT_TRUE(
        StepUntil([&] { return log.Count(engine::LogLevel::Warning, "Script in the page failed") == 2; }));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Script in the page failed (setInfo): "), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "(document.getElementById): "), 1);
    EXPECT_TRUE(log.Containing("Anna").empty());
    EXPECT_TRUE(log.Containing("anna@example.org").empty());
}

// A view given other margins asks the page for a frame of its new size, and the texture takes
// that size and the whole of that frame; destroying the view while frames keep coming is safe.
TEST_F(WpeWebViewTest, AViewGivenOtherMarginsShowsThePageAtItsNewSize)
{
    const engine::ScopedTempFolder folder{"pelluvia-webview"};
    std::ofstream(folder / "page.html") << testPage;
    WpeWebView& view = MakeView(false);
    const engine::Color32 red{255, 0, 0, 255}, green{0, 192, 0, 255}, blue{0, 0, 255, 255};
    ASSERT_EQ(view.LoadURL(engine::FileUrlFromPath(folder / "page.html")), std::nullopt);
    ASSERT_TRUE(StepUntil([&] { return Received("ready") && PagePixel(view, 10, 10) == red; }));
    ASSERT_EQ(view.PageTexture()->Width(), ::test::PixelShot::designWidth);

    view.SetMargins(marginLeft, marginTop, marginRight, marginBottom);
    const int width = view.PixelWidth(), height = view.PixelHeight();
    ASSERT_TRUE(StepUntil(
        [&] { return view.PageTexture()->Width() == width && view.PageTexture()->Height() == height; }));
    EXPECT_EQ(PagePixel(view, 0, 0), red);
    EXPECT_EQ(PagePixel(view, 99, 99), red);
    EXPECT_EQ(PagePixel(view, 100, 100), green);
    EXPECT_EQ(PagePixel(view, width - 1, height - 1), green);

    // Changed pixels of a frame at the same size still arrive.
    ClickPage(300, 200);
    ASSERT_TRUE(StepUntil([&] { return PagePixel(view, width - 1, height - 1) == blue; }));
    EXPECT_EQ(PagePixel(view, 10, 10), red);
    ASSERT_EQ(view.EvaluateJS("document.body.style.background = '#00c000';"), std::nullopt);
    shot.World().DestroyImmediate(view.GetObject());
    shot.Steps(3);
}

// A page of one colour throughout never draws a frame other than the blank sheet's look: it
// counts as drawn a while after its load, so the screen waiting for it goes on.
TEST_F(WpeWebViewTest, APageOfOneColourCountsAsDrawnAfterItsLoad)
{
    const engine::ScopedTempFolder folder{"pelluvia-webview"};
    std::ofstream(folder / "plain.html") << "<html><body style=\"background:#00c000\"></body></html>";
    WpeWebView& view = MakeView(false);
    ASSERT_EQ(view.LoadURL(engine::FileUrlFromPath(folder / "plain.html")), std::nullopt);
    ASSERT_TRUE(StepUntil([&] { return !view.IsLoading() && view.FramesReceived() > 0; }));
    ASSERT_TRUE(StepUntil([&] { return view.HasDrawnPage(); }));
    EXPECT_EQ(PagePixel(view, 10, 10), (engine::Color32{0, 192, 0, 255}));
}

// A page that shows nothing but the view's own white sheet has painted nothing: it never counts
// as drawn, so its screen is not shown blank.
TEST_F(WpeWebViewTest, APageOfTheBlankSheetAloneNeverCountsAsDrawn)
{
    const engine::ScopedTempFolder folder{"pelluvia-webview"};
    std::ofstream(folder / "white.html") << "<html><body style=\"background:#ffffff\"></body></html>";
    WpeWebView& view = MakeView(false);
    ASSERT_EQ(view.LoadURL(engine::FileUrlFromPath(folder / "white.html")), std::nullopt);
    ASSERT_TRUE(StepUntil([&] { return !view.IsLoading() && view.FramesReceived() > 0; }));
    const auto since = std::chrono::steady_clock::now();
    StepUntil([&] { return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(1600); });
    EXPECT_FALSE(view.HasDrawnPage());
}

TEST_F(WpeWebViewTest, APageStaysOnItsPlaceAndAsksTheAppForOtherAddresses)
{
    const engine::ScopedTempFolder folder{"pelluvia-webview"};
    std::ofstream(folder / "page.html") << testPage;
    std::vector<std::string> asked;
    engine::Object& listener = shot.World().CreateObject("Listener");
    WebView::externalLinkRequested.Subscribe(listener, [&asked](const std::string& url, WebView&)
                                             { asked.push_back(url); });
    WpeWebView& view = MakeView(true);
    ASSERT_EQ(view.LoadURL(engine::FileUrlFromPath(folder / "page.html")), std::nullopt);
    ASSERT_TRUE(StepUntil([&] { return Received("ready"); }));

    // An address on another host is refused and handed to the app; the page stays.
    view.EvaluateJS("location.href = 'http://203.0.113.7/away';");
    ASSERT_TRUE(StepUntil([&] { return !asked.empty(); }));
    EXPECT_EQ(asked, std::vector<std::string>{"http://203.0.113.7/away"});
    // A link the child taps that would open a window of its own.
    ClickPage(250, 50);
    ASSERT_TRUE(StepUntil([&] { return asked.size() == 2; }));
    EXPECT_EQ(asked[1], "https://203.0.113.8/");
    view.EvaluateJS("ping(1);");
    EXPECT_TRUE(StepUntil([&] { return Received("pong 2"); })) << "the page went away";
}

// A page whose server does not answer is reported as not opened, with why; the next load starts
// afresh.
TEST_F(WpeWebViewTest, APageThatCannotBeReachedIsReportedNotOpened)
{
    ::test::TestServer server;
    const std::string address = "http://" + server.AddRefusingHost() + "/page.html";
    WpeWebView& view = MakeView(false);
    ASSERT_EQ(view.LoadURL(address), std::nullopt);
    EXPECT_EQ(view.LoadFailure(), std::nullopt) << "nothing has failed while the load runs";
    ASSERT_TRUE(StepUntil([&] { return view.LoadFailure().has_value(); }));
    EXPECT_NE(view.LoadFailure()->find(address), std::string::npos) << *view.LoadFailure();
    const engine::ScopedTempFolder folder{"pelluvia-webview"};
    std::ofstream(folder / "page.html") << testPage;
    ASSERT_EQ(view.LoadURL(engine::FileUrlFromPath(folder / "page.html")), std::nullopt);
    EXPECT_EQ(view.LoadFailure(), std::nullopt);
    ASSERT_TRUE(StepUntil([&] { return Received("ready"); }));
    EXPECT_EQ(view.LoadFailure(), std::nullopt);
}

// Each sample web client page as the child sees it, over the whole window.
// A page of the content server asks for pictures, styles, scripts, XHR, fetch and a WebSocket
// from another host ("OUTSIDE" below): none of those requests leaves the view, each outside
// origin is logged once, and the page's own parts still load.
constexpr const char* reachingPage = R"page(<!DOCTYPE html><html><head>
<link rel="stylesheet" href="http://OUTSIDE/style.css">
<script src="http://OUTSIDE/script.js"></script></head><body>
<img src="/own.png"><img src="http://OUTSIDE/picture.png" onerror="post('picture refused')">
<script>
function post(m) { window.webkit.messageHandlers.pelluvia.postMessage(m); }
fetch('http://OUTSIDE/fetch').then(function () { post('fetch answered'); },
                                   function () { post('fetch refused'); });
var x = new XMLHttpRequest();
x.onload = function () { post('xhr answered'); };
x.onerror = function () { post('xhr refused'); };
x.open('GET', 'http://OUTSIDE/xhr');
x.send();
try {
  var w = new WebSocket('ws://OUTSIDE/socket');
  w.onopen = function () { post('socket open'); };
  w.onerror = function () { post('socket refused'); };
} catch (e) { post('socket refused'); }
</script></body></html>)page";

TEST_F(WpeWebViewTest, APagesPartsComeOnlyFromItsOwnPlace)
{
    const engine::ScopedTempFolder root{"pelluvia-webview-server"};
    ::test::TestServer server(root.Path());
    server.Start();
    const std::string outside = server.AddHost();
    std::string page = reachingPage;
    for (std::size_t at = page.find("OUTSIDE"); at != std::string::npos; at = page.find("OUTSIDE", at))
        page.replace(at, 7, outside);
    server.SetFile("/own.png", std::vector<std::uint8_t>{});
    server.SetFile("/page.html", page);
    engine::LogCapture captured;
    WpeWebView& view = MakeView(false);
    ASSERT_EQ(view.LoadURL(server.Url("/page.html")), std::nullopt);
    ASSERT_TRUE(StepUntil(
        [&]
        {
            return Received("picture refused") && Received("fetch refused") && Received("xhr refused") &&
                   Received("socket refused");
        }))
        << ::testing::PrintToString(messages);
    ASSERT_TRUE(StepUntil([&] { return server.Count("/own.png") == 1; })) << "the page's own picture";
    for (const auto& request : server.Requests())
        EXPECT_NE(request.host, outside) << request.path << " reached the other host";
    EXPECT_EQ(
        captured.Count(engine::LogLevel::Warning, "part from http://" + outside + ", outside its place"), 1);
}

TEST_F(WpeWebViewTest, TheSampleWebClientPages)
{
    const std::filesystem::path client = ::test::SourceDir() / "content-build/server/webclient";
    struct Case
    {
        const char* name;
        std::string fragment;
    };
    const Case cases[] = {
        {"web-animation", "index.html#/en/level1/lessons/180/tasks/1"},
        {"web-audio", "index.html#/ru/level1/lessons/180/tasks/2"},
        {"web-colorize-phrase", "index.html#/en/level1/lessons/180/tasks/3"},
        {"web-draw-image", "index.html#/en/level1/lessons/180/tasks/4"},
        {"web-privacy", "privacy/index.html?lang=ru"},
    };
    engine::Handle<engine::Object> previous;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        messages.clear();
        if (engine::Object* object = previous.Get()) shot.World().DestroyImmediate(*object);
        WpeWebView& view = MakeView(false);
        previous = view.GetObject();
        const std::string url = engine::FileUrlFromPath(client / "index.html");
        const std::string address = url.substr(0, url.size() - std::string("index.html").size()) + c.fragment;
        ASSERT_EQ(view.LoadURL(address), std::nullopt);
        // The page's warm cream, not the blank white of a page that did not draw. A still page
        // sends a frame only when it changes.
        const auto cream = [&view]
        {
            const engine::Color32 corner = PagePixel(view, 4, 4);
            return corner.r > 240 && corner.b < 235;
        };
        view.EvaluateJS(::test::PageDrawnScript("'drawn'"));
        EXPECT_TRUE(StepUntil([&] { return Received("drawn") && cream(); }));
        const int frames = view.FramesReceived();
        const auto since = std::chrono::steady_clock::now();
        StepUntil([&] { return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(300); });
        EXPECT_GE(view.FramesReceived(), frames);
        shot.Save(c.name);
    }
}

// In a tall, narrow view (a phone held upright, under the app's bar) each web-page task still
// shows its done button whole above the view's lower edge, in both languages' longest texts.
TEST_F(WpeWebViewTest, TheSampleWebClientPagesKeepTheirDoneButtonInATallView)
{
    const std::filesystem::path client = ::test::SourceDir() / "content-build/server/webclient";
    const std::string pages[] = {"en/level1/lessons/101/tasks/9", "ru/level1/lessons/101/tasks/9",
                                 "en/level1/lessons/180/tasks/3", "ru/level1/lessons/103/tasks/4",
                                 "en/level1/lessons/180/tasks/4", "ru/level1/lessons/180/tasks/1"};
    // 9 by 16 within the shot's screen.
    const int height = ::test::PixelShot::designHeight;
    const int side = (::test::PixelShot::designWidth - height * 9 / 16) / 2;
    engine::Handle<engine::Object> previous;
    for (const std::string& page : pages)
    {
        SCOPED_TRACE(page);
        messages.clear();
        if (engine::Object* object = previous.Get()) shot.World().DestroyImmediate(*object);
        WpeWebView& view = MakeView(false);
        previous = view.GetObject();
        view.SetMargins(side, 0, side, 0);
        ASSERT_LT(view.PixelWidth(), view.PixelHeight());
        const std::string url = engine::FileUrlFromPath(client / "index.html");
        ASSERT_EQ(view.LoadURL(url + "#/" + page), std::nullopt);
        view.EvaluateJS(::test::PageDrawnScript("(function () { var b = document.getElementById('done');"
                                                " return !b ? 'no button' : b.getBoundingClientRect().bottom "
                                                "<= window.innerHeight ? 'whole' : 'cut'; })()"));
        ASSERT_TRUE(StepUntil([&] { return Received("whole") || Received("cut") || Received("no button"); }));
        EXPECT_TRUE(Received("whole"));
    }
}

// The colour-the-words page of each catalogue's web client sources shows its colours on first
// look, in a wide and in a tall view, and a tapped word takes the colour chosen last.
TEST_F(WpeWebViewTest, TheColourTheWordsPageShowsItsPaletteAndPaintsInTheChosenColour)
{
    const std::filesystem::path source = ::test::SourceDir();
    const engine::ScopedTempFolder first{"pelluvia-webclient-sources"};
    std::filesystem::copy(source / "content-build/server/webclient", first.Path(),
                          std::filesystem::copy_options::recursive);
    for (const char* file : {"webclient.js", "webclient.css"})
        std::filesystem::copy_file(source / "sample-content/webclient" / file, first.Path() / file,
                                   std::filesystem::copy_options::overwrite_existing);
    // The second catalogue's page reads its lesson documents from its server, beside its own
    // folder.
    const engine::ScopedTempFolder second{"pelluvia-second-webclient-sources"};
    std::filesystem::copy(source / "sample-content/second-catalogue/tools/webclient",
                          second.Path() / "webclient", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(second.Path() / "lessons");
    std::filesystem::copy(source / "sample-content/second-catalogue/server/lessons/json",
                          second.Path() / "lessons/json", std::filesystem::copy_options::recursive);
    ::test::TestServer server(second.Path());
    server.Start();
    struct Case
    {
        const char* name;
        std::string address;
    };
    const Case cases[] = {
        {"web-colorize-phrase-painted",
         engine::FileUrlFromPath(first.Path() / "index.html") + "#/ru/level1/lessons/103/tasks/4"},
        {"web-colorize-phrase-second",
         server.Url("/webclient/index.html") + "#/ru/level1/lessons/609/tasks/5"},
    };
    const std::string check =
        "(function () { var s = document.querySelectorAll('.palette .swatch');"
        " var w = document.querySelectorAll('.phrase .word');"
        " if (s.length < 2 || !w.length) { return 'no palette'; }"
        " for (var k = 0; k < s.length; k++) { var r = s[k].getBoundingClientRect();"
        "  if (r.top < 0 || r.bottom > window.innerHeight || r.left < 0 || r.right > window.innerWidth)"
        "  { return 'palette off the page'; } }"
        " s[1].click(); w[0].click(); s[0].click(); w[1 % w.length].click(); s[1].click();"
        " var want = getComputedStyle(s[1]).backgroundColor;"
        " return getComputedStyle(w[0]).backgroundColor === want &&"
        "  getComputedStyle(w[1 % w.length]).backgroundColor !== want || w.length === 1 ? 'painted' : "
        "'unpainted'; })()";
    const int height = ::test::PixelShot::designHeight;
    const int side = (::test::PixelShot::designWidth - height * 9 / 16) / 2;
    engine::Handle<engine::Object> previous;
    for (const Case& c : cases)
        for (const int margin : {0, side})
        {
            SCOPED_TRACE(std::string(c.name) + (margin ? " tall" : " wide"));
            messages.clear();
            if (engine::Object* object = previous.Get()) shot.World().DestroyImmediate(*object);
            WpeWebView& view = MakeView(false);
            previous = view.GetObject();
            view.SetMargins(margin, 0, margin, 0);
            ASSERT_EQ(view.LoadURL(c.address), std::nullopt);
            view.EvaluateJS(::test::PageDrawnScript(check));
            ASSERT_TRUE(StepUntil([&] { return !messages.empty(); }));
            EXPECT_TRUE(Received("painted")) << ::testing::PrintToString(messages);
            // Two words painted, for the eye.
            const auto since = std::chrono::steady_clock::now();
            StepUntil([&]
                      { return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(300); });
            shot.Save(std::string(c.name) + (margin ? "-tall" : ""));
        }
}

// The colour-the-words page holds a phrase too long for one row at its type size (the Russian one
// of lesson 180) inside its card: every word and colour stands within the card's box in a wide and
// in a tall view, the words still at least 28 px in a view 720 px high.
TEST_F(WpeWebViewTest, TheColourTheWordsPageKeepsItsRowsAndColoursInsideItsCard)
{
    const std::string check =
        "(function () { var card = document.querySelector('.card').getBoundingClientRect();"
        " var parts = document.querySelectorAll('.phrase .word, .palette .swatch');"
        " for (var k = 0; k < parts.length; k++) { var r = parts[k].getBoundingClientRect();"
        "  if (r.top < card.top || r.bottom > card.bottom || r.left < card.left || r.right > card.right)"
        "  { return 'outside: ' + parts[k].className + ' ' + Math.round(r.top) + '-' + Math.round(r.bottom)"
        "   + ' in ' + Math.round(card.top) + '-' + Math.round(card.bottom); } }"
        " return parseFloat(getComputedStyle(parts[0]).fontSize) >= 28 ? 'inside' : 'too small'; })()";
    ExpectInsideItsCardInEachShape("/ru/level1/lessons/180/tasks/3", check,
                                   {{"wide", 0, 0}, {"tall", TallSide(), 0}});
}

// Every swatch of the drawing page, with the ring the chosen one wears, and the canvas stand inside
// the card, on a wide window, a wider one and a tall one.
TEST_F(WpeWebViewTest, TheDrawingPageKeepsItsCanvasAndEverySwatchInsideItsCard)
{
    const std::string check =
        "(function () { var card = document.querySelector('.card').getBoundingClientRect();"
        " var ring = innerHeight * 0.008;"
        " var parts = document.querySelectorAll('.palette .swatch, canvas.draw');"
        " for (var k = 0; k < parts.length; k++) { var r = parts[k].getBoundingClientRect();"
        "  var grow = parts[k].tagName === 'CANVAS' ? 0 : ring;"
        "  if (r.top - grow < card.top || r.bottom + grow > card.bottom"
        "   || r.left - grow < card.left || r.right + grow > card.right)"
        "  { return 'outside: ' + parts[k].className + ' ' + Math.round(r.top) + '-' + Math.round(r.bottom)"
        "   + ' in ' + Math.round(card.top) + '-' + Math.round(card.bottom); } }"
        " return 'inside'; })()";
    ExpectInsideItsCardInEachShape(
        "/en/level1/lessons/101/tasks/6", check,
        {{"wide", 0, 0}, {"wider", 0, ::test::PixelShot::designHeight / 8}, {"tall", TallSide(), 0}});
}

// On a tall window the drawing page gives its canvas the room the height brings: at least two
// fifths of the view's height and most of its width, with Done still whole on the page.
TEST_F(WpeWebViewTest, TheDrawingPageGivesItsCanvasTheHeightOfATallView)
{
    const std::string check =
        "(function () { var c = document.querySelector('canvas.draw').getBoundingClientRect();"
        " var d = document.getElementById('done').getBoundingClientRect();"
        " if (d.bottom > innerHeight) { return 'done cut'; }"
        " return c.height >= innerHeight * 0.4 && c.width >= innerWidth * 0.75 ? 'inside'"
        "  : 'canvas ' + Math.round(c.width) + 'x' + Math.round(c.height) + ' in ' + innerWidth + 'x'"
        "  + innerHeight; })()";
    for (const char* route : {"/en/level1/lessons/101/tasks/6", "/ru/level1/lessons/180/tasks/4"})
    {
        SCOPED_TRACE(route);
        ExpectInsideItsCardInEachShape(route, check, {{"tall", TallSide(), 0}});
    }
}

} // namespace
} // namespace pelluvia::test

#endif

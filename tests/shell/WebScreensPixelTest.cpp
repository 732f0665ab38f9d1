// The screens that show pages of the web client in the embedded web view, with the real view
// (WPE WebKit) under the pixel tests' Xvfb. Skipped where WPE cannot start or no display exists.
#include "platform/WebView.h"
#include "platform/WpeWebView.h"
#include "app/PelluviaController.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "social/AccountScene.h"
#include "tasks/framework/WhiteFrame.h"
#include "tasks/toolkit/PrivacyScene.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SourceDir.h"
#include "tests/support/LogCapture.h"
#include "tests/support/app/PageDrawnScript.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tests/support/app/ShotLanguages.h"
#include "tests/support/app/TestScreen.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Color32.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

namespace pelluvia
{
namespace
{

class WebScreensPixelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        std::string why;
        if (!WpeWebView::Available(why)) GTEST_SKIP() << "WPE WebKit cannot start here: " << why;
        engine::FileSystem::SetDataFolder(folder.Path());
        ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
        ::test::InstallShotLanguages({"en", "ru"});
        ::test::LoadSampleAppTexts();
        WpeWebView::Install();
    }
    void TearDown() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder({});
    }

    // Pages of the sample web client, as a copy of the web client in the data folder.
    static void CopyPages(std::initializer_list<const char*> pages)
    {
        const std::filesystem::path client = ::test::SourceDir() / "sample-content/webclient";
        const std::filesystem::path data = Storage::Directory();
        for (const char* file : {"webclient.css", "account.js"})
            std::filesystem::copy_file(client / file, data / file,
                                       std::filesystem::copy_options::overwrite_existing);
        for (const char* file : pages)
        {
            std::filesystem::create_directories((data / file).parent_path());
            std::filesystem::copy_file(client / file, data / file);
        }
    }

    // Waits until the page stands, told through the screen's own handler: an empty message is
    // only logged.
    bool WaitUntilDrawn(::test::PixelShot& shot, WebView& view)
    {
        const engine::LogCapture log;
        view.EvaluateJS(::test::PageDrawnScript("''"));
        if (!StepUntil(shot, [&] { return !log.Containing("Empty response in ParseJavascript()").empty(); }))
            return false;
        shot.Steps(3);
        return true;
    }

    void Tap(::test::PixelShot& shot, engine::Vec2 pixel)
    {
        engine::Input& input = shot.World().GetInput();
        input.InjectMouseMove(pixel);
        shot.Steps(1);
        input.InjectMouseButton(0, true);
        shot.Steps(2);
        input.InjectMouseButton(0, false);
        shot.Steps(3);
    }

    bool StepUntil(::test::PixelShot& shot, const std::function<bool()>& done)
    {
        return shot.Driver().StepUntil(done, 1.0 / 60.0, std::chrono::milliseconds(4),
                                       std::chrono::seconds(20));
    }

    const engine::ScopedTempFolder folder{"pelluvia-web-pixels"};
};

// The privacy page over the dark overlay, in Russian with the stored details filled in, between
// the Reject and Accept buttons; what the grown-up types comes back as preferences.
TEST_F(WebScreensPixelTest, ThePrivacySceneShowsThePageAndKeepsItsDetails)
{
    ::test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    Settings::SetLanguage("ru");
    Settings::SetString("realname", "Anna");
    Settings::SetString("age", "7");
    CopyPages({"privacy/index.html"});

    PrivacyScene* scene = PrivacyScene::Instance();
    ASSERT_NE(scene, nullptr);
    scene->ShowWebView("privacy/index.html");
    auto* view = dynamic_cast<WpeWebView*>(scene->GetWebView());
    ASSERT_NE(view, nullptr) << "the scene did not show the page in the app";
    // Margins q on the left, top and right and 20 q at the bottom, q the padding unit in pixels.
    const int q = static_cast<int>(PelluviaController::padding);
    EXPECT_EQ(view->PixelWidth(), ::test::PixelShot::designWidth - 2 * q);
    EXPECT_EQ(view->PixelHeight(), ::test::PixelShot::designHeight - 21 * q);
    ASSERT_TRUE(WaitUntilDrawn(shot, *view));
    shot.Save("web-privacy-scene");

    // The page's cream inside the margins; the dark overlay below it, around the buttons.
    const engine::Color32 page = shot.Pixel(q + 4, ::test::PixelShot::designHeight - q - 4);
    EXPECT_GT(page.r, 240);
    EXPECT_LT(page.b, 235);
    const engine::Color32 overlay = shot.Pixel(::test::PixelShot::designWidth / 2, 4 * q);
    EXPECT_LT(overlay.r, 100);
    EXPECT_NE(shot.Pixel(q + 4, ::test::PixelShot::designHeight - q - 4), overlay);

    // The details the app gave went into the page, and what the page sends back is stored.
    view->EvaluateJS("document.getElementById('email').value = 'parent@example.org';"
                     "if (document.getElementById('realname').value === 'Anna'"
                     " && document.getElementById('age').value === '7') { getInfo(); }");
    ASSERT_TRUE(StepUntil(shot, [] { return !Settings::GetString("email", "").empty(); }));
    EXPECT_EQ(Settings::GetString("email", ""), "parent@example.org");
    EXPECT_EQ(Settings::GetString("email-results-to", ""), "parent@example.org");
    EXPECT_EQ(Settings::GetString("realname", ""), "Anna");

    // Accept closes the scene and its page.
    bool accepted = false;
    scene->SubscribeToDoneEvent([&accepted](bool answer) { accepted = answer; });
    const engine::Vec3 accept = scene->DoneButton()->GetObject().Position();
    Tap(shot, ::test::TestScreen::Pixel({accept.x, accept.y}));
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(PrivacyScene::IsInstance());
}

// The account page inside its white frame, as engine data would hold the screen: the stored
// details go into the page, what the page sends comes back, a tap on the page stays with the
// page and a tap on the frame around it asks the page for the details.
TEST_F(WebScreensPixelTest, TheAccountSceneShowsThePageInItsFrame)
{
    ::test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    Settings::SetLanguage("en");
    Settings::SetString("email", "parent@example.org");
    CopyPages({"account.html"});

    const float p = PelluviaController::padding;
    const engine::Vec2 inside{PelluviaController::ScreenWidth - 2.0f * p,
                              PelluviaController::ScreenHeight - 2.0f * p};
    engine::Object& object = shot.World().CreateObject("AccountScene", PelluviaController::objectsTrf.Get());
    object.SetLocalPosition({0.0f, 0.0f, -100.0f});
    // The frame behind the page.
    engine::Object& frame = shot.World().CreateObject("WhiteFrame", &object);
    frame.SetLocalPosition({0.0f, 0.0f, 1.0f});
    auto white = std::make_shared<engine::Texture>(4, 4, engine::TextureFormat::RGBA32);
    white->Fill(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    white->Apply();
    auto& sprite = frame.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(engine::Sprite::Create(white, {0.5f, 0.5f}, 1.0f));
    sprite.drawMode = engine::SpriteDrawMode::Sliced;
    frame.AddComponent<engine::BoxCollider>().size = {inside.x, inside.y, 1.0f};
    frame.AddComponent<WhiteFrame>();
    auto& scene = object.AddComponent<AccountScene>();
    shot.Steps(2);

    auto* view = dynamic_cast<WpeWebView*>(scene.GetWebView());
    ASSERT_NE(view, nullptr) << "the scene did not show the page in the app";
    const int margin = 2 * static_cast<int>(p);
    EXPECT_EQ(view->PixelWidth(), ::test::PixelShot::designWidth - 2 * margin);
    EXPECT_EQ(view->PixelHeight(), ::test::PixelShot::designHeight - 2 * margin);
    ASSERT_TRUE(WaitUntilDrawn(shot, *view));
    shot.Save("web-account-scene");
    EXPECT_EQ(sprite.size, inside);
    // White between p and 2 p from the edges; the page's cream inside.
    EXPECT_EQ(shot.Pixel(static_cast<int>(1.5f * p), ::test::PixelShot::designHeight / 2),
              (engine::Color32{255, 255, 255, 255}));
    const engine::Color32 page = shot.Pixel(margin + 4, ::test::PixelShot::designHeight - margin - 4);
    EXPECT_GT(page.r, 240);
    EXPECT_LT(page.b, 235);

    const engine::LogCapture log;
    view->EvaluateJS("if (document.getElementById('email').value === 'parent@example.org') {"
                     " document.getElementById('realname').value = 'Anna Lee'; getInfo(); }");
    ASSERT_TRUE(StepUntil(shot, [] { return Settings::GetString("realname", "") == "Anna Lee"; }));
    EXPECT_EQ(Settings::GetString("email-results-to", ""), "parent@example.org");
    const std::size_t sent = log.Containing("CallFromJS[account data]").size();

    // On the page: the page's own; no request for the details.
    Tap(shot, {::test::PixelShot::designWidth / 2.0f, ::test::PixelShot::designHeight / 2.0f});
    shot.Steps(10);
    EXPECT_EQ(log.Containing("CallFromJS[account data]").size(), sent);
    Tap(shot, {1.5f * p, ::test::PixelShot::designHeight / 2.0f});
    EXPECT_TRUE(StepUntil(shot, [&] { return log.Containing("CallFromJS[account data]").size() > sent; }))
        << "a tap on the frame did not ask the page for its details";
}

} // namespace
} // namespace pelluvia

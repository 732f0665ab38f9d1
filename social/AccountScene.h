#pragma once

#include "ui/dialogs/GenericScene.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class WebView;

// The account page ("account.html" of the product's web site, or its copy in the file store) in
// the embedded web view inside a white frame: the grown-up edits the account details (name,
// e-mail, age, country) there, and the page sends them back to be stored as preferences.
//
// No screen loader makes it: it runs where engine data holds an object with this component and
// a child "WhiteFrame" (a WhiteFrame with its box collider). On its first frame it sizes the
// frame to the screen less 2 padding on each side, stops the sounds and shows the page, at a
// margin of twice the whole padding (pixels) on every side. A tap on the frame around the page
// asks the page for its details and goes home; taps on the page are the page's.
//
// As on the privacy page, the details go to the page by script (PrivacyScene::AccountInfoScript),
// never in its address (which carries only the language), and the page may set only the account
// keys it owns; no value is logged. Scene units (PelluviaController: W, H, padding). Owns its web
// view's object. Main thread only.
class AccountScene final : public GenericScene
{
public:
    static constexpr std::string_view page = "account.html";

    void ShowWebView();
    // Asks the page to send its details ("getInfo();").
    void SaveEmail();
    // The message box about the web view being off, the loading indicator hidden, and which
    // details are stored (not their values) in the log.
    void ShowWebViewDisabled();
    // A message from the page: "" is ignored, "CloseWindow" asks the page for its details and
    // goes home, anything else is the page's account data.
    void ParseJavascript(const std::string& message);
    WebView* GetWebView() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void DoShowWebView();
    void LoadCachedPage(std::string_view htmlPage);
    // Whether a screen pixel lies on the page (inside the web view's margins).
    bool IsOnPage(engine::Vec2 pixel) const;
    int Margin() const;

    engine::Handle<engine::Object> webViewObj;
};

} // namespace pelluvia

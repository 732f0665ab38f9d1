#pragma once

#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/GenericScene.h"

#include "engine/core/Handle.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class PrivacyScene;
class WebView;

// The class-wide state of PrivacyScene.
struct PrivacySceneState
{
    engine::Handle<PrivacyScene> instance;
};

// A page of the product's web content (the privacy page) in an embedded web view over a dark
// overlay, with Reject (bottom left) and Accept (bottom right) under it; the answer goes to the
// done callback and the scene is destroyed.
//
// The child's account details go to the page by a script after it loads (its setInfo with a
// JSON object of realname, email, age and country, or, on a page without one, into its fields
// of those ids or names), never in its address, which carries only the language. The page may
// send back only the account keys it owns (realname, email, age, country; "email" also fills
// "email-results-to"); other keys are ignored. Values are never logged. Where there is no web
// view (WPE WebKit could not start) the scene closes at once and the page opens in the system
// browser without any personal data.
//
// Scene units (PelluviaController: W, H, padding p); the scene lives under the Objects root.
// One at a time (Instance). Main thread only.
class PrivacyScene final : public GenericScene
{
public:
    // The keys a page message may set.
    static bool IsPageOwnedKey(std::string_view key);

    // The scene, built under the Objects root on first access; nullptr without a world.
    static PrivacyScene* Instance();
    static bool IsInstance() { return static_cast<bool>(state.instance); }
    static void ResetForTests() { state = PrivacySceneState(); }

    // Shows htmlPage ("privacy" or "/privacy"): from the file store when it is stored there,
    // else from the product's web site.
    void ShowWebView(std::string_view htmlPage);
    // The one answer callback (the last set wins): true for Accept, false for Reject.
    void SubscribeToDoneEvent(std::function<void(bool)> callback) { OnDoneEvent = std::move(callback); }

    // The page's address: "file://" + local path when the page is stored, else the web site's
    // address, followed by "?" and "lang=" + the language when one is stored.
    static std::string PageAddress(std::string_view htmlPage);
    // The account details for the page's setInfo call, as a JSON object of the stored non-empty
    // values.
    static std::string AccountInfoJson();
    // Script that gives the page the account details: to its setInfo when it has one, else into
    // its empty fields whose id or name is the key.
    static std::string AccountInfoScript();
    // A message from the page: "" is ignored, "CloseWindow" asks the page for its data and goes
    // home, anything else is key=value pairs joined by "&" (values form-escaped).
    void ParseJavascript(const std::string& message);
    // Handles what the privacy and account pages share of a message: "" is logged, account data
    // is stored (SaveAccountInfo); true for "CloseWindow", which the caller handles.
    static bool HandleAccountMessage(const std::string& message);
    // Loads address into view (logged) and gives the page the stored details
    // (AccountInfoScript); false, with the error logged, when the load failed.
    static bool LoadAccountPage(WebView& view, const std::string& address);
    // Stores the page-owned pairs of an account-data message (key=value joined by "&", values
    // form-escaped); pieces without "=" and other keys are skipped. Also for the account page.
    static void SaveAccountInfo(std::string_view message);

    WebView* GetWebView() const;
    ButtonS_UI* CancelButton() const { return cancelButtonScrt.Get(); }
    ButtonS_UI* DoneButton() const { return doneButtonScrt.Get(); }

    void Update() override;
    void OnDestroy() override;

private:
    static inline PrivacySceneState state;

    void Build();
    void LoadCachedPage(std::string_view htmlPage);
    void DestroyWebView();

    engine::Handle<engine::Object> webViewObj;
    engine::Handle<ButtonS_UI> cancelButtonScrt;
    engine::Handle<ButtonS_UI> doneButtonScrt;
    std::function<void(bool)> OnDoneEvent;
};

} // namespace pelluvia

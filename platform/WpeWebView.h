#pragma once

#include "platform/WebView.h"

#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
class SpriteRenderer;
class Texture;
} // namespace engine

namespace pelluvia
{

// The web view on WPE WebKit, rendering off screen: the FDO back end exports each page frame
// as a shared-memory buffer, whose changed rows are copied into one engine texture (RGBA, rows
// bottom-up, the view's size in screen pixels), drawn by a child object "WebViewPage" at the
// view's margins in front of its parent's plane. The engine's pointer, wheel and key input over
// the view goes to the page; the page's messages, navigation refusals and load failures are
// handled in Update, on the main thread, after WebKit's events of the frame have run (WebKit's
// GLib main context is driven from Update, never from a thread of its own).
//
// Available() loads WPE WebKit's libraries and starts WPE once per process, leaving WebKit's
// web process half the processors for Mesa's software rasterizer (LP_NUM_THREADS, unless set);
// when it cannot (a library missing, no back end, no shared-memory export), it says why and no
// view is made. Owned by its object: destroying it closes the page.
class WpeWebView final : public WebView
{
public:
    // Starts WPE for this process once; false with the reason when it cannot.
    static bool Available(std::string& why);
    // Sets WebView's factory to this class. WPE starts when the first view is asked for; when it
    // cannot, that and every later ask give no view, with the reason logged once and recorded
    // (WebView::UnavailableReason). Once at start.
    static void Install();

    WpeWebView();
    ~WpeWebView() override;

    std::optional<std::string> Init(MessageHandler onMessage, bool transparent, bool zoom) override;
    void SetMargins(int left, int top, int right, int bottom) override;
    void SetVisible(bool visible) override;
    bool HasDrawnPage() const override { return pageDrawn; }
    // Loads url, its host first resolved as the app resolves it (WithResolvedLocalHost).
    std::optional<std::string> LoadURL(std::string_view url) override;
    std::optional<std::string> LoadFailure() const override;
    std::optional<std::string> EvaluateJS(std::string_view script) override;

    // The texture the page is drawn into; nullptr before Init.
    const engine::Texture* PageTexture() const { return texture.get(); }
    // Page frames copied so far.
    int FramesReceived() const { return framesReceived; }
    bool IsLoading() const;
    // The view's size in pixels (the screen less the margins).
    int PixelWidth() const;
    int PixelHeight() const;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    struct Native;

private:
    void PumpWebKit();
    void ForwardInput();
    void PlacePage();
    void Resize();

    std::unique_ptr<Native> native;
    std::shared_ptr<engine::Texture> texture;
    engine::Handle<engine::Object> page;
    engine::Handle<engine::SpriteRenderer> pageRenderer;
    MessageHandler handler;
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    bool visible = true;
    int framesReceived = 0;
    // The last load's document has arrived (LOAD_COMMITTED).
    bool committed = false;
    // Since then: a frame of more than one colour came (the view's blank sheet before
    // the page's document is one colour throughout), or the page stayed one colour other than
    // the view's own background for uniformPageWait seconds after its load finished
    // (loadFinishedAt, -1 before). A page that only ever shows the blank sheet never counts as
    // drawn: nothing of it painted, and its task says it could not be opened.
    bool pageDrawn = false;
    // The blank sheet's pixel (R, G, B, A bytes as one word), and whether the last frame was
    // that alone.
    std::uint32_t sheetColor = 0xFFFFFFFFu;
    bool sheetOnly = false;
    double loadFinishedAt = -1.0;
    static constexpr double uniformPageWait = 1.0;

    // The page's sprite is drawn while the view is visible and its page has drawn.
    bool ShowsPage() const { return visible && HasDrawnPage(); }
};

} // namespace pelluvia

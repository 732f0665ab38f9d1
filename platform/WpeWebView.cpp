#include "platform/WpeWebView.h"

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SharedLibrary.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#if PELLUVIA_HAVE_WPE

#include <wayland-server.h>
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace pelluvia
{
namespace
{

// Longest page message taken; longer ones are dropped, so a page cannot make the app hold an
// unbounded text.
// Turns words 0xAARRGGBB (B, G, R, A in memory) into 0xAABBGGRR (R, G, B, A), with `opaque`
// or'ed in; for one word or, through GCC's vector types, for four at once.
template <typename Words>
Words SwapRedAndBlue(Words pixel, std::uint32_t opaque)
{
    return (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16) | opaque;
}

// One row of `count` pixels of a page frame into the texture's byte order. Four pixels a step:
// a frame of the whole window is about a million pixels, and the word-at-a-time loop took
// over a millisecond of each frame of an animated page.
void ConvertRow(const std::uint8_t* in, std::uint32_t* out, int count, std::uint32_t opaque)
{
    using FourWords = std::uint32_t __attribute__((vector_size(16)));
    int x = 0;
    for (; x + 4 <= count; x += 4)
    {
        FourWords pixels;
        std::memcpy(&pixels, in + static_cast<std::size_t>(x) * 4, sizeof pixels);
        pixels = SwapRedAndBlue(pixels, opaque);
        std::memcpy(out + x, &pixels, sizeof pixels);
    }
    for (; x < count; ++x)
    {
        std::uint32_t pixel;
        std::memcpy(&pixel, in + static_cast<std::size_t>(x) * 4, 4);
        out[x] = SwapRedAndBlue(pixel, opaque);
    }
}

constexpr std::size_t maxMessageBytes = 64 * 1024;
// GLib events handled per frame at most, so a busy page cannot hold the frame.
constexpr int maxEventsPerFrame = 64;
// The script message handler's name (window.webkit.messageHandlers.<name>).
constexpr const char* handlerName = "pelluvia";

// Every function of WPE WebKit and its back end the view calls, by the library that has it.
#define PEL_WPE_FUNCTIONS(X)                                                                                 \
    X(wpe, wpe_loader_init)                                                                                  \
    X(wpe, wpe_view_backend_add_activity_state)                                                              \
    X(wpe, wpe_view_backend_dispatch_axis_event)                                                             \
    X(wpe, wpe_view_backend_dispatch_keyboard_event)                                                         \
    X(wpe, wpe_view_backend_dispatch_pointer_event)                                                          \
    X(wpe, wpe_view_backend_dispatch_set_size)                                                               \
    X(wpe, wpe_view_backend_remove_activity_state)                                                           \
    X(fdo, wpe_fdo_initialize_shm)                                                                           \
    X(fdo, wpe_fdo_shm_exported_buffer_get_shm_buffer)                                                       \
    X(fdo, wpe_view_backend_exportable_fdo_create)                                                           \
    X(fdo, wpe_view_backend_exportable_fdo_destroy)                                                          \
    X(fdo, wpe_view_backend_exportable_fdo_dispatch_frame_complete)                                          \
    X(fdo, wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer)                             \
    X(fdo, wpe_view_backend_exportable_fdo_get_view_backend)                                                 \
    X(webkit, jsc_value_is_string)                                                                           \
    X(webkit, jsc_value_to_string)                                                                           \
    X(webkit, webkit_javascript_result_get_js_value)                                                         \
    X(webkit, webkit_javascript_result_unref)                                                                \
    X(webkit, webkit_navigation_action_get_request)                                                          \
    X(webkit, webkit_navigation_policy_decision_get_navigation_action)                                       \
    X(webkit, webkit_network_error_quark)                                                                    \
    X(webkit, webkit_policy_decision_ignore)                                                                 \
    X(webkit, webkit_policy_decision_use)                                                                    \
    X(webkit, webkit_policy_error_quark)                                                                     \
    X(webkit, webkit_settings_new)                                                                           \
    X(webkit, webkit_settings_set_allow_file_access_from_file_urls)                                          \
    X(webkit, webkit_settings_set_enable_developer_extras)                                                   \
    X(webkit, webkit_settings_set_javascript_can_open_windows_automatically)                                 \
    X(webkit, webkit_settings_set_zoom_text_only)                                                            \
    X(webkit, webkit_uri_request_get_uri)                                                                    \
    X(webkit, webkit_user_content_filter_store_new)                                                          \
    X(webkit, webkit_user_content_filter_store_save)                                                         \
    X(webkit, webkit_user_content_filter_store_save_finish)                                                  \
    X(webkit, webkit_user_content_filter_unref)                                                              \
    X(webkit, webkit_user_content_manager_add_filter)                                                        \
    X(webkit, webkit_user_content_manager_add_script)                                                        \
    X(webkit, webkit_user_content_manager_new)                                                               \
    X(webkit, webkit_user_content_manager_register_script_message_handler)                                   \
    X(webkit, webkit_user_content_manager_remove_all_filters)                                                \
    X(webkit, webkit_user_content_manager_unregister_script_message_handler)                                 \
    X(webkit, webkit_user_script_new)                                                                        \
    X(webkit, webkit_user_script_unref)                                                                      \
    X(webkit, webkit_web_context_new_ephemeral)                                                              \
    X(webkit, webkit_web_view_backend_new)                                                                   \
    X(webkit, webkit_web_view_get_type)                                                                      \
    X(webkit, webkit_web_view_get_user_content_manager)                                                      \
    X(webkit, webkit_web_view_load_uri)                                                                      \
    X(webkit, webkit_web_view_run_javascript)                                                                \
    X(webkit, webkit_web_view_run_javascript_finish)                                                         \
    X(webkit, webkit_web_view_set_background_color)                                                          \
    X(webkit, webkit_web_view_set_zoom_level)                                                                \
    X(wayland, wl_shm_buffer_begin_access)                                                                   \
    X(wayland, wl_shm_buffer_end_access)                                                                     \
    X(wayland, wl_shm_buffer_get_data)                                                                       \
    X(wayland, wl_shm_buffer_get_format)                                                                     \
    X(wayland, wl_shm_buffer_get_height)                                                                     \
    X(wayland, wl_shm_buffer_get_stride)                                                                     \
    X(wayland, wl_shm_buffer_get_width)                                                                      \
    X(xkb, xkb_utf32_to_keysym)

// WPE WebKit, its FDO back end and the two libraries whose functions the view calls with them,
// loaded with the first view: most runs never show a page. Each member is the function of the
// same name.
struct WpeLibrary
{
    engine::SharedLibrary wpe{"libwpe-1.0.so.1"};
    engine::SharedLibrary fdo{"libWPEBackend-fdo-1.0.so.1"};
    engine::SharedLibrary webkit{"libWPEWebKit-1.1.so.0"};
    engine::SharedLibrary wayland{"libwayland-server.so.0"};
    engine::SharedLibrary xkb{"libxkbcommon.so.0"};
#define PEL_WPE_MEMBER(library, function) decltype(&::function) function = nullptr;
    PEL_WPE_FUNCTIONS(PEL_WPE_MEMBER)
#undef PEL_WPE_MEMBER

    WpeLibrary()
    {
#define PEL_WPE_BIND(library, function) library.Bind(function, #function);
        PEL_WPE_FUNCTIONS(PEL_WPE_BIND)
#undef PEL_WPE_BIND
    }

    // Why the view cannot start; empty when every library and function was found.
    std::string Missing() const
    {
        for (const engine::SharedLibrary* library : {&wpe, &fdo, &webkit, &wayland, &xkb})
            if (!library->Ok()) return "WPE WebKit could not be loaded: " + library->Error();
        return {};
    }
};

// Whether WPE was started in this process, and why not.
struct WpeProcessState
{
    bool tried = false;
    bool ok = false;
    std::string why;
    // Loaded by the first ask for a view; never unloaded.
    std::unique_ptr<WpeLibrary> library;
    // The views' one context, ephemeral: the pages' cache, cookies and storage live in memory
    // only, so nothing is written under $HOME and no run sees an earlier run's pages.
    WebKitWebContext* context = nullptr;
    // Compiled page-part rules, kept in the data folder.
    WebKitUserContentFilterStore* rules = nullptr;
};

WpeProcessState& ProcessState()
{
    static WpeProcessState state;
    return state;
}

// The loaded library; only called once a view has started, so Available() has loaded it.
const WpeLibrary& Wpe()
{
    return *ProcessState().library;
}

// Runs before each page's own scripts and names to the app every part the page asks for
// (elements' pictures, styles and scripts, XHR, fetch, WebSockets); the app logs those outside
// the page's place, which the content rules refuse. It only reports: the rules do the refusing.
constexpr const char* partReporter = R"js((function () {
  var report = function (u) {
    try { window.webkit.messageHandlers.pelluviaPart.postMessage(String(new URL(String(u), location.href))); }
    catch (e) {}
  };
  var fetch0 = window.fetch;
  if (fetch0) window.fetch = function (input, init) {
    report(input && input.url ? input.url : input); return fetch0.apply(this, arguments); };
  var open0 = XMLHttpRequest.prototype.open;
  XMLHttpRequest.prototype.open = function (method, url) { report(url); return open0.apply(this, arguments); };
  var Socket0 = window.WebSocket;
  if (Socket0) {
    window.WebSocket = function (url, protocols) {
      report(url); return protocols === undefined ? new Socket0(url) : new Socket0(url, protocols); };
    window.WebSocket.prototype = Socket0.prototype;
  }
  document.addEventListener('error', function (e) {
    var t = e.target; if (t && (t.src || t.href)) report(t.src || t.href); }, true);
})();)js";
// Its message handler's name.
constexpr const char* partHandlerName = "pelluviaPart";

// The data key under which a WebKit view names its Native.
constexpr const char* nativeKey = "pelluvia-native";

// A page load waiting for its page-part rules to compile.
struct PendingLoad
{
    GWeakRef view;
    std::string address;
};

// The keys passed to the page as themselves (text arrives through the typed string).
struct KeyMapping
{
    engine::Key key;
    std::uint32_t keysym;
};
constexpr KeyMapping specialKeys[] = {
    {engine::Key::LeftArrow, XKB_KEY_Left}, {engine::Key::RightArrow, XKB_KEY_Right},
    {engine::Key::UpArrow, XKB_KEY_Up},     {engine::Key::DownArrow, XKB_KEY_Down},
    {engine::Key::Tab, XKB_KEY_Tab},        {engine::Key::Delete, XKB_KEY_Delete},
    {engine::Key::Home, XKB_KEY_Home},      {engine::Key::End, XKB_KEY_End},
    {engine::Key::PageUp, XKB_KEY_Page_Up}, {engine::Key::PageDown, XKB_KEY_Page_Down},
    {engine::Key::Escape, XKB_KEY_Escape},
};

} // namespace

// Everything of WebKit's side. It lives as long as WebKit's view back end (deleted by the back
// end's destroy notification), so a frame exported after the component is gone finds owner
// cleared instead of freed memory.
struct WpeWebView::Native
{
    WpeWebView* owner = nullptr;
    wpe_view_backend_exportable_fdo* exportable = nullptr;
    wpe_view_backend* backend = nullptr;
    WebKitWebView* view = nullptr;
    std::string loaded;
    bool loading = false;
    bool frameCompletePending = false;
    std::vector<std::string> messages;
    std::vector<std::string> externalLinks;
    std::vector<std::string> scripts;
    std::vector<std::string> errors;
    // Why the last load could not be opened; empty while it is fine.
    std::string failure;
    // Parts the page asked for outside its place, refused (origins or schemes only), each
    // logged once per load: a page asking in a loop cannot flood the log.
    std::vector<std::string> refusedParts;
    std::set<std::string> refusedSeen;
    // One converted row of pixels (R, G, B, A bytes).
    std::vector<std::uint32_t> row;
    // Pointer state last sent to the page.
    int pointerX = -1, pointerY = -1;
    std::uint32_t buttons = 0;
    bool focused = false;

    static void OnShmBuffer(void* data, wpe_fdo_shm_exported_buffer* buffer);
    static void OnBackendDestroyed(gpointer data);
    static void OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data);
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data);
    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data);
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data);
    static void OnProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data);
    // Runs script in view; a failure is logged with the script's name (WebView::ScriptName).
    static void RunScript(WebKitWebView* view, std::string_view script);
    static void OnScriptDone(GObject* source, GAsyncResult* result, gpointer name);
    static void OnRulesSaved(GObject* store, GAsyncResult* result, gpointer data);
    static void OnPartRefused(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data);

    void CopyFrame(wl_shm_buffer* shm);
};

bool WpeWebView::Available(std::string& why)
{
    WpeProcessState& state = ProcessState();
    if (!state.tried)
    {
        state.tried = true;
        // The page's accessibility bridge would look for a session bus this app does not use.
        g_setenv("NO_AT_BRIDGE", "1", FALSE);
        // Settings WebKit reads through GLib stay in memory, not in a dconf file under $HOME.
        g_setenv("GSETTINGS_BACKEND", "memory", FALSE);
        // The web process's media framework keeps its plug-in registry in the data folder, not
        // under ~/.cache.
        const std::string registry = (engine::FileSystem::DataFolder() / "gstreamer-registry.bin").string();
        g_setenv("GST_REGISTRY", registry.c_str(), FALSE);
        // The page-rule compiler writes its work files in the temporary folder, and the web
        // process's caches go under the user's cache folder, created in the home folder when
        // missing: both stay in the data folder, which the app owns. The app's own temporary
        // files follow from here on.
        const std::filesystem::path work = engine::FileSystem::DataFolder() / "tmp";
        const std::filesystem::path cache = engine::FileSystem::DataFolder() / "cache";
        std::error_code error;
        std::filesystem::create_directories(work, error);
        if (!error) g_setenv("TMPDIR", work.c_str(), TRUE);
        g_setenv("XDG_CACHE_HOME", cache.c_str(), TRUE);
        // Mesa's software rasterizer starts a thread per processor in each process that draws.
        // The web process draws the page's next frame while the app draws its own, and with both
        // at the full count they take turns on every core: filling a window-wide frame took the
        // app 6-7 ms instead of 2.5-2.7. The web process gets half the processors. The app's
        // renderer read the variable when the window opened, before any web view, and keeps its
        // count; a count the user set stands for both.
        const unsigned rasterThreads = std::max(1u, std::thread::hardware_concurrency() / 2);
        g_setenv("LP_NUM_THREADS", std::to_string(rasterThreads).c_str(), FALSE);
        state.library = std::make_unique<WpeLibrary>();
        if (std::string missing = state.library->Missing(); !missing.empty())
            state.why = std::move(missing);
        else if (!Wpe().wpe_loader_init("libWPEBackend-fdo-1.0.so.1"))
            state.why = "the WPE back end libWPEBackend-fdo-1.0.so.1 could not be loaded";
        else if (!Wpe().wpe_fdo_initialize_shm())
            state.why = "the WPE back end's shared-memory export could not start";
        else
        {
            state.ok = true;
            state.context = Wpe().webkit_web_context_new_ephemeral();
            const std::string folder = (engine::FileSystem::DataFolder() / "webview-rules").string();
            state.rules = Wpe().webkit_user_content_filter_store_new(folder.c_str());
        }
    }
    why = state.why;
    return state.ok;
}

void WpeWebView::Install()
{
    // WebKit starts with the first view: most runs never show one, and starting it costs memory
    // and start-up time.
    SetFactory(
        [](engine::Object& object) -> WebView*
        {
            const bool first = !ProcessState().tried;
            std::string why;
            if (!Available(why))
            {
                if (first) engine::Log::Warning("No web view: " + why);
                SetUnavailableReason(why);
                return nullptr;
            }
            return &object.AddComponent<WpeWebView>();
        });
}

WpeWebView::WpeWebView() = default;

WpeWebView::~WpeWebView()
{
    // OnDestroy ran for a component destroyed through the world; a bare delete closes here.
    if (native) OnDestroy();
}

int WpeWebView::PixelWidth() const
{
    const engine::World* world = engine::World::Current();
    const int width = world ? world->GetScreen().width : 1;
    return std::max(1, width - marginLeft - marginRight);
}

int WpeWebView::PixelHeight() const
{
    const engine::World* world = engine::World::Current();
    const int height = world ? world->GetScreen().height : 1;
    return std::max(1, height - marginTop - marginBottom);
}

std::optional<std::string> WpeWebView::Init(MessageHandler onMessage, bool transparent, bool zoom)
{
    if (native) return "the web view is initialised already";
    std::string why;
    if (!Available(why)) return why;
    handler = std::move(onMessage);
    const int width = PixelWidth();
    const int height = PixelHeight();
    texture = std::make_shared<engine::Texture>(width, height, engine::TextureFormat::RGBA32);
    texture->name = "WebViewPage";
    texture->filterMode = engine::FilterMode::Point;
    texture->Fill(transparent ? engine::Color{1.0f, 1.0f, 1.0f, 0.0f}
                              : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    sheetColor = transparent ? 0x00FFFFFFu : 0xFFFFFFFFu;
    texture->Apply();

    auto owned = std::make_unique<Native>();
    Native* n = owned.get();
    n->owner = this;
    static const wpe_view_backend_exportable_fdo_client client = {nullptr, nullptr, &Native::OnShmBuffer,
                                                                  nullptr, nullptr};
    n->exportable = Wpe().wpe_view_backend_exportable_fdo_create(
        &client, n, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    if (!n->exportable) return "the WPE view back end could not be made";
    n->backend = Wpe().wpe_view_backend_exportable_fdo_get_view_backend(n->exportable);
    WebKitWebViewBackend* viewBackend =
        Wpe().webkit_web_view_backend_new(n->backend, &Native::OnBackendDestroyed, n);

    WebKitUserContentManager* content = Wpe().webkit_user_content_manager_new();
    g_signal_connect(content, "script-message-received::pelluvia", G_CALLBACK(&Native::OnMessage), n);
    Wpe().webkit_user_content_manager_register_script_message_handler(content, handlerName);
    g_signal_connect(content, "script-message-received::pelluviaPart", G_CALLBACK(&Native::OnPartRefused), n);
    Wpe().webkit_user_content_manager_register_script_message_handler(content, partHandlerName);
    WebKitUserScript* reporter =
        Wpe().webkit_user_script_new(partReporter, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    Wpe().webkit_user_content_manager_add_script(content, reporter);
    Wpe().webkit_user_script_unref(reporter);
    WebKitSettings* settings = Wpe().webkit_settings_new();
    Wpe().webkit_settings_set_enable_developer_extras(settings, FALSE);
    Wpe().webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    Wpe().webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    Wpe().webkit_settings_set_zoom_text_only(settings, FALSE);
    n->view = static_cast<WebKitWebView*>(
        g_object_new(Wpe().webkit_web_view_get_type(), "backend", viewBackend, "web-context",
                     ProcessState().context, "user-content-manager", content, "settings", settings, nullptr));
    g_object_set_data(G_OBJECT(n->view), nativeKey, n);
    g_object_unref(settings);
    g_object_unref(content);
    // The view now owns the back end, and with it `n`.
    native.reset(n);
    owned.release();
    if (!zoom) Wpe().webkit_web_view_set_zoom_level(n->view, 1.0);
    WebKitColor background{1.0, 1.0, 1.0, transparent ? 0.0 : 1.0};
    Wpe().webkit_web_view_set_background_color(n->view, &background);
    g_signal_connect(n->view, "decide-policy", G_CALLBACK(&Native::OnDecidePolicy), n);
    g_signal_connect(n->view, "load-changed", G_CALLBACK(&Native::OnLoadChanged), n);
    g_signal_connect(n->view, "load-failed", G_CALLBACK(&Native::OnLoadFailed), n);
    g_signal_connect(n->view, "web-process-terminated", G_CALLBACK(&Native::OnProcessTerminated), n);
    Wpe().wpe_view_backend_add_activity_state(n->backend, wpe_view_activity_state_visible |
                                                              wpe_view_activity_state_in_window);

    engine::Object& pageObject = GetWorld().CreateObject("WebViewPage", &GetObject());
    page = pageObject;
    engine::SpriteRenderer& renderer = pageObject.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::Sprite::Create(texture, {0.0f, 0.0f}, 1.0f));
    renderer.drawMode = engine::SpriteDrawMode::Sliced;
    pageRenderer = renderer;
    PlacePage();
    return std::nullopt;
}

void WpeWebView::SetMargins(int left, int top, int right, int bottom)
{
    marginLeft = std::max(0, left);
    marginTop = std::max(0, top);
    marginRight = std::max(0, right);
    marginBottom = std::max(0, bottom);
    Resize();
    PlacePage();
}

void WpeWebView::SetVisible(bool value)
{
    visible = value;
    if (engine::SpriteRenderer* renderer = pageRenderer.Get()) renderer->SetEnabled(ShowsPage());
    if (!native) return;
    if (value)
        Wpe().wpe_view_backend_add_activity_state(native->backend, wpe_view_activity_state_visible);
    else
        Wpe().wpe_view_backend_remove_activity_state(native->backend, wpe_view_activity_state_visible);
}

std::optional<std::string> WpeWebView::LoadURL(std::string_view url)
{
    if (!native) return "the web view is not initialised";
    // The page comes from the address the app's own downloads reach.
    const std::string address = WithResolvedLocalHost(url);
    committed = false;
    pageDrawn = false;
    loadFinishedAt = -1.0;
    native->loaded = address;
    native->loading = true;
    native->failure.clear();
    native->refusedSeen.clear();
    // The page loads once the rules that keep its parts inside its place are in force.
    const std::string rules = PagePartRules(address);
    const std::string identifier = "page-parts-" + std::to_string(std::hash<std::string>{}(rules));
    auto* pending = new PendingLoad{{}, address};
    g_weak_ref_init(&pending->view, native->view);
    GBytes* source = g_bytes_new(rules.data(), rules.size());
    Wpe().webkit_user_content_filter_store_save(ProcessState().rules, identifier.c_str(), source, nullptr,
                                                &Native::OnRulesSaved, pending);
    g_bytes_unref(source);
    return std::nullopt;
}

std::optional<std::string> WpeWebView::EvaluateJS(std::string_view script)
{
    if (!native) return "the web view is not initialised";
    if (native->loading)
        native->scripts.emplace_back(script);
    else
        Native::RunScript(native->view, script);
    return std::nullopt;
}

std::optional<std::string> WpeWebView::LoadFailure() const
{
    if (!native || native->failure.empty()) return std::nullopt;
    return native->failure;
}

bool WpeWebView::IsLoading() const
{
    return native && native->loading;
}

void WpeWebView::Resize()
{
    if (!native || !texture) return;
    const int width = PixelWidth();
    const int height = PixelHeight();
    if (width == texture->Width() && height == texture->Height()) return;
    Wpe().wpe_view_backend_dispatch_set_size(native->backend, static_cast<std::uint32_t>(width),
                                             static_cast<std::uint32_t>(height));
}

void WpeWebView::PlacePage()
{
    engine::Object* pageObject = page.Get();
    engine::SpriteRenderer* renderer = pageRenderer.Get();
    const engine::World* world = engine::World::Current();
    const engine::Camera* camera = world ? world->MainCamera() : nullptr;
    if (!pageObject || !renderer || !camera) return;
    const engine::Screen& screen = world->GetScreen();
    // In the plane of the view's own object, the screen rectangle inside the margins.
    const float distance = camera->WorldToScreenPoint(GetObject().Position()).z;
    const engine::Vec3 low = camera->ScreenToWorldPoint(
        {static_cast<float>(marginLeft), static_cast<float>(marginBottom), distance});
    const engine::Vec3 high =
        camera->ScreenToWorldPoint({static_cast<float>(screen.width - marginRight),
                                    static_cast<float>(screen.height - marginTop), distance});
    pageObject->SetPosition(low);
    renderer->size = {high.x - low.x, high.y - low.y};
    renderer->SetEnabled(ShowsPage());
}

void WpeWebView::Native::CopyFrame(wl_shm_buffer* shm)
{
    WpeWebView& self = *owner;
    const int width = Wpe().wl_shm_buffer_get_width(shm);
    const int height = Wpe().wl_shm_buffer_get_height(shm);
    const int stride = Wpe().wl_shm_buffer_get_stride(shm);
    const std::uint32_t format = Wpe().wl_shm_buffer_get_format(shm);
    if (width < 1 || height < 1 || stride < width * 4 ||
        (format != WL_SHM_FORMAT_ARGB8888 && format != WL_SHM_FORMAT_XRGB8888))
        return;
    engine::Texture& texture = *self.texture;
    bool whole = false;
    if (texture.Width() != width || texture.Height() != height)
    {
        texture.Resize(width, height);
        whole = true;
        // The sprite cuts the texture's old size; the new one is the whole texture again.
        if (engine::SpriteRenderer* renderer = self.pageRenderer.Get())
            renderer->SetSprite(engine::Sprite::Create(self.texture, {0.0f, 0.0f}, 1.0f));
    }
    Wpe().wl_shm_buffer_begin_access(shm);
    const auto* source = static_cast<const std::uint8_t*>(Wpe().wl_shm_buffer_get_data(shm));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    row.resize(static_cast<std::size_t>(width));
    // XRGB leaves its alpha byte undefined.
    const std::uint32_t opaque = format == WL_SHM_FORMAT_XRGB8888 ? 0xFF000000u : 0u;
    std::span<std::uint8_t> target = texture.RawData();
    int lowest = height, highest = -1;
    // A frame of one colour throughout is the view's blank sheet (or a page as yet empty).
    bool blank = true;
    std::uint32_t first = 0;
    for (int y = 0; y < height; ++y)
    {
        // Rows arrive top first, each pixel the little-endian word 0xAARRGGBB (B, G, R, A in
        // memory); the texture keeps them bottom first in R, G, B, A (the word 0xAABBGGRR).
        ConvertRow(source + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride), row.data(), width,
                   opaque);
        if (y == 0) first = row[0];
        if (blank)
            blank =
                std::all_of(row.begin(), row.end(), [first](std::uint32_t value) { return value == first; });
        const int textureRow = height - 1 - y;
        std::uint8_t* out = target.data() + static_cast<std::size_t>(textureRow) * rowBytes;
        if (!whole && std::memcmp(out, row.data(), rowBytes) == 0) continue;
        std::memcpy(out, row.data(), rowBytes);
        lowest = std::min(lowest, textureRow);
        highest = std::max(highest, textureRow);
    }
    Wpe().wl_shm_buffer_end_access(shm);
    if (highest >= lowest)
    {
        texture.MarkDirty({0, lowest, width, highest - lowest + 1});
        texture.Apply();
    }
    ++self.framesReceived;
    // The last frame was the view's own background throughout: nothing of the page painted.
    self.sheetOnly = blank && first == self.sheetColor;
    if (!blank && self.committed) self.pageDrawn = true;
}

void WpeWebView::Native::OnShmBuffer(void* data, wpe_fdo_shm_exported_buffer* buffer)
{
    auto* n = static_cast<Native*>(data);
    if (n->owner && n->owner->texture) n->CopyFrame(Wpe().wpe_fdo_shm_exported_buffer_get_shm_buffer(buffer));
    Wpe().wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(n->exportable, buffer);
    // The next frame is asked for from the app's next frame, so the page draws at most once per
    // app frame.
    n->frameCompletePending = true;
}

void WpeWebView::Native::OnBackendDestroyed(gpointer data)
{
    auto* n = static_cast<Native*>(data);
    Wpe().wpe_view_backend_exportable_fdo_destroy(n->exportable);
    delete n;
}

void WpeWebView::Native::OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    auto* n = static_cast<Native*>(data);
    JSCValue* value = Wpe().webkit_javascript_result_get_js_value(result);
    // Only text is a message; anything else the page posts is dropped.
    if (!Wpe().jsc_value_is_string(value)) return;
    gchar* text = Wpe().jsc_value_to_string(value);
    std::string message(text ? text : "");
    g_free(text);
    if (message.size() > maxMessageBytes) return;
    n->messages.push_back(std::move(message));
}

void WpeWebView::Native::OnRulesSaved(GObject* store, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<PendingLoad> pending(static_cast<PendingLoad*>(data));
    GError* error = nullptr;
    WebKitUserContentFilter* filter = Wpe().webkit_user_content_filter_store_save_finish(
        reinterpret_cast<WebKitUserContentFilterStore*>(store), result, &error);
    auto* view = static_cast<WebKitWebView*>(g_weak_ref_get(&pending->view));
    g_weak_ref_clear(&pending->view);
    auto* n = view ? static_cast<Native*>(g_object_get_data(G_OBJECT(view), nativeKey)) : nullptr;
    // A later load of the same view has taken this one's place.
    if (n && n->loaded == pending->address)
    {
        if (filter)
        {
            WebKitUserContentManager* content = Wpe().webkit_web_view_get_user_content_manager(view);
            Wpe().webkit_user_content_manager_remove_all_filters(content);
            Wpe().webkit_user_content_manager_add_filter(content, filter);
            Wpe().webkit_web_view_load_uri(view, pending->address.c_str());
        }
        else
        {
            // Without its rules the page is not opened: its parts could reach any host.
            n->loading = false;
            n->failure = "The page's rules could not be compiled (" +
                         std::string(error ? error->message : "no reason") + "); it is not opened";
            n->errors.push_back(n->failure);
        }
    }
    if (filter) Wpe().webkit_user_content_filter_unref(filter);
    if (error) g_error_free(error);
    if (view) g_object_unref(view);
}

void WpeWebView::Native::OnPartRefused(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                       gpointer data)
{
    auto* n = static_cast<Native*>(data);
    JSCValue* value = Wpe().webkit_javascript_result_get_js_value(result);
    if (!Wpe().jsc_value_is_string(value)) return;
    gchar* text = Wpe().jsc_value_to_string(value);
    const std::string address(text ? text : "");
    g_free(text);
    if (address.size() > 2048 || WebView::IsPagePart(n->loaded, address)) return;
    const std::string origin = OriginOf(address);
    std::string part = origin.empty() ? address.substr(0, address.find(':')) : origin;
    if (n->refusedSeen.insert(part).second) n->refusedParts.push_back(std::move(part));
}

gboolean WpeWebView::Native::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                            WebKitPolicyDecisionType type, gpointer data)
{
    auto* n = static_cast<Native*>(data);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    WebKitNavigationAction* action = Wpe().webkit_navigation_policy_decision_get_navigation_action(
        reinterpret_cast<WebKitNavigationPolicyDecision*>(decision));
    const gchar* uri = Wpe().webkit_uri_request_get_uri(Wpe().webkit_navigation_action_get_request(action));
    const std::string address(uri ? uri : "");
    // The app's own load, and pages within its place, open here; a new window never does.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        (address == n->loaded || WebView::IsWithin(n->loaded, address)))
    {
        Wpe().webkit_policy_decision_use(decision);
        return TRUE;
    }
    Wpe().webkit_policy_decision_ignore(decision);
    if (!OriginOf(address).empty()) n->externalLinks.push_back(address);
    return TRUE;
}

void WpeWebView::Native::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    auto* n = static_cast<Native*>(data);
    // Frames before the new document is committed are the last page's.
    if (event == WEBKIT_LOAD_COMMITTED && n->owner) n->owner->committed = true;
    if (event != WEBKIT_LOAD_FINISHED) return;
    n->loading = false;
    for (const std::string& script : std::exchange(n->scripts, {}))
        RunScript(view, script);
}

gboolean WpeWebView::Native::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                          gpointer data)
{
    auto* n = static_cast<Native*>(data);
    // A refused navigation ends its load as cancelled; that is no failure.
    if (!g_error_matches(error, Wpe().webkit_network_error_quark(), WEBKIT_NETWORK_ERROR_CANCELLED) &&
        !g_error_matches(error, Wpe().webkit_policy_error_quark(),
                         WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
    {
        n->failure = "The page " + std::string(uri ? uri : "") + " did not load: " + error->message;
        n->errors.push_back(n->failure);
    }
    return FALSE;
}

void WpeWebView::Native::OnProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                             gpointer data)
{
    auto* n = static_cast<Native*>(data);
    n->loading = false;
    n->scripts.clear();
    n->failure = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                     ? "The page's web process ran out of memory"
                     : "The page's web process ended";
    n->errors.push_back(n->failure);
}

void WpeWebView::Native::RunScript(WebKitWebView* view, std::string_view script)
{
    Wpe().webkit_web_view_run_javascript(view, std::string(script).c_str(), nullptr, &Native::OnScriptDone,
                                         new std::string(ScriptName(script)));
}

void WpeWebView::Native::OnScriptDone(GObject* source, GAsyncResult* result, gpointer name)
{
    const std::unique_ptr<std::string> scriptName(static_cast<std::string*>(name));
    GError* error = nullptr;
    WebKitJavascriptResult* value =
        Wpe().webkit_web_view_run_javascript_finish(reinterpret_cast<WebKitWebView*>(source), result, &error);
    if (value) Wpe().webkit_javascript_result_unref(value);
    if (error)
    {
        engine::Log::Warning(ScriptFailureLine(*scriptName, error->message));
        g_error_free(error);
    }
}

void WpeWebView::PumpWebKit()
{
    if (native->frameCompletePending)
    {
        native->frameCompletePending = false;
        Wpe().wpe_view_backend_exportable_fdo_dispatch_frame_complete(native->exportable);
    }
    for (int i = 0; i < maxEventsPerFrame && g_main_context_pending(nullptr); ++i)
        g_main_context_iteration(nullptr, FALSE);
}

void WpeWebView::ForwardInput()
{
    if (!visible) return;
    const engine::Input& input = GetWorld().GetInput();
    const engine::Screen& screen = GetWorld().GetScreen();
    const engine::Vec2 mouse = input.MousePosition();
    const int x = static_cast<int>(mouse.x) - marginLeft;
    const int y = screen.height - static_cast<int>(mouse.y) - marginTop;
    const bool inside = x >= 0 && y >= 0 && x < PixelWidth() && y < PixelHeight();
    // Event times in milliseconds of the world's clock.
    const auto time = static_cast<std::uint32_t>(GetWorld().GetTime().RealtimeSinceStartup() * 1000.0);
    if (inside && (x != native->pointerX || y != native->pointerY))
    {
        native->pointerX = x;
        native->pointerY = y;
        wpe_input_pointer_event motion{
            wpe_input_pointer_event_type_motion, time, x, y, 0, 0, native->buttons};
        Wpe().wpe_view_backend_dispatch_pointer_event(native->backend, &motion);
    }
    // Engine buttons 0, 1, 2 are left, right, middle; WPE numbers them 1, 2, 3.
    for (int button = 0; button < engine::Input::MouseButtons; ++button)
    {
        const bool down = input.GetMouseButtonDown(button);
        const bool up = input.GetMouseButtonUp(button);
        const std::uint32_t bit = wpe_input_pointer_modifier_button1 << button;
        if (down && inside)
        {
            native->focused = true;
            native->buttons |= bit;
        }
        else if (up && (native->buttons & bit))
        {
            native->buttons &= ~bit;
        }
        else
        {
            if (down) native->focused = false;
            continue;
        }
        wpe_input_pointer_event event{wpe_input_pointer_event_type_button,
                                      time,
                                      std::clamp(x, 0, PixelWidth() - 1),
                                      std::clamp(y, 0, PixelHeight() - 1),
                                      static_cast<std::uint32_t>(button + 1),
                                      down ? 1u : 0u,
                                      native->buttons};
        Wpe().wpe_view_backend_dispatch_pointer_event(native->backend, &event);
    }
    const engine::Vec2 scroll = input.MouseScrollDelta();
    if (inside && (scroll.x != 0.0f || scroll.y != 0.0f))
    {
        wpe_input_axis_2d_event wheel{};
        wheel.base.type = static_cast<wpe_input_axis_event_type>(wpe_input_axis_event_type_mask_2d |
                                                                 wpe_input_axis_event_type_motion_smooth);
        wheel.base.time = time;
        wheel.base.x = x;
        wheel.base.y = y;
        // One wheel step scrolls 40 pixels, away from the user moving the page down.
        wheel.x_axis = static_cast<double>(scroll.x) * 40.0;
        wheel.y_axis = static_cast<double>(-scroll.y) * 40.0;
        Wpe().wpe_view_backend_dispatch_axis_event(native->backend, &wheel.base);
    }
    if (!native->focused) return;
    std::uint32_t modifiers = 0;
    if (input.GetKey(engine::Key::LeftShift) || input.GetKey(engine::Key::RightShift))
        modifiers |= wpe_input_keyboard_modifier_shift;
    if (input.GetKey(engine::Key::LeftControl) || input.GetKey(engine::Key::RightControl))
        modifiers |= wpe_input_keyboard_modifier_control;
    if (input.GetKey(engine::Key::LeftAlt) || input.GetKey(engine::Key::RightAlt))
        modifiers |= wpe_input_keyboard_modifier_alt;
    auto press = [&](std::uint32_t keysym, bool pressed)
    {
        wpe_input_keyboard_event key{time, keysym, 0, pressed, modifiers};
        Wpe().wpe_view_backend_dispatch_keyboard_event(native->backend, &key);
    };
    for (const KeyMapping& mapping : specialKeys)
    {
        if (input.GetKeyDown(mapping.key)) press(mapping.keysym, true);
        if (input.GetKeyUp(mapping.key)) press(mapping.keysym, false);
    }
    const std::u16string typed = engine::Utf::ToUtf16(input.InputString());
    for (std::size_t i = 0; i < typed.size();)
    {
        const char32_t c = engine::Utf::NextCodePoint(typed, i);
        const std::uint32_t keysym = c == U'\b'                 ? XKB_KEY_BackSpace
                                     : c == U'\n' || c == U'\r' ? XKB_KEY_Return
                                                                : Wpe().xkb_utf32_to_keysym(c);
        if (keysym == XKB_KEY_NoSymbol) continue;
        press(keysym, true);
        press(keysym, false);
    }
}

void WpeWebView::Update()
{
    if (!native) return;
    Resize();
    ForwardInput();
    PumpWebKit();
    // Handled after WebKit's events, so a handler that closes the view never runs inside them.
    for (const std::string& error : std::exchange(native->errors, {}))
        engine::Log::Error(error);
    for (const std::string& part : std::exchange(native->refusedParts, {}))
        engine::Log::Warning("The page asked for a part from " + part + ", outside its place: refused");
    for (const std::string& link : std::exchange(native->externalLinks, {}))
    {
        engine::Log::Info("The page asked to open an address outside the app: " + OriginOf(link));
        externalLinkRequested.Raise(link, *this);
        if (!native) return;
    }
    if (!native) return;
    // A page of one colour throughout draws no other frame: it counts as drawn a while after
    // its load has finished.
    if (!pageDrawn && committed && !native->loading && framesReceived > 0 && !sheetOnly)
    {
        const double now = GetWorld().GetTime().RealtimeSinceStartup();
        if (loadFinishedAt < 0.0) loadFinishedAt = now;
        if (now - loadFinishedAt >= uniformPageWait) pageDrawn = true;
    }
    std::vector<std::string> messages = std::exchange(native->messages, {});
    const engine::Handle<WpeWebView> self(this);
    for (const std::string& message : messages)
    {
        if (!self.Get() || !handler) break;
        handler(message);
    }
}

void WpeWebView::LateUpdate()
{
    PlacePage();
}

void WpeWebView::OnDisable()
{
    if (native && native->buttons)
    {
        native->buttons = 0;
        native->focused = false;
    }
}

void WpeWebView::OnDestroy()
{
    if (!native) return;
    Native* n = native.release();
    n->owner = nullptr;
    g_signal_handlers_disconnect_by_data(n->view, n);
    WebKitUserContentManager* content = Wpe().webkit_web_view_get_user_content_manager(n->view);
    g_signal_handlers_disconnect_by_data(content, n);
    Wpe().webkit_user_content_manager_unregister_script_message_handler(content, handlerName);
    Wpe().webkit_user_content_manager_unregister_script_message_handler(content, partHandlerName);
    // Releasing the view releases its back end, which frees `n` (OnBackendDestroyed).
    g_object_unref(n->view);
    texture.reset();
}

} // namespace pelluvia

#else

namespace pelluvia
{

bool WpeWebView::Available(std::string& why)
{
    why = "this build has no WPE WebKit (libwpewebkit-1.1-dev was missing when it was configured)";
    return false;
}

void WpeWebView::Install()
{
    std::string why;
    Available(why);
    engine::Log::Warning("No web view: " + why);
    SetUnavailableReason(why);
    SetFactory({});
}

} // namespace pelluvia

#endif

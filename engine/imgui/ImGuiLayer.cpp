/*
 * Runs a Dear ImGui context through the world's frame phases. In the Input phase it asks whether a
 * frame is wanted, feeds input, starts the frame and withholds from the game what ImGui claims; in
 * the Tween phase handlers build windows, which are rendered and handed to an overlay with its own
 * camera and blocking colliders. Button flags carry over between frames, so FeedInput must read
 * them before TakeCapturedInput rewrites them. World objects are held by handle and rebuilt when
 * lost.
 */
#include "engine/imgui/ImGuiLayer.h"

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/imgui/ImGuiOverlay.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Texture.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <span>
#include <string>
#include <system_error>

namespace engine
{

namespace
{

// Just past a camera's near plane, in front of everything else it sees.
constexpr float overlayDepthPastNear = 0.01f;
// With a set-back of 1 and a depth of 0.01, the overlay lies 0.99 units short of the main camera's
// near plane and is clipped from its view.
static_assert(ImGuiLayer::overlayCameraSetBack > overlayDepthPastNear,
              "the overlay must lie behind the main camera's near plane");

// ImGui calls this for each thing it has to close when a handler left a window or a stack open.
// vsnprintf cuts a message at 255 characters and still terminates it.
void LogRecovery(void*, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log::Warning(std::string("ImGui: ") + text);
}

// KeyMap holds indices into KeysDown, which FeedInput fills by engine Key value. Both must use the
// same numbering, or shortcuts and text editing keys would read the wrong key.
void MapKeys(ImGuiIO& io)
{
    const auto map = [&io](ImGuiKey imguiKey, Key key) { io.KeyMap[imguiKey] = static_cast<int>(key); };
    map(ImGuiKey_Tab, Key::Tab);
    map(ImGuiKey_LeftArrow, Key::LeftArrow);
    map(ImGuiKey_RightArrow, Key::RightArrow);
    map(ImGuiKey_UpArrow, Key::UpArrow);
    map(ImGuiKey_DownArrow, Key::DownArrow);
    map(ImGuiKey_PageUp, Key::PageUp);
    map(ImGuiKey_PageDown, Key::PageDown);
    map(ImGuiKey_Home, Key::Home);
    map(ImGuiKey_End, Key::End);
    map(ImGuiKey_Insert, Key::Insert);
    map(ImGuiKey_Delete, Key::Delete);
    map(ImGuiKey_Backspace, Key::Backspace);
    map(ImGuiKey_Space, Key::Space);
    map(ImGuiKey_Enter, Key::Return);
    map(ImGuiKey_KeyPadEnter, Key::Return);
    map(ImGuiKey_Escape, Key::Escape);
    map(ImGuiKey_A, Key::A);
    map(ImGuiKey_C, Key::C);
    map(ImGuiKey_V, Key::V);
    map(ImGuiKey_X, Key::X);
    map(ImGuiKey_Y, Key::Y);
    map(ImGuiKey_Z, Key::Z);
}

// Root windows that take input, as placed by the frame just rendered.
template <class Fn>
void ForEachInputWindow(Fn&& fn)
{
    // Reads the window list of the current context, so the layer's own context must be current, as
    // EndImGuiFrame makes it. Hidden or input-less windows are passed over, since a collider there
    // would swallow presses that no window takes.
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    for (const ImGuiWindow* window : g.Windows)
        if (window->Active && !window->Hidden && !window->ParentWindow &&
            !(window->Flags & ImGuiWindowFlags_NoInputs))
            fn(*window);
}

} // namespace

// No font is baked here; that waits for the first ImGui frame or the first call of FontFor.
ImGuiLayer::ImGuiLayer(World& owner) : world(owner)
{
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names stop ImGui from reading or writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendRendererName = "engine overlay";
    io.BackendPlatformName = "engine input";
    // Tells ImGui that the renderer honours the vertex offset of each draw command, which lets one
    // list exceed 65,535 vertices with 16-bit indices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    MapKeys(io);
    ImGui::StyleColorsDark();
    if (previous) ImGui::SetCurrentContext(previous);
}

ImGuiLayer::~ImGuiLayer()
{
    // The context's font atlas goes with it, and with that the ImFont objects that fonts points
    // to.
    ImGui::DestroyContext(context);
}

ImGuiLayer& ImGuiLayer::Of(World& world)
{
    return world.GetOrAddSystem<ImGuiLayer>();
}

ImGuiOverlay* ImGuiLayer::Overlay() const
{
    return overlay.Get();
}

Camera* ImGuiLayer::OverlayCamera() const
{
    return overlayCamera.Get();
}

std::size_t ImGuiLayer::TriangleCount() const
{
    const ImGuiOverlay* drawn = overlay.Get();
    return drawn ? drawn->TriangleCount() : 0;
}

// Names are tried in order of preference, each with its own walk of the tree, so the first name
// found anywhere beats the second. Errors do not throw: a missing root or an unreadable folder
// ends the walk for that name and the next one is tried.
std::filesystem::path ImGuiLayer::DefaultFontFile()
{
    const std::filesystem::path root = "/usr/share/fonts";
    for (const char* name : {"NotoSans-Regular.ttf", "DejaVuSans.ttf"})
    {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->path().filename() == name) return it->path();
    }
    return {};
}

// Needs the layer's context to be current. Callers test fonts.empty() first, so the atlas is baked
// once.
void ImGuiLayer::BuildFonts()
{
    ImGuiIO& io = ImGui::GetIO();
    const std::filesystem::path file = DefaultFontFile();
    if (file.empty())
        Log::Warning("ImGuiLayer: no Noto Sans font found; the developer windows show Latin only");
    for (const float size : fontSizes)
    {
        // A file that yields no font is replaced by ImGui's own at the same size. Thus fonts holds
        // one entry per size in ascending order, on which FontFor's search and the index below
        // rely.
        ImFont* font = nullptr;
        if (!file.empty())
            font =
                io.Fonts->AddFontFromFileTTF(file.c_str(), size, nullptr, io.Fonts->GetGlyphRangesCyrillic());
        if (!font)
        {
            ImFontConfig config;
            config.SizePixels = size;
            font = io.Fonts->AddFontDefault(&config);
        }
        fonts.push_back(font);
    }
    // Text drawn without a pushed font uses the second size, 20 pixels.
    io.FontDefault = fonts[1];
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // This call bakes the atlas, so all fonts must be added before it. The pixels belong to the
    // atlas and last until ClearTexData.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    fontTexture = std::make_shared<Texture>(width, height, TextureFormat::RGBA32);
    fontTexture->name = "ImGui font atlas";
    std::span<std::uint8_t> raw = fontTexture->RawData();
    // Four bytes per pixel. In an atlas 256 rows high, row 0 is copied to texture row 255.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Engine rows run bottom-up.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels + static_cast<std::size_t>(y) * row, row,
                    raw.begin() +
                        static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row));
    fontTexture->MarkDirty(fontTexture->Bounds());
    fontTexture->Apply();
    // ImGui keeps only the raw pointer, so the fontTexture member must keep the texture alive
    // while draw data may refer to it.
    io.Fonts->SetTexID(fontTexture.get());
    io.Fonts->ClearTexData();
}

// Works before the first frame, since it selects the context and bakes the fonts itself. Asking
// for 24 pixels gives the 28-pixel font at a scale of about 0.857; 60 gives the 40-pixel font at
// 1.5. Zero or less gives the smallest font at scale 1.
ImFont* ImGuiLayer::FontFor(float pixels, float& scale)
{
    ImGui::SetCurrentContext(context);
    if (fonts.empty()) BuildFonts();
    ImFont* chosen = fonts.back();
    for (ImFont* font : fonts)
        if (font->FontSize >= pixels)
        {
            chosen = font;
            break;
        }
    scale = pixels > 0.0f ? pixels / chosen->FontSize : 1.0f;
    return chosen;
}

// Looks in the smallest font only. The plain FindGlyph would return a replacement glyph for a
// missing character, so its result could not tell the two cases apart.
bool ImGuiLayer::HasGlyph(unsigned int codepoint) const
{
    return !fonts.empty() && fonts.front()->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) != nullptr;
}

void ImGuiLayer::OnPhase(FramePhase phase)
{
    // During teardown no signal is raised and no object is created.
    if (world.IsTearingDown()) return;
    if (phase == FramePhase::Input)
    {
        bool open = false;
        // The flag starts false, so without a handler there is no frame. Testing hadFrame makes
        // the clean-up run once after the last frame, not on every idle one.
        openAsked.Raise(open);
        if (open)
            BeginImGuiFrame();
        else if (hadFrame)
            EndWithoutFrame();
    }
    else if (phase == FramePhase::Tween && frameActive)
    {
        EndImGuiFrame();
    }
}

// The order matters: NewFrame needs baked fonts, and it works out from the fed input whether ImGui
// wants the pointer or keyboard. TakeCapturedInput reads those answers, so it comes last.
void ImGuiLayer::BeginImGuiFrame()
{
    ImGui::SetCurrentContext(context);
    if (fonts.empty()) BuildFonts();
    FeedInput();
    ImGui::NewFrame();
    frameActive = true;
    hadFrame = true;
    TakeCapturedInput();
}

void ImGuiLayer::EndImGuiFrame()
{
    // Other code may have selected another context since the Input phase.
    ImGui::SetCurrentContext(context);
    windowsDrawn.Raise();
    // Closes whatever the handlers left open, which Render would otherwise stumble over.
    ImGui::ErrorCheckEndFrameRecover(LogRecovery, nullptr);
    ImGui::Render();
    frameActive = false;
    // The overlay must exist before it is given the draw data. PlaceBlockers comes last because
    // each collider copies the layer that PlaceOverlay has just given their root.
    EnsureOverlay();
    overlay->SetDrawData(ImGui::GetDrawData());
    PlaceOverlay();
    PlaceBlockers();
}

// Undoes what the last ImGui frame left in the world. The objects are switched off, not destroyed,
// so the next frame can use them again.
void ImGuiLayer::EndWithoutFrame()
{
    hadFrame = false;
    pointerCaptured = keyboardCaptured = false;
    requeued = {};
    releaseNext = {};
    if (ImGuiOverlay* drawn = overlay.Get()) drawn->Clear();
    // Nothing to draw: no pass of its own either.
    if (Camera* camera = overlayCamera.Get()) camera->SetEnabled(false);
    for (const Handle<Object>& blocker : blockers)
        if (Object* object = blocker.Get()) object->SetActive(false);
}

void ImGuiLayer::FeedInput()
{
    ImGuiIO& io = ImGui::GetIO();
    const Input& input = world.GetInput();
    const Screen& screen = world.GetScreen();
    const float height = static_cast<float>(screen.height);
    io.DisplaySize = ImVec2(static_cast<float>(screen.width), height);
    // ImGui rejects a time step of zero after its first frame, so 0.1 ms is the floor.
    io.DeltaTime = std::max(world.GetTime().unscaledDeltaTime, 1e-4f);
    const Vec2 mouse = input.MousePosition();
    // Engine y runs up and ImGui's runs down: on a screen 1080 pixels high, 1000 becomes 80.
    io.MousePos = ImVec2(mouse.x, height - mouse.y);
    for (int b = 0; b < 3; ++b)
    {
        const bool held = input.GetMouseButton(b);
        // A click within frame 1 is reported as held there and sets releaseNext; in frame 2 the
        // button reads as up unless it is really held. Another quick click in frame 2 is passed
        // over, as reporting it would hide the release of the first.
        const bool quickBefore = releaseNext[b];
        releaseNext[b] = false;
        bool pressed = held;
        // Pressed and released within one frame: ImGui reads held states only, so it sees one
        // frame held; a "down" of a button queued again after a reset is no new press.
        if (input.GetMouseButtonDown(b) && !held && !requeued[b] && !quickBefore)
        {
            pressed = true;
            releaseNext[b] = true;
        }
        io.MouseDown[b] = pressed;
    }
    io.MouseWheel = input.MouseScrollDelta().y;
    io.MouseWheelH = input.MouseScrollDelta().x;
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        io.KeysDown[k] = input.GetKey(static_cast<Key>(k));
    io.KeyCtrl = input.GetKey(Key::LeftControl) || input.GetKey(Key::RightControl);
    io.KeyShift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
    io.KeyAlt = input.GetKey(Key::LeftAlt) || input.GetKey(Key::RightAlt);
    io.KeySuper = false;
    std::string typed = input.InputString();
    // Backspace and Enter already reach ImGui as keys, so their characters are left out of the
    // typed text.
    std::erase_if(typed, [](char c) { return c == '\b' || c == '\n'; });
    if (!typed.empty()) io.AddInputCharactersUTF8(typed.c_str());
}

void ImGuiLayer::TakeCapturedInput()
{
    const ImGuiIO& io = ImGui::GetIO();
    pointerCaptured = io.WantCaptureMouse;
    keyboardCaptured = io.WantCaptureKeyboard;
    Input& input = world.GetInput();
    // The state is copied before the reset wipes it, because the buttons still held are queued
    // again afterwards.
    std::array<bool, 3> held{};
    bool pointerBusy = input.MouseScrollDelta() != Vec2(0.0f) || input.TouchCount() > 0;
    for (int b = 0; b < 3; ++b)
    {
        held[b] = input.GetMouseButton(b);
        // A release counts as well, so the game does not get the end of a press that a window
        // took.
        pointerBusy = pointerBusy || held[b] || input.GetMouseButtonDown(b) || input.GetMouseButtonUp(b);
    }
    bool keysBusy = !input.InputString().empty() || input.AnyKeyDown();
    for (int k = 1; k < static_cast<int>(Key::Count) && !keysBusy; ++k)
        keysBusy = input.GetKey(static_cast<Key>(k)) || input.GetKeyUp(static_cast<Key>(k));
    // This frame's "down" of a queued button is ours, also when the button is let go away from
    // any window: the game must not read it as a tap there.
    const bool queuedDown = std::find(requeued.begin(), requeued.end(), true) != requeued.end();
    requeued = {};
    // A pointer that merely hovers over a window takes nothing, so Input stays as it is.
    if (!(pointerCaptured && pointerBusy) && !queuedDown && !(keyboardCaptured && keysBusy)) return;
    input.Reset();
    if (!pointerCaptured && !queuedDown) return;
    // In a drag, each frame's reset is followed by a new queued press, and requeued marks it for
    // the next frame. There FeedInput does not count it as a click, and queuedDown forces another
    // reset even if the pointer has left the window. Once the button is up, nothing is queued and
    // the chain ends.
    for (int b = 0; b < 3; ++b)
        if (held[b])
        {
            input.InjectMouseButton(b, true);
            requeued[b] = true;
        }
}

// All or nothing: if the overlay, its camera or the blockers' root is gone, the survivors are
// destroyed and the whole set is made anew. The blockers list is emptied too, as its handles
// belong to the old root.
void ImGuiLayer::EnsureOverlay()
{
    if (overlay && overlayCamera && blockerRoot) return;
    for (const Handle<Object>& stale : {overlayObject, cameraObject, blockerRoot})
        if (Object* object = stale.Get()) world.DestroyImmediate(*object);
    Object& object = world.CreateObject("ImGuiOverlay");
    object.SetLayer(overlayLayer);
    overlay = object.AddComponent<ImGuiOverlay>();
    overlayObject = object;
    Object& eye = world.CreateObject("ImGuiCamera");
    Camera& camera = eye.AddComponent<Camera>();
    camera.clearColor = false;
    camera.cullingMask = 1u << overlayLayer;
    overlayCamera = camera;
    cameraObject = eye;
    blockerRoot = world.CreateObject("ImGuiBlockers");
    blockers.clear();
}

void ImGuiLayer::PlaceOverlay()
{
    Object* object = overlayObject.Get();
    Object* eye = cameraObject.Get();
    Camera* own = overlayCamera.Get();
    Object* blockersAt = blockerRoot.Get();
    if (!object || !eye || !own || !blockersAt) return;
    const Camera* main = world.MainCamera();
    // Without another camera there is no view to copy. Copying its own would move this camera one
    // set-back further away every frame.
    if (!main || main == own)
    {
        own->SetEnabled(false);
        return;
    }
    // This camera is left out of the maximum, or its depth would grow by 1 each frame.
    float topDepth = main->depth;
    for (const Camera* other : world.Cameras())
        if (other != own) topDepth = std::max(topDepth, other->depth);
    own->depth = topDepth + 1.0f;
    own->orthographicSize = main->orthographicSize;
    own->nearClip = main->nearClip;
    own->farClip = main->farClip;
    own->viewport = main->viewport;
    own->SetAspect(main->Aspect());
    own->SetEnabled(true);

    const Object& mainObject = main->GetObject();
    const float height = static_cast<float>(world.GetScreen().height);
    const float unitsPerPixel = main->UnitsPerPixel();
    // One local unit of the overlay and of the colliders' root then equals one screen pixel.
    const Vec3 pixelScale{unitsPerPixel, unitsPerPixel, 1.0f};
    eye->SetPosition(mainObject.Position() - mainObject.Forward() * overlayCameraSetBack);
    eye->SetRotation(mainObject.Rotation());
    // Screen y runs up here, so (0, height) is the upper-left corner, ImGui's origin. The
    // conversion uses this camera's lens and position, so both are set first.
    object->SetPosition(own->ScreenToWorldPoint({0.0f, height, own->nearClip + overlayDepthPastNear}));
    object->SetRotation(mainObject.Rotation());
    object->SetLocalScale(pixelScale);

    blockersAt->SetPosition(main->ScreenToWorldPoint({0.0f, height, main->nearClip + overlayDepthPastNear}));
    blockersAt->SetRotation(mainObject.Rotation());
    blockersAt->SetLocalScale(pixelScale);
    // Finds the lowest layer in the mask: a mask of binary 100 gives 2. An empty mask stops at 31.
    int layer = 0;
    while (layer < 31 && !((main->cullingMask >> layer) & 1u))
        ++layer;
    blockersAt->SetLayer(layer);
}

// The colliders form a pool that is filled from the front. It grows when all are in use, and a
// slot whose object was destroyed gets a new one in place.
void ImGuiLayer::PlaceBlockers()
{
    Object* object = blockerRoot.Get();
    if (!object) return;
    std::size_t used = 0;
    const auto block = [&](ImVec2 pos, ImVec2 size)
    {
        if (used == blockers.size() || !blockers[used])
        {
            Object& blocker = world.CreateObject("ImGuiBlocker", object);
            blocker.AddComponent<BoxCollider2D>();
            if (used == blockers.size())
                blockers.emplace_back(blocker);
            else
                blockers[used] = blocker;
        }
        Object& blocker = *blockers[used++].Get();
        blocker.SetLayer(object->Layer());
        blocker.SetActive(true);
        auto* box = blocker.GetComponent<BoxCollider2D>();
        box->size = {size.x, size.y};
        // The offset is the centre of the box, with y turned upwards: a window at (100, 50) of 200
        // by 80 gives (200, -90).
        box->offset = {pos.x + size.x * 0.5f, -(pos.y + size.y * 0.5f)};
    };
    ForEachInputWindow([&](const ImGuiWindow& window) { block(window.Pos, window.Size); });
    // A button held since a press on a window is queued again each frame: wherever the pointer
    // goes meanwhile, that "down" must not reach a collider of the game.
    if (std::find(requeued.begin(), requeued.end(), true) != requeued.end())
        block({0.0f, 0.0f}, ImGui::GetIO().DisplaySize);
    // If the last frame used five colliders and this one three, the other two are switched off so
    // they stop blocking where no window is.
    for (std::size_t i = used; i < blockers.size(); ++i)
        if (Object* blocker = blockers[i].Get()) blocker->SetActive(false);
}

} // namespace engine

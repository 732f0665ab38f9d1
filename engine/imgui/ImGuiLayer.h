#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

struct ImFont;
struct ImGuiContext;

namespace engine
{

class Camera;
class ImGuiOverlay;
class Object;
class Texture;
class World;

// Immediate-mode developer windows (Dear ImGui) on the engine: one ImGui context per world,
// fed from the world's Input and drawn by the Renderer through an overlay object that a camera
// of its own draws after every other camera, so the windows cover everything the app draws,
// whatever its cameras, sorting orders and masks. It knows nothing of the app.
//
// Frame hook, inside the world's frame order (engine/README.md):
//   FramePhase::Input  openAsked is raised; when no handler sets its flag, this frame has no
//                      ImGui frame at all (nothing is computed, the overlay draws nothing and
//                      input passes untouched), so a still screen costs nothing more. Else the
//                      frame's input goes to ImGui and NewFrame runs; input that ImGui takes
//                      is then removed from the world's Input (see below).
//   Update, routines   ImGui:: calls are valid from here ...
//   FramePhase::Tween  ... windowsDrawn is raised (the place to build windows), then Render:
//                      the geometry is clipped to its clip rectangles and handed to the overlay.
//   FramePhase::Draw   the Renderer draws the overlay; identical geometry lets it rest. In a
//                      frame without an ImGui frame the overlay's camera is off.
//
// Input taken by a window: when ImGui wants the pointer (it hovers a window or a press began
// on one) and a button, the wheel or a touch is in use, or ImGui wants the keyboard while a
// key or text is in use, the world's Input is reset for the rest of the frame, so Update, the
// pointer facade and later pointer dispatch see nothing; held buttons are queued again for the
// next frame so that drags go on. For pointer dispatch that runs before this system, blocking
// colliders (BoxCollider2D, nearest to the camera) lie over the windows, and over the whole
// screen while a button pressed on a window is held. Keys held while a window takes the
// pointer read as released until pressed again.
//
// The overlay's camera "ImGuiCamera" copies the main camera's view from a step behind it
// (overlayCameraSetBack), with a depth above every other camera's, no colour clear and only
// overlayLayer in its culling mask. The overlay lies just past that camera's near plane, which
// is behind the main camera's near plane, so the main camera never draws it. The blocking
// colliders lie in front of the main camera on its first visible layer, where pointer dispatch
// finds them.
//
// Pixels are screen pixels (ImGui's origin at the upper-left corner, y down); the overlay
// assumes an orthographic main camera. The font is Noto Sans (Latin and Cyrillic)
// baked at fontSizes, Dear ImGui's own font when the file is missing (a logged warning).
// Main thread only. Owned by the world: ImGuiLayer::Of(world).
class ImGuiLayer final : public FrameSystem
{
public:
    static constexpr std::array<float, 4> fontSizes{13.0f, 20.0f, 28.0f, 40.0f};
    // The layer that only the overlay's camera draws (the app draws nothing on it).
    static constexpr int overlayLayer = 31;
    // How far behind the main camera the overlay's camera stands, in world units along the
    // view: more than the overlay's distance past the near plane.
    static constexpr float overlayCameraSetBack = 1.0f;

    explicit ImGuiLayer(World& world);
    ~ImGuiLayer() override;
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // The world's layer, added on first use.
    static ImGuiLayer& Of(World& world);

    // Raised first thing in every frame: a handler sets the flag to have an ImGui frame.
    Signal<bool&> openAsked;
    // Raised inside the ImGui frame, in FramePhase::Tween: handlers build their windows.
    Signal<> windowsDrawn;

    // This frame has an ImGui frame (from FramePhase::Input on).
    bool FrameActive() const { return frameActive; }
    // ImGui took this frame's pointer or keyboard input away from the game.
    bool PointerCaptured() const { return pointerCaptured; }
    bool KeyboardCaptured() const { return keyboardCaptured; }
    // Triangles the overlay draws for the last ImGui frame (0 without one).
    std::size_t TriangleCount() const;
    ImGuiOverlay* Overlay() const;
    // The camera that draws the overlay; null before the first ImGui frame.
    Camera* OverlayCamera() const;

    // The baked font nearest above `pixels` (the largest when none) and the scale that makes
    // it `pixels` tall: PushFont it, and SetWindowFontScale(scale) inside the window.
    ImFont* FontFor(float pixels, float& scale);
    // Whether the font shows this character (after the first frame).
    bool HasGlyph(unsigned int codepoint) const;

    // The font file used: Noto Sans under /usr/share/fonts, empty when none is found.
    static std::filesystem::path DefaultFontFile();

    void OnPhase(FramePhase phase) override;

private:
    void BeginImGuiFrame();
    void EndImGuiFrame();
    void FeedInput();
    void TakeCapturedInput();
    void BuildFonts();
    void EnsureOverlay();
    void PlaceOverlay();
    void PlaceBlockers();
    void EndWithoutFrame();

    World& world;
    ImGuiContext* context = nullptr;
    std::shared_ptr<Texture> fontTexture;
    std::vector<ImFont*> fonts;
    Handle<Object> overlayObject;
    Handle<ImGuiOverlay> overlay;
    Handle<Object> cameraObject;
    Handle<Camera> overlayCamera;
    // The blocking colliders' parent, in front of the main camera.
    Handle<Object> blockerRoot;
    std::vector<Handle<Object>> blockers;
    bool frameActive = false;
    bool hadFrame = false;
    bool pointerCaptured = false;
    bool keyboardCaptured = false;
    // Buttons queued again after a reset: their next "down" is no new press.
    std::array<bool, 3> requeued{};
    // A press and release within one frame: ImGui sees it held for one frame, released next.
    std::array<bool, 3> releaseNext{};
};

} // namespace engine

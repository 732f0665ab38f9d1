#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RectInt.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine
{

class Camera;
class Drawable;
class Object;
class RenderTexture;
class Texture;
class World;

// The drawing service: in FramePhase::Draw it polls the back end's window events, then
// draws every enabled camera (render-texture cameras first, then the screen's, each by
// ascending depth) in the order engine/README.md ("Drawing") gives, and shows the frame.
// Renderers wholly outside a camera's view, or wholly behind a rectangular mask, are
// skipped before they reach the back end. Owned by the world:
//   world.GetOrAddSystem<Renderer>()                  headless
//   world.AddSystem<Renderer>(world, GlBackend::Create(options))
class Renderer final : public FrameSystem
{
public:
    struct FrameStats
    {
        int cameras = 0;
        int drawn = 0;  // renderers drawn, all cameras (masks included)
        int culled = 0; // renderers skipped: out of view or behind a mask
        int commands = 0;
        int vertices = 0;
    };
    struct DrawRecord
    {
        Handle<Drawable> drawable;
        int camera = 0; // index among the frame's cameras
        bool mask = false;
    };

    explicit Renderer(World& world);
    // A null back end means headless.
    Renderer(World& world, std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;

    RenderBackend& Backend() const { return *backend; }
    void OnPhase(FramePhase phase) override;

    // Draws all cameras and shows the frame now (the draw phase calls it).
    void DrawFrame();
    // Draws one camera into `target` now, whatever the camera's own target.
    void RenderCamera(Camera& camera, RenderTexture& target);

    // ---- reading pixels back (e.g. from a routine after co_await EndOfFrame()) ----
    // Copies `block` of the last frame into `into` at (destX, destY) and applies it.
    bool ReadScreenPixels(Texture& into, const RectInt& block, int destX = 0, int destY = 0);
    // The whole last frame as a new RGBA32 texture; nullptr on failure.
    std::shared_ptr<Texture> CaptureScreen();
    bool ReadPixels(const RenderTexture& source, Texture& into, const RectInt& block, int destX = 0,
                    int destY = 0);

    // ---- what the last frame did (tests, developer console) ----
    const FrameStats& Stats() const { return stats; }
    // Every renderer drawn, in drawing order per camera, masks first.
    const std::vector<DrawRecord>& DrawOrder() const { return drawOrder; }

private:
    struct Item;
    struct Group;

    void Collect();
    void Walk(Object& object, int group, std::uint32_t& counter);
    void DrawCamera(Camera& camera, RenderTexture* target, int cameraIndex);
    // Reads `block` of `source` (the screen when null) into `into` and applies it; logs
    // `failure` when the block does not fit.
    bool ReadBack(const RenderTexture* source, Texture& into, const RectInt& block, int destX, int destY,
                  std::string_view failure);

    World& world;
    std::unique_ptr<RenderBackend> backend;
    DrawList list;
    std::vector<Item> items;
    std::vector<Group> groups;
    FrameStats stats;
    std::vector<DrawRecord> drawOrder;
};

} // namespace engine

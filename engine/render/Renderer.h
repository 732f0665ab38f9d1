#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "engine/render/BuildCache.h"
#include "engine/render/BuildKey.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/DrawList.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RectInt.h"
#include "engine/render/TextureStamp.h"

#include <memory>
#include <optional>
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
// skipped before they reach the back end.
//
// Every frame is built in full (so Stats and DrawOrder always describe it), but it reaches the
// back end only when something drawn changed since the frame last shown: any camera's pass
// (view, projection, viewport, background, target), any vertex, index or draw state, any
// texture's stamp (TextureStamp) or pending pixels, the screen size, a RenderCamera call, or the
// back end's redraw request (window exposed or resized). Otherwise the frame is skipped: nothing
// is drawn or shown, and the last frame stays on screen and readable. So is a frame whose every
// change lies wholly under an opaque item drawn after it that stands as shown (a pulse under a
// page opened over it); the next frame is then told from the frame shown. A back end that holds
// a drawn frame back (RenderBackend::ShowFrame) shows it once the next frame is built, drawn or
// skipped, so that the device draws one frame while the next one is updated and built. With a
// back end that draws pixels, drawables that draw the same as in their last frame are shown
// from their picture (PictureCache). Drawables that write a build key are built only when it, their
// transform or the camera changed; otherwise their last triangles are written again (BuildCache),
// or not at all where their kept box is out of view or behind a mask.
// Before a frame's geometry reaches the back end, runs of one draw
// state are drawn together where no pixel can change (DrawBatcher; only for frames drawn, and
// Stats().commands counts what is drawn); DrawOrder keeps the order the renderers were sorted
// in. Owned by the world:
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
        int pictures = 0;     // drawables shown from their picture
        bool skipped = false; // nothing drawn had changed: neither drawn nor shown
        // Pixels of the screen the frame drew (0 when skipped or thinned; the whole screen
        // unless only a region changed).
        long long redrawnPixels = 0;
        // Of those, the pixels of the parts that changed, each counted once however far apart
        // they lie: a small decoration and a pointing hand at opposite corners redraw the
        // rectangle holding both, yet change only their own pixels.
        long long changedPixels = 0;
        bool thinned = false; // changed, but left undrawn by the screen draw interval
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

    // With `interval` > 1, a changed frame of screen cameras alone reaches the back end only every
    // `interval`-th frame; those between are built but not drawn. For runs that nobody watches,
    // where the software rasterizer would take most of the time. Frames that draw into render
    // textures, upload pixels, fill pictures or were asked to redraw are always drawn, and
    // reading the screen first draws the frame left undrawn, as the objects stand then. 1 (the default) draws
    // every frame.
    void SetScreenDrawInterval(int interval) { screenDrawInterval = interval < 1 ? 1 : interval; }
    // The pictures kept of drawables, for tests.
    const PictureCache& Pictures() const { return pictures; }

    // ---- the old ways, for benchmarks that compare: all are on by default ----
    void SetPictureCache(bool on) { usePictures = on; }
    void SetSkipUnchangedFrames(bool on) { skipUnchanged = on; }
    void SetBuildCache(bool on)
    {
        useBuildCache = on;
        builds.Clear();
    }
    // Each camera's renderers are sorted again only when one of them, its depth or its group
    // changed since the camera's last frame; off sorts every frame.
    void SetReuseSortedOrder(bool on) { reuseSortedOrder = on; }
    // With a back end that keeps its frame, a frame in which only some renderers changed
    // redraws only the screen rectangle they covered before and cover now.
    void SetRedrawChangedRegion(bool on) { redrawChangedRegion = on; }

    // ---- what the last frame did (tests, developer console) ----
    const FrameStats& Stats() const { return stats; }
    // Every renderer drawn, in drawing order per camera, masks first.
    const std::vector<DrawRecord>& DrawOrder() const { return drawOrder; }

private:
    struct Item;
    struct Group;
    struct DrawnMask
    {
        std::uint64_t print = 0;
        Vec2 lo{0.0f};
        Vec2 hi{0.0f};
        float nearZ = 0.0f; // the view z of its nearest point: it hides what lies farther
        friend bool operator==(const DrawnMask&, const DrawnMask&) = default;
    };
    // One camera's pass and geometry in a frame.
    struct CameraFrame
    {
        CameraPass pass;
        DrawList list;
        // What each renderer drew, for regrouping the list before it is drawn, and the list's
        // indices and commands as built, which the next frame compares with its own: kept
        // apart only when regrouping may change the list (`builtKept`), else the list's own.
        std::vector<DrawBatcher::Item> items;
        // Per item, who drew it and a hash of what it drew (vertices, indices, draw states),
        // which tell the items that changed since the frame last shown.
        std::vector<const Drawable*> owners;
        std::vector<std::uint64_t> prints;
        // Each mask drawn, in drawing order: a hash of its geometry and its box in view space,
        // which tell where a mask that changed hides or shows what lies behind it.
        std::vector<DrawnMask> masks;
        // The indices of the masks drawn in scene order, in drawing order (their boxes unused).
        std::vector<DrawBatcher::Item> sceneMasks;
        // The half sizes of the camera's view (world units) and its world-to-view matrix.
        Vec2 viewHalf{0.0f};
        Mat4 view{1.0f};
        bool regroup = false;
        bool builtKept = false;
        std::vector<std::uint32_t> builtIndices;
        std::vector<DrawCommand> builtCommands;
        const std::vector<std::uint32_t>& BuiltIndices() const
        {
            return builtKept ? builtIndices : list.indices;
        }
        const std::vector<DrawCommand>& BuiltCommands() const
        {
            return builtKept ? builtCommands : list.commands;
        }
    };

    // What the draw order of one renderer depends on (BuildCamera's sort).
    struct SortKey
    {
        const Drawable* drawable = nullptr;
        int sortingOrder = 0;
        std::uint32_t groupOrder = 0;
        int group = 0;
        float outerZ = 0.0f; // the renderer's view z, or its overriding canvas's
        float z = 0.0f;
        std::uint32_t order = 0;
        bool overriding = false;
        bool mask = false;
        friend bool operator==(const SortKey&, const SortKey&) = default;
    };
    // One camera's renderers as last sorted: their keys in hierarchy order, and the positions
    // among them in drawing order.
    struct SortedOrder
    {
        std::vector<SortKey> keys;
        std::vector<std::uint32_t> order;
    };

    void Collect();
    void Walk(Object& object, int group, std::uint32_t& counter);
    // Builds the camera's pass into `out`, its drawables shown from their pictures if `pictured`
    // and written from their last build where it stands if `cached`.
    void BuildCamera(Camera& camera, RenderTexture* target, int cameraIndex, CameraFrame& out, bool pictured,
                     bool cached);
    // Stamps the textures of the frame built in `frames`; false when one has pixels waiting.
    bool StampTextures();
    // True when the frame built in `frames` draws what the last frame shown drew.
    bool SameAsShown() const;
    // A texture that draws other pixels than in the last frame shown, and its texels that
    // changed (empty: all of them).
    struct ChangedTexture
    {
        const Texture* texture = nullptr;
        RectInt texels;
    };
    // The textures of the frame built in `frames` that draw other pixels than in the last frame
    // shown: pixels waiting for upload (their texels the upload's rectangle), or a stamp
    // (TextureStamp) unlike the one shown. Textures new to the frame are not among them: only
    // the items using them changed.
    std::vector<ChangedTexture> ChangedTextures() const;
    // Whether the command draws with one of the `changed` textures (as its texture or its mask).
    static bool DrawsChanged(const DrawCommand& command, const std::vector<ChangedTexture>& changed);
    // The screen rectangle (pixels, rows bottom-up) the frame built in `frames` must redraw over
    // the last frame shown: where its changed items were and are, and the items drawing with a
    // changed texture, or the whole screen when more than items changed (cameras, masks, the
    // renderers drawn). With `mayHide`, an item's place that lies wholly under an opaque part of
    // an item drawn after it, which stands as shown, is left out (MarkHidden); nullopt when all
    // that changed is hidden so. `changedPixels` gets the pixels of the changed parts themselves
    // (FrameStats::changedPixels).
    std::optional<RectInt> ChangedRegion(int width, int height, bool mayHide, long long& changedPixels) const;
    // A place of an item drawn in both frames that changed: its screen pixels in the frame built
    // (`inNow`) or in the frame shown, at `index` among that frame's items.
    struct ItemChange
    {
        RectInt pixels;
        bool inNow = true;
        std::size_t index = 0;
        bool hidden = false;
    };
    // Marks the changes that lie wholly under quads of `now`'s standing items (those whose
    // `shownIndex` is not negative: drawn as in `then`, at that index) drawn after the change in
    // the change's frame, where each quad is an opaque rectangle facing the camera (opaque
    // vertices and texels, a plain shader, no additive blend, no changed texture) that no mask
    // of either frame may hide there. What the screen shows there stays as it was.
    static void MarkHidden(const CameraFrame& now, const CameraFrame& then,
                           const std::vector<std::ptrdiff_t>& shownIndex,
                           const std::vector<ChangedTexture>& changedTextures,
                           std::vector<ItemChange>& changes);
    // The screen pixels an item of `frame` may touch (FrameStats::redrawnPixels' unit).
    static RectInt ItemPixels(const CameraFrame& frame, const DrawBatcher::Item& item);
    // The screen box (pixels, rows bottom-up, not rounded) of a box in `frame`'s view space; false
    // when the camera's view is empty.
    static bool ScreenBox(const CameraFrame& frame, Vec2 lo, Vec2 hi, Vec2& screenLo, Vec2& screenHi);
    // What the back end draws of `frame` when only `redraw` of the screen is drawn: the items
    // that can touch it (and every mask), with their own vertices alone, so that a small change
    // does not hand the device the whole screen's geometry to upload and cull; the frame's own
    // list when all of its viewport is drawn.
    const DrawList& ListFor(const CameraFrame& frame, const RectInt& redraw);
    // Builds the frame and shows it, unless it is unchanged or, with `mayThin`, falls between
    // the screen draw interval's frames.
    void Draw(bool mayThin);
    // Ends a frame that is neither drawn nor shown: the last frame shown stays on screen.
    void KeepShownFrame();
    // Keeps the frame's list as built, then regroups it for drawing (DrawBatcher) and counts
    // its commands into the stats.
    void Regroup(CameraFrame& frame);
    // Reads `block` of `source` (the screen when null) into `into` and applies it; logs
    // `failure` when the block does not fit.
    bool ReadBack(const RenderTexture* source, Texture& into, const RectInt& block, int destX, int destY,
                  std::string_view failure);

    World& world;
    std::unique_ptr<RenderBackend> backend;
    // This frame's cameras (the first frameCount) and those of the frame last shown.
    std::vector<CameraFrame> frames;
    std::size_t frameCount = 0;
    std::vector<CameraFrame> shown;
    std::size_t shownCount = 0;
    std::vector<TextureStamp> stamps;
    std::vector<TextureStamp> shownStamps;
    int shownWidth = -1;
    int shownHeight = -1;
    bool redrawNext = true;
    PictureCache pictures;
    BuildCache builds;
    BuildKey buildKey;
    bool usePictures = true;
    bool useBuildCache = true;
    bool skipUnchanged = true;
    bool redrawChangedRegion = true;
    int screenDrawInterval = 1;
    int framesSinceShown = 0;
    // The frame in `frames` was built but left undrawn by the interval.
    bool builtUnshown = false;
    std::vector<Item> items;
    std::vector<Group> groups;
    // Per camera index; and the renderers to sort with their keys, reused from frame to frame.
    std::vector<SortedOrder> sortedOrders;
    std::vector<const Item*> sortInput;
    std::vector<SortKey> sortKeys;
    bool reuseSortedOrder = true;
    DrawBatcher batcher;
    DrawList partialList;
    FrameStats stats;
    std::vector<DrawRecord> drawOrder;
};

} // namespace engine

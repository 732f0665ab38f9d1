#include "engine/render/Renderer.h"

#include "engine/core/Camera.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/Canvas.h"
#include "engine/render/DepthMask.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/Drawable.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace engine
{

struct Renderer::Item
{
    Drawable* drawable = nullptr;
    int group = 0;
    std::uint32_t order = 0; // hierarchy order: depth first, components in order
};

struct Renderer::Group
{
    int sortingOrder = 0;
    bool overriding = false;
    Object* canvas = nullptr;
    std::uint32_t order = 0;
};

namespace
{
// A mask whose surface is an axis-aligned rectangle facing the camera, in view space.
struct MaskRect
{
    Vec2 lo;
    Vec2 hi;
    float z;
};

constexpr float depthEpsilon = 1e-4f;

// A frame redraws its changed region alone while that covers at most this share of the screen;
// beyond it the whole screen costs little more.
constexpr float partialRedrawShare = 0.5f;

// The most changed parts a frame counts apart (FrameStats::changedPixels).
constexpr std::size_t maxChangedParts = 32;

// The most places of changed items a frame looks for under opaque items that stand, and the most
// opaque quads each may lie under.
constexpr std::size_t maxHiddenTests = 64;
constexpr std::size_t maxCoverPieces = 16;

long long Area(const RectInt& r)
{
    return r.Empty() ? 0 : static_cast<long long>(r.width) * r.height;
}

// An FNV-1a-like hash over bytes, continuing from `hash`, eight bytes a step (every frame hashes
// every drawn vertex): each step is a bijection of the hash and of the word, so two byte runs
// of one length that differ in one word always hash apart.
std::uint64_t HashBytes(std::uint64_t hash, const void* data, std::size_t size)
{
    constexpr std::uint64_t prime = 1099511628211ull;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t))
    {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        hash = (hash ^ word) * prime;
        // The product's high bits reach the low ones, which later words' products depend on.
        hash ^= hash >> 32;
    }
    for (; i < size; ++i)
        hash = (hash ^ bytes[i]) * prime;
    return hash;
}

constexpr std::uint64_t hashSeed = 14695981039346656037ull;

// What the geometry written since `mark` draws: its vertices, its indices relative to its first
// vertex and the states of the commands it was written under.
std::uint64_t PrintSince(const DrawList& list, const DrawBuilder::Mark& mark, bool mask)
{
    std::uint64_t hash = HashBytes(hashSeed, list.vertices.data() + mark.vertices,
                                   (list.vertices.size() - mark.vertices) * sizeof(DrawVertex));
    const auto& indices = list.indices;
    for (std::size_t i = mark.indices; i < indices.size(); ++i)
    {
        const std::uint32_t relative = indices[i] - static_cast<std::uint32_t>(mark.vertices);
        hash = HashBytes(hash, &relative, sizeof relative);
    }
    const auto& commands = mask ? list.maskCommands : list.commands;
    // The command open at the mark may have taken this geometry's first indices.
    for (std::size_t c = mark.commands > 0 ? mark.commands - 1 : 0; c < commands.size(); ++c)
    {
        const DrawState& s = commands[c].state;
        hash = HashBytes(hash, &s.shader, sizeof s.shader);
        hash = HashBytes(hash, &s.blend, sizeof s.blend);
        hash = HashBytes(hash, &s.texture, sizeof s.texture);
        hash = HashBytes(hash, &s.maskTexture, sizeof s.maskTexture);
        hash = HashBytes(hash, &s.uvTransform, sizeof s.uvTransform);
        hash = HashBytes(hash, &s.params, sizeof s.params);
    }
    return hash;
}

// A mask drawn among the renderers, in z order, rather than before them.
bool InSceneOrder(const Drawable& d)
{
    if (const auto* mask = dynamic_cast<const DepthMask*>(&d)) return mask->inSceneOrder;
    return d.IsMask() && d.material && d.material->inSceneOrder;
}

// Four vertices on one plane of constant view z, at the corners of their own box.
bool AsMaskRect(const DrawList& list, std::size_t first, const Mat4& view, MaskRect& out)
{
    if (list.vertices.size() - first != 4) return false;
    Aabb b;
    Vec3 v[4];
    for (int i = 0; i < 4; ++i)
    {
        v[i] = Vec3(view * Vec4(list.vertices[first + i].position, 1.0f));
        b.Encapsulate(v[i]);
    }
    if (b.max.z - b.min.z > depthEpsilon) return false;
    for (const Vec3& p : v)
    {
        const bool onX = std::abs(p.x - b.min.x) < depthEpsilon || std::abs(p.x - b.max.x) < depthEpsilon;
        const bool onY = std::abs(p.y - b.min.y) < depthEpsilon || std::abs(p.y - b.max.y) < depthEpsilon;
        if (!onX || !onY) return false;
    }
    out = {{b.min.x, b.min.y}, {b.max.x, b.max.y}, b.min.z};
    return true;
}

// A drawable that throws is logged and skipped, so one broken object does not blank the frame.
template <class Fn>
bool DrawGuarded(const Drawable& drawable, Fn&& fn)
{
    return Guarded([&] { return "Drawing \"" + drawable.GetObject().Name() + "\""; }, std::forward<Fn>(fn));
}

bool BuildGuarded(const Drawable& drawable, DrawBuilder& out)
{
    return DrawGuarded(drawable, [&] { drawable.Build(out); });
}

// The colour geometry built since `mark` leaves every pixel as it was: each vertex has alpha 0
// and no command it may use blends premultiplied colour, whose colour adds even at alpha 0 (the
// other modes have the shaders multiply colour by alpha). The command before the mark counts
// too, since the first triangles may have joined it.
bool Invisible(const DrawList& list, const DrawBuilder::Mark& mark)
{
    for (std::size_t i = mark.vertices; i < list.vertices.size(); ++i)
        if (list.vertices[i].color.a != 0) return false;
    for (std::size_t i = mark.commands > 0 ? mark.commands - 1 : 0; i < list.commands.size(); ++i)
        if (list.commands[i].state.blend == BlendMode::Premultiplied) return false;
    return true;
}

// A pair of triangles making a rectangle facing the camera whose texture coordinates run along
// its sides within the texture: a sprite, a glyph, a slice of a sliced sprite.
struct FacingQuad
{
    std::uint32_t corners[4] = {};
    // Its box in view space, and the view z of its farthest corner.
    Vec2 lo{0.0f};
    Vec2 hi{0.0f};
    float farZ = 0.0f;
    // The texture coordinates (uvTransform applied) at its left, right, bottom and top sides.
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

// The six indices `indices[first, first + 6)` of `list`, drawn with `uvTransform` (uv * xy + zw),
// as a FacingQuad; false for any other shape (rotated, tiled, free-form).
bool AsFacingQuad(const DrawList& list, const std::vector<std::uint32_t>& indices, std::uint32_t first,
                  const Mat4& view, const Vec4& uvTransform, FacingQuad& out)
{
    int corners = 0;
    for (std::uint32_t k = first; k < first + 6; ++k)
    {
        const std::uint32_t index = indices[k];
        if (std::find(out.corners, out.corners + corners, index) != out.corners + corners) continue;
        if (corners == 4) return false;
        out.corners[corners++] = index;
    }
    if (corners != 4) return false;
    Vec2 p[4], t[4];
    Vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
    out.farZ = std::numeric_limits<float>::lowest();
    for (int k = 0; k < 4; ++k)
    {
        const DrawVertex& vertex = list.vertices[out.corners[k]];
        const Vec3 at = Vec3(view * Vec4(vertex.position, 1.0f));
        p[k] = Vec2(at);
        out.farZ = std::max(out.farZ, at.z);
        t[k] = vertex.uv * Vec2(uvTransform.x, uvTransform.y) + Vec2(uvTransform.z, uvTransform.w);
        lo = glm::min(lo, p[k]);
        hi = glm::max(hi, p[k]);
    }
    for (int k = 0; k < 4; ++k)
    {
        const bool atLeft = std::abs(p[k].x - lo.x) < depthEpsilon;
        const bool atRight = std::abs(p[k].x - hi.x) < depthEpsilon;
        const bool atBottom = std::abs(p[k].y - lo.y) < depthEpsilon;
        const bool atTop = std::abs(p[k].y - hi.y) < depthEpsilon;
        const bool inside = t[k].x >= -1e-4f && t[k].x <= 1.0001f && t[k].y >= -1e-4f && t[k].y <= 1.0001f;
        if (!(atLeft || atRight) || !(atBottom || atTop) || !inside) return false;
        if (atLeft) out.left = t[k].x;
        if (atRight) out.right = t[k].x;
        if (atBottom) out.bottom = t[k].y;
        if (atTop) out.top = t[k].y;
    }
    for (int k = 0; k < 4; ++k)
    {
        // Each coordinate runs along one side only: u with x, v with y.
        const float u = std::abs(p[k].x - lo.x) < depthEpsilon ? out.left : out.right;
        const float v = std::abs(p[k].y - lo.y) < depthEpsilon ? out.bottom : out.top;
        if (std::abs(t[k].x - u) >= 1e-5f || std::abs(t[k].y - v) >= 1e-5f) return false;
    }
    out.lo = lo;
    out.hi = hi;
    return true;
}

// Where some texels of a texture show among the triangles of a draw list, in view space.
struct TexelsShown
{
    bool everywhere = false; // the shape does not tell: all the triangles count
    bool any = false;
    Vec2 lo{0.0f};
    Vec2 hi{0.0f};
};

// Where the texels `band` of a texture of `size` texels show among the triangles of `list`
// whose indices are `indices[first, end)`, drawn with `uvTransform`. Each pair of triangles must
// make a FacingQuad; any other shape makes it `everywhere`. One texel more on each side of the
// band holds what bilinear filtering blends in.
TexelsShown WhereTexelsShow(const DrawList& list, const std::vector<std::uint32_t>& indices,
                            std::uint32_t first, std::uint32_t end, const Mat4& view, const Vec4& uvTransform,
                            const RectInt& band, Vec2 size)
{
    TexelsShown shown;
    if ((end - first) % 6 != 0 || size.x <= 0.0f || size.y <= 0.0f)
    {
        shown.everywhere = true;
        return shown;
    }
    const Vec2 bandLo{static_cast<float>(band.x - 1) / size.x, static_cast<float>(band.y - 1) / size.y};
    const Vec2 bandHi{static_cast<float>(band.XMax() + 1) / size.x,
                      static_cast<float>(band.YMax() + 1) / size.y};
    // The part of [lo, hi] whose coordinate, running linearly from `from` at lo to `to` at hi,
    // lies in [want0, want1]; false when none does.
    const auto part =
        [](float lo, float hi, float from, float to, float want0, float want1, float& outLo, float& outHi)
    {
        if (std::abs(to - from) < 1e-7f)
        {
            outLo = lo, outHi = hi;
            return from >= want0 && from <= want1;
        }
        const float a = lo + (want0 - from) / (to - from) * (hi - lo);
        const float b = lo + (want1 - from) / (to - from) * (hi - lo);
        outLo = std::max(lo, std::min(a, b));
        outHi = std::min(hi, std::max(a, b));
        return outLo <= outHi;
    };
    for (std::uint32_t i = first; i < end; i += 6)
    {
        FacingQuad quad;
        if (!AsFacingQuad(list, indices, i, view, uvTransform, quad))
        {
            shown.everywhere = true;
            return shown;
        }
        Vec2 partLo, partHi;
        if (!part(quad.lo.x, quad.hi.x, quad.left, quad.right, bandLo.x, bandHi.x, partLo.x, partHi.x) ||
            !part(quad.lo.y, quad.hi.y, quad.bottom, quad.top, bandLo.y, bandHi.y, partLo.y, partHi.y))
            continue;
        shown.lo = shown.any ? glm::min(shown.lo, partLo) : partLo;
        shown.hi = shown.any ? glm::max(shown.hi, partHi) : partHi;
        shown.any = true;
    }
    return shown;
}
} // namespace

Renderer::Renderer(World& w) : Renderer(w, nullptr)
{
}

Renderer::Renderer(World& w, std::unique_ptr<RenderBackend> b) : world(w), backend(std::move(b))
{
    if (!backend) backend = std::make_unique<HeadlessBackend>();
    backend->Attach(world);
}

Renderer::~Renderer() = default;

void Renderer::OnPhase(FramePhase phase)
{
    if (phase != FramePhase::Draw) return;
    backend->PollEvents(world);
    DrawFrame();
}

void Renderer::Walk(Object& object, int group, std::uint32_t& counter)
{
    if (!object.ActiveInHierarchy()) return;
    // The object's canvas groups everything on it, whatever the order of its components.
    const std::size_t firstItem = items.size();
    for (const auto& component : object.Components())
    {
        if (!component->Enabled() || component->IsDestroyed()) continue;
        // Every frame visits every component: Draws() and the final Canvas's type spare the
        // dynamic casts.
        if (component->Draws())
            items.push_back({static_cast<Drawable*>(component.get()), group, counter++});
        else if (auto* canvas =
                     typeid(*component) == typeid(Canvas) ? static_cast<Canvas*>(component.get()) : nullptr;
                 canvas && canvas->overrideSorting)
        {
            groups.push_back({canvas->sortingOrder, true, &object, counter++});
            group = static_cast<int>(groups.size()) - 1;
        }
    }
    for (std::size_t i = firstItem; i < items.size(); ++i)
        items[i].group = group;
    for (const auto& child : object.Children())
        Walk(*child, group, counter);
}

void Renderer::Collect()
{
    items.clear();
    groups.clear();
    groups.push_back({0, false, nullptr, 0}); // the scene's plain z order
    std::uint32_t counter = 1;
    for (const auto& root : world.Roots())
        Walk(*root, 0, counter);
}

void Renderer::DrawFrame()
{
    Draw(true);
}

void Renderer::Draw(bool mayThin)
{
    stats = {};
    drawOrder.clear();
    Collect();
    pictures.BeginFrame();
    builds.BeginFrame();
    const bool pictured = usePictures && backend->DrawsPixels();
    const std::vector<Camera*> cameras = world.Cameras();
    frameCount = 0;
    // Render-texture cameras first, so the screen's cameras can show their pictures.
    for (const bool toTexture : {true, false})
        for (Camera* camera : cameras)
        {
            auto* target = camera->GetObject().GetComponent<CameraTarget>();
            RenderTexture* texture = target && target->Enabled() ? target->target.get() : nullptr;
            if ((texture != nullptr) != toTexture) continue;
            if (frames.size() <= frameCount) frames.emplace_back();
            const int index = static_cast<int>(frameCount);
            BuildCamera(*camera, texture, index, frames[frameCount++], pictured, useBuildCache);
        }
    builds.EndFrame();
    // The frame before this one was being drawn by the device while this one was built; it
    // reaches the window now, whether or not this one is drawn.
    backend->ShowFrame();

    const Screen& screen = world.GetScreen();
    // Both are taken every frame, before the back end uploads anything of this one. Without
    // pixels, pixels waiting for a device that never takes them change nothing.
    const bool requested = backend->TakeRedrawRequest();
    const bool settled = StampTextures() || !backend->DrawsPixels();
    if (skipUnchanged && settled && !requested && !redrawNext && !pictures.HasPending() &&
        screen.width == shownWidth && screen.height == shownHeight && SameAsShown())
    {
        KeepShownFrame();
        return;
    }
    for (std::size_t i = 0; i < frameCount; ++i)
        Regroup(frames[i]);
    const bool toTextures =
        std::any_of(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(frameCount),
                    [](const CameraFrame& f) { return f.pass.target != nullptr; });
    // New texels thin like any other change: they wait for the frame that is drawn, and a still
    // screen shows them within the interval.
    if (mayThin && ++framesSinceShown < screenDrawInterval && !requested && !redrawNext &&
        !pictures.HasPending() && !toTextures && screen.width == shownWidth && screen.height == shownHeight)
    {
        stats.thinned = true;
        builtUnshown = true;
        pictures.EndFrame();
        return;
    }
    // A change hidden from view needs the frame shown to hold as it is: no pixels waiting for the
    // device, no picture to fill, no redraw asked for.
    const std::optional<RectInt> changed =
        ChangedRegion(screen.width, screen.height,
                      skipUnchanged && settled && !requested && !pictures.HasPending(), stats.changedPixels);
    if (!changed)
    {
        // All that changed lies under opaque items that stand: the frame shown stays, and the
        // next frame is told from it.
        KeepShownFrame();
        return;
    }
    const RectInt& redraw = *changed;
    stats.redrawnPixels = static_cast<long long>(redraw.width) * redraw.height;
    stats.changedPixels = std::min(stats.changedPixels, stats.redrawnPixels);
    backend->BeginFrame(screen.width, screen.height, redraw);
    for (std::size_t i = 0; i < frameCount; ++i)
    {
        pictures.DrawPending(static_cast<int>(i), *backend);
        backend->DrawCamera(frames[i].pass, ListFor(frames[i], redraw));
    }
    backend->EndFrame();
    pictures.EndFrame();
    std::swap(frames, shown);
    shownCount = frameCount;
    std::swap(stamps, shownStamps);
    shownWidth = screen.width;
    shownHeight = screen.height;
    redrawNext = false;
    framesSinceShown = 0;
    builtUnshown = false;
}

void Renderer::KeepShownFrame()
{
    stats.skipped = true;
    stats.changedPixels = 0;
    stats.commands = 0;
    builtUnshown = false;
    for (std::size_t i = 0; i < shownCount; ++i)
        stats.commands += static_cast<int>(shown[i].list.commands.size() + shown[i].list.maskCommands.size());
    pictures.EndFrame();
}

bool Renderer::StampTextures()
{
    stamps.clear();
    bool settled = true;
    for (std::size_t i = 0; i < frameCount; ++i)
        for (const auto* commands : {&frames[i].list.maskCommands, &frames[i].list.commands})
            for (const DrawCommand& c : *commands)
                for (const Texture* t : {c.state.texture, c.state.maskTexture})
                {
                    if (!t || (!stamps.empty() && stamps.back().texture == t)) continue;
                    settled = settled && !TextureStamp::Unsettled(t);
                    stamps.push_back(TextureStamp::Of(t));
                }
    return settled;
}

bool Renderer::SameAsShown() const
{
    if (frameCount != shownCount || stamps != shownStamps) return false;
    for (std::size_t i = 0; i < frameCount; ++i)
    {
        const CameraFrame& now = frames[i];
        const CameraFrame& then = shown[i];
        if (!(now.pass == then.pass) || now.list.vertices != then.list.vertices ||
            now.list.maskCommands != then.list.maskCommands || now.list.indices != then.BuiltIndices() ||
            now.list.commands != then.BuiltCommands())
            return false;
    }
    return true;
}

std::vector<Renderer::ChangedTexture> Renderer::ChangedTextures() const
{
    std::vector<ChangedTexture> changed;
    for (const TextureStamp& now : stamps)
    {
        if (std::any_of(changed.begin(), changed.end(),
                        [&now](const ChangedTexture& c) { return c.texture == now.texture; }))
            continue;
        const auto then = std::find_if(shownStamps.begin(), shownStamps.end(),
                                       [&now](const TextureStamp& t) { return t.texture == now.texture; });
        TextureStamp before = then == shownStamps.end() ? TextureStamp{} : *then;
        // A texture first uploaded by the frame shown got its device copy while it was drawn.
        if (!before.gpu) before.gpu = now.gpu;
        const bool same = then != shownStamps.end() && before == now;
        if (TextureStamp::Unsettled(now.texture))
            // New pixels in a texture otherwise as shown change only the texels they cover.
            changed.push_back({now.texture, same ? now.texture->PendingUpload() : RectInt{}});
        else if (then != shownStamps.end() && !same)
            changed.push_back({now.texture, {}});
        // A texture new to the frame is not among them: only the items using it changed.
    }
    return changed;
}

bool Renderer::ScreenBox(const CameraFrame& frame, Vec2 lo, Vec2 hi, Vec2& screenLo, Vec2& screenHi)
{
    const RectInt& v = frame.pass.viewport;
    const Vec2 half = frame.viewHalf;
    if (half.x <= 0.0f || half.y <= 0.0f) return false;
    const Vec2 scale{static_cast<float>(v.width) / (2.0f * half.x),
                     static_cast<float>(v.height) / (2.0f * half.y)};
    const Vec2 origin{static_cast<float>(v.x), static_cast<float>(v.y)};
    screenLo = origin + (lo + half) * scale;
    screenHi = origin + (hi + half) * scale;
    return true;
}

RectInt Renderer::ItemPixels(const CameraFrame& frame, const DrawBatcher::Item& item)
{
    const RectInt& v = frame.pass.viewport;
    Vec2 lo, hi;
    if (!ScreenBox(frame, item.lo, item.hi, lo, hi)) return v;
    // Two pixels more on each side hold the edges' antialiasing and rounding.
    const int x0 = static_cast<int>(std::floor(lo.x)) - 2;
    const int y0 = static_cast<int>(std::floor(lo.y)) - 2;
    const int x1 = static_cast<int>(std::ceil(hi.x)) + 2;
    const int y1 = static_cast<int>(std::ceil(hi.y)) + 2;
    return RectInt{x0, y0, x1 - x0, y1 - y0}.Intersect(v);
}

bool Renderer::DrawsChanged(const DrawCommand& command, const std::vector<ChangedTexture>& changed)
{
    return std::any_of(changed.begin(), changed.end(),
                       [&command](const ChangedTexture& t) {
                           return command.state.texture == t.texture ||
                                  command.state.maskTexture == t.texture;
                       });
}

void Renderer::MarkHidden(const CameraFrame& now, const CameraFrame& then,
                          const std::vector<std::ptrdiff_t>& shownIndex,
                          const std::vector<ChangedTexture>& changedTextures,
                          std::vector<ItemChange>& changes)
{
    // Whether standing item k is drawn after the change in the change's frame.
    const auto after = [&shownIndex](const ItemChange& change, std::size_t k)
    {
        return !change.pixels.Empty() &&
               (change.inNow ? k > change.index : shownIndex[k] > static_cast<std::ptrdiff_t>(change.index));
    };
    const auto meets = [](Vec2 lo, Vec2 hi, const RectInt& r)
    {
        return lo.x < static_cast<float>(r.XMax()) && lo.y < static_cast<float>(r.YMax()) &&
               hi.x > static_cast<float>(r.x) && hi.y > static_cast<float>(r.y);
    };
    // A mask over the change hides the quad there unless the quad lies in front of all of it.
    // A mask drawn in scene order hides only what is drawn after it: `drawnAt` is the first
    // index of the quad's item in `frame`.
    const auto unmasked =
        [&now](const CameraFrame& frame, std::uint32_t drawnAt, const RectInt& r, float farZ)
    {
        const std::size_t first = frame.masks.size() - frame.sceneMasks.size();
        for (std::size_t m = 0; m < frame.masks.size(); ++m)
        {
            const DrawnMask& mask = frame.masks[m];
            if (m >= first && frame.sceneMasks[m - first].firstIndex > drawnAt) continue;
            if (farZ + depthEpsilon >= mask.nearZ &&
                !ItemPixels(now, {0, 0, mask.lo, mask.hi}).Intersect(r).Empty())
                return false;
        }
        return true;
    };
    // Per change, the parts of it (screen pixels) that opaque quads drawn after it cover: a
    // change may lie across the slices of a sliced plate.
    struct Piece
    {
        Vec2 lo;
        Vec2 hi;
    };
    std::vector<std::vector<Piece>> pieces(changes.size());
    const std::vector<std::uint32_t>& indices = now.BuiltIndices();
    const std::vector<DrawCommand>& commands = now.BuiltCommands();
    std::size_t c = 0;
    for (std::size_t k = 0; k < now.items.size(); ++k)
    {
        if (shownIndex[k] < 0) continue;
        const DrawBatcher::Item& item = now.items[k];
        Vec2 lo, hi;
        if (!ScreenBox(now, item.lo, item.hi, lo, hi)) return;
        if (std::none_of(changes.begin(), changes.end(),
                         [&](const ItemChange& change)
                         { return after(change, k) && meets(lo, hi, change.pixels); }))
            continue;
        while (c < commands.size() && commands[c].firstIndex + commands[c].indexCount <= item.firstIndex)
            ++c;
        const std::uint32_t end = item.firstIndex + item.indexCount;
        for (std::size_t n = c; n < commands.size() && commands[n].firstIndex < end; ++n)
        {
            const DrawState& state = commands[n].state;
            if (state.shader != ShaderKind::Default || state.blend == BlendMode::Additive ||
                state.maskTexture || DrawsChanged(commands[n], changedTextures))
                continue;
            const std::uint32_t from = std::max(commands[n].firstIndex, item.firstIndex);
            const std::uint32_t to = std::min(commands[n].firstIndex + commands[n].indexCount, end);
            if ((to - from) % 6 != 0) continue;
            for (std::uint32_t i = from; i < to; i += 6)
            {
                FacingQuad quad;
                if (!AsFacingQuad(now.list, indices, i, now.view, state.uvTransform, quad) ||
                    std::any_of(std::begin(quad.corners), std::end(quad.corners),
                                [&now](std::uint32_t v) { return now.list.vertices[v].color.a != 255; }))
                    continue;
                Vec2 quadLo, quadHi;
                ScreenBox(now, quad.lo, quad.hi, quadLo, quadHi);
                for (std::size_t m = 0; m < changes.size(); ++m)
                {
                    const RectInt& r = changes[m].pixels;
                    if (pieces[m].size() >= maxCoverPieces || !after(changes[m], k) ||
                        !meets(quadLo, quadHi, r) || !unmasked(now, item.firstIndex, r, quad.farZ) ||
                        !unmasked(then, then.items[static_cast<std::size_t>(shownIndex[k])].firstIndex, r,
                                  quad.farZ))
                        continue;
                    const Piece piece{
                        glm::max(quadLo, Vec2(static_cast<float>(r.x), static_cast<float>(r.y))),
                        glm::min(quadHi, Vec2(static_cast<float>(r.XMax()), static_cast<float>(r.YMax())))};
                    const Texture* texture = state.texture;
                    if (texture)
                    {
                        // The texels the piece samples, and one more on each side for bilinear
                        // filtering; a repeating texture wraps at its edges.
                        const auto texel = [](float a, float b, float first, float last, float at, int size)
                        { return (first + (last - first) * (at - a) / (b - a)) * static_cast<float>(size); };
                        const float u0 =
                            texel(quadLo.x, quadHi.x, quad.left, quad.right, piece.lo.x, texture->Width());
                        const float u1 =
                            texel(quadLo.x, quadHi.x, quad.left, quad.right, piece.hi.x, texture->Width());
                        const float v0 =
                            texel(quadLo.y, quadHi.y, quad.bottom, quad.top, piece.lo.y, texture->Height());
                        const float v1 =
                            texel(quadLo.y, quadHi.y, quad.bottom, quad.top, piece.hi.y, texture->Height());
                        const int x0 = static_cast<int>(std::floor(std::min(u0, u1))) - 1;
                        const int y0 = static_cast<int>(std::floor(std::min(v0, v1))) - 1;
                        const int x1 = static_cast<int>(std::ceil(std::max(u0, u1))) + 1;
                        const int y1 = static_cast<int>(std::ceil(std::max(v0, v1))) + 1;
                        const RectInt block = texture->wrapMode == WrapMode::Repeat
                                                  ? texture->Bounds()
                                                  : RectInt{x0, y0, x1 - x0, y1 - y0};
                        if (!texture->IsOpaque(block)) continue;
                    }
                    pieces[m].push_back(piece);
                }
            }
        }
    }
    // A change is hidden when its pieces leave no part of it uncovered: every cell of the grid
    // their edges cut it into lies in one of them.
    std::vector<float> xs, ys;
    for (std::size_t m = 0; m < changes.size(); ++m)
    {
        if (pieces[m].empty()) continue;
        const RectInt& r = changes[m].pixels;
        xs = {static_cast<float>(r.x), static_cast<float>(r.XMax())};
        ys = {static_cast<float>(r.y), static_cast<float>(r.YMax())};
        for (const Piece& piece : pieces[m])
        {
            xs.insert(xs.end(), {piece.lo.x, piece.hi.x});
            ys.insert(ys.end(), {piece.lo.y, piece.hi.y});
        }
        for (std::vector<float>* edges : {&xs, &ys})
        {
            std::sort(edges->begin(), edges->end());
            edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
        }
        bool covered = true;
        for (std::size_t a = 0; covered && a + 1 < xs.size(); ++a)
            for (std::size_t b = 0; covered && b + 1 < ys.size(); ++b)
            {
                const Vec2 middle{(xs[a] + xs[a + 1]) * 0.5f, (ys[b] + ys[b + 1]) * 0.5f};
                covered = std::any_of(pieces[m].begin(), pieces[m].end(),
                                      [&middle](const Piece& piece)
                                      {
                                          return piece.lo.x <= middle.x && middle.x <= piece.hi.x &&
                                                 piece.lo.y <= middle.y && middle.y <= piece.hi.y;
                                      });
            }
        changes[m].hidden = covered;
    }
}

const DrawList& Renderer::ListFor(const CameraFrame& frame, const RectInt& redraw)
{
    const RectInt& v = frame.pass.viewport;
    // A render texture is drawn whole.
    if (frame.pass.target || v.Intersect(redraw) == v) return frame.list;
    const std::vector<std::uint32_t>& indices = frame.BuiltIndices();
    const std::vector<DrawCommand>& commands = frame.BuiltCommands();
    const DrawList& list = frame.list;
    DrawList& out = partialList;
    out.Clear();
    // The masks drawn first are built first: their vertices lead the list.
    std::uint32_t maskVertices = 0;
    for (const DrawCommand& c : list.maskCommands)
        for (std::uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i)
            maskVertices = std::max(maskVertices, list.indices[i] + 1);
    out.vertices.assign(list.vertices.begin(), list.vertices.begin() + maskVertices);
    for (const DrawCommand& c : list.maskCommands)
    {
        out.maskCommands.push_back({c.state, static_cast<std::uint32_t>(out.indices.size()), c.indexCount});
        out.indices.insert(out.indices.end(), list.indices.begin() + c.firstIndex,
                           list.indices.begin() + c.firstIndex + c.indexCount);
    }
    // In building order: each item that can touch the redraw rectangle and every mask drawn in
    // scene order (it hides what follows it), with their own vertices alone.
    std::size_t c = 0;
    const auto copy = [&](std::uint32_t first, std::uint32_t count)
    {
        const std::uint32_t end = first + count;
        std::uint32_t lo = std::numeric_limits<std::uint32_t>::max(), hi = 0;
        for (std::uint32_t i = first; i < end; ++i)
        {
            lo = std::min(lo, indices[i]);
            hi = std::max(hi, indices[i]);
        }
        if (lo > hi) return;
        const auto offset = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), list.vertices.begin() + lo, list.vertices.begin() + hi + 1);
        for (std::size_t k = c; k < commands.size() && commands[k].firstIndex < end; ++k)
        {
            const std::uint32_t from = std::max(commands[k].firstIndex, first);
            const std::uint32_t to = std::min(commands[k].firstIndex + commands[k].indexCount, end);
            if (to <= from) continue;
            const auto at = static_cast<std::uint32_t>(out.indices.size());
            if (out.commands.empty() || out.commands.back().state != commands[k].state ||
                out.commands.back().firstIndex + out.commands.back().indexCount != at)
                out.commands.push_back({commands[k].state, at, 0});
            for (std::uint32_t i = from; i < to; ++i)
                out.indices.push_back(indices[i] - lo + offset);
            out.commands.back().indexCount += to - from;
        }
    };
    std::size_t m = 0;
    for (const DrawBatcher::Item& item : frame.items)
    {
        const std::uint32_t end = item.firstIndex + item.indexCount;
        for (; m < frame.sceneMasks.size() && frame.sceneMasks[m].firstIndex < item.firstIndex; ++m)
        {
            while (c < commands.size() &&
                   commands[c].firstIndex + commands[c].indexCount <= frame.sceneMasks[m].firstIndex)
                ++c;
            copy(frame.sceneMasks[m].firstIndex, frame.sceneMasks[m].indexCount);
        }
        while (c < commands.size() && commands[c].firstIndex + commands[c].indexCount <= item.firstIndex)
            ++c;
        if (!ItemPixels(frame, item).Intersect(redraw).Empty())
        {
            copy(item.firstIndex, item.indexCount);
            continue;
        }
        // Its textures still reach the device (a command with no triangles), so that the frame
        // is settled as drawn.
        for (std::size_t k = c; k < commands.size() && commands[k].firstIndex < end; ++k)
            if (TextureStamp::Unsettled(commands[k].state.texture) ||
                TextureStamp::Unsettled(commands[k].state.maskTexture))
                out.commands.push_back(
                    {commands[k].state, static_cast<std::uint32_t>(out.indices.size()), 0});
    }
    for (; m < frame.sceneMasks.size(); ++m)
    {
        while (c < commands.size() &&
               commands[c].firstIndex + commands[c].indexCount <= frame.sceneMasks[m].firstIndex)
            ++c;
        copy(frame.sceneMasks[m].firstIndex, frame.sceneMasks[m].indexCount);
    }
    return out;
}

std::optional<RectInt> Renderer::ChangedRegion(int width, int height, bool mayHide,
                                               long long& changedPixels) const
{
    const RectInt whole{0, 0, width, height};
    changedPixels = static_cast<long long>(width) * height;
    if (!redrawChangedRegion || !backend->KeepsFrame() || redrawNext || width != shownWidth ||
        height != shownHeight || frameCount != shownCount)
        return whole;
    // Pixels waiting for upload, or a texture's new device copy, change what the items drawing
    // with it show, not what they draw: those items are redrawn where they stand (a ring timer
    // painting a few texels each frame redraws its ring, not the screen).
    const std::vector<ChangedTexture> changedTextures = ChangedTextures();
    const auto drawsChanged = [&changedTextures](const DrawCommand& c)
    { return DrawsChanged(c, changedTextures); };
    // The texels of the command's texture that changed; empty when all may have, or when it
    // samples a changed texture as its mask.
    const auto changedTexels = [&changedTextures](const DrawCommand& c)
    {
        RectInt texels;
        for (const ChangedTexture& t : changedTextures)
        {
            if (c.state.maskTexture == t.texture) return RectInt{};
            if (c.state.texture == t.texture) texels = t.texels;
        }
        return texels;
    };
    RectInt region;
    bool hidden = false;
    std::vector<ItemChange> changes;
    std::vector<std::ptrdiff_t> shownIndex;
    // The changed parts apart: each joins those it lies close to (one rectangle round both
    // costing at most twice their pixels), so that parts far apart count only their own pixels.
    std::vector<RectInt> parts;
    const auto add = [&](RectInt rect)
    {
        if (rect.Empty()) return;
        region = region.Union(rect);
        for (auto it = parts.begin(); it != parts.end();)
        {
            const RectInt both = it->Union(rect);
            if (Area(both) > 2 * (Area(*it) + Area(rect)))
            {
                ++it;
                continue;
            }
            rect = both;
            parts.erase(it);
            it = parts.begin();
        }
        parts.push_back(rect);
        // Changes scattered all over (a swarm of particles) count as the one rectangle round
        // them, which keeps this walk short.
        if (parts.size() > maxChangedParts) parts = {region};
    };
    for (std::size_t i = 0; i < frameCount; ++i)
    {
        const CameraFrame& now = frames[i];
        const CameraFrame& then = shown[i];
        // What a render texture shows may stand anywhere on the screen; a mask drawn with a
        // changed texture may hide or show anything behind it.
        if (now.pass.target || !(now.pass == then.pass) || now.masks.size() != then.masks.size() ||
            now.viewHalf != then.viewHalf ||
            std::any_of(now.list.maskCommands.begin(), now.list.maskCommands.end(), drawsChanged))
            return whole;
        auto toPixels = [&now](const DrawBatcher::Item& item) { return ItemPixels(now, item); };
        // The items whose index range a command drawing with a changed texture overlaps, where
        // they show the texels that changed; both run in building order.
        auto drawnWithChanged = [&](const CameraFrame& frame)
        {
            if (changedTextures.empty()) return;
            const std::vector<DrawBatcher::Item>& drawn = frame.items;
            const std::vector<std::uint32_t>& indices = frame.BuiltIndices();
            std::size_t k = 0;
            for (const DrawCommand& c : frame.BuiltCommands())
            {
                if (!drawsChanged(c)) continue;
                while (k < drawn.size() && drawn[k].firstIndex + drawn[k].indexCount <= c.firstIndex)
                    ++k;
                const std::uint32_t end = c.firstIndex + c.indexCount;
                const RectInt texels = changedTexels(c);
                for (std::size_t j = k; j < drawn.size() && drawn[j].firstIndex < end; ++j)
                {
                    if (texels.Empty())
                    {
                        add(toPixels(drawn[j]));
                        continue;
                    }
                    const Vec2 size{static_cast<float>(c.state.texture->Width()),
                                    static_cast<float>(c.state.texture->Height())};
                    const TexelsShown where =
                        WhereTexelsShow(frame.list, indices, std::max(drawn[j].firstIndex, c.firstIndex),
                                        std::min(drawn[j].firstIndex + drawn[j].indexCount, end), frame.view,
                                        c.state.uvTransform, texels, size);
                    if (where.everywhere)
                        add(toPixels(drawn[j]));
                    else if (where.any)
                        add(toPixels({0, 0, where.lo, where.hi}));
                }
            }
        };
        // A mask that moved or changed hides or shows what lies behind it only where it was and is.
        for (std::size_t m = 0; m < now.masks.size(); ++m)
        {
            const DrawnMask& a = now.masks[m];
            const DrawnMask& b = then.masks[m];
            if (a == b) continue;
            add(toPixels({0, 0, a.lo, a.hi}));
            add(toPixels({0, 0, b.lo, b.hi}));
        }
        drawnWithChanged(now);
        drawnWithChanged(then);
        // A picture drawn anew may take its old part of the shared texture: its quads then
        // stand as shown while the pixels they show change.
        for (const RectInt& covered : pictures.PendingPixels(static_cast<int>(i)))
            add(covered);
        changes.clear();
        shownIndex.assign(now.items.size(), -1);
        // The places of an item drawn in both frames that changed where it stands in the order (a
        // pulse, a spinner) are looked for under what stands, unless there are many: those change
        // a large part anyway. One that came, went or changed places is redrawn where it is and was.
        bool many = !mayHide;
        const auto note = [&](const RectInt& pixels, bool inNow, std::size_t index)
        {
            if (many)
            {
                add(pixels);
                return;
            }
            changes.push_back({pixels, inNow, index});
            if (changes.size() <= maxHiddenTests) return;
            for (const ItemChange& change : changes)
                add(change.pixels);
            changes.clear();
            many = true;
        };
        auto changed = [&](std::size_t k, std::size_t j)
        {
            const DrawBatcher::Item& a = now.items[k];
            const DrawBatcher::Item& b = then.items[j];
            if (now.prints[k] == then.prints[j] && a.lo == b.lo && a.hi == b.hi)
            {
                shownIndex[k] = static_cast<std::ptrdiff_t>(j);
                return;
            }
            note(toPixels(a), true, k);
            note(toPixels(b), false, j);
        };
        if (now.owners == then.owners)
            for (std::size_t k = 0; k < now.items.size(); ++k)
                changed(k, k);
        else
        {
            // Renderers came, went or changed places in the order: where each of those stood and
            // stands is redrawn too.
            std::unordered_map<const Drawable*, std::size_t> before;
            for (std::size_t j = 0; j < then.owners.size(); ++j)
                before.emplace(then.owners[j], j);
            std::vector<bool> kept(then.items.size(), false);
            std::size_t last = 0;
            bool first = true;
            for (std::size_t k = 0; k < now.items.size(); ++k)
            {
                const auto it = before.find(now.owners[k]);
                if (it == before.end() || (!first && it->second < last))
                {
                    add(toPixels(now.items[k]));
                    continue;
                }
                kept[it->second] = true;
                last = it->second;
                first = false;
                changed(k, it->second);
            }
            for (std::size_t j = 0; j < then.items.size(); ++j)
                if (!kept[j]) add(toPixels(then.items[j]));
        }
        if (!changes.empty()) MarkHidden(now, then, shownIndex, changedTextures, changes);
        for (const ItemChange& change : changes)
        {
            hidden = hidden || change.hidden;
            if (!change.hidden) add(change.pixels);
        }
    }
    // Nothing an item drew changed, yet the frame differs: draw it all.
    if (region.Empty()) return hidden ? std::nullopt : std::optional<RectInt>(whole);
    changedPixels = 0;
    for (const RectInt& part : parts)
        changedPixels += Area(part.Intersect(whole));
    if (static_cast<float>(region.width) * static_cast<float>(region.height) >
        partialRedrawShare * static_cast<float>(width) * static_cast<float>(height))
        return whole;
    return region.Intersect(whole);
}

void Renderer::Regroup(CameraFrame& frame)
{
    DrawList& list = frame.list;
    // A list of one command is drawn as built: its copy (hundreds of kilobytes for meshes)
    // is spared.
    frame.builtKept = frame.regroup && list.commands.size() >= 2;
    if (frame.builtKept)
    {
        frame.builtIndices = list.indices;
        frame.builtCommands = list.commands;
        batcher.Regroup(list, frame.items);
    }
    stats.commands += static_cast<int>(list.commands.size() + list.maskCommands.size());
}

void Renderer::RenderCamera(Camera& camera, RenderTexture& target)
{
    Collect();
    CameraFrame frame;
    BuildCamera(camera, &target, 0, frame, false, false);
    Regroup(frame);
    backend->DrawCamera(frame.pass, frame.list);
    // The target's new pixels may show in the next frame through anything that samples it.
    redrawNext = true;
}

void Renderer::BuildCamera(Camera& camera, RenderTexture* target, int cameraIndex, CameraFrame& out,
                           bool pictured, bool cached)
{
    const Mat4 view = camera.ViewMatrix();
    Mat4 projection = camera.ProjectionMatrix();
    CameraPass& pass = out.pass;
    pass = {};
    pass.target = target;
    pass.background = camera.backgroundColor;
    pass.clearColor = camera.clearColor;
    if (target)
    {
        // The camera's aspect follows the screen; a render texture has its own.
        const float aspect = static_cast<float>(target->Width()) / static_cast<float>(target->Height());
        projection[0][0] *= camera.Aspect() / aspect;
        const Rect v = camera.viewport;
        pass.viewport = {static_cast<int>(std::lround(v.x * target->Width())),
                         static_cast<int>(std::lround(v.y * target->Height())),
                         static_cast<int>(std::lround(v.width * target->Width())),
                         static_cast<int>(std::lround(v.height * target->Height()))};
    }
    else
    {
        const Rect px = camera.PixelRect();
        pass.viewport = {static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)),
                         static_cast<int>(std::lround(px.width)), static_cast<int>(std::lround(px.height))};
    }
    pass.viewProjection = projection * view;

    const float halfH = camera.orthographicSize;
    const float halfW = std::abs(1.0f / projection[0][0]);
    auto outOfView = [&](const Aabb& b)
    {
        return b.empty || b.max.x < -halfW || b.min.x > halfW || b.max.y < -halfH || b.min.y > halfH ||
               b.max.z < camera.nearClip || b.min.z > camera.farClip;
    };

    DrawList& list = out.list;
    list.Clear();
    DrawBuilder builder(list);
    builder.SetUnitsPerPixel(
        pass.viewport.height > 0 ? 2.0f * halfH / static_cast<float>(pass.viewport.height) : 0.0f);
    // The view's box (x, y within the half sizes, z from the near to the far plane) in world space.
    Aabb viewBox;
    const Mat4 viewToWorld = glm::inverse(view);
    for (int i = 0; i < 8; ++i)
        viewBox.Encapsulate(Vec3(viewToWorld * Vec4(i & 1 ? halfW : -halfW, i & 2 ? halfH : -halfH,
                                                    i & 4 ? camera.farClip : camera.nearClip, 1.0f)));
    builder.SetViewBox(viewBox);
    const std::uint32_t cullingMask = camera.cullingMask;
    auto visibleLayer = [cullingMask](const Drawable& d)
    { return (cullingMask >> static_cast<unsigned>(d.GetObject().Layer())) & 1u; };

    out.masks.clear();
    // `first`: drawn before the renderers, among the mask commands.
    const auto addMask = [&](const DrawBuilder::Mark& mark, bool first)
    {
        const Aabb box = builder.BoundsSince(mark).Transformed(view);
        out.masks.push_back(
            {PrintSince(list, mark, first), {box.min.x, box.min.y}, {box.max.x, box.max.y}, box.min.z});
    };
    out.viewHalf = {halfW, halfH};
    out.view = view;
    // Masks first: they hide whatever lies behind them in every group.
    std::vector<MaskRect> maskRects;
    for (const Item& item : items)
    {
        const Drawable& d = *item.drawable;
        if (!d.IsMask() || !visibleLayer(d) || InSceneOrder(d)) continue;
        builder.BeginItem(true);
        const auto mark = builder.GetMark();
        builder.SetLocalToWorld(d.GetObject().LocalToWorldMatrix());
        if (!BuildGuarded(d, builder))
        {
            builder.Rollback(mark);
            continue;
        }
        MaskRect rect;
        if (AsMaskRect(list, mark.vertices, view, rect)) maskRects.push_back(rect);
        addMask(mark, true);
        drawOrder.push_back({Handle<Drawable>(item.drawable), cameraIndex, true});
        ++stats.drawn;
    }

    std::vector<float> groupZ(groups.size(), 0.0f);
    for (std::size_t g = 1; g < groups.size(); ++g)
        groupZ[g] = (view * Vec4(groups[g].canvas->Position(), 1.0f)).z;
    sortInput.clear();
    sortKeys.clear();
    for (const Item& item : items)
    {
        const Drawable& d = *item.drawable;
        if ((d.IsMask() && !InSceneOrder(d)) || !visibleLayer(d)) continue;
        const Group& g = groups[item.group];
        const float z = (view * Vec4(d.GetObject().Position(), 1.0f)).z;
        sortInput.push_back(&item);
        sortKeys.push_back({item.drawable, g.sortingOrder, g.order, item.group,
                            g.overriding ? groupZ[item.group] : z, z, item.order, g.overriding, d.IsMask()});
    }
    if (sortedOrders.size() <= static_cast<std::size_t>(cameraIndex)) sortedOrders.resize(cameraIndex + 1);
    SortedOrder& sortedOrder = sortedOrders[cameraIndex];
    // Frame after frame the renderers and their depths mostly stand: the order sorted for the
    // same keys is taken again.
    if (!reuseSortedOrder || sortKeys != sortedOrder.keys)
    {
        std::swap(sortedOrder.keys, sortKeys);
        const std::vector<SortKey>& keys = sortedOrder.keys;
        sortedOrder.order.resize(keys.size());
        std::iota(sortedOrder.order.begin(), sortedOrder.order.end(), 0u);
        // Groups by sorting order. At one order the plain z order and the overriding canvases of
        // that order (the plain z order counts only at 0) draw by depth, farther first: a plain
        // renderer by its own z, a canvas group as one by its canvas's z; at equal depth the plain
        // renderer first, then canvases by hierarchy. Inside a group, farther first, then
        // hierarchy order.
        std::sort(sortedOrder.order.begin(), sortedOrder.order.end(),
                  [&keys](std::uint32_t i, std::uint32_t j)
                  {
                      const SortKey& a = keys[i];
                      const SortKey& b = keys[j];
                      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                      if (a.outerZ != b.outerZ) return a.outerZ > b.outerZ;
                      if (a.overriding != b.overriding) return b.overriding;
                      if (a.group != b.group) return a.groupOrder < b.groupOrder;
                      if (a.z != b.z) return a.z > b.z;
                      if (a.mask != b.mask) return a.mask;
                      return a.order < b.order;
                  });
    }

    out.items.clear();
    out.sceneMasks.clear();
    out.owners.clear();
    out.prints.clear();
    // A view-space box wholly behind a rectangular mask or outside the view.
    const auto culledOut = [&](const Aabb& b)
    {
        return outOfView(b) || std::any_of(maskRects.begin(), maskRects.end(),
                                           [&b](const MaskRect& m)
                                           {
                                               return b.min.z > m.z + depthEpsilon && b.min.x >= m.lo.x &&
                                                      b.max.x <= m.hi.x && b.min.y >= m.lo.y &&
                                                      b.max.y <= m.hi.y;
                                           });
    };
    bool masksInOrder = false;
    for (const std::uint32_t position : sortedOrder.order)
    {
        const Item& sortedItem = *sortInput[position];
        const Drawable& d = *sortedItem.drawable;
        builder.BeginItem(false);
        const auto mark = builder.GetMark();
        const Mat4 localToWorld = d.GetObject().LocalToWorldMatrix();
        builder.SetLocalToWorld(localToWorld);
        const bool picturable = pictured && d.CachesPicture() && !d.IsMask();
        // A revision that throws is 0: the drawable is then built (and skipped if that throws too).
        std::uint64_t revision = 0;
        if (picturable) DrawGuarded(d, [&] { revision = d.GeometryRevision(builder.UnitsPerPixel()); });
        // A picture that still stands spares building the drawable at all.
        Aabb geometry;
        const bool reused = pictures.Reuse(d, revision, localToWorld, cameraIndex, pass, builder, geometry);
        // So does a build key that stands: its last triangles are written again. A key that
        // throws is none.
        bool keyed = false;
        const BuildCache::Entry* kept = nullptr;
        // A standing kept build's box in view space, taken once.
        bool replayed = false;
        Aabb keptView;
        if (cached && !reused && !picturable && !d.IsMask())
        {
            buildKey.Clear();
            keyed = DrawGuarded(d, [&] { keyed = d.WriteBuildKey(buildKey); }) && keyed;
            if (keyed) kept = builds.Standing(d, cameraIndex, buildKey, localToWorld, builder);
            // A kept build that would be written only to be taken out again (transparent, out of
            // view or behind a mask: a long list's rows scrolled away) is left out before its
            // triangles are copied. The builder is left in the state the copy would have left.
            replayed = kept != nullptr;
            if (replayed) keptView = builds.BoundsInView(*kept, view);
            if (replayed && !kept->vertices.empty() && (kept->invisible || culledOut(keptView)))
            {
                builder.SetState(kept->endState);
                ++stats.culled;
                continue;
            }
            if (replayed) builder.Replay(kept->vertices, kept->indices, kept->runs, kept->endState);
        }
        if (!reused)
        {
            if (!kept)
            {
                if (!BuildGuarded(d, builder))
                {
                    builder.Rollback(mark);
                    continue;
                }
                if (keyed)
                    if (BuildCache::Entry* entry =
                            builds.Keep(d, cameraIndex, buildKey, localToWorld, builder, list, mark))
                    {
                        entry->print = PrintSince(list, mark, false);
                        kept = entry;
                    }
            }
            if (list.vertices.size() == mark.vertices) continue;
            if (!d.IsMask() && (kept ? kept->invisible : Invisible(list, mark)))
            {
                // Fully transparent (a highlight that is off, a faded-out sprite): drawing it
                // would only cost the rasterizer its pixels.
                builder.Rollback(mark);
                ++stats.culled;
                continue;
            }
            if (d.IsMask())
            {
                addMask(mark, false);
                out.sceneMasks.push_back({static_cast<std::uint32_t>(mark.indices),
                                          static_cast<std::uint32_t>(list.indices.size() - mark.indices)});
                drawOrder.push_back({Handle<Drawable>(sortedItem.drawable), cameraIndex, true});
                ++stats.drawn;
                masksInOrder = true;
                continue;
            }
            geometry = kept ? kept->bounds : builder.BoundsSince(mark);
        }
        const Aabb b = replayed ? keptView : geometry.Transformed(view);
        if (culledOut(b))
        {
            builder.Rollback(mark);
            ++stats.culled;
            continue;
        }
        Aabb drawnBox = b;
        if (reused || (picturable && pictures.Substitute(d, revision, localToWorld, cameraIndex, pass,
                                                         builder, mark, list)))
        {
            ++stats.pictures;
            drawnBox = builder.BoundsSince(mark).Transformed(view); // the picture's cells
        }
        out.items.push_back({static_cast<std::uint32_t>(mark.indices),
                             static_cast<std::uint32_t>(list.indices.size() - mark.indices),
                             {drawnBox.min.x, drawnBox.min.y},
                             {drawnBox.max.x, drawnBox.max.y}});
        out.owners.push_back(&d);
        // A kept build's print was taken when it was built: the command open at its mark may
        // have had another state then, which tells nothing of this drawable's own pixels.
        out.prints.push_back(kept ? kept->print : PrintSince(list, mark, false));
        drawOrder.push_back({Handle<Drawable>(sortedItem.drawable), cameraIndex, false});
        ++stats.drawn;
    }
    // Masks among the colour commands order what follows them by their depth.
    out.regroup = !masksInOrder;

    ++stats.cameras;
    stats.vertices += static_cast<int>(list.vertices.size());
}

bool Renderer::ReadScreenPixels(Texture& into, const RectInt& block, int destX, int destY)
{
    // What the last frame built is drawn from the objects as they stand now: the frame's own
    // texture pointers may be gone since.
    if (builtUnshown) Draw(false);
    return ReadBack(nullptr, into, block, destX, destY,
                    "Renderer::ReadScreenPixels: the block does not fit the screen or the texture");
}

std::shared_ptr<Texture> Renderer::CaptureScreen()
{
    const Screen& screen = world.GetScreen();
    auto texture = std::make_shared<Texture>(screen.width, screen.height, TextureFormat::RGBA32);
    texture->name = "screenshot";
    if (!ReadScreenPixels(*texture, texture->Bounds())) return nullptr;
    return texture;
}

bool Renderer::ReadPixels(const RenderTexture& source, Texture& into, const RectInt& block, int destX,
                          int destY)
{
    return ReadBack(&source, into, block, destX, destY,
                    "Renderer::ReadPixels: the block does not fit the render texture or the texture");
}

bool Renderer::ReadBack(const RenderTexture* source, Texture& into, const RectInt& block, int destX,
                        int destY, std::string_view failure)
{
    if (!backend->ReadPixels(source, block, into, destX, destY))
    {
        Log::Warning(failure);
        return false;
    }
    into.Apply();
    return true;
}

} // namespace engine

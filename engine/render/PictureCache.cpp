#include "engine/render/PictureCache.h"

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine
{

namespace
{
// The commands written since `mark`, cut to its indices and counted from them (the first may
// continue one written before).
void CommandsSince(const DrawList& list, const DrawBuilder::Mark& mark, std::vector<DrawCommand>& out)
{
    out.clear();
    const auto first = static_cast<std::uint32_t>(mark.indices);
    const auto end = static_cast<std::uint32_t>(list.indices.size());
    for (std::size_t c = mark.commands > 0 ? mark.commands - 1 : 0; c < list.commands.size(); ++c)
    {
        const DrawCommand& command = list.commands[c];
        const std::uint32_t from = std::max(command.firstIndex, first);
        const std::uint32_t to = std::min(command.firstIndex + command.indexCount, end);
        if (from < to) out.push_back({command.state, from - first, to - from});
    }
}

// Whether the triangles written since `mark`, with `commands` from CommandsSince, are those of
// `previous`: compared where they stand, as they mostly are the same.
bool SameSince(const DrawList& list, const DrawBuilder::Mark& mark, const std::vector<DrawCommand>& commands,
               const DrawList& previous)
{
    if (list.vertices.size() - mark.vertices != previous.vertices.size() ||
        list.indices.size() - mark.indices != previous.indices.size() || commands != previous.commands ||
        !previous.maskCommands.empty())
        return false;
    if (!std::equal(previous.vertices.begin(), previous.vertices.end(),
                    list.vertices.begin() + static_cast<std::ptrdiff_t>(mark.vertices)))
        return false;
    const auto base = static_cast<std::uint32_t>(mark.vertices);
    for (std::size_t i = 0; i < previous.indices.size(); ++i)
        if (list.indices[mark.indices + i] - base != previous.indices[i]) return false;
    return true;
}

// The triangles written since `mark` as a list of their own: vertices as they are, indices from
// the first vertex, `commands` from CommandsSince.
void CopySince(const DrawList& list, const DrawBuilder::Mark& mark, const std::vector<DrawCommand>& commands,
               DrawList& out)
{
    out.Clear();
    out.vertices.assign(list.vertices.begin() + static_cast<std::ptrdiff_t>(mark.vertices),
                        list.vertices.end());
    const auto base = static_cast<std::uint32_t>(mark.vertices);
    out.indices.reserve(list.indices.size() - mark.indices);
    for (std::size_t i = mark.indices; i < list.indices.size(); ++i)
        out.indices.push_back(list.indices[i] - base);
    out.commands = commands;
}

void StampTextures(const std::vector<DrawCommand>& commands, std::vector<TextureStamp>& out)
{
    out.clear();
    for (const DrawCommand& c : commands)
        if (out.empty() || out.back().texture != c.state.texture)
            out.push_back(TextureStamp::Of(c.state.texture));
}
} // namespace

std::size_t PictureCache::KeyHash::operator()(const std::pair<const Drawable*, int>& key) const
{
    return std::hash<const Drawable*>()(key.first) ^ (static_cast<std::size_t>(key.second) << 1);
}

PictureCache::PictureCache() = default;
PictureCache::~PictureCache() = default;

bool PictureCache::Plan(Entry& e, const CameraPass& pass)
{
    const DrawList& g = e.geometry;
    if (g.vertices.empty() || g.commands.empty()) return false;
    for (const DrawCommand& c : g.commands)
        if (c.state.shader != ShaderKind::Default || c.state.blend != BlendMode::Alpha ||
            (c.state.texture && c.state.texture->IsRenderTarget()))
            return false;
    // An orthographic camera whose depth does not vary across the screen, and one plane of
    // world z: the quad's depth then equals the triangles' at every pixel.
    const Mat4& m = pass.viewProjection;
    if (m[0][3] != 0.0f || m[1][3] != 0.0f || m[2][3] != 0.0f || m[3][3] != 1.0f) return false;
    if (m[0][2] != 0.0f || m[1][2] != 0.0f) return false;
    const float z = g.vertices.front().position.z;
    if (std::any_of(g.vertices.begin(), g.vertices.end(),
                    [z](const DrawVertex& v) { return v.position.z != z; }))
        return false;
    const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    if (det == 0.0f) return false;

    const RectInt& view = pass.viewport;
    if (view.Empty()) return false;
    const Vec2 viewOrigin{static_cast<float>(view.x), static_cast<float>(view.y)};
    const Vec2 viewSize{static_cast<float>(view.width), static_cast<float>(view.height)};
    std::vector<Vec2> pixelOf;
    pixelOf.reserve(g.vertices.size());
    Vec2 lo{INFINITY}, hi{-INFINITY};
    for (const DrawVertex& v : g.vertices)
    {
        const Vec4 clip = m * Vec4(v.position, 1.0f);
        pixelOf.push_back(viewOrigin + (Vec2(clip) + 1.0f) * 0.5f * viewSize);
        lo = glm::min(lo, pixelOf.back());
        hi = glm::max(hi, pixelOf.back());
    }
    // Whole pixels, inside the camera's viewport (the scissor cuts the rest anyway).
    const int x0 = std::max(view.x, static_cast<int>(std::floor(lo.x)));
    const int y0 = std::max(view.y, static_cast<int>(std::floor(lo.y)));
    const int x1 = std::min(view.XMax(), static_cast<int>(std::ceil(hi.x)));
    const int y1 = std::min(view.YMax(), static_cast<int>(std::ceil(hi.y)));
    if (x1 <= x0 || y1 <= y0) return false;
    e.pixels = {x0, y0, x1 - x0, y1 - y0};

    // The camera's projection, moved and scaled so that those pixels fill the picture.
    Mat4 toPicture(1.0f);
    toPicture[0][0] = viewSize.x / static_cast<float>(e.pixels.width);
    toPicture[1][1] = viewSize.y / static_cast<float>(e.pixels.height);
    toPicture[3][0] =
        (2.0f * static_cast<float>(view.x - x0) + viewSize.x) / static_cast<float>(e.pixels.width) - 1.0f;
    toPicture[3][1] =
        (2.0f * static_cast<float>(view.y - y0) + viewSize.y) / static_cast<float>(e.pixels.height) - 1.0f;
    e.pictureProjection = toPicture * m;

    // The cells each triangle's pixel box touches (a box holds every pixel of its triangle).
    const int columns = (e.pixels.width + cellSize - 1) / cellSize;
    const int rows = (e.pixels.height + cellSize - 1) / cellSize;
    std::vector<bool> touched(static_cast<std::size_t>(columns) * rows, false);
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3)
    {
        Vec2 a = pixelOf[g.indices[i]], b = a;
        for (std::size_t k = 1; k < 3; ++k)
        {
            a = glm::min(a, pixelOf[g.indices[i + k]]);
            b = glm::max(b, pixelOf[g.indices[i + k]]);
        }
        const int c0 = std::max(0, (static_cast<int>(std::floor(a.x)) - x0) / cellSize);
        const int c1 = std::min(columns - 1, (static_cast<int>(std::ceil(b.x)) - 1 - x0) / cellSize);
        const int r0 = std::max(0, (static_cast<int>(std::floor(a.y)) - y0) / cellSize);
        const int r1 = std::min(rows - 1, (static_cast<int>(std::ceil(b.y)) - 1 - y0) / cellSize);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                touched[static_cast<std::size_t>(r) * columns + c] = true;
    }

    // One quad per run of touched cells in a row, its corners the world points of those pixels
    // in the triangles' plane.
    auto worldOf = [&](Vec2 pixel)
    {
        const Vec2 ndc = (pixel - viewOrigin) / viewSize * 2.0f - 1.0f;
        const float bx = ndc.x - m[2][0] * z - m[3][0];
        const float by = ndc.y - m[2][1] * z - m[3][1];
        return Vec3((bx * m[1][1] - m[1][0] * by) / det, (m[0][0] * by - m[0][1] * bx) / det, z);
    };
    e.quads.clear();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns;)
        {
            if (!touched[static_cast<std::size_t>(r) * columns + c])
            {
                ++c;
                continue;
            }
            const int start = c;
            while (c < columns && touched[static_cast<std::size_t>(r) * columns + c])
                ++c;
            const Vec2 from{start * cellSize, r * cellSize};
            const Vec2 to{std::min(c * cellSize, e.pixels.width),
                          std::min((r + 1) * cellSize, e.pixels.height)};
            const Vec2 origin{x0, y0};
            for (const Vec2 corner : {from, Vec2(from.x, to.y), Vec2(to.x, from.y), to})
                e.quads.push_back({worldOf(origin + corner), corner, corner, {255, 255, 255, 255}});
        }
    return !e.quads.empty();
}

RectInt PictureCache::Allocate(int width, int height)
{
    if (width > side || height > side) return {};
    // Heights in steps of 8 pixels, so that rows suit more than one picture.
    const int rowHeight = (height + 7) / 8 * 8;
    for (Shelf& shelf : shelves)
        if (shelf.height == rowHeight && side - shelf.used >= width)
        {
            const RectInt part{shelf.used, shelf.y, width, height};
            shelf.used += width;
            return part;
        }
    const int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
    if (side - top < rowHeight) return {};
    shelves.push_back({top, rowHeight, width});
    return {0, top, width, height};
}

bool PictureCache::Substitute(const Drawable& drawable, std::uint64_t revision, const Mat4& localToWorld,
                              int camera, const CameraPass& pass, DrawBuilder& builder,
                              const DrawBuilder::Mark& mark, DrawList& list)
{
    CommandsSince(list, mark, scratchCommands);
    StampTextures(scratchCommands, scratchTextures);
    const bool settled =
        std::none_of(scratchTextures.begin(), scratchTextures.end(),
                     [](const TextureStamp& t) { return TextureStamp::Unsettled(t.texture); });
    Entry& e = entries[{&drawable, camera}];
    e.seen = frame;
    const bool same = e.textures == scratchTextures && SameCamera(e, pass) &&
                      SameSince(list, mark, scratchCommands, e.geometry);
    e.revision = revision;
    e.localToWorld = localToWorld;
    if (!same)
    {
        CopySince(list, mark, scratchCommands, e.geometry);
        e.bounds = {};
        for (const DrawVertex& v : e.geometry.vertices)
            e.bounds.Encapsulate(v.position);
        std::swap(e.textures, scratchTextures);
        e.viewProjection = pass.viewProjection;
        e.viewport = pass.viewport;
        e.target = pass.target;
        e.planned = false;
        e.drawn = false;
        return false;
    }
    // Pixels of its textures change in this frame: the picture is drawn again once they stand.
    if (!settled)
    {
        e.drawn = false;
        return false;
    }
    if (!e.planned)
    {
        e.pictured = Plan(e, pass);
        e.planned = true;
    }
    if (!e.pictured) return false;
    if (!e.drawn)
    {
        if (e.region.width < e.pixels.width || e.region.height < e.pixels.height)
        {
            e.region = Allocate(e.pixels.width, e.pixels.height);
            if (e.region.Empty())
            {
                full = true;
                return false;
            }
        }
        if (!atlas)
        {
            atlas = std::make_shared<RenderTexture>(side, side);
            // One texel a pixel, never blended with its neighbours.
            atlas->ColorTexture()->filterMode = FilterMode::Point;
        }
        pending.emplace_back(&e, camera);
        e.drawn = true;
    }

    builder.Rollback(mark);
    WriteQuads(e, builder);
    return true;
}

bool PictureCache::Reuse(const Drawable& drawable, std::uint64_t revision, const Mat4& localToWorld,
                         int camera, const CameraPass& pass, DrawBuilder& builder, Aabb& geometryBounds)
{
    if (revision == 0) return false;
    const auto found = entries.find({&drawable, camera});
    if (found == entries.end()) return false;
    Entry& e = found->second;
    // The revision first: while it stands, the textures the entry names are still alive.
    if (e.revision != revision || !e.pictured || !e.drawn || e.localToWorld != localToWorld ||
        !SameCamera(e, pass))
        return false;
    for (const TextureStamp& t : e.textures)
        if (TextureStamp::Unsettled(t.texture) || !(TextureStamp::Of(t.texture) == t)) return false;
    e.seen = frame;
    WriteQuads(e, builder);
    geometryBounds = e.bounds;
    return true;
}

bool PictureCache::SameCamera(const Entry& e, const CameraPass& pass)
{
    return e.viewProjection == pass.viewProjection && e.viewport == pass.viewport && e.target == pass.target;
}

void PictureCache::WriteQuads(const Entry& e, DrawBuilder& builder) const
{
    builder.SetLocalToWorld(Mat4(1.0f));
    DrawState state;
    state.blend = BlendMode::Premultiplied;
    state.texture = atlas->ColorTexture().get();
    builder.SetState(state);
    const Vec2 region{e.region.x, e.region.y};
    for (std::size_t q = 0; q < e.quads.size(); q += 4)
    {
        std::uint32_t v[4];
        for (std::size_t i = 0; i < 4; ++i)
        {
            const DrawVertex& corner = e.quads[q + i];
            const Vec2 uv = (region + corner.uv) / static_cast<float>(side);
            v[i] = builder.Vertex(corner.position, uv, corner.uv2 / Vec2(e.pixels.width, e.pixels.height),
                                  corner.color);
        }
        builder.Triangle(v[0], v[1], v[2]);
        builder.Triangle(v[3], v[2], v[1]);
    }
}

std::vector<RectInt> PictureCache::PendingPixels(int camera) const
{
    std::vector<RectInt> covered;
    for (const auto& [e, forCamera] : pending)
        if (forCamera == camera) covered.push_back(e->pixels);
    return covered;
}

void PictureCache::DrawPending(int camera, RenderBackend& backend)
{
    for (const auto& [e, forCamera] : pending)
    {
        if (forCamera != camera) continue;
        CameraPass pass;
        pass.viewProjection = e->pictureProjection;
        pass.viewport = {e->region.x, e->region.y, e->pixels.width, e->pixels.height};
        pass.target = atlas.get();
        pass.background = {0.0f, 0.0f, 0.0f, 0.0f};
        backend.DrawCamera(pass, e->geometry);
    }
    std::erase_if(pending, [camera](const auto& p) { return p.second == camera; });
}

void PictureCache::EndFrame()
{
    pending.clear();
    std::erase_if(entries, [this](const auto& item) { return item.second.seen != frame; });
    // Emptied only now that no quad of this frame shows a part of it, and not more than once
    // a second, so that more pictures than fit are not drawn anew every frame.
    if (!full || frame < emptied + framesBetweenEmptying) return;
    full = false;
    emptied = frame;
    shelves.clear();
    // It grows only when the pictures still in use need the room (shelves waste up to about
    // half of it): a long list scrolled past fills it with pictures of rows gone since, which a
    // larger texture would only keep longer.
    long long inUse = 0;
    for (const auto& [key, e] : entries)
        if (e.pictured) inUse += static_cast<long long>(e.pixels.width) * e.pixels.height;
    if (side < atlasSize && inUse * 2 > static_cast<long long>(side) * side)
    {
        side *= 2;
        atlas.reset();
    }
    for (auto& [key, e] : entries)
    {
        e.region = {};
        e.drawn = false;
    }
}

} // namespace engine

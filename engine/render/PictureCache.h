#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/DrawList.h"
#include "engine/render/RectInt.h"
#include "engine/render/TextureStamp.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine
{

class Drawable;
class RenderBackend;
class RenderTexture;
struct CameraPass;

// Pictures of drawables that draw the same from one frame to the next (Drawable::CachesPicture,
// texts above all). The first frame a drawable's geometry, textures and camera are as in its last
// frame, and no pixels of its textures wait for upload, its triangles are drawn once into a part
// of one shared render texture of exactly the screen pixels they cover; from then on quads over
// the cells those triangles touch show that picture, pixel for pixel, until anything of it
// changes (in the frame it changes it is drawn directly again). One shared texture lets the quads
// of all pictures batch, and spares the software renderer from finishing its work for a texture
// of each picture. The picture holds premultiplied colour, so the quads blend as the triangles
// did; they lie in the triangles' plane, so masks hide them as they hid the triangles. Only
// default-shaded, alpha-blended geometry in a plane facing an orthographic camera is pictured.
// When the shared texture is full, pictures that do not fit are drawn directly and the texture is
// emptied at the end of the frame (at most once in 60 frames), larger when it can grow, to be
// filled anew by the pictures still in use. Pictures of drawables not drawn in a frame are dropped at its
// end. Owned by the Renderer; main thread only. Drawable pointers are keys only, never followed.
class PictureCache final
{
public:
    // Sides of the shared texture, in pixels: it starts at firstAtlasSize, which the pictures of
    // most screens fit in, and doubles up to atlasSize when it was found full (as it is emptied)
    // while the pictures still in use cover more than half of it.
    static constexpr int firstAtlasSize = 1024;
    static constexpr int atlasSize = 2048;
    // Sides of the cells a picture's quads are made of, in pixels: cells no triangle touches
    // (gaps between words, above small letters) are not drawn at all.
    static constexpr int cellSize = 8;

    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    void BeginFrame() { ++frame; }
    // `drawable` has just written its triangles into `list` since `mark` (through `builder`)
    // for the camera of index `camera`: when it drew the same in that camera's last frame,
    // replaces them by the quad of its picture and returns true. `revision` (its
    // GeometryRevision, 0 for none) and `localToWorld` are kept for Reuse.
    bool Substitute(const Drawable& drawable, std::uint64_t revision, const Mat4& localToWorld, int camera,
                    const CameraPass& pass, DrawBuilder& builder, const DrawBuilder::Mark& mark,
                    DrawList& list);
    // Before building: when `drawable`'s picture for the camera stands in the shared texture and
    // its revision (not 0), transform, camera and textures are those it was drawn with, writes
    // the picture's quads through `builder`, sets `geometryBounds` to the world box of the
    // triangles the picture shows and returns true; the drawable need not be built.
    bool Reuse(const Drawable& drawable, std::uint64_t revision, const Mat4& localToWorld, int camera,
               const CameraPass& pass, DrawBuilder& builder, Aabb& geometryBounds);
    // True when Substitute asked for pictures that are not drawn yet.
    bool HasPending() const { return !pending.empty(); }
    // The pixels of the camera's target (rows bottom-up) that the pictures waiting to be drawn
    // cover: a picture drawn anew into its old part of the shared texture is shown by the same
    // quads as before, so only these tell that those pixels change.
    std::vector<RectInt> PendingPixels(int camera) const;
    // Draws the pictures the camera's quads show but that are not drawn yet; before the camera.
    void DrawPending(int camera, RenderBackend& backend);
    // Forgets the pictures of drawables not drawn this frame.
    void EndFrame();

    // Pictures kept, and the side of the shared texture, for tests.
    std::size_t Count() const { return entries.size(); }
    int AtlasSide() const { return side; }

private:
    struct Entry
    {
        // The drawable's triangles as last drawn (indices from its first vertex), their
        // textures and the camera they were drawn for.
        DrawList geometry;
        Aabb bounds; // of geometry, in world space
        std::vector<TextureStamp> textures;
        // The drawable's revision and transform when it wrote the geometry.
        std::uint64_t revision = 0;
        Mat4 localToWorld{1.0f};
        Mat4 viewProjection{1.0f};
        RectInt viewport;
        const RenderTexture* target = nullptr;
        // Whether the geometry can be pictured, and where: the covered pixels of the camera's
        // target, the projection that maps them onto the picture, and the quads that show it:
        // rows of cells that triangles touch, four corners each (lower-left, upper-left,
        // lower-right, upper-right) in world space, uv the corner's pixel in the picture.
        bool planned = false;
        bool pictured = false;
        RectInt pixels;
        Mat4 pictureProjection{1.0f};
        std::vector<DrawVertex> quads;
        // The picture's part of the shared texture (may be larger than `pixels`), and whether
        // it shows `geometry` (drawn, or asked for in this frame).
        RectInt region;
        bool drawn = false;
        std::uint64_t seen = 0;
    };
    // A row of parts of the shared texture, filled left to right.
    struct Shelf
    {
        int y = 0;
        int height = 0;
        int used = 0;
    };
    struct KeyHash
    {
        std::size_t operator()(const std::pair<const Drawable*, int>& key) const;
    };

    static bool Plan(Entry& entry, const CameraPass& pass);
    // Whether the entry was drawn for the camera of `pass` as it stands.
    static bool SameCamera(const Entry& entry, const CameraPass& pass);
    // The quads that show the entry's picture, through `builder` in world space.
    void WriteQuads(const Entry& entry, DrawBuilder& builder) const;
    // A part of at least width x height pixels of the shared texture; empty when it is full.
    RectInt Allocate(int width, int height);

    std::unordered_map<std::pair<const Drawable*, int>, Entry, KeyHash> entries;
    std::vector<std::pair<Entry*, int>> pending;
    std::shared_ptr<RenderTexture> atlas;
    std::vector<Shelf> shelves;
    int side = firstAtlasSize;
    bool full = false;
    static constexpr std::uint64_t framesBetweenEmptying = 60;
    std::uint64_t emptied = 0;
    std::vector<DrawCommand> scratchCommands;
    std::vector<TextureStamp> scratchTextures;
    std::uint64_t frame = 0;
};

} // namespace engine

#pragma once

#include "engine/core/Math.h"
#include "engine/render/Aabb.h"
#include "engine/render/BuildKey.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/DrawList.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine
{

class Drawable;

// The last triangles each drawable that writes a build key (Drawable::WriteBuildKey) built, per
// camera: while its key, its object's transform and the camera's units per pixel and view box
// stand, the renderer writes them again instead of building, and takes the box and the print it
// kept with them. So a still screen of many sprites and lines costs a copy of their vertices per
// frame, not their building. Entries of drawables not drawn in a frame are dropped at its end.
// Owned by the Renderer; main thread only. Drawable pointers are keys only, never followed.
class BuildCache final
{
public:
    struct Entry
    {
        BuildKey key;
        Mat4 localToWorld{1.0f};
        float unitsPerPixel = 0.0f;
        Aabb viewBox;
        // What the build wrote: its vertices (world space), its indices from its first vertex,
        // in runs of one state, and the state it left set.
        std::vector<DrawVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<DrawBuilder::Run> runs;
        DrawState endState;
        // The world box of the vertices; whether they leave every pixel as it was (alpha 0, no
        // premultiplied blending); and the renderer's print of them, set by the renderer.
        Aabb bounds;
        bool invisible = false;
        std::uint64_t print = 0;
        std::uint64_t seen = 0;
        // The bounds in view space as last taken (BoundsInView), and the view they were taken in.
        Aabb boundsInView;
        Mat4 boundsView{0.0f};
        bool hasBoundsInView = false;
    };

    void BeginFrame()
    {
        ++frame;
        seenThisFrame = 0;
        next = 0;
    }
    // When the entry of `drawable` for `camera` was built under `key`, `localToWorld` and the
    // builder's units per pixel and view box, keeps it for this frame and returns it (its
    // triangles are written with DrawBuilder::Replay); else nullptr.
    const Entry* Standing(const Drawable& drawable, int camera, const BuildKey& key, const Mat4& localToWorld,
                          const DrawBuilder& builder);
    // The box of an entry's vertices in the view space of `view` (world to view): taken once per
    // build and view, as a still screen writes the same kept builds under the same view frame
    // after frame. `entry` is one this cache returned.
    const Aabb& BoundsInView(const Entry& entry, const Mat4& view);
    // Keeps what `drawable` built since `mark` into the colour pass of `list` (through
    // `builder`) under `key`, which it takes (leaving `key` with the entry's old contents), and
    // returns the entry; nullptr when the build used vertices from before the mark.
    Entry* Keep(const Drawable& drawable, int camera, BuildKey& key, const Mat4& localToWorld,
                const DrawBuilder& builder, const DrawList& list, const DrawBuilder::Mark& mark);
    // Forgets the entries of drawables not drawn this frame.
    void EndFrame();
    void Clear()
    {
        entries.clear();
        lastOrder.clear();
        order.clear();
        next = 0;
    }

    std::size_t Count() const { return entries.size(); }

private:
    struct KeyHash
    {
        std::size_t operator()(const std::pair<const Drawable*, int>& key) const;
    };

    using Key = std::pair<const Drawable*, int>;
    // The entry of `key`, found first where the last frame's order says it comes next: drawables
    // are drawn in the same order frame after frame. Null when there is none.
    Entry* Find(const Key& key);
    // Marks the entry drawn this frame, in this frame's order.
    void See(const Key& key, Entry& entry);

    std::unordered_map<Key, Entry, KeyHash> entries;
    // The entries drawn in the last frame and in this one, in drawing order (the map's nodes
    // stay where they are), and where this frame has got to in the last one's.
    std::vector<std::pair<Key, Entry*>> lastOrder;
    std::vector<std::pair<Key, Entry*>> order;
    std::size_t next = 0;
    std::size_t seenThisFrame = 0;
    std::uint64_t frame = 0;
};

} // namespace engine

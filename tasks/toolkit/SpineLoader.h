#pragma once

#include "content/tasks/animBinding.h"
#include "content/tasks/animGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

// Builds skeleton objects at run time from the atlas page textures, the atlas text and the
// skeleton JSON held in memory; every skeleton becomes a child of this component's object.
// Each built object carries the engine's skeleton component, its SpineAnimControl (frozen on the
// first frame of its first animation until something plays), the app's SkeletonPlayer (for
// the screens) and FigurePlayer (for reading texts) and, for
// every slot with a bounding box, a child "<slot>" with a BoundingBoxFollower (its tap areas).
// A skeleton that cannot be built (unreadable atlas or document, a page without its texture)
// gets no object: its entry is null and the reason is logged. Main thread only.
class SpineLoader final : public engine::Component
{
public:
    // One skeleton to build; the loader writes its results into the caller's records.
    struct cSkeleton
    {
        // One name per atlas page texture, equal to the page's file name without extension;
        // the first also names the skeleton object.
        std::vector<std::string> names;
        std::vector<std::string> anims_name;
        std::string jsonSpine;
        std::string AtlasMap;
        std::vector<std::shared_ptr<engine::Texture>> atlasTextures;
        // Scene units per skeleton unit.
        float scale = 1.0f;
        std::vector<animGroup> animGroups;
        std::vector<animBinding> animBindings;
        // The "canvas" bounding box: its size, its centre plus the root bone's setup position
        // (times the scale), and its centre in the skeleton's own units; zero without one.
        engine::Vec2 canvasSize{0.0f};
        engine::Vec2 canvasCentre{0.0f};
        engine::Vec2 originCentre{0.0f};
        bool AllInOne = false;
        std::string name;
    };

    // Builds one object per record, in order, at local (0, 0, 100); null where one failed.
    std::vector<engine::Object*> Build(std::vector<cSkeleton>& skeletons);
    // One skeleton; null, with the reason logged, when it cannot be built.
    engine::Object* BuildOne(cSkeleton& skeleton);
    // A skeleton packed with the app: resource `path` is the atlas page picture (PNG),
    // path + "_atlas" the atlas text and path + "_json" the skeleton JSON (as
    // scripts/make-skeletons.py writes them). Built by the loader on `parent` (added when it
    // has none) at `scale` scene units per skeleton unit; null, logged, when a file is missing
    // or the skeleton cannot be built. The completed record goes to `built` when given.
    static engine::Object* BuildFromResources(engine::Object& parent, std::string_view path, float scale,
                                              cSkeleton* built = nullptr);
    // The record of a packed skeleton (files as for BuildFromResources), ready to build at
    // `scale`, playing anims_name in turn; false, logged, when a file is missing.
    static bool RecordFromResources(engine::Object& owner, std::string_view path, float scale,
                                    cSkeleton& record);
};

} // namespace pelluvia

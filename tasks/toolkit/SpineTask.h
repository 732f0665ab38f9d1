#pragma once

#include "content/tasks/animBinding.h"
#include "content/tasks/animGroup.h"
#include "content/tasks/prSpine.h"
#include "content/tasks/storyImage.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Aabb.h"
#include "tasks/toolkit/SpineLoader.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

class CrystalScrt;

// The component through which screens get their skeleton objects: a task's skeletons loaded
// from the lesson store and built by a SpineLoader on this object, skeletons packed with the
// app, and the crystals hidden in loaded skeletons. Owned by the owner's object; its loads
// end with it. Main thread only.
class SpineTask final : public engine::Component
{
public:
    using LoadedCallback = std::function<void(std::vector<engine::Object*> objects,
                                              std::vector<SpineLoader::cSkeleton> records)>;
    using BoundsCallback = std::function<void(engine::Aabb bounds)>;

    // Local files of one skeleton: its document, its atlas page and its atlas text.
    struct SpineLocal
    {
        std::string jsonPath;
        std::string atlasImagePath;
        std::string atlasDataPath;
    };

    // Seconds a task load waits for all its files.
    static constexpr float loadTimeout = 120.0f;
    // Decoded texture bytes after which a load lets unused assets go.
    static constexpr long long memoryStep = 12000000;

    // The skeletons of the last load in record order (null entries while it runs).
    std::vector<engine::Handle<engine::Object>> oSkeletons;
    std::vector<animGroup> animGroups;
    std::vector<storyImage> taskStoryImages;
    // Scene units that a skeleton's reference height spans, set by the owner before a load; 0
    // spans the screen height. An owner that frames its skeletons' stage to the window itself
    // gives the span the stage was laid out for, so that they keep their share of the stage.
    float referenceSpan = 0.0f;

    // Loads the skeletons the records name from the store (atlas pages, atlas text and
    // document, 3 answers each), scaled by GetScaleForSkeleton over referenceSpan (1 without
    // a reference height), and builds them; `callback` runs once, with the objects and the completed
    // records, or with none and none when a file cannot be had, 120 s pass or nothing is
    // asked (logged). A path outside the data folder counts as a file that cannot be had.
    void LoadSpineSkeletons(const std::vector<prSpine>& spineObjects, const std::vector<animGroup>& groups,
                            const std::vector<animBinding>& bindings,
                            engine::Vec2 SizeLoadedSpineBackGrdTexture, LoadedCallback callback);
    // The same for skeletons given by their three local files (all three are read).
    void LoadSpineSkeletonsLocal(const std::vector<SpineLocal>& spineLocal,
                                 engine::Vec2 SizeLoadedSpineBackGrdTexture, LoadedCallback callback);

    // A skeleton packed with the app (resources path, path + "_atlas", path + "_json") under
    // `parentObj` at data `scale`, at local (its x, posY, -1), playing its first animation in a
    // loop, with `textField` written into its "text_field" area when both exist. canvasBounds
    // gets its "canvas" area's box (an empty box without one). Built at once; returns the
    // object, or null ("No spine file!") when the resource is missing or cannot be built.
    static engine::Object* CreateSkeletonObjFromLocal(std::string_view path, engine::Object& parentObj,
                                                      float scale, float posY, const std::string& textField,
                                                      const BoundsCallback& canvasBounds = {});
    // The same at data scale 1, then scaled so that its canvas fits `size` (0.1 for a canvas
    // of no width or height); a size of (0, 0) keeps scale 1.
    static engine::Object* CreateSkeletonObjFromLocal(std::string_view path, engine::Object& parentObj,
                                                      engine::Vec2 size, float posY,
                                                      const std::string& textField,
                                                      const BoundsCallback& canvasBounds = {});

    // Screen height / reference height, for any background of non-zero height.
    static float GetScaleForSkeleton(engine::Vec2 SizeLoadedSpineBackGrdTexture,
                                     float OriginalSpineBackGrdHeight);
    // The same with `span` scene units in place of the screen height.
    static float GetScaleForSkeleton(engine::Vec2 SizeLoadedSpineBackGrdTexture,
                                     float OriginalSpineBackGrdHeight, float span);

    // Shows the crystals of loaded skeleton idxSkeleton named in name_Crystals (";"-separated
    // children of the skeleton object), or its first crystal for an empty list; returns the
    // last one shown, or null.
    CrystalScrt* ShowCrystal(int idxSkeleton, std::string_view name_Crystals, float blinking_delay,
                             float blinking_time);
    // Every visible crystal of loaded skeleton i blinks after 2 i + crystal_blinking_delay s.
    void CrystalsBlink(float crystal_blinking_delay);

private:
    struct Load;
    engine::Routine Wait(std::shared_ptr<Load> load);
    static engine::Object* Place(engine::Object* built, engine::Object& parentObj, float posY,
                                 engine::Vec2 size, const std::string& textField,
                                 const BoundsCallback& canvasBounds, const SpineLoader::cSkeleton& record);
};

} // namespace pelluvia

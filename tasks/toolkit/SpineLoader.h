#pragma once

#include "content/tasks/animBinding.h"
#include "content/tasks/animGroup.h"
#include "content/tasks/prSpine.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Atlas;
class BoundingBoxFollower;
class Material;
class Object;
class SkeletonData;
} // namespace engine

namespace pelluvia
{

class SpineTask;

// Builds skeleton objects at run time from the atlas page textures, the atlas text and the
// skeleton JSON held in memory; every skeleton becomes a child of this component's object at
// local (0, 0, 100). Each built object carries the engine's skeleton component, the app's
// SkeletonPlayer (for the screens) and FigurePlayer (for reading texts) and, for every
// bounding-box attachment of a slot, a child "<slot>" with a BoundingBoxFollower (its tap
// areas). Once built, a skeleton gets its SpineAnimControl (frozen on the first frame of its
// first animation until something plays) with its event sounds, and is decorated by slot
// name: hidden crystals "spine_almaz" under "almaz" slots, texts "oTextF" under "folder" and
// "text_box" slots, the measurement of its "canvas" slot, pulsing markers "point_btn" on the
// slots the SpineTask's story images name. A skeleton that cannot be built (unreadable atlas
// or document, a page without its texture or material) gets no object and no controller: its
// entry is null and the reason is logged. Main thread only.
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

    // Where the web variant downloads one skeleton's inputs: one texture URL per atlas page.
    struct cWebSpine
    {
        std::string jsonUrl;
        std::string atlasUrl;
        std::vector<std::string> textureUrls;
    };

    using LoadedCallback =
        std::function<void(std::vector<engine::Object*> objects, std::vector<cSkeleton> records)>;

    // Packed material the atlas pages fall back to when the skeleton shader cannot be had.
    static constexpr std::string_view skeletonMatPath = "Materials/spineSkeleton";
    // Seconds a build waits for a skeleton's event sounds.
    static constexpr float audioWaitSeconds = 10.0f;
    // Frames each decoration wait checks before it goes on as if its condition held.
    static constexpr int decorationWaitFrames = 500;

    // Real time (seconds since start) at which the current skeleton's build began.
    double loadStart = 0.0;
    // The skeleton data's own log and one "CreateInstance time: " line per skeleton.
    std::string sLog;
    // Depth step between the tap-area objects of a skeleton.
    float zSpacing = 0.01f;
    // The skeleton data and atlas of each record of the last build (null where it failed).
    std::vector<std::shared_ptr<const engine::SkeletonData>> skeletonDataAssets;
    std::vector<std::shared_ptr<const engine::Atlas>> atlasAssets;
    // The shader of the atlas pages' materials.
    std::string skeletonShader = "Sprites/Default";
    // Fallback of the page materials, loaded from skeletonMatPath when the component is made;
    // null when that resource is missing.
    std::shared_ptr<engine::Material> skeletonMat;
    // The SpineTask that started the build, whose story images get markers; may be empty.
    engine::Handle<SpineTask> spineTask;

    void Awake() override;

    // Starts the build routine and returns at once. spineObjects, when given, are the task's
    // records in the same order (keys, reference heights, image sizes). `callback` runs once,
    // after the decoration, with one object per record (null where one failed) and the
    // completed records; never when this component dies first.
    void LoadAnimatedSkeletons(std::vector<cSkeleton> skeletons, LoadedCallback callback,
                               std::vector<prSpine> spineObjects = {});
    // The build routine itself, for owners that run their own routines.
    engine::Routine LoadAnimatedSkeletonsIe(std::vector<cSkeleton> skeletons, LoadedCallback callback,
                                            std::vector<prSpine> spineObjects);
    // Builds one skeleton object (no controller) into atlasAsset and skeletonDataAsset; null,
    // logged, on failure.
    engine::Object* LoadAnimatedSkeleton(cSkeleton& skeleton,
                                         std::shared_ptr<const engine::Atlas>& atlasAsset,
                                         std::shared_ptr<const engine::SkeletonData>& skeletonDataAsset);
    // The non-empty audio paths of the events of the last build's skeleton skeletonIdx, in
    // definition order.
    std::vector<std::string> GetAudioPathsFromEvents(int skeletonIdx) const;
    // "<slot>;" for every bounding-box attachment of every skin, slots in setup order; "" for
    // none or an object without a skeleton.
    static std::string GetNameSlotsWithBoundBox(const engine::Object& goSkeleton);
    // The decoration routine: waits (at most decorationWaitFrames frames each) for each
    // skeleton's tap areas, then decorates them, fits the skeleton to its story image when the
    // task gives no reference height, and initialises every controller with its record's
    // bindings.
    engine::Routine AddColliderAttribute(std::vector<engine::Object*> goSkeletons,
                                         std::shared_ptr<std::vector<cSkeleton>> skeletons,
                                         std::vector<prSpine> spineObjects);

    // The web variant of the inputs, a routine the owner starts: for each web record i, in
    // order, downloads the skeleton JSON and the atlas text together, then each page texture,
    // into (*skeletons)[i] (texts, textures named after their URL's file name, first name the
    // JSON URL's file name), atlasAssets[i] and skeletonDataAssets[i] (scale 0.01). Only URLs
    // of the content host are asked for, through the app's downloads and their time-outs; a
    // refused or failed request gives an empty text or texture, and an input that cannot be
    // read leaves that record's atlas or skeleton data null, logged. No retries, no caching.
    engine::Routine FetchFromWeb(std::shared_ptr<std::vector<cSkeleton>> skeletons,
                                 std::vector<cWebSpine> webSpine);

    // Shows sLog in blue in the developer overlay while set.
    bool guiShow = false;

    // The setup-order index of every slot with a bounding box, once per bounding-box
    // attachment per skin (so a slot can be listed more than once).
    static std::vector<int> BoundingBoxSlots(const engine::SkeletonData& data);

    // Builds one object per record at once, in order, decorated with the tap areas its setup
    // pose gives, without event sounds fetched ahead; null where one failed.
    std::vector<engine::Object*> Build(std::vector<cSkeleton>& skeletons);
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

private:
    // Draws sLog as a label at (100, 100), 300 x 500 screen pixels, when guiShow is set.
    void DrawLog() const;
    // Fetches the event sounds of built skeleton i into its controller, waiting at most
    // audioWaitSeconds for the answers.
    engine::Routine LoadEventAudio(int skeletonIdx, engine::Object* skeleton);
    // Puts a tap area on its slot's bone (j counts the areas so placed; each lies zSpacing
    // nearer than the one before).
    void FollowBone(engine::Object& skeleton, engine::BoundingBoxFollower& follower, int& j);
    // The crystal, text, canvas measurement or marker of one tap area, by its slot name.
    void DecorateArea(engine::Object& skeleton, engine::BoundingBoxFollower& follower, cSkeleton& record);
    // Scales a skeleton without reference height so its canvas fits its story image.
    static void FitToImage(engine::Object& skeleton, cSkeleton& record, const prSpine* spineObject);
    void InitController(engine::Object& skeleton, const cSkeleton& record);
    engine::Object* BuildAt(cSkeleton& record, std::size_t i);
    bool NamedByStoryImage(const std::string& slotName) const;
};

} // namespace pelluvia

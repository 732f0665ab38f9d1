/*
 * Turns lists of skeleton files, or skeletons packed as resources, into scene objects and switches
 * on the crystals inside them. A store load checks the paths, asks for every file at once and
 * collects the answers in a shared Load record, while the Wait routine polls that record each
 * frame and hands it to a SpineLoader when complete. Packed skeletons skip all of this: they are
 * built at once and finished by Place. The crystal methods work on oSkeletons, which is filled
 * just before the caller's callback runs, so they find nothing while a load is still going on.
 */
#include "tasks/toolkit/SpineTask.h"

#include "app/PelluviaController.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "storage/Storage.h"
#include "tasks/framework/CrystalScrt.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace pelluvia
{
namespace
{

bool StaysInside(const std::string& path)
{
    // Backslashes are refused outright because, where only "/" separates parts, "a\..\b" would
    // count as one single part and slip past the loop below.
    if (path.empty() || path.find('\\') != std::string::npos) return false;
    // Whole parts are compared, so "a/../b.png" is refused while "a..b/c.png" passes.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

// The polygon area of a bounding-box child, once its follower has found it.
const engine::PolygonCollider2D* AreaOf(const engine::Object* child)
{
    const auto* follower = child ? child->GetComponent<engine::BoundingBoxFollower>() : nullptr;
    return follower ? follower->CurrentCollider() : nullptr;
}

} // namespace

// The state of one load, shared by the storage answers and the Wait routine through a shared_ptr.
// An answer that comes after the routine has ended, or after the task itself is gone, therefore
// still finds a live record. It keeps its own copy of the caller's spine records, since those are
// needed again when the build starts.
struct SpineTask::Load
{
    std::vector<SpineLoader::cSkeleton> records;
    std::vector<prSpine> spineObjects;
    LoadedCallback callback;
    engine::Handle<SpineLoader> loader;
    int done = 0;
    int expected = 0;
    bool error = false;
    std::string why;
    long long memory = 0;
    // Set once Wait has left its loop; from then on the answers change nothing.
    bool finished = false;

    // Keeps the first reason and drops later ones, so the log names what went wrong first. The
    // flag has to be set after the test that reads it.
    void Fail(std::string reason)
    {
        if (!error) why = std::move(reason);
        error = true;
    }
};

float SpineTask::GetScaleForSkeleton(engine::Vec2 SizeLoadedSpineBackGrdTexture,
                                     float OriginalSpineBackGrdHeight)
{
    return GetScaleForSkeleton(SizeLoadedSpineBackGrdTexture, OriginalSpineBackGrdHeight,
                               PelluviaController::ScreenHeight);
}

// The background height cancels out, which leaves span / reference height: a background of 500, a
// reference of 1000 and a span of 10 give 500 / 1000 * (10 / 500) = 0.01. A height of zero is
// replaced by 1 so that it does not end in 0 / 0. The reference height must not be zero;
// LoadSpineSkeletons calls this only for heights of at least 1.
float SpineTask::GetScaleForSkeleton(engine::Vec2 SizeLoadedSpineBackGrdTexture,
                                     float OriginalSpineBackGrdHeight, float span)
{
    const float background = SizeLoadedSpineBackGrdTexture.y != 0.0f ? SizeLoadedSpineBackGrdTexture.y : 1.0f;
    return background / OriginalSpineBackGrdHeight * (span / background);
}

// Fills one record per spine object, with the same index in records, spineObjects and oSkeletons.
// An empty list, or a record with pages but no atlas text path, ends the load here and runs the
// callback before this method returns. All other failures are only noted in the Load record and
// reported by Wait, so the callback runs from one place.
void SpineTask::LoadSpineSkeletons(const std::vector<prSpine>& spineObjects,
                                   const std::vector<animGroup>& groups,
                                   const std::vector<animBinding>& bindings,
                                   engine::Vec2 SizeLoadedSpineBackGrdTexture, LoadedCallback callback)
{
    auto load = std::make_shared<Load>();
    load->loader = &GetObject().AddComponent<SpineLoader>();
    load->loader.Get()->spineTask = this;
    load->callback = std::move(callback);
    if (spineObjects.empty())
    {
        engine::Log::Warning("No spineObjects -> quit");
        load->callback({}, {});
        return;
    }
    for (const prSpine& spine : spineObjects)
        if (spine.dataPath.empty() && !spine.texturePaths.empty())
        {
            engine::Log::Warning("No spineObjects data  -> exit");
            load->callback({}, {});
            return;
        }
    // Assigned after the early exits, so a load refused there leaves the groups and skeletons of
    // the load before it untouched.
    animGroups = groups;
    load->spineObjects = spineObjects;
    load->records.resize(spineObjects.size());
    // Three answers per skeleton: all its pages together, the atlas text and the document. Two
    // skeletons make 6. A new kind of request has to raise this factor, or Wait would go on before
    // its answer is in.
    load->expected = 3 * static_cast<int>(spineObjects.size());
    oSkeletons.assign(spineObjects.size(), {});
    for (std::size_t i = 0; i < spineObjects.size(); ++i)
    {
        const prSpine& spine = spineObjects[i];
        SpineLoader::cSkeleton& record = load->records[i];
        record.anims_name = spine.animationNames;
        record.AllInOne = spine.AllInOne;
        record.animBindings = bindings;
        // Without a usable reference height the skeleton is built at scale 1; the loader can fit
        // it to its story image later.
        record.scale = spine.referenceHeight < 1
                           ? 1.0f
                           : GetScaleForSkeleton(
                                 SizeLoadedSpineBackGrdTexture, static_cast<float>(spine.referenceHeight),
                                 referenceSpan > 0.0f ? referenceSpan : PelluviaController::ScreenHeight);
        bool safe = StaysInside(spine.dataPath) && StaysInside(spine.jsonPath) && !spine.texturePaths.empty();
        for (const std::string& page : spine.texturePaths)
            safe = safe && StaysInside(page);
        // One bad path fails the entire load. The files of this skeleton are not requested, so
        // done can no longer reach expected; it is the error flag that lets Wait end.
        if (!safe)
        {
            load->Fail("the files of skeleton " + std::to_string(i + 1) +
                       " are missing or lie outside the data folder");
            continue;
        }
        // The loader matches pages by file name without extension, so "pages/fox.png" becomes
        // "fox". The order must stay that of texturePaths, as the textures arrive in one list.
        for (const std::string& page : spine.texturePaths)
            record.names.push_back(std::filesystem::path(page).stem().string());
        // The answers capture the index and the shared record, not the references above, which
        // point into the caller's list and may be gone by the time a file arrives.
        Storage::GetTextures(
            spine.texturePaths,
            [load, i](std::vector<std::shared_ptr<engine::Texture>> pages)
            {
                if (load->finished) return;
                // The test for an empty list is needed because all_of is true for one. A page only
                // one pixel wide counts as not read.
                const bool all =
                    !pages.empty() && std::all_of(pages.begin(), pages.end(),
                                                  [](const auto& t) { return t && t->Width() > 1; });
                if (!all)
                    load->Fail("an atlas page of skeleton " + std::to_string(i + 1) + " could not be read");
                // Counted at 4 bytes a pixel, in 64 bits: a 2048 x 2048 page adds 16,777,216
                // bytes, more than one memoryStep.
                for (const auto& page : pages)
                    if (page) load->memory += 4LL * page->Width() * page->Height();
                load->records[i].atlasTextures = std::move(pages);
                // Failed answers are counted too; the failure itself travels in the error flag.
                ++load->done;
            });
        Storage::GetString(spine.dataPath,
                           [load, i](std::optional<std::string> text)
                           {
                               if (load->finished) return;
                               // An empty text is treated like a missing one, so the build does
                               // not start with nothing to parse.
                               if (!text || text->empty())
                                   load->Fail("the atlas text of skeleton " + std::to_string(i + 1) +
                                              " is missing");
                               else
                                   load->records[i].AtlasMap = std::move(*text);
                               ++load->done;
                           });
        Storage::GetString(spine.jsonPath,
                           [load, i](std::optional<std::string> text)
                           {
                               if (load->finished) return;
                               if (!text || text->empty())
                                   load->Fail("the document of skeleton " + std::to_string(i + 1) +
                                              " is missing");
                               else
                                   load->records[i].jsonSpine = std::move(*text);
                               ++load->done;
                           });
    }
    StartRoutine(Wait(load));
}

// Converts each local skeleton to a record with a single page and the one animation name
// "animation", then takes the normal path, with the same checks and time-out. It passes no groups,
// so animGroups is emptied as well.
void SpineTask::LoadSpineSkeletonsLocal(const std::vector<SpineLocal>& spineLocal,
                                        engine::Vec2 SizeLoadedSpineBackGrdTexture, LoadedCallback callback)
{
    if (spineLocal.empty())
    {
        engine::Log::Warning("No spineLocal -> quit");
        callback({}, {});
        return;
    }
    std::vector<prSpine> spines;
    for (const SpineLocal& local : spineLocal)
    {
        prSpine spine;
        spine.texturePaths = {local.atlasImagePath};
        spine.dataPath = local.atlasDataPath;
        spine.jsonPath = local.jsonPath;
        spine.animationNames = {"animation"};
        spines.push_back(std::move(spine));
    }
    LoadSpineSkeletons(spines, {}, {}, SizeLoadedSpineBackGrdTexture, std::move(callback));
}

// Looks at the shared record once a frame until all answers are in, one has failed or loadTimeout
// has passed. The loop condition also holds on an error, so a failure noted with the very last
// answer is still reported instead of being built.
engine::Routine SpineTask::Wait(std::shared_ptr<Load> load)
{
    float elapsed = 0.0f;
    long long checkpoint = 0;
    bool first = true;
    while (load->done < load->expected || load->error)
    {
        // Unused assets are let go each time more than memoryStep bytes have come in since the
        // last time. With 16,777,216 bytes loaded the checkpoint moves there, and the next release
        // needs more than 28,777,216. The first pass is left out.
        if (!first && load->memory > checkpoint + memoryStep)
        {
            checkpoint = load->memory;
            GetWorld().GetOrAddSystem<engine::Resources>().UnloadUnusedAssets();
        }
        first = false;
        // The time-out adds up frame times, so it is noticed on the first frame at or past the
        // limit. finished is set before the callback so that late answers are ignored. The log
        // text spells out the 120 s of loadTimeout.
        if (load->error || elapsed >= loadTimeout)
        {
            load->finished = true;
            engine::Log::Warning(
                "Skeletons not loaded: " +
                (load->error ? load->why : std::string("their files did not arrive in 120 s")));
            load->callback({}, {});
            co_return;
        }
        co_await engine::NextFrame();
        elapsed += GetWorld().GetTime().deltaTime;
    }
    load->finished = true;
    SpineLoader* loader = load->loader.Get();
    // The loader may have been destroyed during the wait; the handle then gives null and the
    // caller still gets its empty answer.
    if (!loader)
    {
        load->callback({}, {});
        co_return;
    }
    oSkeletons.assign(load->records.size(), {});
    // A handle instead of a bare pointer, as the task may be gone when the build ends. The
    // caller's callback runs either way.
    const engine::Handle<SpineTask> self(this);
    loader->LoadAnimatedSkeletons(
        std::move(load->records),
        [self, callback = std::move(load->callback)](std::vector<engine::Object*> objects,
                                                     std::vector<SpineLoader::cSkeleton> records)
        {
            if (SpineTask* task = self.Get())
            {
                // Null objects are kept as empty handles so that index i still means record i.
                // This comes before the callback, which may therefore call ShowCrystal straight
                // away.
                task->oSkeletons.clear();
                for (engine::Object* object : objects)
                    task->oSkeletons.emplace_back(object);
            }
            callback(std::move(objects), std::move(records));
        },
        std::move(load->spineObjects));
}

engine::Object* SpineTask::CreateSkeletonObjFromLocal(std::string_view path, engine::Object& parentObj,
                                                      float scale, float posY, const std::string& textField,
                                                      const BoundsCallback& canvasBounds)
{
    SpineLoader::cSkeleton record;
    engine::Object* built =
        SpineLoader::BuildFromResources(parentObj, path, scale > 0.0f ? scale : 1.0f, &record);
    // A size of (0, 0) tells Place not to rescale, because the scale has already gone into the
    // skeleton data.
    return Place(built, parentObj, posY, {0.0f, 0.0f}, textField, canvasBounds, record);
}

engine::Object* SpineTask::CreateSkeletonObjFromLocal(std::string_view path, engine::Object& parentObj,
                                                      engine::Vec2 size, float posY,
                                                      const std::string& textField,
                                                      const BoundsCallback& canvasBounds)
{
    SpineLoader::cSkeleton record;
    engine::Object* built = SpineLoader::BuildFromResources(parentObj, path, 1.0f, &record);
    return Place(built, parentObj, posY, size, textField, canvasBounds, record);
}

// Shared finish of both packed variants: position, first animation, caption, then canvas fit and
// bounds. The areas have to be updated before the caption and canvas are read, since both take
// their measures from them.
engine::Object* SpineTask::Place(engine::Object* built, engine::Object& parentObj, float posY,
                                 engine::Vec2 size, const std::string& textField,
                                 const BoundsCallback& canvasBounds, const SpineLoader::cSkeleton& record)
{
    if (!built)
    {
        engine::Log::Warning("No spine file!");
        return nullptr;
    }
    // The x the loader gave is kept; y and depth are replaced.
    built->SetLocalPosition({built->LocalPosition().x, posY, -1.0f});
    if (auto* player = built->GetComponent<SkeletonAnimation>())
    {
        // Two classes share this name: the engine's component holds the skeleton data, while the
        // app's player starts the animation.
        const auto* animation = built->GetComponent<engine::SkeletonAnimation>();
        const auto& animations = animation->GetSkeleton()->Data().animations;
        if (!animations.empty()) player->SetAnimation(animations.front().name, true, 1.0f);
    }
    // The follower areas are found in the first late update; the setup pose gives them now.
    for (auto* follower : built->GetComponentsInChildren<engine::BoundingBoxFollower>())
        follower->LateUpdate();
    engine::Object* caption = built->FindChild("text_field");
    if (const auto* area = AreaOf(caption); area && !textField.empty())
        if (IPelText* text = UTextCreate::CreateUiTextGO(caption, "EncourageText", true))
        {
            const engine::Vec2 centre = TaskUtils::GetCenterOfPolygon(area->points);
            const engine::Bounds bounds = area->Bounds();
            text->Object().SetLocalPosition({bounds.center.x, centre.y, -1.0f});
            text->SetTextContainerSize({bounds.size.x, bounds.size.y});
            text->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
            text->FontSize(30.0f, 8.0f);
            text->SetText(std::string_view(textField));
        }
    engine::Object* canvas = built->FindChild("canvas");
    if (!canvas)
    {
        if (canvasBounds) canvasBounds({});
        return built;
    }
    const auto* area = AreaOf(canvas);
    if (!area) return built;
    if (size != engine::Vec2(0.0f))
    {
        // The smaller ratio is taken so that the whole canvas fits: a canvas of 800 x 400 in a
        // size of 400 x 300 gives min(0.75, 0.5) = 0.5. A side of zero would divide by zero, hence
        // the fixed 0.1.
        const float k = record.canvasSize.x == 0.0f || record.canvasSize.y == 0.0f
                            ? 0.1f
                            : std::min(size.y / record.canvasSize.y, size.x / record.canvasSize.x);
        built->SetLocalScale({k, k, 1.0f});
    }
    if (canvasBounds)
    {
        // The box keeps the area's horizontal centre but is centred on y = 0: an area at (5, 40)
        // of 200 x 100 gives x from -95 to 105 and y from -50 to 50.
        const engine::Bounds bounds = area->Bounds();
        canvasBounds(
            engine::Aabb::FromMinMax({bounds.center.x - bounds.size.x / 2.0f, -bounds.size.y / 2.0f, -1.0f},
                                     {bounds.center.x + bounds.size.x / 2.0f, bounds.size.y / 2.0f, -1.0f}));
    }
    return built;
}

CrystalScrt* SpineTask::ShowCrystal(int idxSkeleton, std::string_view name_Crystals, float blinking_delay,
                                    float blinking_time)
{
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (idxSkeleton < 0 || static_cast<std::size_t>(idxSkeleton) >= oSkeletons.size()) return nullptr;
    engine::Object* skeleton = oSkeletons[static_cast<std::size_t>(idxSkeleton)].Get();
    if (!skeleton) return nullptr;
    // Here the crystal is only made visible; the blinking values passed in are not applied.
    if (name_Crystals.empty())
    {
        CrystalScrt* crystal = skeleton->GetComponentInChildren<CrystalScrt>(true);
        if (crystal) crystal->SetVisible(true);
        return crystal;
    }
    CrystalScrt* shown = nullptr;
    std::size_t start = 0;
    // Walks the list without copying it. For "a;b" the parts start at 0 and 2, then start becomes
    // 4 and the loop ends. The "<=" admits one empty part after a closing ";", which is skipped
    // like any other empty name.
    while (start <= name_Crystals.size())
    {
        const std::size_t end = std::min(name_Crystals.find(';', start), name_Crystals.size());
        const std::string_view name = name_Crystals.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        engine::Object* child = skeleton->FindChild(name);
        // A name without a child is logged and passed over, so the remaining names are still
        // handled.
        if (!child)
        {
            engine::Log::Info("!!!wrong nameCrystal : " + std::string(name));
            continue;
        }
        CrystalScrt* crystal = child->GetComponentInChildren<CrystalScrt>(true);
        shown = crystal;
        if (!crystal) continue;
        crystal->blinking_delay = blinking_delay;
        crystal->blinking_time = blinking_time;
        crystal->SetVisible(true);
        crystal->SetIsDone(false);
        // Puts the crystal on its parent's origin but keeps its z, so its depth does not change.
        const engine::Vec3 at = crystal->GetObject().LocalPosition();
        crystal->GetObject().SetLocalPosition({0.0f, 0.0f, at.z});
    }
    return shown;
}

void SpineTask::CrystalsBlink(float crystal_blinking_delay)
{
    for (std::size_t i = 0; i < oSkeletons.size(); ++i)
        if (engine::Object* skeleton = oSkeletons[i].Get())
            for (CrystalScrt* crystal : skeleton->GetComponentsInChildren<CrystalScrt>(true))
                if (crystal->isVisible())
                    crystal->EffectBlink(2.0f * static_cast<float>(i) + crystal_blinking_delay, 4.0f, 8.0f);
}

} // namespace pelluvia

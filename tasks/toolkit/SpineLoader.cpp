/*
 * Turns skeleton records (JSON, atlas text and page textures) into scene objects with an
 * animation, a controller and one decorated child object per bounding-box area.
 * LoadAnimatedSkeletons does this in a routine over many frames, waiting for event sounds and for
 * the areas' colliders, and hands the results to a callback; Build, BuildOne and
 * BuildFromResources do it within the call. Both ways run the same steps in the same order:
 * LoadAnimatedSkeleton, FollowBone, DecorateArea, InitController, and the routine adds FitToImage
 * before the last. The atlas and skeleton data lists run parallel to the records by index, and a
 * new load or build replaces them. FetchFromWeb fills records from URLs and checks that they can
 * be read, but creates no objects.
 */
#include "tasks/toolkit/SpineLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/resources/Resources.h"
#include "storage/DownloadScript.h"
#include "storage/Storage.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tasks/toolkit/FigurePlayer.h"
#include "tasks/toolkit/SkeletonPlayer.h"
#include "tasks/toolkit/SpineAnimControl.h"
#include "tasks/toolkit/SpineTask.h"
#include "tasks/toolkit/TaskUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/tasks/Task.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Material.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"
#include "settings/Settings.h"
#include "tasks/framework/CrystalScrt.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <filesystem>
#include <limits>
#include <optional>

namespace pelluvia
{
namespace
{

// A crystal's tap side, in padding units (45 px at 720 px height).
constexpr float crystalTapSide = 5.0f;

// Decides both what DecorateArea puts on an area and how long AddColliderAttribute waits for that
// area's collider.
enum class AreaKind
{
    Crystal,
    Text,
    Canvas,
    // Gets a blinking dot if a story image of the task names the slot, and nothing otherwise.
    Other,
};

// The first matching case of a tap area's slot name.
AreaKind KindOf(const std::string& slotName)
{
    // The tests look for substrings and respect case, and their order settles overlaps: a slot
    // called "almaz_folder" is a Crystal, not a Text.
    if (slotName.find("almaz") != std::string::npos) return AreaKind::Crystal;
    if (slotName.find("folder") != std::string::npos || slotName.find("text_box") != std::string::npos)
        return AreaKind::Text;
    if (slotName.find("canvas") != std::string::npos) return AreaKind::Canvas;
    return AreaKind::Other;
}

// Product of the setup scale x of the bone's ancestors.
float AncestorScale(const engine::SkeletonData& data, int bone)
{
    // The bone's own scale is left out; FollowBone multiplies it in itself. A bone under a parent
    // of 0.5 whose own parent has 0.8 gives 0.4, and a bone without a parent gives 1.
    float scale = 1.0f;
    for (int b = data.bones[static_cast<std::size_t>(bone)].parent; b >= 0;
         b = data.bones[static_cast<std::size_t>(b)].parent)
        scale *= data.bones[static_cast<std::size_t>(b)].scaleX;
    return scale;
}

// The canvas polygon is usable once it has two points that are not both at the origin.
bool CanvasReady(const engine::PolygonCollider2D* area)
{
    // A null collider counts as not ready, so callers can pass CurrentCollider() straight in.
    return area && area->points.size() >= 2 &&
           !(area->points[0] == engine::Vec2(0.0f) && area->points[1] == engine::Vec2(0.0f));
}

// Gives up silently after decorationWaitFrames, so callers must test again what they waited for.
// The predicate is held by reference: co_await the call in the same expression that creates the
// lambda, or the reference dangles at the first suspension.
engine::Routine WaitFrames(const std::function<bool()>& ready)
{
    for (int frame = 0; frame < SpineLoader::decorationWaitFrames && !ready(); ++frame)
        co_await engine::NextFrame();
}

// One GET on the content host, started on construction: `bytes` holds the body once `done`,
// nothing when the request failed or the URL points elsewhere (refused, logged, never asked).
struct Fetched
{
    // Both results sit behind shared pointers that the download callback copies, so an answer that
    // arrives after this object is gone still has valid memory to write to.
    std::shared_ptr<std::optional<std::vector<std::uint8_t>>> bytes =
        std::make_shared<std::optional<std::vector<std::uint8_t>>>();
    std::shared_ptr<bool> done = std::make_shared<bool>(false);

    explicit Fetched(const std::string& url)
    {
        // A URL that comes back unchanged is taken as lying outside the content host. `done` is
        // set at once, so a caller polling it goes on with no bytes.
        if (Storage::GetPathFromUrl(url) == url)
        {
            engine::Log::Warning("Skeleton input not fetched, not on the content host: " +
                                 Storage::GetPathWoTs(url));
            *done = true;
            return;
        }
        // The callback stores the body before it raises `done`, because pollers read `bytes` as
        // soon as they see the flag.
        DownloadScript::InstantiateDownload(0)->StartDownloadBytes(
            url,
            [into = bytes, finished = done](std::optional<std::vector<std::uint8_t>> body)
            {
                *into = std::move(body);
                *finished = true;
            });
    }

    std::string Text() const
    {
        // A failed request and an empty body both give an empty string; the difference can only be
        // seen in `bytes`.
        return *bytes ? std::string((*bytes)->begin(), (*bytes)->end()) : std::string();
    }
};

// The URL's file name without folder, extension or query.
std::string FileStem(const std::string& url)
{
    return std::filesystem::path(Storage::GetPathWoTs(url)).stem().string();
}

} // namespace

std::vector<int> SpineLoader::BoundingBoxSlots(const engine::SkeletonData& data)
{
    // A slot is listed once for each bounding-box attachment found in the skins, so a slot with a
    // box in two skins appears twice, and LoadAnimatedSkeleton creates an area object for each
    // entry.
    std::vector<int> slots;
    for (int s = 0; s < static_cast<int>(data.slots.size()); ++s)
        for (const engine::Skin& skin : data.skins)
            for (const std::string& name : skin.Names(s))
                if (const engine::Attachment* a = skin.Find(s, name);
                    a && a->kind == engine::AttachmentKind::BoundingBox)
                    slots.push_back(s);
    return slots;
}

void SpineLoader::Awake()
{
    const auto text = GetWorld().GetOrAddSystem<engine::Resources>().LoadText(skeletonMatPath);
    // This is the fallback for pages when the skeleton shader cannot be found. It may stay null
    // without harm as long as the shader is there; LoadAnimatedSkeleton checks it at the point of
    // use.
    skeletonMat = text ? engine::Material::Parse(*text) : nullptr;
    engine::ImGuiLayer& layer = engine::ImGuiLayer::Of(GetWorld());
    // The flag is or-ed, not assigned, so a loader with its log hidden does not cancel another
    // subscriber's wish to open the layer.
    layer.openAsked.Subscribe(*this, [this](bool& open) { open = open || guiShow; });
    layer.windowsDrawn.Subscribe(*this, [this] { DrawLog(); });
}

void SpineLoader::DrawLog() const
{
    if (!guiShow) return;
    constexpr ImGuiWindowFlags label = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                       ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    ImGui::SetNextWindowPos({100.0f, 100.0f});
    ImGui::SetNextWindowSize({300.0f, 500.0f});
    // One window per loader, so that two loaders' logs do not merge.
    const std::string id = "##spineLoaderLog" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
    // The "##" prefix keeps the id out of sight while still telling windows apart. ImGui wants
    // End() after Begin() whatever Begin() returns, hence no early exit from here on.
    ImGui::Begin(id.c_str(), nullptr, label);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.0f, 0.0f, 1.0f, 1.0f));
    // A wrap position of 0 wraps at the window's right edge. This push and the colour push above
    // each need their pop before End().
    ImGui::PushTextWrapPos(0.0f);
    // The text is passed unformatted, so a percent sign in the log is not read as a format
    // specifier.
    ImGui::TextUnformatted(sLog.data(), sLog.data() + sLog.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::End();
}

void SpineLoader::LoadAnimatedSkeletons(std::vector<cSkeleton> skeletons, LoadedCallback callback,
                                        std::vector<prSpine> spineObjects)
{
    // The arguments are moved into the routine's own by-value parameters, so they outlive this
    // call and the caller need not keep them.
    StartRoutine(LoadAnimatedSkeletonsIe(std::move(skeletons), std::move(callback), std::move(spineObjects)));
}

// Builds the skeletons one after another, then decorates them all, then reports. The callback
// receives two lists of the original length, with null where a skeleton failed or was destroyed.
engine::Routine SpineLoader::LoadAnimatedSkeletonsIe(std::vector<cSkeleton> skeletons,
                                                     LoadedCallback callback,
                                                     std::vector<prSpine> spineObjects)
{
    const std::size_t n = skeletons.size();
    skeletonDataAssets.assign(n, nullptr);
    atlasAssets.assign(n, nullptr);
    std::vector<engine::Object*> built(n, nullptr);
    // Raw pointers can go stale whenever the routine is suspended. The handles are what is trusted
    // across frames, and `built` is refreshed from them after the waits.
    std::vector<engine::Handle<engine::Object>> held(n);
    // The records are shared with AddColliderAttribute, which writes canvas sizes, centres and
    // scales into them; the callback then gets those updated records.
    auto records = std::make_shared<std::vector<cSkeleton>>(std::move(skeletons));
    for (std::size_t i = 0; i < n; ++i)
    {
        // LoadAnimatedSkeleton reads this member to log the elapsed time, so it has to be set anew
        // before each skeleton.
        loadStart = GetWorld().GetTime().RealtimeSinceStartup();
        built[i] = LoadAnimatedSkeleton((*records)[i], atlasAssets[i], skeletonDataAssets[i]);
        held[i] = built[i];
        // A skeleton that failed gets no controller and no decoration.
        if (built[i])
        {
            // The controller must exist before LoadEventAudio runs, because that routine looks it
            // up to store the sounds. The next skeleton is not started until the audio wait ends.
            built[i]->AddComponent<SpineAnimControl>();
            co_await LoadEventAudio(static_cast<int>(i), built[i]);
        }
        GetWorld().GetOrAddSystem<engine::Resources>().UnloadUnusedAssets();
    }
    // Skeletons destroyed meanwhile are reported as not built.
    for (std::size_t i = 0; i < n; ++i)
        built[i] = held[i].Get();
    // `built` is copied into the routine here, which is why it is refreshed once more afterwards.
    co_await AddColliderAttribute(built, records, spineObjects);
    for (std::size_t i = 0; i < n; ++i)
        built[i] = held[i].Get();
    if (callback) callback(std::move(built), std::move(*records));
}

// Reads the atlas and skeleton data, then creates the object with its animation, players and one
// child per bounding-box entry. It returns null on failure. The areas are only named here: placing
// them on bones and decorating them is left to the caller.
engine::Object*
SpineLoader::LoadAnimatedSkeleton(cSkeleton& record, std::shared_ptr<const engine::Atlas>& atlasAsset,
                                  std::shared_ptr<const engine::SkeletonData>& skeletonDataAsset)
{
    const std::string name = record.names.empty() ? std::string("skeleton") : record.names.front();
    const auto refuse = [&](const std::string& why) -> engine::Object*
    {
        engine::Log::Warning("Skeleton \"" + name + "\" not built: " + why);
        return nullptr;
    };
    // At least one page is needed, because names.front() and pageMaterials.front() are used below,
    // and names[k] is read for each texture.
    if (record.atlasTextures.empty() || record.atlasTextures.size() != record.names.size())
        return refuse("its page textures and names do not match");
    std::vector<std::shared_ptr<engine::Material>> pageMaterials;
    for (std::size_t k = 0; k < record.atlasTextures.size(); ++k)
    {
        if (!record.atlasTextures[k]) return refuse("page texture " + std::to_string(k) + " is missing");
        // The name is written to the shared texture itself, before the atlas text is read against
        // these textures.
        record.atlasTextures[k]->name = record.names[k];
        std::shared_ptr<engine::Material> material;
        if (const auto shader = engine::Material::FindShader(skeletonShader))
            material = std::make_shared<engine::Material>(*shader);
        else
        {
            engine::Log::Warning("Skeleton \"" + name + "\": no shader \"" + skeletonShader +
                                 "\", its pages use the material " + std::string(skeletonMatPath));
            // With neither shader nor fallback material there is nothing to draw with, so the
            // build stops before any object exists.
            if (!skeletonMat)
            {
                engine::Log::Error("skeletonMat is NULL, exit");
                return nullptr;
            }
            // Each page gets its own copy, so setting mainTexture below does not alter the shared
            // fallback.
            material = std::make_shared<engine::Material>(*skeletonMat);
        }
        material->mainTexture = record.atlasTextures[k];
        pageMaterials.push_back(std::move(material));
    }
    std::string error;
    // The atlas comes first because the skeleton JSON is read against it. Both results go into the
    // caller's list entries, where GetAudioPathsFromEvents later finds the event data.
    atlasAsset = engine::Atlas::Read(record.AtlasMap, record.atlasTextures, &error);
    if (!atlasAsset) return refuse(error);
    skeletonDataAsset = engine::SkeletonJson::Read(record.jsonSpine, atlasAsset, record.scale, &error);
    if (!skeletonDataAsset) return refuse(error);

    engine::Object& object = GetWorld().CreateObject(name, &GetObject());
    object.SetLocalPosition({0.0f, 0.0f, 100.0f});
    auto& animation = object.AddComponent<engine::SkeletonAnimation>();
    // The pages share one drawing material: it gives the shader and tint, the page its texture.
    animation.material = pageMaterials.front();
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.6f", GetWorld().GetTime().RealtimeSinceStartup() - loadStart);
    sLog += "CreateInstance time: " + std::string(elapsed) + "\n";
    // Objects exist from here on, so a failure has to remove the component and the object again
    // instead of merely returning through `refuse`.
    if (!animation.Initialize(skeletonDataAsset, &error))
    {
        engine::Log::Error("Skeleton \"" + name + "\" cannot start: " + error);
        GetWorld().Destroy(animation);
        GetWorld().Destroy(object);
        return nullptr;
    }
    object.AddComponent<SkeletonPlayer>();
    object.AddComponent<FigurePlayer>();
    const std::string slots = GetNameSlotsWithBoundBox(object);
    std::size_t start = 0;
    // Splits the list at semicolons. For "a;b;" the pieces are [0,1) and [2,3), then start is 4,
    // the length, and the loop ends. The min() above all covers a last name without a semicolon,
    // where find() gives npos.
    while (start < slots.size())
    {
        const std::size_t end = std::min(slots.find(';', start), slots.size());
        const std::string slotName = slots.substr(start, end - start);
        start = end + 1;
        if (slotName.empty()) continue;
        engine::Object& area = GetWorld().CreateObject(slotName, &object);
        area.SetLocalPosition({0.0f, 0.0f, 0.0f});
        auto& follower = area.AddComponent<engine::BoundingBoxFollower>();
        // The follower only learns which slot to track here. It finds the slot when it updates,
        // which is why the routine waits for SlotIndex() and BuildAt calls LateUpdate() itself.
        follower.skeletonAnimation = &animation;
        follower.slotName = slotName;
    }
    return &object;
}

std::vector<std::string> SpineLoader::GetAudioPathsFromEvents(int skeletonIdx) const
{
    std::vector<std::string> paths;
    // An index out of range, like an entry left null by a failed build, gives an empty list and so
    // no audio wait.
    if (skeletonIdx < 0 || static_cast<std::size_t>(skeletonIdx) >= skeletonDataAssets.size()) return paths;
    if (const auto& data = skeletonDataAssets[static_cast<std::size_t>(skeletonIdx)])
        for (const engine::EventData& event : data->events)
            if (!event.audioPath.empty()) paths.push_back(event.audioPath);
    return paths;
}

std::string SpineLoader::GetNameSlotsWithBoundBox(const engine::Object& goSkeleton)
{
    const auto* animation = goSkeleton.GetComponent<engine::SkeletonAnimation>();
    // Without a valid animation there is no skeleton data to ask, and the empty string means no
    // areas.
    if (!animation || !animation->IsValid()) return {};
    const engine::SkeletonData& data = animation->GetSkeleton()->Data();
    std::string names;
    // A semicolon follows each name, the last one too; LoadAnimatedSkeleton splits the string on
    // it.
    for (const int s : BoundingBoxSlots(data))
        names += data.slots[static_cast<std::size_t>(s)].name + ";";
    return names;
}

// Requests the sounds of a skeleton's events and waits until each has been answered, the time
// limit has passed or the object is gone. The limit ends only the waiting, not the requests.
engine::Routine SpineLoader::LoadEventAudio(int skeletonIdx, engine::Object* skeleton)
{
    const std::vector<std::string> paths = GetAudioPathsFromEvents(skeletonIdx);
    if (paths.empty() || !skeleton) co_return;
    const engine::Handle<engine::Object> object(skeleton);
    const std::string objectName = skeleton->Name();
    // The counter is shared because callbacks may still run after this routine has timed out and
    // its locals are gone.
    auto loaded = std::make_shared<std::size_t>(0);
    for (const std::string& path : paths)
    {
        const std::string file = SpineAnimControl::EventAudioFile(path);
        const std::string name = std::filesystem::path(path).stem().string();
        // When everything is loaded from the web, the file need not be present in storage, so the
        // existence test is skipped.
        if (!file.empty() && (Settings::LoadAllFromWeb() || Storage::FileExists(file)))
        {
            // A handle, since the controller may have been destroyed by the time the clip arrives;
            // the clip is then dropped.
            const engine::Handle<SpineAnimControl> control(skeleton->GetComponent<SpineAnimControl>());
            Storage::GetAudioSource(
                file,
                [control, loaded, path, file, objectName](std::unique_ptr<engine::AudioClip> clip)
                {
                    // Counted before the clip is checked, so a failed load also brings the wait
                    // closer to its end.
                    ++*loaded;
                    // Late answers still enter the table.
                    if (clip)
                    {
                        if (SpineAnimControl* c = control.Get()) c->AddEventSound(path, std::move(clip));
                    }
                    else
                        Dbg::LogDevWarning("Spine '" + objectName + "' audio source not created:" + file,
                                           "Spine audio source not created!", objectName, true);
                });
        }
        else
        {
            Dbg::LogDevWarning("Spine '" + objectName + "' audio '" + name +
                                   "' exist in events but not exist by path:" + file,
                               "Spine audio not exist!", objectName, true);
            // A file that is not there will get no callback, so it is counted here. With three
            // paths and one missing, the loop below waits for two more answers.
            ++*loaded;
        }
    }
    float elapsed = 0.0f;
    while (*loaded < paths.size() && elapsed < audioWaitSeconds && object.Get())
    {
        co_await engine::NextFrame();
        elapsed += GetWorld().GetTime().deltaTime;
    }
}

bool SpineLoader::NamedByStoryImage(const std::string& slotName) const
{
    const SpineTask* task = spineTask.Get();
    // Without a task no slot counts as named, so an area of kind Other stays undecorated.
    return task && std::any_of(task->taskStoryImages.begin(), task->taskStoryImages.end(),
                               [&](const storyImage& image) { return image.bboxName == slotName; });
}

// Adds the crystal, text or dot to an area, or records the canvas measurements. It expects a valid
// animation on the skeleton and FollowBone to have run first, because the polygon is read relative
// to the bone.
void SpineLoader::DecorateArea(engine::Object& skeleton, engine::BoundingBoxFollower& follower,
                               cSkeleton& record)
{
    auto* animation = skeleton.GetComponent<engine::SkeletonAnimation>();
    const engine::SkeletonData& data = animation->GetSkeleton()->Data();
    const engine::PolygonCollider2D* area = follower.CurrentCollider();
    const int slotIdx = data.FindSlot(follower.slotName);
    // A slot that is not found falls back to bone 0, which has no ancestors in a parent-first bone
    // list and so leaves the scale at 1.
    const int bone = slotIdx >= 0 ? data.slots[static_cast<std::size_t>(slotIdx)].bone : 0;
    const float s = data.bones.empty() ? 1.0f : AncestorScale(data, bone);
    const int root = data.FindBone("root");
    // The root bone's setup offset is added to centres measured from the polygon; a skeleton
    // without a bone called "root" adds nothing.
    const engine::Vec2 rootPos = root >= 0 ? engine::Vec2(data.bones[static_cast<std::size_t>(root)].x,
                                                          data.bones[static_cast<std::size_t>(root)].y)
                                           : engine::Vec2(0.0f);
    engine::Object& holder = follower.GetObject();
    switch (KindOf(follower.slotName))
    {
    case AreaKind::Crystal:
        if (CrystalScrt* crystal = TaskUtils::CreateCrystalObj(&holder, true))
        {
            engine::Object& gem = crystal->GetObject();
            gem.SetName("spine_almaz");
            crystal->SetVisible(false);
            // The crystal is drawn small on the figure, but a child's finger still needs a whole
            // tap's room to pick it: its tap areas grow to that, what it draws stays.
            const float tap = crystalTapSide * PelluviaController::padding;
            if (const PelSprite* picture = gem.GetComponent<PelSprite>())
            {
                // The max() can only enlarge. With a tap side of 45, a box of 20 by 60 becomes 45
                // by 60, and its depth stays as it was.
                if (engine::BoxCollider* box = picture->Collider3d())
                    box->size = {std::max(box->size.x, tap), std::max(box->size.y, tap), box->size.z};
                if (engine::BoxCollider2D* flat = picture->Collider2d())
                    flat->size = {std::max(flat->size.x, tap), std::max(flat->size.y, tap)};
            }
            gem.AddComponent<engine::BoxCollider2D>().isTrigger = true;
            // Cancels the ancestor scale that FollowBone puts into the holder's scaleCoefficient:
            // with s = 0.5 the gem is scaled by 2. The bone's own scale is not cancelled.
            gem.SetLocalScale({1.0f / s, 1.0f / s, 1.0f});
        }
        break;
    case AreaKind::Text:
        // The container is sized from the collider's bounds, so no text is created when the area
        // has no collider yet.
        if (area)
            if (IPelText* text = UTextCreate::CreateUiTextGO(&holder, "oTextF", true))
            {
                const engine::Bounds bounds = area->Bounds();
                text->Object().SetLocalPosition({bounds.center.x, 0.0f, -0.1f});
                text->SetTextContainerSize({bounds.size.x, bounds.size.y});
                text->SetColor({0.1f, 0.1f, 0.1f, 0.9f});
            }
        break;
    case AreaKind::Canvas:
        if (area && !area->points.empty())
        {
            // Nothing is drawn for a canvas. The size is what FitToImage fits to the picture, and
            // the centre with the root offset ends up in the controller through InitController.
            const engine::Vec2 centre = TaskUtils::GetCenterOfPolygon(area->points);
            record.canvasSize = TaskUtils::GetMaxSizeFromVertices(area->points);
            record.canvasCentre = centre + rootPos;
            record.originCentre = centre;
        }
        break;
    case AreaKind::Other:
        if (area && !area->points.empty() && NamedByStoryImage(follower.slotName))
        {
            const engine::Vec2 centre = TaskUtils::GetCenterOfPolygon(area->points);
            // Dividing by s keeps the dot the same size under scaled bones: with s = 0.5 the side
            // is 7 paddings instead of 3.5.
            const float side = PelluviaController::padding * 3.5f / s;
            PelSprite* dot = PelSprite::CreateSpriteFromTexture(
                "point_btn", &holder, {side, side}, "Textures/point_btnA", false, false, engine::Vec4(0.0f),
                0.0f, engine::Anchor::MiddleCenter, false);
            if (!dot) break;
            dot->SetColor({0.0f, 1.0f, 1.0f, 1.0f});
            // A random start of up to 0.3 seconds, the length of one fade, keeps several dots from
            // pulsing in step.
            std::uniform_real_distribution<float> delay(0.0f, 0.3f);
            // Loops without end between full alpha and 0.65, taking 0.3 seconds each way.
            dot->DoFade(0.65f, 0.3f)
                .SetEase(engine::Ease::InOutQuad)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetDelay(delay(TaskUtils::rnd()));
            auto& marker = dot->GetObject().AddComponent<CrystalScrt>();
            marker.isClickAnim = true;
            marker.SetVisible(false);
            marker.isBlinkingStep = true;
            marker.blinking_delay = 1.0f;
            marker.blinking_time = 7.0f;
            dot->GetObject().SetLocalPosition({centre.x + rootPos.x, centre.y + rootPos.y, -0.1f});
        }
        break;
    }
}

// Waits for the areas' slots and colliders, decorates them, fits each skeleton to its image and
// lastly starts the controllers. Objects may be destroyed during any wait, so handles are checked
// again after each one.
engine::Routine SpineLoader::AddColliderAttribute(std::vector<engine::Object*> goSkeletons,
                                                  std::shared_ptr<std::vector<cSkeleton>> skeletons,
                                                  std::vector<prSpine> spineObjects)
{
    std::vector<engine::Handle<engine::Object>> held(goSkeletons.begin(), goSkeletons.end());
    for (std::size_t i = 0; i < held.size() && i < skeletons->size(); ++i)
    {
        engine::Object* skeleton = held[i].Get();
        if (!skeleton) continue;
        // The list of spine objects may be shorter than the skeletons. Those beyond its end keep
        // their name and are not fitted.
        const prSpine* task = i < spineObjects.size() ? &spineObjects[i] : nullptr;
        if (task && !task->key.empty()) skeleton->SetName(engine::Utf::ToUtf8(task->key));
        std::vector<engine::Handle<engine::BoundingBoxFollower>> followers;
        for (engine::BoundingBoxFollower* f :
             skeleton->GetComponentsInChildren<engine::BoundingBoxFollower>(true))
            followers.emplace_back(f);
        if (!followers.empty())
        {
            co_await WaitFrames(
                [&]
                {
                    // A destroyed follower counts as ready; otherwise it would hold up the others
                    // until the frame limit.
                    return std::all_of(followers.begin(), followers.end(),
                                       [](const auto& f) { return !f.Get() || f.Get()->SlotIndex() >= 0; });
                });
            // Runs on across all areas of one skeleton and is raised inside FollowBone, so that
            // each area found gets its own depth.
            int j = 0;
            for (const auto& handle : followers)
            {
                if (!held[i].Get() || !handle.Get()) continue;
                FollowBone(*held[i].Get(), *handle.Get(), j);
                const AreaKind kind = KindOf(handle.Get()->slotName);
                const auto area = [&handle]
                { return handle.Get() ? handle.Get()->CurrentCollider() : nullptr; };
                // A canvas is measured, so it needs a filled polygon and not just a collider.
                // Crystal, text and story-image areas wait for the collider alone, and other areas
                // do not wait, as nothing will be put on them.
                if (kind == AreaKind::Canvas)
                    co_await WaitFrames([&] { return !handle.Get() || CanvasReady(area()); });
                else if (kind != AreaKind::Other || NamedByStoryImage(handle.Get()->slotName))
                {
                    co_await WaitFrames([&] { return !handle.Get() || area() != nullptr; });
                    if (kind == AreaKind::Other) co_await engine::NextFrame();
                }
                if (held[i].Get() && handle.Get())
                    DecorateArea(*held[i].Get(), *handle.Get(), (*skeletons)[i]);
            }
        }
        // Has to follow the loop over the areas, since the canvas size it uses is written by
        // DecorateArea.
        if (engine::Object* done = held[i].Get()) FitToImage(*done, (*skeletons)[i], task);
    }
    // A second pass, so that no controller starts before all skeletons are decorated and fitted.
    // InitController copies canvasCentre, which FitToImage may just have scaled.
    for (std::size_t i = 0; i < held.size() && i < skeletons->size(); ++i)
        if (engine::Object* skeleton = held[i].Get()) InitController(*skeleton, (*skeletons)[i]);
}

// Ties an area's object to the bone of its slot and gives it a depth of its own. An area whose
// slot is not found is left as it is and uses up no depth step.
void SpineLoader::FollowBone(engine::Object& skeleton, engine::BoundingBoxFollower& follower, int& j)
{
    auto* animation = skeleton.GetComponent<engine::SkeletonAnimation>();
    if (!animation || !animation->IsValid()) return;
    const engine::SkeletonData& data = animation->GetSkeleton()->Data();
    const int slotIdx = data.FindSlot(follower.slotName);
    if (slotIdx < 0) return;
    ++j;
    const int bone = data.slots[static_cast<std::size_t>(slotIdx)].bone;
    auto& bones = follower.GetObject().AddComponent<engine::BoneFollower>();
    bones.skeletonAnimation = animation;
    bones.boneName = data.bones[static_cast<std::size_t>(bone)].name;
    // Must stay off, or following the bone would overwrite the z spacing set below.
    bones.followZPosition = false;
    bones.followLocalScale = true;
    // The full setup scale down to and including this bone: ancestors giving 0.5 and an own scale
    // of 2 make 1.
    bones.scaleCoefficient = AncestorScale(data, bone) * data.bones[static_cast<std::size_t>(bone)].scaleX;
    const engine::Vec3 at = follower.GetObject().LocalPosition();
    // j has already been raised, so the first area sits at -zSpacing and the third at -3 *
    // zSpacing, and no two areas of a skeleton share a depth.
    follower.GetObject().SetLocalPosition({at.x, at.y, -(zSpacing * static_cast<float>(j))});
    // The area's polygon is kept in its object's space: place the object on the bone now, so
    // the decoration measures the polygon relative to the bone.
    bones.LateUpdate();
    follower.LateUpdate();
}

void SpineLoader::FitToImage(engine::Object& skeleton, cSkeleton& record, const prSpine* spineObject)
{
    // Besides leaving skeletons with a positive reference height alone, this guards the divisions
    // below against a canvas that was not measured.
    if (!spineObject || spineObject->referenceHeight > 0 || record.canvasSize.x == 0.0f ||
        record.canvasSize.y == 0.0f)
        return;
    const engine::Vec2 image = spineObject->imageSize;
    // The smaller ratio makes the whole canvas fit. An image of 800 by 600 and a canvas of 1000 by
    // 500 give min(1.2, 0.8) = 0.8, so the canvas becomes 800 by 400.
    const float f = std::min(image.y / record.canvasSize.y, image.x / record.canvasSize.x);
    // From here on the record's scale is the object's fitting factor and no longer the scale the
    // JSON was read with. canvasCentre is scaled along with it, while originCentre keeps its
    // unscaled value.
    record.scale = f;
    record.canvasCentre *= f;
    skeleton.SetLocalScale({f, f, 1.0f});
}

void SpineLoader::InitController(engine::Object& skeleton, const cSkeleton& record)
{
    auto* control = skeleton.GetComponent<SpineAnimControl>();
    // The loading paths have already added the controller, and LoadEventAudio may have put sounds
    // into it, so an existing one is reused.
    if (!control) control = &skeleton.AddComponent<SpineAnimControl>();
    control->canvasCentre = record.canvasCentre;
    control->InitAnimations(record.animBindings, &GetObject());
}

engine::Routine SpineLoader::FetchFromWeb(std::shared_ptr<std::vector<cSkeleton>> skeletons,
                                          std::vector<cWebSpine> webSpine)
{
    if (!skeletons) co_return;
    // Surplus entries on either side are ignored.
    const std::size_t n = std::min(webSpine.size(), skeletons->size());
    // The lists only grow here, so entries beyond n keep what they held.
    if (skeletonDataAssets.size() < n) skeletonDataAssets.resize(n);
    if (atlasAssets.size() < n) atlasAssets.resize(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const cWebSpine& web = webSpine[i];
        // Both requests start before either is waited for, so they overlap. The page textures
        // below are fetched one at a time.
        const Fetched json(web.jsonUrl);
        const Fetched atlas(web.atlasUrl);
        while (!*json.done)
            co_await engine::NextFrame();
        while (!*atlas.done)
            co_await engine::NextFrame();
        cSkeleton& record = (*skeletons)[i];
        record.jsonSpine = json.Text();
        record.AtlasMap = atlas.Text();
        record.atlasTextures.assign(web.textureUrls.size(), nullptr);
        // Keeps at least one name even without pages, because names.front() is written below.
        record.names.resize(std::max<std::size_t>(web.textureUrls.size(), 1));
        for (std::size_t k = 0; k < web.textureUrls.size(); ++k)
        {
            const Fetched page(web.textureUrls[k]);
            while (!*page.done)
                co_await engine::NextFrame();
            // A failed page is an empty texture, so the atlas below names what is missing.
            auto texture = *page.bytes ? Storage::GetTextureFromByte(**page.bytes, web.textureUrls[k])
                                       : Storage::OnePixel(true);
            texture->name = FileStem(web.textureUrls[k]);
            record.names[k] = texture->name;
            record.atlasTextures[k] = std::move(texture);
        }
        // The first name also serves as the skeleton's name, so it replaces the first page's stem.
        // The texture keeps its own name until LoadAnimatedSkeleton renames it from this list.
        record.names.front() = FileStem(web.jsonUrl);
        record.scale = 0.01f;
        std::string error;
        atlasAssets[i] = engine::Atlas::Read(record.AtlasMap, record.atlasTextures, &error);
        // If the atlas fails, the JSON is not read, so `error` still holds the atlas message for
        // the warning below.
        skeletonDataAssets[i] = atlasAssets[i] ? engine::SkeletonJson::Read(record.jsonSpine, atlasAssets[i],
                                                                            record.scale, &error)
                                               : nullptr;
        if (!skeletonDataAssets[i])
            engine::Log::Warning("Skeleton \"" + record.names.front() +
                                 "\" fetched but not readable: " + error);
    }
}

// The result has one entry per record, in the same order, with null for a skeleton that could not
// be built.
std::vector<engine::Object*> SpineLoader::Build(std::vector<cSkeleton>& skeletons)
{
    skeletonDataAssets.assign(skeletons.size(), nullptr);
    atlasAssets.assign(skeletons.size(), nullptr);
    std::vector<engine::Object*> built;
    for (std::size_t i = 0; i < skeletons.size(); ++i)
        built.push_back(BuildAt(skeletons[i], i));
    return built;
}

engine::Object* SpineLoader::BuildOne(cSkeleton& record)
{
    // Index 0 is the only entry left after this call; data kept here by an earlier build is let
    // go.
    skeletonDataAssets.assign(1, nullptr);
    atlasAssets.assign(1, nullptr);
    return BuildAt(record, 0);
}

// Does in one call what the routine spreads over frames. Both asset lists must already have an
// entry i, and FitToImage is not run, so the record keeps the scale it came with.
engine::Object* SpineLoader::BuildAt(cSkeleton& record, std::size_t i)
{
    loadStart = GetWorld().GetTime().RealtimeSinceStartup();
    engine::Object* object = LoadAnimatedSkeleton(record, atlasAssets[i], skeletonDataAssets[i]);
    if (!object) return nullptr;
    object->AddComponent<SpineAnimControl>();
    // The setup pose gives the tap areas at once: the followers find their slots now.
    int j = 0;
    for (engine::BoundingBoxFollower* follower :
         object->GetComponentsInChildren<engine::BoundingBoxFollower>(true))
    {
        // Finds the slot and its polygon before FollowBone, which updates the follower again once
        // the object is on its bone. DecorateArea then measures that second polygon.
        follower->LateUpdate();
        FollowBone(*object, *follower, j);
        DecorateArea(*object, *follower, record);
    }
    InitController(*object, record);
    // The object is used at once; its event sounds arrive later and enter its controller.
    // Outside a lesson (packed skeletons of the app's own screens) there is no audio folder.
    const Task* current = Task::CurrentTask();
    // Started and not waited for, so the object is returned before its sounds are in.
    if (current && current->lesson.lock()) StartRoutine(LoadEventAudio(static_cast<int>(i), object));
    return object;
}

bool SpineLoader::RecordFromResources(engine::Object& owner, std::string_view path, float scale,
                                      cSkeleton& record)
{
    const auto& resources = owner.GetWorld().GetOrAddSystem<engine::Resources>();
    // One path stands for three resources: "a/b" means the page "a/b.png" and the texts
    // "a/b_atlas" and "a/b_json". If one is missing the record is left untouched.
    const auto page = resources.LoadBytes(path, {".png"});
    const auto atlas = resources.LoadText(std::string(path) + "_atlas");
    const auto json = resources.LoadText(std::string(path) + "_json");
    if (!page || !atlas || !json)
    {
        engine::Log::Warning("Skeleton \"" + std::string(path) +
                             "\" not built: its packed files are missing");
        return false;
    }
    // The page is named by the path's last element, the skeleton by the folder before it.
    const std::filesystem::path where(path);
    // For "spines/fox/page" the page name is "page" and the record's name is "fox".
    // LoadAnimatedSkeleton names the object after the first page name.
    record.names = {where.filename().string()};
    record.name = where.parent_path().filename().string();
    record.atlasTextures = {Storage::GetTextureFromByte(*page, path)};
    record.AtlasMap = *atlas;
    record.jsonSpine = *json;
    record.scale = scale;
    return true;
}

engine::Object* SpineLoader::BuildFromResources(engine::Object& parent, std::string_view path, float scale,
                                                cSkeleton* built)
{
    cSkeleton record;
    record.anims_name = {"animation"};
    if (!RecordFromResources(parent, path, scale, record)) return nullptr;
    // A loader already on the parent is reused, and BuildOne then replaces the asset lists it
    // held.
    auto* loader = parent.GetComponent<SpineLoader>();
    if (!loader) loader = &parent.AddComponent<SpineLoader>();
    engine::Object* object = loader->BuildOne(record);
    // The record is moved out even when the build returned null, but `built` is not touched if the
    // resources were missing.
    if (built) *built = std::move(record);
    return object;
}

} // namespace pelluvia

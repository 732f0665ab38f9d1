#include "tasks/toolkit/SpineLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "storage/Storage.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tasks/toolkit/FigurePlayer.h"
#include "tasks/toolkit/SkeletonPlayer.h"
#include "tasks/toolkit/SpineAnimControl.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace pelluvia
{
namespace
{

// The "canvas" bounding box of the setup pose, when the skeleton has one.
void MeasureCanvas(const engine::Skeleton& skeleton, SpineLoader::cSkeleton& record)
{
    const engine::SkeletonData& data = skeleton.Data();
    for (std::size_t s = 0; s < data.slots.size(); ++s)
    {
        if (data.slots[s].name.find("canvas") == std::string::npos) continue;
        for (const engine::Skin& skin : data.skins)
            for (const std::string& name : skin.Names(static_cast<int>(s)))
            {
                const engine::Attachment* a = skin.Find(static_cast<int>(s), name);
                if (!a || a->kind != engine::AttachmentKind::BoundingBox || a->vertices.vertexCount == 0)
                    continue;
                std::vector<engine::Vec2> points;
                skeleton.ComputeWorldVertices(static_cast<int>(s), *a, points);
                engine::Vec2 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
                for (const engine::Vec2 p : points)
                {
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
                record.canvasSize = hi - lo;
                record.originCentre = (lo + hi) / 2.0f;
                const engine::BoneData& root = data.bones.front();
                record.canvasCentre = record.originCentre + engine::Vec2(root.x, root.y);
                return;
            }
    }
}

} // namespace

std::vector<engine::Object*> SpineLoader::Build(std::vector<cSkeleton>& skeletons)
{
    std::vector<engine::Object*> built;
    for (cSkeleton& record : skeletons)
        built.push_back(BuildOne(record));
    return built;
}

engine::Object* SpineLoader::BuildOne(cSkeleton& record)
{
    const std::string name = record.names.empty() ? std::string("skeleton") : record.names.front();
    const auto refuse = [&](const std::string& why) -> engine::Object*
    {
        engine::Log::Warning("Skeleton \"" + name + "\" not built: " + why);
        return nullptr;
    };
    if (record.atlasTextures.empty() || record.atlasTextures.size() != record.names.size())
        return refuse("its page textures and names do not match");
    for (std::size_t i = 0; i < record.atlasTextures.size(); ++i)
    {
        if (!record.atlasTextures[i]) return refuse("page texture " + std::to_string(i) + " is missing");
        record.atlasTextures[i]->name = record.names[i];
    }
    std::string error;
    const auto atlas = engine::Atlas::Read(record.AtlasMap, record.atlasTextures, &error);
    if (!atlas) return refuse(error);
    const auto data = engine::SkeletonJson::Read(record.jsonSpine, atlas, record.scale, &error);
    if (!data) return refuse(error);

    engine::Object& object = GetWorld().CreateObject(name, &GetObject());
    object.SetLocalPosition({0.0f, 0.0f, 100.0f});
    auto& animation = object.AddComponent<engine::SkeletonAnimation>();
    animation.Initialize(data);
    object.AddComponent<SkeletonPlayer>();
    object.AddComponent<FigurePlayer>();
    for (std::size_t s = 0; s < data->slots.size(); ++s)
    {
        const bool hasBox =
            std::any_of(data->skins.begin(), data->skins.end(),
                        [&](const engine::Skin& skin)
                        {
                            for (const std::string& attachment : skin.Names(static_cast<int>(s)))
                                if (skin.Find(static_cast<int>(s), attachment)->kind ==
                                    engine::AttachmentKind::BoundingBox)
                                    return true;
                            return false;
                        });
        if (!hasBox) continue;
        engine::Object& area = GetWorld().CreateObject(data->slots[s].name, &object);
        auto& follower = area.AddComponent<engine::BoundingBoxFollower>();
        follower.skeletonAnimation = &animation;
        follower.slotName = data->slots[s].name;
    }
    MeasureCanvas(*animation.GetSkeleton(), record);
    // The controller takes the task's groups and bindings and leaves the skeleton frozen on
    // the first frame of its first animation until something plays.
    auto& control = object.AddComponent<SpineAnimControl>();
    control.canvasCentre = record.canvasCentre;
    control.InitAnimations(record.animBindings, &GetObject());
    return &object;
}

bool SpineLoader::RecordFromResources(engine::Object& owner, std::string_view path, float scale,
                                      cSkeleton& record)
{
    const auto& resources = owner.GetWorld().GetOrAddSystem<engine::Resources>();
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
    auto* loader = parent.GetComponent<SpineLoader>();
    if (!loader) loader = &parent.AddComponent<SpineLoader>();
    engine::Object* object = loader->BuildOne(record);
    if (built) *built = std::move(record);
    return object;
}

} // namespace pelluvia

#include "tasks/stories/SystemSceneCharacters.h"

#include "app/PelluviaController.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "storage/Storage.h"
#include "tasks/stories/SpineLoader.h"
#include "tasks/stories/SystemScene.h"

#include <filesystem>
#include <memory>

namespace pelluvia
{
namespace
{

constexpr float defaultReferenceHeight = 1024.0f;
// Seconds one character's files may take before the scene goes on without it.
constexpr float loadTimeout = 120.0f;

bool StaysInside(const std::string& path)
{
    if (path.empty() || path.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

struct Job
{
    engine::Handle<SystemScene> scene;
    std::vector<prSpine> characters;
    std::vector<SpineLoader::cSkeleton> records;
    std::vector<bool> usable;
    // Counts the loads started; an answer or a time-out of an earlier one is ignored.
    int generation = 0;
};

void Finish(const std::shared_ptr<Job>& job)
{
    SystemScene* scene = job->scene.Get();
    if (!scene) return;
    auto* loader = scene->GetObject().GetComponent<SpineLoader>();
    if (!loader) loader = &scene->GetObject().AddComponent<SpineLoader>();
    std::vector<engine::Object*> objects;
    for (std::size_t i = 0; i < job->records.size(); ++i)
        objects.push_back(job->usable[i] ? loader->BuildOne(job->records[i]) : nullptr);
    scene->SetSpineGO(std::move(objects));
}

void LoadNext(const std::shared_ptr<Job>& job, std::size_t index)
{
    if (index == job->characters.size())
    {
        Finish(job);
        return;
    }
    const prSpine& character = job->characters[index];
    SpineLoader::cSkeleton& record = job->records[index];
    bool safe =
        StaysInside(character.dataPath) && StaysInside(character.jsonPath) && !character.texturePaths.empty();
    for (const std::string& page : character.texturePaths)
        safe = safe && StaysInside(page);
    if (!safe)
    {
        engine::Log::Warning(
            "Character " + std::to_string(character.id) +
            " not loaded: its files are missing from the task or lie outside the data folder");
        LoadNext(job, index + 1);
        return;
    }
    SystemScene* scene = job->scene.Get();
    if (!scene) return;
    const int generation = ++job->generation;
    scene->Invoke(
        [job, index, generation]
        {
            if (job->generation != generation) return;
            engine::Log::Warning("Character " + std::to_string(job->characters[index].id) +
                                 " not loaded: its files did not arrive in time");
            LoadNext(job, index + 1);
        },
        loadTimeout);
    for (const std::string& page : character.texturePaths)
        record.names.push_back(std::filesystem::path(page).stem().string());
    const float height = PelluviaController::ScreenHeight > 0.0f ? PelluviaController::ScreenHeight : 720.0f;
    record.scale = height / (character.referenceHeight > 0 ? static_cast<float>(character.referenceHeight)
                                                           : defaultReferenceHeight);
    record.anims_name = character.animationNames;
    Storage::GetTextures(character.texturePaths,
                         [job, index, generation](std::vector<std::shared_ptr<engine::Texture>> pages)
                         {
                             if (!job->scene || job->generation != generation) return;
                             job->records[index].atlasTextures = std::move(pages);
                             const prSpine& c = job->characters[index];
                             Storage::GetStrings(
                                 {c.dataPath, c.jsonPath},
                                 [job, index, generation](std::vector<std::string> texts)
                                 {
                                     if (!job->scene || job->generation != generation) return;
                                     ++job->generation; // answered: its time-out no longer counts
                                     SpineLoader::cSkeleton& r = job->records[index];
                                     if (texts.size() == 2 && !texts[0].empty() && !texts[1].empty())
                                     {
                                         r.AtlasMap = std::move(texts[0]);
                                         r.jsonSpine = std::move(texts[1]);
                                         job->usable[index] = true;
                                     }
                                     else
                                         engine::Log::Warning(
                                             "Character " + std::to_string(job->characters[index].id) +
                                             " not loaded: its atlas or skeleton document could not be read");
                                     LoadNext(job, index + 1);
                                 });
                         });
}

} // namespace

void SystemSceneCharacters::Load(SystemScene& scene, const std::vector<prSpine>& characters)
{
    auto job = std::make_shared<Job>();
    job->scene = &scene;
    job->characters = characters;
    job->records.resize(characters.size());
    job->usable.assign(characters.size(), false);
    LoadNext(job, 0);
}

} // namespace pelluvia

/*
 * Carries a system scene from its task document to its first shown state and then reports its
 * replies. Start builds the areas; from there LoadTextures, OnTexturesLoaded, LoadCharacters,
 * SetSpineGO and StartScene follow one another, directly or from a callback, and a step with
 * nothing to load skips ahead. Replies and leaving go out through static signals, so the scene
 * knows neither its loader nor who closes it.
 */
#include "tasks/stories/SystemScene.h"

#include "content/LessonResult.h"
#include "content/TaskAnimatedStoryResult.h"
#include "content/tasks/TEventObject.h"
#include "content/tasks/TEventObjectAudio.h"
#include "content/tasks/TEventObjectSpine.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "scores/DiamondScorePanel.h"
#include "settings/Features.h"
#include "storage/Storage.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <charconv>

namespace pelluvia
{

// Pairs by document index before anything is left out or moved. With images A (x 300), a figure,
// and B (x 100), B still takes textures[2] and the result is B, A. The slots point into `images`,
// so they hold only while that vector stands unchanged.
std::vector<SystemScene::ImageSlot>
SystemScene::PairAndSort(const std::vector<storyImage>& images,
                         const std::vector<std::shared_ptr<engine::Texture>>& textures)
{
    std::vector<std::pair<std::size_t, ImageSlot>> slots;
    for (std::size_t i = 0; i < images.size(); ++i)
        if (!images[i].storySpine)
            slots.push_back({i, ImageSlot{&images[i], i < textures.size() ? textures[i] : nullptr}});
    // A strict ordering: images at the same x keep their document order.
    std::sort(slots.begin(), slots.end(),
              [](const auto& a, const auto& b)
              {
                  const float ax = a.second.image->position.x;
                  const float bx = b.second.image->position.x;
                  return ax != bx ? ax < bx : a.first < b.first;
              });
    std::vector<ImageSlot> sorted;
    sorted.reserve(slots.size());
    for (auto& entry : slots)
        sorted.push_back(std::move(entry.second));
    return sorted;
}

TaskAnimatedStory* SystemScene::Story() const
{
    return dynamic_cast<TaskAnimatedStory*>(CurrentTask());
}

void SystemScene::Start()
{
    isVoiceSystemScenes = Features::HasFlag("enableSysScenesVoiceover");
    if (!InitCurrentTask()) return;
    // The score panels and OnStart follow this call, so an override of OnStart must not count on
    // pictures or characters being there yet.
    LoadTaskAreas([this](std::vector<Task::Area>& areas, engine::BoxCollider*) { SetAreas(areas); });
    SetScorePanels(true);
    OnStart();
}

void SystemScene::SetAreas(std::vector<Task::Area>& areas)
{
    // The bubbles are handed over in a loop of their own before a picture is requested, so
    // SetImage and SetText can count on them.
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (areas[i].name == "bubble") SetBubbles(areas[i], static_cast<int>(i));
    bool work = false;
    for (const Task::Area& area : areas)
        if (area.name == "work")
        {
            work = true;
            LoadTextures();
        }
    GetObject().SetLocalPosition({GetObject().LocalPosition().x, GetObject().LocalPosition().y, -10.0f});
    // Without a work area nothing would ever start the scene.
    if (!work) StartScene();
}

void SystemScene::LoadTextures()
{
    const TaskAnimatedStory* story = Story();
    if (!story)
    {
        StartScene();
        return;
    }
    std::vector<std::string> paths;
    // A figure gets an empty path instead of being left out: texture i has to answer image i when
    // the two are paired.
    for (const storyImage& image : story->storyImages)
        paths.push_back(image.storySpine ? std::string() : image.imagePath);
    taskAnswerImageObjs.assign(story->storyImages.size(), {});
    // The textures may arrive after the scene is gone; the handle then gives null and the answer
    // is dropped.
    const engine::Handle<SystemScene> self(this);
    Storage::GetTextures(std::move(paths),
                         [self](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             if (SystemScene* scene = self.Get())
                                 scene->OnTexturesLoaded(std::move(textures));
                         });
}

void SystemScene::OnTexturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures)
{
    const TaskAnimatedStory* story = Story();
    if (!story) return;
    const std::vector<ImageSlot> slots = PairAndSort(story->storyImages, textures);
    for (std::size_t k = 0; k < slots.size(); ++k)
    {
        const ImageSlot& entry = slots[k];
        // A texture one pixel wide, or none, counts as no picture: the image is then shown by its
        // text.
        if (entry.texture && entry.texture->Width() > 1)
            SetImage(entry.texture, *entry.image, static_cast<int>(k));
        else
            SetText(*entry.image);
    }
    LoadCharacters();
}

void SystemScene::LoadCharacters()
{
    const TaskAnimatedStory* story = Story();
    if (!story || story->taskObjects.empty())
    {
        StartScene();
        return;
    }
    lstSpines.clear();
    soundsList.clear();
    for (const auto& object : story->taskObjects)
    {
        if (!object) continue;
        if (object->type == "spine")
            if (const auto* spine = dynamic_cast<const TEventObjectSpine*>(object.get()))
            {
                prSpine character;
                character.jsonPath = spine->jsonPath;
                character.referenceHeight = spine->referenceHeight;
                character.texturePaths = spine->texturePaths;
                character.animationNames = spine->animationNames;
                character.dataPath = spine->dataPath;
                // Stays 0 when the id does not begin with a number, since from_chars leaves its
                // target alone on failure; "12a" gives 12.
                int id = 0;
                std::from_chars(spine->id.data(), spine->id.data() + spine->id.size(), id);
                character.id = id;
                lstSpines.push_back(std::move(character));
            }
        if (object->type == "audio")
            if (const auto* audio = dynamic_cast<const TEventObjectAudio*>(object.get()))
                soundsList.push_back(audio);
    }
    // A listener answers through this flag during the raise. It stays false when nobody listens,
    // and the scene then starts at once.
    bool loading = false;
    if (!lstSpines.empty()) charactersAsked.Raise(*this, lstSpines, loading);
    // No character to load, or nobody to load them: the scene starts as it is.
    if (!loading) SetSpineGO({});
}

void SystemScene::SetSpineGO(std::vector<engine::Object*> oSceletons)
{
    skeletonObjs.clear();
    for (engine::Object* object : oSceletons)
        skeletonObjs.emplace_back(object);
    StartScene();
}

void SystemScene::StartScene()
{
    InitScene();
    SetTask();
    ++taskSetCount;
}

void SystemScene::RunTask(bool isNavigationEnable)
{
    // Set before the base runs the task, which is always told false here, whatever the caller
    // passed.
    forceHintHide = true;
    forceNotToPlayVoiceover = true;
    TaskScript::RunTask(false);
}

void SystemScene::ActionOnScene(bool isHelping, std::string_view response, std::string_view param)
{
    replied.Raise(sceneName(), isHelping, response, param);
}

void SystemScene::CloseScene(bool isHelping, std::string_view response, std::string_view param,
                             bool isRestart)
{
    ActionOnScene(isHelping, response, param);
    CloseSceneNoAction(isRestart);
}

void SystemScene::CloseSceneNoAction(bool isRestart)
{
    loaded = false;
    StartRoutine(GoHomeWithBlurIe(isRestart));
}

engine::Routine SystemScene::GoHomeWithBlurIe(bool isRestart)
{
    co_await engine::WaitSeconds(leaveDelay);
    leaveAsked.Raise(isRestart);
}

void SystemScene::AddScoreAndSave(int rewardedScore)
{
    Task* task = CurrentTask();
    if (!task) return;
    // The new result first takes over what was stored for this task, so that saving it does not
    // lose the earlier values; the score is added before the save so that it is part of it.
    auto storyResult = std::make_unique<TaskAnimatedStoryResult>(task->taskId);
    if (TaskResult* stored = LessonResult::GetTaskResult(task)) storyResult->UpdateFromJson(stored->ToJson());
    AddTaskAdditionalScore(rewardedScore);
    SaveCurrentResult(std::move(storyResult));
    if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance()) diamonds->UpdateScore();
}

} // namespace pelluvia

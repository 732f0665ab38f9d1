#include "tasks/stories/TaskAnimatedStoryScript.h"

#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/TaskAnimatedStoryResult.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "storage/Storage.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/IPelText.h"
#include "ui/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/font/TextSettings.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <utility>

namespace pelluvia
{

namespace
{

const std::string* FirstTag(const storyFrame& frame)
{
    return frame.frTags.empty() || frame.frTags.front().empty() ? nullptr : &frame.frTags.front();
}

} // namespace

std::vector<storyFrame> TaskAnimatedStoryScript::CreateMegaFrames(const std::vector<storyFrame>& frames)
{
    std::vector<storyFrame> mega;
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        const storyFrame& frame = frames[i];
        const std::string* tag = FirstTag(frame);
        const bool joins =
            !mega.empty() && tag && FirstTag(frames[i - 1]) && *FirstTag(frames[i - 1]) == *tag;
        if (!joins)
        {
            mega.push_back(frame);
            mega.back().startFrIdx = static_cast<int>(i);
            mega.back().macroStartAudioTime = frame.start_timestamp;
        }
        else if (!frame.phraseText.empty())
        {
            std::u16string& text = mega.back().phraseText;
            if (!text.empty()) text += u' ';
            text += frame.phraseText;
        }
        storyFrame& last = mega.back();
        last.endFrIdx = static_cast<int>(i);
        last.end_size = frame.end_size;
        last.end_position = frame.end_position;
        last.end_timestamp = frame.end_timestamp;
        last.macroEndAudioTime = frame.end_timestamp;
        last.pauseAtEnd = frame.pauseAtEnd;
    }
    return mega;
}

void TaskAnimatedStoryScript::Start()
{
    if (!InitCurrentTask()) return;
    task = dynamic_cast<TaskAnimatedStory*>(CurrentTask());
    if (!task) return;
    LoadTaskAreas([this](std::vector<Task::Area>&, engine::BoxCollider*) { SetAreas(); });
}

void TaskAnimatedStoryScript::SetAreas()
{
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // The header area carries the task's title; the subtitle runs in a strip along the bottom,
    // where no bar covers it, on a white rounded strip.
    headerSize = {w - 4.0f * p, 6.0f * p};
    headerCentre = {0.0f, -h / 2 + 4.0f * p};
    endPlay = false;
    std::vector<std::string> paths;
    for (const storyImage& image : task->storyImages)
        paths.push_back(image.storySpine ? std::string() : image.imagePath);
    const engine::Handle<TaskAnimatedStoryScript> self(this);
    Storage::GetTextures(std::move(paths),
                         [self](std::vector<std::shared_ptr<engine::Texture>> textures)
                         {
                             if (TaskAnimatedStoryScript* screen = self.Get())
                                 screen->TexturesLoaded(std::move(textures));
                         });
}

void TaskAnimatedStoryScript::TexturesLoaded(std::vector<std::shared_ptr<engine::Texture>> textures)
{
    if (!task) return;
    engine::World& world = GetWorld();
    engine::Object& canvas = world.CreateObject("BackGrdObj", &GetObject());
    task->bg_position.z = 30.0f;
    canvas.SetLocalPosition({task->bg_position.x, task->bg_position.y, 30.0f});
    taskBgImageObj = &canvas;
    const engine::Vec2 bg = task->bg_size;
    images.clear();
    for (std::size_t i = 0; i < task->storyImages.size(); ++i)
    {
        const storyImage& image = task->storyImages[i];
        const std::shared_ptr<engine::Texture> texture =
            i < textures.size() && textures[i] ? textures[i] : Storage::OnePixel(true);
        engine::Object* quad = TaskUtils::CreateSpriteQuad(texture, {image.size.x, image.size.y});
        if (!quad) continue;
        quad->SetName("img_" + std::to_string(i));
        quad->SetParent(&canvas, false);
        quad->SetLocalPosition({image.position.x + image.size.x / 2 - bg.x / 2,
                                bg.y / 2 - (image.position.y + image.size.y / 2), -image.position.z / 2});
        images.push_back(quad);
    }
    if (task->FramesData.empty())
    {
        Dbg::LogWarning("No taskFramesData!, quiting");
        Quit();
        return;
    }
    PreSetTask();
}

void TaskAnimatedStoryScript::PreSetTask()
{
    megaFramesData = CreateMegaFrames(task->FramesData);
    if (task->isHeaderArea)
    {
        if (engine::Object* strip =
                TaskUtils::CreateSpriteQuadRounded(Storage::OnePixel(false), headerSize, nullptr, {}, 0.5f))
        {
            strip->SetName("SubtitleStrip");
            strip->SetParent(&GetObject(), false);
            strip->SetLocalPosition({headerCentre.x, headerCentre.y, -4.0f});
        }
        phrTextObj = UTextCreate::CreateUiTextGO(&GetObject(), "Subtitle", false);
        if (phrTextObj)
        {
            phrTextObj->SetTextContainerSize(headerSize);
            phrTextObj->FontSize(45, 5);
            phrTextObj->SetAlignment(static_cast<int>(engine::TextAlignment::MiddleCenter));
            phrTextObj->SetColor(subtitleColor);
            phrTextObj->Object().SetLocalPosition({headerCentre.x, headerCentre.y, -5.0f});
        }
    }
    const storyFrame& first = task->FramesData.front();
    ApplyViewport(first.start_size, first.start_position);
    CreateExObjs();
    SetTask();
}

void TaskAnimatedStoryScript::RunTask(bool isNavigationEnable)
{
    if (isTaskRun()) return;
    TaskScript::RunTask(isNavigationEnable);
    OnRunTask();
    StopMovingCamera();
    MoveieCameraCoroutine = StartRoutine(Start_MovieCamera());
    loaded = true;
}

void TaskAnimatedStoryScript::StopTask()
{
    StopMovingCamera();
    TaskScript::StopTask();
}

void TaskAnimatedStoryScript::StopMovingCamera()
{
    MoveieCameraCoroutine.Stop();
}

void TaskAnimatedStoryScript::ApplyViewport(engine::Vec2 size, engine::Vec2 position)
{
    engine::Object* canvas = taskBgImageObj.Get();
    if (!canvas || !task) return;
    // Zero sizes are refused when the task is read; a degenerate one here keeps the last view.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    const float scale =
        std::min(PelluviaController::ScreenWidth / size.x, PelluviaController::ScreenHeight / size.y);
    const engine::Vec2 centre{position.x - task->bg_size.x / 2, task->bg_size.y / 2 - position.y};
    canvas->SetLocalScale({scale, scale, 1.0f});
    canvas->SetLocalPosition({task->bg_position.x - centre.x * scale, task->bg_position.y - centre.y * scale,
                              canvas->LocalPosition().z});
}

void TaskAnimatedStoryScript::ShowSubtitle(int megaFrameIdx)
{
    curMegaFrameIdx = megaFrameIdx;
    phrText = megaFramesData[static_cast<std::size_t>(megaFrameIdx)].phraseText;
    if (phrTextObj) phrTextObj->SetText(std::u16string_view(phrText));
}

engine::Routine TaskAnimatedStoryScript::Start_MovieCamera()
{
    float storyTime = 0.0f;
    for (std::size_t m = 0; m < megaFramesData.size(); ++m)
    {
        ShowSubtitle(static_cast<int>(m));
        const storyFrame& mega = megaFramesData[m];
        for (int i = mega.startFrIdx; i <= mega.endFrIdx; ++i)
        {
            curFrameIdx = i;
            const storyFrame& frame = task->FramesData[static_cast<std::size_t>(i)];
            const float length = frame.end_timestamp - frame.start_timestamp;
            // A frame may start before the story time reached (overlap) or after it (a still gap).
            storyTime = std::max(storyTime, frame.start_timestamp);
            while (length > 0.0f && storyTime < frame.end_timestamp)
            {
                const float k = std::clamp((storyTime - frame.start_timestamp) / length, 0.0f, 1.0f);
                ApplyViewport(frame.start_size + (frame.end_size - frame.start_size) * k,
                              frame.start_position + (frame.end_position - frame.start_position) * k);
                co_await engine::NextFrame();
                storyTime += GetWorld().GetTime().deltaTime;
            }
            ApplyViewport(frame.end_size, frame.end_position);
        }
    }
    co_await EndOfStory();
}

engine::Routine TaskAnimatedStoryScript::EndOfStory()
{
    endPlay = true;
    // A story that does not finish at its end is only viewed, unless it was viewed before.
    const bool setsDone = task->isSetDoneOnEndCamera || currStatus != TaskResult::Status::Opened;
    if (!setsDone) SetViewed();
    co_await engine::WaitSeconds(endDelay);
    RunAnimOnStart();
    if (setsDone && task->isAnimatedStory)
    {
        forceHideDonePanelForOldNav = true;
        NotifyOnNewAnswerGiven(true, false);
    }
    if (!IsAutoTestingByHelper()) AnimHelper();
    if (task->AutoForwardWhenDone) TryForwardNextTask();
}

void TaskAnimatedStoryScript::SaveResult()
{
    if (!task)
    {
        Dbg::LogWarning("no task init, can't save result!");
        return;
    }
    if (PreviewMode() || !IsLoaded()) return;
    SaveCurrentResult(std::make_unique<TaskAnimatedStoryResult>(task->taskId));
}

bool TaskAnimatedStoryScript::AnimHelper()
{
    // The story plays by itself: the hand has nothing to show until it ends.
    if (!endPlay) return true;
    return TaskScript::AnimHelper();
}

} // namespace pelluvia

/*
 * Runs a menu of pictures that link to other tasks and marks the picture that leads to the current
 * background track. Once the answers exist, OnCreateAnswers searches the linked tasks for an item
 * whose sound path equals the music controller's path, and a match puts a ring on the menu
 * picture. From then on UpdateThis hands the player's progress to that ring through
 * musicCircleTimer, the state shared by the search and the updates. Clicks on back and music leave
 * as signals, so the subscribers do the actual switching.
 */
#include "tasks/choice/ShopScene.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "audio/BackgrdMusicController.h"
#include "audio/MusicButtonController.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "content/tasks/Answer.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "settings/Features.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "tasks/toolkit/SpriteWithMask.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CircleTimerScript.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

namespace pelluvia
{

void ShopScene::SetOnStart()
{
    TaskChooseAnswersImagesScript::SetOnStart();
    AddNaviButtons();
}

// Both buttons stand on one line, measured from the middle of the screen. With a padding of 10
// they are 50 wide, the back button's left edge is 10 from the screen's left and the lower edges
// are 7 above the bottom. A button that comes back null gets no subscription.
void ShopScene::AddNaviButtons()
{
    const float u = PelluviaController::padding;
    const float b = 5.0f * u;
    const float y = 0.7f * u + b / 2.0f - PelluviaController::ScreenHeight / 2.0f;
    const float z = PelluviaController::naviBarPosZ;
    if (ButtonS_UI* back = ButtonS_UI::CreateButtonS(
            &GetObject(), {b / 2.0f + u - PelluviaController::ScreenWidth / 2.0f, y, z},
            ButtonTypes::Backward, {b, b}, ButtonColors::Red, "", 0.0f, 45))
        back->SubscribeOnButtonClick(*this, [this](int) { OnBackClick(); });
    if (MusicButtonController* music =
            MusicButtonController::CreateInstance(&GetObject(), {b, b}, {0.0f, y, z}, false))
        music->SubscribeOnSwitchState([](bool isOn) { musicSwitchRequested.Raise(isOn, false); });
}

// Without a task, with a negative group id or with a group id equal to the task's own id, the
// click goes home. So task 10 in group 10 leads home, while task 12 in group 10 leads to the
// previous task.
void ShopScene::OnBackClick()
{
    const Task* current = CurrentTask();
    if (!current || current->belongsToGroupId < 0 || current->belongsToGroupId == current->taskId)
        TaskScreenEvents::goHomeRequested.Raise();
    else
        previousTaskRequested.Raise();
}

void ShopScene::OnCreateAnswers()
{
    currStatus = TaskResult::Status::FullyViewed;
    SetResultStatus();
    BackgroundImageScript::DestroyGO();
    const BackgrdMusicController* music = PelluviaController::backgrdMusicController.Get();
    const std::string bgAudioPath = music ? music->backgrdAudioPath : std::string();
    for (std::size_t i = 0; i < answerObjects.size() && i < answers.size(); ++i)
    {
        engine::Object* image = answerObjects[i] ? answerObjects[i]->FindChild("Image") : nullptr;
        if (!image) continue;
        // The shrink has to come before the search, because SetMusicCircleTimer sizes the ring
        // from this scale.
        image->SetLocalScale(image->LocalScale() * 0.94f);
        if (answers[i].gotoTaskId == -1) break;
        FindAnswerPlaying(answers[i].gotoTaskId, answers[i], bgAudioPath, *image);
    }
    if (task && task->isCustomized && Features::HasFlag("enableBgMusicCheckBox"))
        CreateBgMusicCheckBox(false);
}

void ShopScene::FindAnswerPlaying(int gotoTaskId, const Answer& answer, const std::string& bgAudioPath,
                                  engine::Object& imageTrf)
{
    // The menu's own task counts as visited from the start, so a link back to it ends that branch.
    std::set<int> visited;
    if (task) visited.insert(task->taskId);
    FindAnswerPlaying(gotoTaskId, answer, bgAudioPath, imageTrf, visited);
}

void ShopScene::FindAnswerPlaying(int gotoTaskId, const Answer& answer, const std::string& bgAudioPath,
                                  engine::Object& imageTrf, std::set<int>& visited)
{
    // A chain of links may come back to a task on the search path; each task is searched once.
    if (!visited.insert(gotoTaskId).second) return;
    const auto& lesson = LessonInPlay::Get();
    if (!lesson) return;
    auto* target = dynamic_cast<TaskChooseAnswers*>(lesson->GetTaskById(gotoTaskId));
    if (!target) return;
    // This writes into the lesson's own task object, so the tag outlasts the search and is set
    // whether or not the track is found.
    target->shop_tag = answer.isCorrect ? "allButThisLg" : "";
    const auto menuLesson = task ? task->lesson.lock() : nullptr;
    const std::string audioFolder = menuLesson ? menuLesson->audiosPath : std::string();
    for (std::size_t j = 0; j < target->answers.size(); ++j)
    {
        const Answer& item = target->answers[j];
        if (item.imagePaths.empty()) continue;
        const bool noImageText = item.imageTexts.empty() || item.imageTexts.front().empty();
        if (item.text.empty() && noImageText) continue;
        // The sound of an item with a link is not compared; the search goes on in the linked task
        // and then returns to the next item here.
        if (item.gotoTaskId >= 0)
        {
            FindAnswerPlaying(item.gotoTaskId, item, bgAudioPath, imageTrf, visited);
            continue;
        }
        if (!target->IsAnswRelevantByLang(static_cast<int>(j))) continue;
        // An item's own sound wins over the default track. Folder and path are joined as they
        // stand, so "a/" and "b.mp3" are compared as "a/b.mp3"; an item with neither source is
        // passed over.
        std::string track;
        if (!item.imageSoundPath.empty())
            track = audioFolder + item.imageSoundPath;
        else if (item.isDefaultAudio)
            track = BackgrdMusicController::DEFAULT_MUSIC_PATH;
        else
            continue;
        if (track == bgAudioPath) SetMusicCircleTimer(imageTrf);
    }
}

void ShopScene::SetMusicCircleTimer(engine::Object& imageTrf)
{
    const auto* box = imageTrf.GetComponent<engine::BoxCollider>();
    const engine::Vec2 boxSize = box ? engine::Vec2(box->size.x, box->size.y) : engine::Vec2(0.0f);
    const float scale = imageTrf.LocalScale().x;
    if (engine::Object* quad =
            TaskUtils::CreateSpriteQuad(SpriteWithMask::LoadTexture("Textures/stroke_128x128"),
                                        {0.98f * boxSize.x * scale, 0.98f * boxSize.y * scale}))
    {
        quad->SetParent(&imageTrf, false);
        quad->SetLocalPosition({0.0f, 0.0f, -0.3f});
    }
    auto& timer = imageTrf.AddComponent<CircleTimerScript>();
    timer.SetShowMode(false, false, 0.915f, 16.0f, ColorUtils::HexToColor("#e06934"), 26.0f);
    musicCircleTimer = &timer;
}

void ShopScene::RunTask(bool isNavigationEnable)
{
    isShowNaviPanelOnDone = false;
    // The call names TaskScript, so a RunTask of the images screen is bypassed, and navigation
    // stays off whatever the caller passes.
    TaskScript::RunTask(false);
    if (BackgrdMusicController* music = PelluviaController::backgrdMusicController.Get())
        music->PlayBackgrdMusic();
}

void ShopScene::UpdateThis()
{
    TaskChooseAnswersImagesScript::UpdateThis();
    if (IsLoaded()) UpdatePlayProgress();
}

// The first update with a playing track sends -1 and stops there; real progress follows from the
// next one. While the player is silent nothing is sent, so the ring is left as it was.
void ShopScene::UpdatePlayProgress()
{
    CircleTimerScript* timer = musicCircleTimer.Get();
    const AudioControlBase* player = PelluviaController::backgroundAudio.Get();
    if (!timer || !player || !player->audioSource() || !player->IsPlaying()) return;
    if (!isInitProgress)
    {
        timer->UpdateProgress(-1.0f);
        isInitProgress = true;
        return;
    }
    timer->UpdateProgress(static_cast<float>(player->playProgress));
}

} // namespace pelluvia

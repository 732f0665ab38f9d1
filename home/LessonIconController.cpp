#include "home/LessonIconController.h"

#include "content/Lesson.h"
#include "home/HomeScene.h"
#include "home/LessonsGroup.h"
#include "home/RadialProgress.h"
#include "scores/Scores.h"
#include "settings/Settings.h"
#include "content/DownloadLessonAssetsController.h"
#include "ui/TimerScript.h"

#include "engine/core/World.h"

#include <string>

namespace pelluvia
{

namespace
{

using Job = DownloadLessonAssetsController;

bool ShowsLessonOf(const LessonIconController& icon, const Job& job)
{
    return icon.lesson && job.lesson && icon.lesson->number == job.lesson->number &&
           icon.lesson->language == job.lesson->language;
}

LessonIconController* IconAt(engine::InstanceSlot slot)
{
    return dynamic_cast<LessonIconController*>(engine::Instance::Resolve(slot));
}

} // namespace

void LessonIconController::FollowDownload(DownloadLessonAssetsController& job)
{
    const int number = job.LessonNumber();
    job.FollowedBy(
        *this,
        [this](Job::DisplayStatus shown) {
            SetStatus(shown == Job::DisplayStatus::BeingDownloaded ? Status::BeingDownloaded
                                                                   : Status::NeedDownload);
        },
        [this](float percent) { ShowDownloadProgress(percent); },
        [this, number, language = job.LessonLanguage()]
        {
            if (language != Settings::Language()) return;
            const int stars = Scores::currLangScores
                                  ? Scores::currLangScores->GetLessonScoresAndIsDoneForCurrLevel(number).score
                                  : 0;
            SetStatus(TrySetAvailable(stars));
            SetScore(stars);
        });
}

void LessonIconController::JoinDownload(DownloadLessonAssetsController& job)
{
    if (job.ShowsDisplays()) FollowDownload(job);
}

void LessonIconController::ShowDownloadProgress(float percent)
{
    engine::Object* shown = DownloadTrf();
    if (!shown) return;
    if (RadialProgress* ring = radialProgress.Get())
        ring->UpdateProgress(static_cast<int>(percent));
    else if (auto* timer = shown->GetComponent<TimerScript>())
        timer->UpdateProgress(percent);
}

void LessonIconController::ConnectDownloads(const engine::Instance& owner)
{
    // A job asked for one icon shows on that icon only, or on none when it shows another lesson.
    Job::displaysWanted.Subscribe(owner,
                                  [](Job& job, engine::InstanceSlot custom)
                                  {
                                      if (LessonIconController* icon = IconAt(custom))
                                      {
                                          if (ShowsLessonOf(*icon, job)) icon->FollowDownload(job);
                                          return;
                                      }
                                      job.ShowDisplays();
                                      for (LessonIconController* icon :
                                           HomeScene::GetLessonIconControllers(*job.lesson))
                                          icon->FollowDownload(job);
                                  });
    // Outside the lesson screen the grouped-lessons overlay stands in; the lesson screen
    // offers its own icon.
    Job::fallbackDisplaysWanted.Subscribe(
        owner,
        [](Job& job)
        {
            if (engine::Instance::Resolve(PelluviaController::_LessonScene.RawSlot())) return;
            LessonsGroup* group = LessonsGroup::Instance();
            if (!group) return;
            if (LessonIconController* icon = group->GetLessonIconController(*job.lesson))
                icon->FollowDownload(job);
        });
    Job::displayOffered.Subscribe(owner,
                                  [](Job& job, engine::InstanceSlot offered)
                                  {
                                      LessonIconController* icon = IconAt(offered);
                                      if (icon && ShowsLessonOf(*icon, job)) icon->FollowDownload(job);
                                  });
}

} // namespace pelluvia

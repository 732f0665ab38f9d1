#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pelluvia
{

class DownloadLessonAssetsController;
class Lesson;
class RadialProgress;

// One lesson icon of the home screen: the built-in icon archive lookup, and the status and
// download displays the lesson download job drives. The icon draws nothing: its status is
// only kept.
class LessonIconController final : public PelluviaController
{
public:
    enum class Status
    {
        Done = 0,
        Available,
        Locked,
        Soon,
        NeedDownload,
        BeingDownloaded,
        Grouped,
        Bell,
    };

    // The lesson shown (same number and language identify it).
    std::shared_ptr<Lesson> lesson;
    // The download ring, or empty.
    engine::Handle<RadialProgress> radialProgress;
    // The icon's download object, or empty.
    engine::Handle<engine::Object> downloadObject;

    engine::Object* DownloadTrf() const { return downloadObject.Get(); }
    bool IsBeingDownloaded() const { return status == Status::BeingDownloaded; }
    Status GetStatus() const { return status; }
    void SetStatus(Status value) { status = value; }
    // Clears the "new" badge and shows the stars on Done and Available icons.
    void SetScore(int stars) { score = stars; }
    int Score() const { return score; }
    // The status of a published, downloaded lesson: Available, as there is no adventure mode.
    Status TrySetAvailable(int stars) const { return Status::Available; }

    // Shows the job on this icon for as long as the icon lives: its status, its progress on the
    // ring (or else the download object's timer), and on success the lesson available with its
    // stars of the current level (when the job's language is the app's).
    void FollowDownload(DownloadLessonAssetsController& job);
    // Follows a job that already shows icons (DownloadLessonAssetsController::ShowsDisplays);
    // nothing for one that found none to show.
    void JoinDownload(DownloadLessonAssetsController& job);
    // Subscribes the icons of the home screen, of the grouped-lessons overlay and any icon a
    // screen offers to every download job that starts, for as long as `owner` lives.
    static void ConnectDownloads(const engine::Instance& owner);

private:
    void ShowDownloadProgress(float percent);

    Status status = Status::NeedDownload;
    int score = 0;
};

} // namespace pelluvia

/*
 * Downloads one lesson per job: its JSON document, the alphabet document if needed, then archives
 * or single files, and last a check that the files are on disk. Each job is a component on a child
 * of DownloadScript's temp object, and a static registry with priorities decides which jobs pause.
 * InitializeDownload registers and creates the job; its routine makes up to three attempts, whose
 * steps pass results through fields such as shouldRetry and downloadOrUnzipFailed. Update turns
 * byte counts into progress and ends a stalled job. Success, failure and cancelling all leave
 * through Deinit, which frees the registry key.
 */
#include "content/DownloadLessonAssetsController.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/ExtensionMethods.h"
#include "app/TextUtils.h"
#include "platform/TimeUtils.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "storage/Alphabet.h"
#include "storage/ClearAssets.h"
#include "storage/DownloadScript.h"
#include "storage/Storage.h"
#include "storage/Unzipper.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/HttpDate.h"
#include "engine/net/HttpSystem.h"
#include "engine/text/Culture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace pelluvia
{

namespace
{

// Length in UTF-16 code units, as the documents' sizes are counted.
std::int64_t Utf16Length(std::string_view text)
{
    std::int64_t units = 0;
    for (const unsigned char c : text)
    {
        // Continuation bytes (10xxxxxx) add nothing and every other byte starts a character. A
        // lead byte from 0xF0 on starts a four-byte sequence, which takes a surrogate pair in
        // UTF-16 and so counts twice: one byte, two bytes and four bytes for three characters give
        // 1 + 1 + 2 = 4 units.
        if ((c & 0xC0) != 0x80) ++units;
        if (c >= 0xF0) ++units;
    }
    return units;
}

// What the Y7 plain download hands back; shared, as the download may outlive the job.
struct PlainAnswer
{
    // Set together with `bytes`: done with empty bytes means the download ended without data, not
    // done means no answer came yet.
    bool done = false;
    std::optional<std::vector<std::uint8_t>> bytes;
};

// The number alone is not enough, as the same lesson in another language is a separate download.
bool SameLesson(const Lesson& a, const Lesson& b)
{
    return a.number == b.number && a.language == b.language;
}

} // namespace

DownloadLessonAssetsController::DownloadLessonAssetsController() = default;
DownloadLessonAssetsController::~DownloadLessonAssetsController() = default;

double DownloadLessonAssetsController::Now() const
{
    return TimeUtils::RealtimeSinceStartup();
}

// ==== the registry ====

std::string DownloadLessonAssetsController::GetHashForAsset(const Lesson& aLesson, AssetType type)
{
    // Lesson 12 in "en" on the production server starts with "prod_lesson12_en" for its document
    // and localized archives, and with "prod_lesson12" for the archives its languages share. The
    // alphabet key has the language but no lesson number, as lessons of one language share it. The
    // type name at the end keeps the kinds apart.
    std::string key = Settings::ProductionServer() ? "prod" : "stage";
    switch (type)
    {
    case AssetType::jsonFile:
    case AssetType::imagesLocalizedZip:
    case AssetType::audiosLocalizedZip:
        key += "_lesson" + std::to_string(aLesson.number) + "_" + aLesson.language;
        break;
    case AssetType::imagesZip:
    case AssetType::audiosZip:
    case AssetType::spineAudiosZip:
        key += "_lesson" + std::to_string(aLesson.number);
        break;
    case AssetType::alphabetImagesZip:
        key += "_alphabet_" + aLesson.language;
        break;
    default:
        break;
    }
    return key + "_" + std::string(Lesson::AssetTypeName(type));
}

// Reserves the key for a job and returns false, leaving the existing entry alone, when it is
// taken. The new entry has no controller until AttachControllerToJob, yet its priority counts at
// the next pause refresh.
bool DownloadLessonAssetsController::AddJobToRegistry(const Lesson& aLesson, AssetType type, int priority)
{
    const std::string key = GetHashForAsset(aLesson, type);
    if (state.jobsRegistry.count(key) > 0)
    {
        Dbg::Log("Lesson#" + std::to_string(aLesson.number) + " is already being downloaded!");
        return false;
    }
    DownloadJob job;
    job.lessonNumber = aLesson.number;
    job.language = aLesson.language;
    const auto at = static_cast<std::size_t>(type);
    // The metadata list may be shorter than the type's index when it was not set up yet; the
    // timestamp is 0 then.
    job.ts = at < aLesson.assetsMeta.size() ? aLesson.assetsMeta[at].remoteTs : 0;
    job.type = type;
    job.priority = priority;
    state.jobsRegistry.emplace(key, std::move(job));
    return true;
}

// Second half of registering: gives the entry its controller, then recomputes the pauses, since
// the new priority may outrank running jobs. When the entry is already gone, only the recomputing
// happens.
void DownloadLessonAssetsController::AttachControllerToJob(const Lesson& aLesson, AssetType type,
                                                           DownloadLessonAssetsController& controller)
{
    if (auto it = state.jobsRegistry.find(GetHashForAsset(aLesson, type)); it != state.jobsRegistry.end())
        it->second.ctrl = &controller;
    RefreshPauseStateForAllControllers();
}

void DownloadLessonAssetsController::RemoveJobFromRegistry(const Lesson& aLesson, AssetType type)
{
    state.jobsRegistry.erase(GetHashForAsset(aLesson, type));
    RefreshPauseStateForAllControllers();
}

// Gives each job its distance from the highest registered priority as pause level. With priorities
// 2, 1 and -1 the levels are 0, 1 and 3: the first runs, the second pauses and the third also
// drops its request. It must run after each change of the registry, or jobs would stay held back
// by an entry that has gone.
void DownloadLessonAssetsController::RefreshPauseStateForAllControllers()
{
    int highest = -100;
    for (const auto& [key, job] : state.jobsRegistry)
        highest = std::max(highest, job.priority);
    for (const auto& [key, job] : state.jobsRegistry)
        if (DownloadLessonAssetsController* ctrl = job.ctrl.Get()) ctrl->Pause(highest - job.priority);
}

// Level 0 runs, level 1 lets the current request finish but starts no further file or archive, and
// level 2 or more also lets GetFromWWW drop the current request and start it again later.
void DownloadLessonAssetsController::Pause(int level)
{
    const bool paused = level > 0;
    const bool withCancel = level > 1;
    // The levels are sent to all jobs at each registry change, so an unchanged state returns
    // before it is logged again.
    if (paused == downloadPaused && withCancel == downloadPausedWithCancelWWW) return;
    downloadPaused = paused;
    downloadPausedWithCancelWWW = withCancel;
    Dbg::Log("Lesson#" + std::to_string(LessonNumber()) + " download is " +
                 (withCancel ? "pausedWithCancel" : (paused ? "paused" : "unpaused")),
             Dbg::Magenta, false);
}

void DownloadLessonAssetsController::PauseAllDownloadsTest()
{
    // Works as a toggle on a stub lesson's entry that has no controller. While the entry with
    // priority 2 is there, a job of priority 1 is paused and one of priority 0 or lower may lose
    // its request too; the next call removes the entry.
    const auto stub = Lesson::CreateStubLesson(144000, "zxq");
    if (state.jobsRegistry.count(GetHashForAsset(*stub, AssetType::jsonFile)) > 0)
        state.jobsRegistry.erase(GetHashForAsset(*stub, AssetType::jsonFile));
    else
        AddJobToRegistry(*stub, AssetType::jsonFile, 2);
    RefreshPauseStateForAllControllers();
}

// ==== queries ====

bool DownloadLessonAssetsController::IsDownloading(const Lesson& aLesson)
{
    // The key of the document stands for the whole job, so this stays true while the archives are
    // fetched and extracted, until the job leaves the registry.
    return state.jobsRegistry.count(GetHashForAsset(aLesson, AssetType::jsonFile)) > 0;
}

// Finds the job through the temp object's children and not through the registry, passing over
// objects already being destroyed, so a job that has ended is not handed out. Null without a
// current world.
DownloadLessonAssetsController* DownloadLessonAssetsController::GetForLessonNumber(const Lesson& aLesson)
{
    if (!engine::World::Current()) return nullptr;
    for (const auto& child : DownloadScript::TempObject().Children())
    {
        if (child->IsBeingDestroyed()) continue;
        auto* job = child->GetComponent<DownloadLessonAssetsController>();
        if (job && job->lesson && SameLesson(*job->lesson, aLesson)) return job;
    }
    return nullptr;
}

// Counts registry entries, with or without a controller. With priorities 1, 0 and -2, a
// minPriority of 0 gives 2.
int DownloadLessonAssetsController::ConcurentDownloads(int minPriority)
{
    int count = 0;
    for (const auto& [key, job] : state.jobsRegistry)
        if (job.priority >= minPriority) ++count;
    return count;
}

int DownloadLessonAssetsController::TotalConcurrentDownloads(int minPriority)
{
    return ConcurentDownloads(minPriority) + DownloadScript::ConcurentDownloads(minPriority);
}

// A job raises its flag just before it requests the alphabet archive and lowers it after
// extraction, so true means a registered job is busy with this language's archive now.
bool DownloadLessonAssetsController::isAlphabetDownloadingForLanguage(std::string_view language)
{
    for (const auto& [key, job] : state.jobsRegistry)
    {
        const DownloadLessonAssetsController* ctrl = job.ctrl.Get();
        if (ctrl && ctrl->isAlphabetDownloading && ctrl->LessonLanguage() == language) return true;
    }
    return false;
}

// ==== starting and stopping ====

void DownloadLessonAssetsController::InitializeDownload(std::shared_ptr<Lesson> aLesson, bool background,
                                                        bool update, OnFinishedCallback callback,
                                                        int priority, const engine::Instance* customDisplay)
{
    // The callback is not called on any early return here: no lesson or world, the lesson already
    // downloading in this language, or its key taken. A caller that waits for it must also watch
    // IsDownloading, as the system-lesson queue does.
    if (!aLesson || !engine::World::Current()) return;
    const std::string number = std::to_string(aLesson->number);
    engine::Object& temp = DownloadScript::TempObject();
    // Gathered first and cancelled after the walk, because Cancel raises signals and destroys
    // objects, which must not touch the child list while it is being read.
    std::vector<DownloadLessonAssetsController*> otherLanguage;
    for (const auto& child : temp.Children())
    {
        if (child->IsBeingDestroyed()) continue;
        auto* job = child->GetComponent<DownloadLessonAssetsController>();
        if (!job || job->downloadCancelled || !job->lesson || job->lesson->number != aLesson->number)
            continue;
        if (job->lesson->language == aLesson->language)
        {
            // Remembers the job last reported, so repeated requests for the same running lesson
            // write one log line and not one each.
            if (state.reportedBusyJob.Get() != job)
                Dbg::Log("Lesson#" + number + " is already being downloaded.");
            state.reportedBusyJob = engine::Handle<DownloadLessonAssetsController>(*job);
            return;
        }
        otherLanguage.push_back(job);
    }
    for (DownloadLessonAssetsController* job : otherLanguage)
    {
        Dbg::Log("Lesson#" + number + " is already being downloaded for language " + job->LessonLanguage() +
                 "; cancelling it to download current language faster");
        job->Cancel("language_change");
    }
    // The key is taken before the object exists, so a refusal leaves no empty object behind.
    if (!AddJobToRegistry(*aLesson, AssetType::jsonFile, priority)) return;
    // A new start lifts an earlier cancel-all; otherwise the flag would go on stopping the
    // system-lesson queue.
    state.cancelAll = false;
    engine::Object& object = engine::World::Current()->CreateObject("DownloadLessonAssets", &temp);
    auto& job = object.AddComponent<DownloadLessonAssetsController>();
    // Must be set before Init, which passes it on while looking for displays.
    if (customDisplay) job.customDisplay = customDisplay->Slot();
    job.Init(aLesson, background, update, std::move(callback));
    // Only from here on can pause levels reach the job, as the refresh goes through the entry's
    // controller.
    AttachControllerToJob(*aLesson, AssetType::jsonFile, job);
}

// Looks up the displays before the routine starts, so that they are subscribed when its first
// status is raised. `aLesson` must not be null; InitializeDownload has checked that.
void DownloadLessonAssetsController::Init(std::shared_ptr<Lesson> aLesson, bool background, bool update,
                                          OnFinishedCallback callback)
{
    lesson = std::move(aLesson);
    isBackground = background;
    isUpdate = update;
    LookUpDisplays();
    OnFinished = std::move(callback);
    StartRoutine(DoDownloadAndRetry());
    // The question about clearing old assets comes only for regular lessons the user started, not
    // for background, system or synthetic ones.
    if (!isBackground && !lesson->isSystem && !lesson->isSynthetic) ClearAssets::CheckIfNeedAskClearAssets();
}

void DownloadLessonAssetsController::CancelDownload(const Lesson& aLesson)
{
    if (DownloadLessonAssetsController* job = GetForLessonNumber(aLesson))
        if (IsDownloading(aLesson) && !job->downloadCancelled) job->Cancel("manual");
}

// With systemOnly only jobs of negative priority are cancelled, but the plain downloads and the
// system-lesson queue stop in both modes. The flag stays set until the next start.
void DownloadLessonAssetsController::CancelAllDownloads(bool systemOnly)
{
    Dbg::Log(std::string("Cancelling all download for ") + (systemOnly ? "system" : "all") + " lessons!");
    state.cancelAll = true;
    // Handles are collected first, since each Cancel erases its entry from the registry being
    // walked. Each one is looked up again before use, because cancelling one job may already have
    // ended another.
    std::vector<engine::Handle<DownloadLessonAssetsController>> jobs;
    for (const auto& [key, job] : state.jobsRegistry)
        if (job.ctrl && (!systemOnly || job.priority < 0)) jobs.push_back(job.ctrl);
    for (const auto& handle : jobs)
        if (DownloadLessonAssetsController* job = handle.Get(); job && !job->downloadCancelled)
            job->Cancel("global");
    DownloadScript::CancelAllDownloads();
    state.isSysLessonsDownloadInProgress = false;
    state.systemQueueRoutine.Stop();
    state.systemQueueRoutine = {};
}

// Ends the job without calling OnFinished, unlike failure and success, so whoever started it
// learns of a cancel from the signals and events. The event must go out before Deinit, while the
// registry entry and the object are still in place.
void DownloadLessonAssetsController::Cancel(std::string_view reason)
{
    // StopDownload sets this flag, so a second cancel, or a failure after a cancel, does nothing.
    if (downloadCancelled) return;
    StopDownload();
    AppRoot::DownloadsFinished(lesson->number, lesson->language);
    SendAnEvent("assetsFinishedDownload", "cancelled", true, reason);
    Deinit();
}

// The final failure of a job, reached after the last attempt or directly from the stall timer,
// which does not wait for further attempts.
void DownloadLessonAssetsController::DownloadFailed(std::string_view reason)
{
    if (downloadCancelled) return;
    StopDownload();
    AppRoot::DownloadsFinished(lesson->number, lesson->language);
    SendAnEvent("assetsFinishedDownload", "failed", true, reason);
    // Background jobs fail without a message. Otherwise the user is told either that the lesson is
    // incomplete, when the server lacked files, or to check the network.
    if (!isBackground && filesLackedOnServer)
        DownloadScript::DamagedContentMessage("LessonIncomplete", reason, false);
    else if (!isBackground)
        DownloadScript::DownloadFailedCheckNetworkMessage(reason, false);
    // The callback, number and language are taken out before Deinit, which lets go of this job.
    // The callback runs last, when the registry key is free, so it can start the same lesson
    // again.
    const OnFinishedCallback callback = std::move(OnFinished);
    const int number = lesson->number;
    const std::string language = lesson->language;
    Deinit();
    if (callback) callback(number, language, false);
}

void DownloadLessonAssetsController::DownloadFinished()
{
    // The displays show the lesson available before the app hears of the download, so that
    // what the app does next (a scene opening the lesson) finds them up to date.
    succeeded.Raise();
    // DownloadsDone is told only on success, DownloadsFinished at each of the three endings.
    AppRoot::DownloadsDone(lesson->number, lesson->language);
    AppRoot::DownloadsFinished(lesson->number, lesson->language);
    SendAnEvent("assetsFinishedDownload", "success", true, "");
    // Recorded only here, so a failed or cancelled job never leaves the new version on record for
    // files that are not complete.
    Settings::SaveVersionForLesson(lesson->number, lesson->language, lesson->version.ToString());
    const OnFinishedCallback callback = std::move(OnFinished);
    const int number = lesson->number;
    const std::string language = lesson->language;
    Deinit();
    if (callback) callback(number, language, true);
}

// Common part of cancelling and failing. The routine is not stopped directly: its steps check
// downloadCancelled after their waits and return, so the flag has to be set before anything here
// lets a wait end.
void DownloadLessonAssetsController::StopDownload()
{
    lesson->SetWasDownloaded(false);
    downloadCancelled = true;
    if (www.IsValid())
    {
        wwwInProgress = false;
        // A request that is nearly complete or has already failed is just released, not aborted.
        if (www.Progress() < 0.99f && www.Error().empty()) www.Abort();
        www = {};
    }
    // The plain download lives on its own object and would go on without the job.
    if (DownloadScript* plain = y7Download.Get()) GetWorld().Destroy(plain->GetObject());
    y7Download.Reset();
    // Only between entries, so nothing is left half-written; the frame goes on meanwhile.
    if (unzipper) unzipper->Cancel();
    SetDisplaysStatus(DisplayStatus::NeedDownload);
    // A progress of -1 tells the displays that nothing is running. Passed to UpdateTimeout, it
    // restarts the stall clock, so this call measures 0 seconds and cannot report a timeout from
    // inside a failure.
    UpdateProgress(-1.0f);
    UpdateTimeout(-1.0f);
}

// The entry goes first, and its removal recomputes the pauses, so lower priorities held back by
// this job go on at once.
void DownloadLessonAssetsController::Deinit()
{
    if (lesson) RemoveJobFromRegistry(*lesson, AssetType::jsonFile);
    if (!GetObject().IsBeingDestroyed()) GetWorld().Destroy(GetObject());
}

void DownloadLessonAssetsController::OnDestroy()
{
    // A job destroyed from outside (its parent went) leaves the registry too, so that it never
    // holds lower priorities back. Its lesson was marked not downloaded when its document was
    // written, so nothing on disk reads as complete.
    if (!lesson || GetWorld().IsTearingDown()) return;
    const auto it = state.jobsRegistry.find(GetHashForAsset(*lesson, AssetType::jsonFile));
    // The key may belong to a newer job by now: Deinit frees it before the object is gone, and the
    // same lesson can be started in between. Only an entry that still names this job is erased.
    if (it != state.jobsRegistry.end() && it->second.ctrl.Get() == this)
    {
        state.jobsRegistry.erase(it);
        RefreshPauseStateForAllControllers();
    }
    if (DownloadScript* plain = y7Download.Get()) GetWorld().Destroy(plain->GetObject());
}

void DownloadLessonAssetsController::ResetForTests()
{
    state = State{};
}

// ==== displays ====

void DownloadLessonAssetsController::LookUpDisplays()
{
    showsDisplays = false;
    // A display answers by calling FollowedBy, which subscribes to statusChanged. It has to do so
    // before Raise returns, because the count on the next line decides whether the fallback
    // displays are asked.
    displaysWanted.Raise(*this, customDisplay);
    if (statusChanged.SubscriberCount() == 0) fallbackDisplaysWanted.Raise(*this);
}

void DownloadLessonAssetsController::FollowedBy(const engine::Instance& display,
                                                std::function<void(DisplayStatus)> onStatus,
                                                std::function<void(float)> onProgress,
                                                std::function<void()> onSucceeded)
{
    // Each subscription is tied to `display`, so one that goes away needs no call here to leave
    // the job.
    showsDisplays = true;
    statusChanged.Subscribe(display, std::move(onStatus));
    progressChanged.Subscribe(display, std::move(onProgress));
    succeeded.Subscribe(display, std::move(onSucceeded));
}

void DownloadLessonAssetsController::OfferDisplay(engine::InstanceSlot display)
{
    displayOffered.Raise(*this, display);
}

void DownloadLessonAssetsController::SetDisplaysStatus(DisplayStatus status)
{
    statusChanged.Raise(status);
}

void DownloadLessonAssetsController::UpdateProgress(float percent)
{
    progressChanged.Raise(percent);
}

// ==== per frame ====

void DownloadLessonAssetsController::Update()
{
    // A total size of 0 or less would be divided by below; ResetAttempt sets a provisional one
    // before the first request.
    if (downloadCancelled || stats.totalSize <= 0 || !lesson) return;
    float p = www.IsValid() ? www.Progress() : 0.0f;
    if (p < 0.0f) p = 0.0f;
    // The running request counts by its fraction: half of an archive of 4,000,000 bytes adds
    // 2,000,000.
    const auto share =
        static_cast<std::int64_t>(static_cast<double>(p) * static_cast<double>(stats.currentSize));
    stats.totalDownloadedBytes = stats.downloadedSize + share;
    // Two sums run side by side: downloadedSize holds what really arrived, downloadedSize4Progress
    // the expected sizes the total is made of. Mixing them would make the bar jump when an
    // estimate was off.
    double done = static_cast<double>(stats.downloadedSize4Progress + share);
    // With a total of 1000 the knee is 970: 990 done is shown as 970 + 4 = 974, or 97.4 %, and all
    // 1000 as 97.6 %.
    const double knee = 0.97 * static_cast<double>(stats.totalSize);
    // Past 97 % the bar moves at a fifth of the bytes, so it does not sit at 100 % while the
    // last archive is still being extracted.
    if (done > knee) done = std::trunc(knee + 0.2 * (done - knee));
    stats.totalProgress = static_cast<float>(done / static_cast<double>(stats.totalSize));
    // Estimated sizes of single files can carry the sum past the provisional total, hence the
    // upper bound.
    const float percent = std::clamp(stats.totalProgress * 100.0f, 0.0f, 100.0f);

    const double now = Now();
    const double interval = now - prevUpdateTime;
    prevUpdateTime = now;
    ++stats.updateFrames;
    stats.maxIntervalBetweenUpdates = std::max(stats.maxIntervalBetweenUpdates, interval);
    // Counts only while no request runs, as a plain pause lets the current one finish. The sum is
    // taken off the in-focus waiting time in the events.
    if (!wwwInProgress && downloadPaused) stats.timeSpentInPause += interval;

    if (now - prevProgressUpdateTime > progressReportingFrequency)
    {
        prevProgressUpdateTime = now;
        // The gap doubles after each report: if the first is T seconds, the next are 2T and 4T, so
        // a long download sends few events.
        progressReportingFrequency *= 2.0;
        SendAnEvent("assetsDownloadProgress", "progress", true, "");
    }
    UpdateProgress(percent);
    UpdateTimeout(percent);
}

void DownloadLessonAssetsController::ResetStallTimer()
{
    progressUpdatedLastTime = Now();
}

// Restarts the stall clock whenever the percentage moves, no request runs or the job is paused,
// and fails the job when the clock passes the limit. Waiting and extracting therefore never count
// as a stall.
void DownloadLessonAssetsController::UpdateTimeout(float percent)
{
    const double now = Now();
    if (percent < 0.0f || percent != prevProgress || !wwwInProgress || downloadPaused)
    {
        prevProgress = percent;
        progressUpdatedLastTime = now;
    }
    const double stalled = now - progressUpdatedLastTime;
    // The limit grows with progress: 20 s below 5 %, 40 s below 20 % and 60 s after that. A
    // request that has received nothing yet gets nine tenths of it, so 18 s at the start.
    double limit = stats.totalProgress < 0.05f ? 20.0 : (stats.totalProgress < 0.2f ? 40.0 : 60.0);
    if (wwwInProgress && www.IsValid() && !www.IsDone() && www.Progress() <= 0.0f) limit *= 0.9;
    if (stalled > limit)
        DownloadFailed("network timeout " + engine::Culture::FormatFixed(stalled, 2) + "s, stuck at " +
                       engine::Culture::FormatFixed(percent, 0) + "%, lesson_" +
                       std::to_string(lesson->number));
}

// ==== events ====

void DownloadLessonAssetsController::SendAnEvent(std::string_view eventName, std::string_view status,
                                                 bool withStatistics, std::string_view reason)
{
    const double waitTime = Now() - stats.loadStart;
    AnalyticsClient::Properties properties;
    // The first value of a key wins, so the network statistics added at the end cannot replace a
    // property set before them.
    const auto add = [&properties](std::string key, AnalyticsClient::Value value)
    {
        for (const auto& [name, existing] : properties)
            if (name == key) return;
        properties.emplace_back(std::move(key), std::move(value));
    };
    add("lessonID", lesson->number);
    add("setLanguage", lesson->language);
    add("isSystem", std::string(lesson->isSystem ? "true" : "false"));
    add("status", std::string(status));
    add("isBackground", std::string(isBackground ? "true" : "false"));
    add("isUpdate", std::string(isUpdate ? "true" : "false"));
    add("waitTime", engine::Culture::FormatFixed(waitTime, 1));
    add("waitTimeInFocus",
        engine::Culture::FormatFixed(
            AppRoot::AppTimeActive() - stats.loadStartInFocus - stats.timeSpentInPause, 1));
    add("waitTimeForL1", engine::Culture::FormatFixed(stats.timeSpentWaiting4L1, 1));
    if (const std::string mr = lesson->GetMRIdString(); !mr.empty()) add("mrLessonID", mr);
    if (!reason.empty()) add("reason", std::string(reason));
    if (!failureHttpError.empty()) add("httpErr", failureHttpError);
    if (lowMemoryWarning) add("lowDiskWarn", std::string("true"));
    add("diskFreeSpace",
        engine::Culture::FormatFixed(static_cast<double>(Storage::FreeSpace()) / 1048576.0, 2));
    if (withStatistics)
    {
        add("progress", engine::Culture::FormatFixed(stats.totalProgress * 100.0, 2));
        add("downloaded_MB",
            engine::Culture::FormatFixed(static_cast<double>(stats.totalDownloadedBytes) / 1048576.0, 3));
        add("downloadedImages_MB", engine::Culture::FormatFixed(
                                       static_cast<double>(stats.totalDownloadedImagesBytes) / 1048576.0, 3));
        add("downloadedAudioLoc_MB",
            engine::Culture::FormatFixed(static_cast<double>(stats.totalDownloadedAudioLocBytes) / 1048576.0,
                                         3));
        add("downloadedFiles_MB", engine::Culture::FormatFixed(
                                      static_cast<double>(stats.totalDownloadedFilesBytes) / 1048576.0, 3));
        // Below 0.1 s of waiting the frame rate and the transfer rate are sent as empty strings,
        // as dividing by almost nothing would give meaningless numbers.
        add("fps",
            waitTime < 0.1 ? std::string() : engine::Culture::FormatFixed(stats.updateFrames / waitTime, 1));
        add("maxFrameTime_ms", engine::Culture::FormatFixed(stats.maxIntervalBetweenUpdates * 1000.0, 0));
        // Bytes to megabits per second: 10,000,000 bytes in 20 s give 80,000,000 / 20,000,000 =
        // 4.000.
        add("rate_mbps",
            waitTime < 0.1
                ? std::string()
                : engine::Culture::FormatFixed(
                      static_cast<double>(stats.totalDownloadedBytes) * 8.0 / (waitTime * 1000000.0), 3));
        add("retries", stats.retryCount);
        add("filesStarted", stats.filesStartedCount);
        add("filesFinished", stats.filesFinishedCount);
        if (stats.lastModTimeIncorrect > 0) add("badLastModTime", stats.lastModTimeIncorrect);
        if (!stats.individualFiles_List.empty() && !Settings::DeveloperMode())
        {
            add("indvFilesMissing", stats.individualFiles_Missing);
            add("indivFilesDnld", stats.individualFiles_Downloaded);
            // At most five file names are sent; the two counts before them cover the rest.
            for (std::size_t i = 0; i < stats.individualFiles_List.size() && i < 5; ++i)
                add("indvFile" + std::to_string(i + 1), stats.individualFiles_List[i]);
        }
        stats.updateFrames = 0;
        for (const auto& [key, value] : DownloadScript::netStatsReportDict)
            add(key, value);
    }
    AppRoot::SendEvent(eventName, std::move(properties));
}

// ==== the system-lesson queue ====

void DownloadLessonAssetsController::StartDownloadingSystemLessons(
    std::vector<std::shared_ptr<Lesson>> lessons, SysLessonsCallback callback)
{
    // The queue runs on the root component because it outlives each of the jobs it starts.
    AppRoot* root = AppRoot::GetInstance();
    if (!root)
    {
        Dbg::LogWarning("StartDownloadingSystemLessons: no root component to run the queue on.");
        return;
    }
    state.cancelAll = false;
    state.sysLessonDownloadedCallback = std::move(callback);
    state.isSysLessonsDownloadInProgress = true;
    // One queue at a time: a new call stops the earlier one, which would otherwise write the same
    // state.
    state.systemQueueRoutine.Stop();
    state.systemQueueRoutine = root->StartRoutine(SystemLessonsDownloader(std::move(lessons)));
}

engine::Routine
DownloadLessonAssetsController::SystemLessonsDownloader(std::vector<std::shared_ptr<Lesson>> lessons)
{
    // A regular download that starts within this short wait goes first, because the loop below
    // holds system lessons back while one is registered.
    if (ConcurentDownloads(0) == 0) co_await engine::WaitSeconds(0.3f);
    // Cleared so that a number left by an earlier run is not taken for the report of this run's
    // lesson.
    state.sysLessonNumberLastDownloaded = 0;
    // Lessons go from the highest priority to the lowest, in list order within one priority; a
    // lesson whose priority is outside the range is never started.
    for (int p = MaxPriority; p >= MinPriority; --p)
        for (const std::shared_ptr<Lesson>& sysLesson : lessons)
        {
            if (!sysLesson || sysLesson->downloadPriority != p) continue;
            // Waits until no job of priority 0 or higher is registered, so this lesson does not
            // compete with a download the user asked for.
            while (!state.cancelAll && ConcurentDownloads(0) > 0)
                co_await engine::WaitSeconds(0.2f);
            if (!state.cancelAll)
                InitializeDownload(sysLesson, true, true, SystemLessonsDownloaderCallback,
                                   sysLesson->downloadPriority, nullptr);
            // The queue moves on when the job reports, and also when it ended without a
            // report (cancelled, or it was another starter's job), so it never hangs.
            while (!state.cancelAll && state.sysLessonNumberLastDownloaded != sysLesson->number &&
                   IsDownloading(*sysLesson))
                co_await engine::WaitSeconds(0.2f);
        }
    state.isSysLessonsDownloadInProgress = false;
    state.systemQueueRoutine = {};
}

void DownloadLessonAssetsController::SystemLessonsDownloaderCallback(int number, std::string language,
                                                                     bool success)
{
    // Set even without a callback, since the queue waits for this number before it moves on.
    state.sysLessonNumberLastDownloaded = number;
    if (state.sysLessonDownloadedCallback)
        state.sysLessonDownloadedCallback(number, std::move(language), success, true);
}

// ==== the attempt loop ====

engine::Routine DownloadLessonAssetsController::DoDownloadAndRetry()
{
    const double t0 = Now();
    const auto catalogueRefreshing = [this]
    {
        const AppRoot* root = AppRoot::GetInstance();
        return root && root->isUpdatingL1(lesson->language);
    };
    // Gives a running catalogue refresh for this language up to 10 s, then goes on with the
    // metadata at hand.
    while (catalogueRefreshing() && !downloadCancelled && Now() - t0 <= 10.0)
        co_await engine::WaitSeconds(0.1f);
    const double now = Now();
    // The job's clocks start after the wait for the catalogue, which is reported on its own; a
    // wait of up to 0.04 s is reported as 0.
    stats.loadStart = prevProgressUpdateTime = prevUpdateTime = now;
    stats.timeSpentWaiting4L1 = now - t0 > 0.04 ? now - t0 : 0.0;
    stats.loadStartInFocus = AppRoot::AppTimeActive();
    stats.individualFiles_Missing = stats.individualFiles_Downloaded = 0;
    stats.individualFiles_List.clear();
    stats.lastModTimeIncorrect = 0;
    AppRoot::DownloadsStarted(lesson->number, lesson->language);
    SendAnEvent("assetsStartedDownload", "start", false, "");
    unzipper = std::make_unique<Unzipper>();
    SetDisplaysStatus(DisplayStatus::BeingDownloaded);
    const bool avoidZips = lesson->downloadMethod != Lesson::DownloadMethod::zips;
    // Lessons fetched as archives get three attempts, those fetched file by file two.
    const int limit = avoidZips ? 2 : 3;
    stats.retryCount = 0;
    diskFilled = false;
    while (true)
    {
        if (shouldRetry)
            Dbg::Log("Download retry #" + std::to_string(stats.retryCount) + " for lesson #" +
                         std::to_string(lesson->number) + ", reason:<" + retryReason + ">",
                     Dbg::Cyan, false);
        shouldRetry = false;
        co_await DoDownload(avoidZips, stats.retryCount > 0);
        // Without shouldRetry the attempt has succeeded; with downloadCancelled the job was
        // already ended elsewhere. Neither may go on to the failure below.
        if (downloadCancelled || !shouldRetry) co_return;
        // With a limit of 3 the attempts run with retryCount 0, 1 and 2; the third failure makes
        // it 3 and leaves the loop.
        if (++stats.retryCount >= limit) break;
    }
    stats.totalDownloadedBytes = stats.downloadedSize;
    if (diskFilled)
    {
        // Whichever attempt hit the full disk, later ones only failed for it too: the child
        // hears what a failed size check tells, before the failure.
        failureReason = "not enough free space";
        lowDiskSpace.Raise();
        // Set before DownloadFailed, whose event carries it as lowDiskWarn.
        lowMemoryWarning = true;
    }
    DownloadFailed(failureReason + ", lesson_" + std::to_string(lesson->number));
}

// ==== one attempt ====

Lesson::AssetsMeta& DownloadLessonAssetsController::Meta(AssetType type) const
{
    // The metadata must exist before it is indexed. The reference points into the lesson, so code
    // that waits in between asks again or keeps a copy.
    lesson->InitAssetsMetaIfNeeded();
    return lesson->assetsMeta[static_cast<std::size_t>(type)];
}

bool DownloadLessonAssetsController::NeedsUpdate(AssetType type) const
{
    return Meta(type).needsUpdate;
}

void DownloadLessonAssetsController::SetNeedsUpdate(AssetType type, bool value, bool withSiblings)
{
    lesson->InitAssetsMetaIfNeeded();
    lesson->AssetTypeSetNeedsUpdate(type, value, withSiblings);
}

std::uint64_t DownloadLessonAssetsController::JsonRemoteTs() const
{
    return Meta(AssetType::jsonFile).remoteTs;
}

void DownloadLessonAssetsController::StartRequest(const std::string& url, std::vector<int> infoStatuses)
{
    engine::HttpRequestOptions options;
    options.infoStatuses = std::move(infoStatuses);
    www = engine::HttpSystem::CurrentClient().Get(url, options);
}

// Only marks the attempt as failed; the caller has to return right after, and DoDownloadAndRetry
// starts the next one.
void DownloadLessonAssetsController::Retry()
{
    wwwInProgress = false;
    shouldRetry = true;
}

// One attempt, in an order that matters: the document names the files, the first pass decides what
// is lacking, and only then is the total size known for the progress and the disk check. After
// each wait the job may have been cancelled, so each step is followed by that check.
engine::Routine DownloadLessonAssetsController::DoDownload(bool avoidZips, bool isRetrying)
{
    ResetAttempt();
    co_await engine::WaitSeconds(0.05f);
    co_await FetchDocument(isRetrying);
    if (downloadCancelled || shouldRetry) co_return;
    std::int64_t allZipsSize = 0;
    // Never asks for another attempt itself: what it could not fetch stays marked, for
    // FetchArchives to load or FinalCheck to find.
    co_await FirstPass(avoidZips, isRetrying, allZipsSize);
    if (downloadCancelled) co_return;
    co_await FetchAlphabetDocument(allZipsSize);
    if (downloadCancelled || shouldRetry) co_return;
    CheckSizeAndDisk(allZipsSize);
    if (downloadCancelled) co_return;
    // A failed archive leaves shouldRetry set: no final check then, but another attempt.
    co_await FetchArchives();
    if (downloadCancelled) co_return;
    if (!shouldRetry) FinalCheck();
    if (shouldRetry)
    {
        Retry();
        co_return;
    }
    Succeed();
}

// Clears what belongs to one attempt. The retry count, the kinds already extracted, the wish for a
// newer document and the full-disk flag are left alone, because the next attempt depends on them.
void DownloadLessonAssetsController::ResetAttempt()
{
    filesLackedOnServer = false;
    stats.currentSize = stats.downloadedSize = stats.totalDownloadedBytes = 0;
    stats.totalDownloadedImagesBytes = stats.totalDownloadedAudioLocBytes = stats.totalDownloadedFilesBytes =
        0;
    // A small head start; it is part of the later total as well, since CheckSizeAndDisk builds on
    // this sum.
    stats.downloadedSize4Progress = 1600;
    // Provisional, until CheckSizeAndDisk knows the real archive sizes.
    stats.totalSize = largestTotalSize;
    alphabet = nullptr;
    UpdateProgress(0.0f);
    ResetStallTimer();
}

engine::Routine DownloadLessonAssetsController::FetchDocument(bool isRetrying)
{
    const std::string number = std::to_string(lesson->number);
    // FinalCheck compares with this exact word to see whether any step of the attempt recorded an
    // error.
    failureReason = "good";
    failureHttpError.clear();
    // After signs of an outdated document the retry count is added to the timestamp in the URL:
    // 1000 becomes 1001 on the first retry, so the address differs from the one asked before. The
    // wish is used up by this request.
    const std::uint64_t bust = mayNeedNewerJson ? static_cast<std::uint64_t>(stats.retryCount) : 0;
    mayNeedNewerJson = false;
    // The first attempt asks for the zipped copy, each later one for the plain document.
    const bool tryZip = !isRetrying;
    const std::string jsonUrl = Storage::GetUrlFromPathWithFileTimestamp(
        lesson->jsonPath + (tryZip ? ".zip" : ""), JsonRemoteTs() + bust);
    Dbg::Log("Downloading lesson_" + number + " JSON from " + ExtensionMethods::Quoted(jsonUrl) + ".");
    if (downloadCancelled) co_return;
    wwwInProgress = true;
    ++stats.filesStartedCount;
    // A lesson without a ZIP copy is asked again for the plain document: that 404 is no warning.
    std::vector<int> expectedMisses;
    if (tryZip) expectedMisses.push_back(404);
    StartRequest(jsonUrl, std::move(expectedMisses));
    // The real size is not known yet, so progress counts the document with an estimate.
    stats.currentSize = largestJsonSize;
    co_await engine::WaitUntil([this] { return downloadCancelled || !www.IsValid() || www.IsDone(); });
    wwwInProgress = false;
    if (downloadCancelled) co_return;
    if (!www.IsValid() || !www.Succeeded())
    {
        failureReason = std::string("Failed to download Json") + (tryZip ? " zip" : "");
        failureHttpError = www.IsValid() ? www.Error() : "www null";
        retryReason = failureReason + ":" + failureHttpError;
        Retry();
        co_return;
    }
    std::optional<std::string> text =
        tryZip ? Unzipper::UnzipOneFile(www.Bytes()) : std::optional<std::string>(std::string(www.Text()));
    // The response can go only now, after either branch has put the text into a string of its own.
    www = {};
    stats.downloadedSize4Progress += stats.currentSize;
    // Checked before writing, so a damaged answer does not replace the document on disk.
    if (!text || !TextUtils::IsJsonStringValid(std::string_view(*text)))
    {
        failureReason = "Json string not valid! ";
        Retry();
        co_return;
    }
    stats.currentSize = 0;
    stats.downloadedSize += Utf16Length(*text);
    ++stats.filesFinishedCount;
    // From here until the final check the disk holds a mix of the new document and older
    // media, so the lesson must not read as downloaded (also after a crash).
    lesson->SetWasDownloaded(false);
    // Cleared so that a "no space left" read after a failed write comes from this write and not
    // from an earlier call.
    errno = 0;
    if (!Storage::WriteString(lesson->jsonPath, *text))
    {
        diskFilled = diskFilled || errno == ENOSPC;
        failureReason = "Cannot save lesson Json";
        Retry();
        co_return;
    }
    if (!lesson->UpdateFromJson(*text, Lesson::TaskParsing::NoTaskParsing))
    {
        failureReason = "Lesson Json parsing failed!";
        Retry();
        co_return;
    }
}

engine::Routine DownloadLessonAssetsController::FirstPass(bool avoidZips, bool isRetrying,
                                                          std::int64_t& allZipsSize)
{
    const std::string number = std::to_string(lesson->number);
    // Only the first attempt marks everything; on a retry that would throw away what earlier
    // attempts have already fetched and checked.
    const bool mustUpdate = !isRetrying && (lesson->NeedAssetsUpdate() || lesson->IsNeedDownloadForY7());
    const Lesson::DownloadMethod method = lesson->downloadMethod;
    // Every kind is marked before any is checked: marked kind by kind, a later kind's siblings
    // (the spine audio of a lesson without one) would mark audio again that was just verified.
    if (mustUpdate)
        for (const AssetType kind : archiveList)
            SetNeedsUpdate(kind, true, true);
    for (const AssetType kind : archiveList)
    {
        Lesson::AssetsMeta& meta = Meta(kind);
        if (kind == AssetType::spineAudiosZip && meta.remoteTs != meta.cachedTs)
            SetNeedsUpdate(kind, true, true);
        const bool audioKind = kind == AssetType::audiosZip || kind == AssetType::audiosLocalizedZip ||
                               kind == AssetType::spineAudiosZip;
        // Streamed kinds need not be on disk, so their mark is taken off again. This has to follow
        // the marking above, or they would be downloaded all the same.
        if (method == Lesson::DownloadMethod::filesStreamAll ||
            (method == Lesson::DownloadMethod::filesStreamAudio && audioKind) ||
            (method == Lesson::DownloadMethod::filesStreamImages && kind == AssetType::imagesZip))
            SetNeedsUpdate(kind, false, true);
        // A primary kind without an archive still has its files asked one by one: the final
        // check and the lesson's own presence check demand them, so skipping them would leave
        // a lesson that never counts as downloaded.
        const bool hasArchive = meta.HasArchive();
        if (!hasArchive && !Lesson::AssetTypeIsPrimary(kind)) continue;
        const std::string line = "Lesson#" + number + " asset " + std::string(Lesson::AssetTypeName(kind)) +
                                 " needsUpdate=" + ExtensionMethods::TrueFalse(NeedsUpdate(kind)) + ")";
        if (stats.retryCount > 0) Dbg::Log(line, Dbg::Red, false);
        // The whole archive is left for FetchArchives only on the first attempt, for a marked kind
        // that has one. In the other cases the files on disk are checked first, and the archive's
        // size counts only if the kind is still marked afterwards.
        if (avoidZips || !hasArchive || !NeedsUpdate(kind) || stats.retryCount > 0)
        {
            // Up to 70 files the extracted archive lacked (or that no archive holds) are asked
            // one by one: one answered "not found" is recorded and no longer demanded, so the
            // lesson opens without it.
            const bool archiveLacksThem = !hasArchive || archivesExtracted.contains(kind);
            co_await CheckAllFilesAndDownloadMissing(kind, avoidZips || archiveLacksThem ? 70 : 4);
            if (NeedsUpdate(kind))
                Dbg::Log("Lesson#" + number + " asset " + std::string(Lesson::AssetTypeName(kind)) +
                             " needsUpdate=True) after CheckAllFilesAndDownloadMissing()",
                         Dbg::Cyan, false);
            if (downloadCancelled) co_return;
            // The mark and size are read again, because the check above may have changed the mark.
            if (NeedsUpdate(kind)) allZipsSize += Meta(kind).size;
        }
        else
            allZipsSize += meta.size;
    }
}

engine::Routine DownloadLessonAssetsController::FetchAlphabetDocument(std::int64_t& allZipsSize)
{
    // `alphabet` stays null then, and FetchArchives takes that as nothing to do.
    if (!lesson->NeedsAlphabet()) co_return;
    const std::string number = std::to_string(lesson->number);
    alphabet = &Alphabet::GetByLanguage(lesson->language);
    wwwInProgress = true;
    ++stats.filesStartedCount;
    const std::string path = Storage::GetAlphabetJsonPath(lesson->language);
    const std::string url = Storage::GetUrlFromPathWithFileTimestamp(path, Alphabet::remoteTs);
    Dbg::Log("Downloading alphabet JSON from " + url);
    StartRequest(url);
    stats.currentSize = largestJsonSize;
    co_await engine::WaitUntil([this] { return downloadCancelled || !www.IsValid() || www.IsDone(); });
    wwwInProgress = false;
    if (downloadCancelled) co_return;
    if (!www.IsValid() || !www.Succeeded())
    {
        failureReason = "failed downloading alphabet";
        failureHttpError = www.IsValid() ? www.Error() : "www null";
        retryReason = failureReason;
        Retry();
        co_return;
    }
    // Copied before the response is released on the next line.
    const std::string alphabetText(www.Text());
    www = {};
    ++stats.filesFinishedCount;
    stats.downloadedSize4Progress += stats.currentSize;
    stats.currentSize = 0;
    stats.downloadedSize += Utf16Length(alphabetText);
    // A damaged document fails this step; it must never end the routine or hang the job.
    if (!alphabet->UpdateFromJson(alphabetText))
    {
        Dbg::LogWarning("Lesson#" + number + ": the alphabet document is not JSON.");
        failureReason = "failed downloading alphabet";
        retryReason = "alphabet document is not JSON";
        Retry();
        co_return;
    }
    // Saved only after it was parsed, so a damaged document never replaces the stored one.
    Storage::WriteString(path, alphabetText);
    if (alphabet->NeedAssetsUpdate()) allZipsSize += alphabet->imagesZipSize;
}

// Replaces the provisional total by the progress so far plus the archives still to come. The
// warning needs free space of at most 2.5 times the total: for 100 MB it comes at 250 MB or less.
// A free space below 1 gives no warning. The download goes on unless a listener of lowDiskSpace
// cancels it, which the caller checks right after.
void DownloadLessonAssetsController::CheckSizeAndDisk(std::int64_t allZipsSize)
{
    stats.totalSize = stats.downloadedSize4Progress + allZipsSize;
    const std::int64_t freeSpace = Storage::FreeSpace();
    if (freeSpace >= 1 && static_cast<double>(stats.totalSize) * 2.5 >= static_cast<double>(freeSpace))
    {
        lowDiskSpace.Raise();
        lowMemoryWarning = true;
    }
}

engine::Routine DownloadLessonAssetsController::FetchArchives()
{
    const std::string number = std::to_string(lesson->number);
    if (alphabet && alphabet->NeedAssetsUpdate())
    {
        // This job's own flag is not set yet, so a hit means another job is fetching the same
        // archive.
        if (!isAlphabetDownloadingForLanguage(lesson->language))
        {
            co_await DownloadAndUnzip("", alphabet->imagesZipPath, alphabet->imagesZipSize,
                                      AssetType::alphabetImagesZip);
            if (downloadCancelled) co_return;
            if (downloadOrUnzipFailed)
            {
                shouldRetry = true;
                retryReason = "alphabet dnld or unzip failed";
            }
        }
        else
            Dbg::Log("Skipping download of Alphabet ZIP for lesson_" + number +
                     " because it's currently being downloaded by another lesson");
    }

    // A failed alphabet ends the pass before any lesson archive is requested.
    if (shouldRetry) co_return;
    for (const AssetType kind : archiveList)
    {
        // Kinds without an archive had their files fetched one by one in the first pass.
        if (Meta(kind).size <= 0 || !NeedsUpdate(kind)) continue;
        co_await DownloadAndUnzip(kind);
        if (downloadCancelled) co_return;
        if (downloadOrUnzipFailed)
        {
            shouldRetry = true;
            retryReason = "dlnd or unzip failed for " + std::string(Lesson::AssetTypeName(kind));
            // The first failure ends the pass. On the next attempt the first pass checks the files
            // of the kinds already extracted, so those need not be loaded again.
            break;
        }
    }
}

// Decides whether the lesson is complete. A kind still marked, or one with files missing, asks for
// another attempt with a newer document; the checked kinds get their mark from what is on disk, so
// the next attempt starts from the true state.
void DownloadLessonAssetsController::FinalCheck()
{
    filesLackedOnServer = false;
    std::vector<std::string> missing;
    for (const AssetType kind : primaryList)
    {
        const std::string kindName(Lesson::AssetTypeName(kind));
        // Kinds without an archive are checked too: a lesson counts as downloaded only
        // when every file it names is on disk.
        if (Meta(kind).size > 0 && NeedsUpdate(kind))
        {
            mayNeedNewerJson = true;
            shouldRetry = true;
            retryReason = "needsUpdate stayed set for " + kindName;
            continue;
        }
        const bool present = lesson->AreAllFilesForAssetTypePresent(kind, &missing, false);
        SetNeedsUpdate(kind, !present, true);
        if (!present)
        {
            mayNeedNewerJson = true;
            shouldRetry = true;
            retryReason = "needsUpdate set by files presence check for " + kindName;
        }
    }
    if (!missing.empty())
    {
        // With no error recorded in this attempt, files that are still missing must be lacking on
        // the server. DownloadFailed then reports an incomplete lesson and not a network problem.
        filesLackedOnServer = failureReason == "good";
        std::string names;
        for (const std::string& path : missing)
            names += Storage::GetFileName(path) + ";";
        Dbg::SendEventOnWarning("missing files after download", Storage::GetFileName(missing.front()), "cdn",
                                lesson->language, lesson->number, 0, names, true);
    }
}

void DownloadLessonAssetsController::Succeed()
{
    wwwInProgress = false;
    if (downloadCancelled) return;
    // Must come before DownloadFinished, whose listeners may open the lesson at once.
    lesson->SetWasDownloaded(true);
    stats.totalProgress = 1.0f;
    stats.downloadedSize4Progress = stats.totalSize;
    const bool regular = !lesson->isSystem && !lesson->isSynthetic;
    // Kept because DownloadFinished ends the job and may run a callback that starts other work.
    const int lessonNumber = lesson->number;
    DownloadFinished();
    if (regular)
    {
        Lesson::SetLessonSizeToDict(lessonNumber, Lesson::LessonAssetsSize(lessonNumber));
        Lesson::SaveLessonsSizesDict();
    }
    ClearAssets::CheckIfNeedClearLessonAssets(500.0f, AppRoot::DaysSinceInstall() <= 2 ? 2.0f : 48.0f);
}

// Sets a kind's mark from the files on disk and, when only a few are missing, fetches them one by
// one. Kinds that are not primary get the mark only.
engine::Routine DownloadLessonAssetsController::CheckAllFilesAndDownloadMissing(AssetType type, int threshold)
{
    const bool primary = Lesson::AssetTypeIsPrimary(type);
    std::vector<std::string> missing;
    const bool present = lesson->AreAllFilesForAssetTypePresent(type, primary ? &missing : nullptr, false);
    SetNeedsUpdate(type, !present, true);
    if (present || !primary || missing.empty()) co_return;
    const std::string count = std::to_string(missing.size());
    // With a threshold of 4, three missing files are fetched here and four are left to the
    // archive: the mark set above stays, and FetchArchives acts on it.
    if (static_cast<int>(missing.size()) >= threshold)
    {
        Dbg::Log("Missing many files (" + count + "), so will download ZIP", Dbg::Yellow, false);
        co_return;
    }
    Dbg::Log("Missing few files (" + count + "), will download them right now", Dbg::Yellow, false);
    co_await DownloadFilesList(std::move(missing));
    if (downloadCancelled) co_return;
    SetNeedsUpdate(type, downloadOrUnzipFailed, true);
    // Looked at again on disk, since a file the server answered with "not found" does not count as
    // a failure of the list.
    if (!downloadOrUnzipFailed)
        SetNeedsUpdate(type, !lesson->AreAllFilesForAssetTypePresent(type, nullptr, false), true);
}

// Fetches the files in turn and reports through downloadOrUnzipFailed. The list is taken by value,
// so it lives in the routine's frame across the waits.
engine::Routine DownloadLessonAssetsController::DownloadFilesList(std::vector<std::string> filesList)
{
    downloadOrUnzipFailed = false;
    stats.individualFiles_Missing += static_cast<int>(filesList.size());
    for (const std::string& path : filesList)
    {
        // The pause takes effect between files; a file already requested is finished unless the
        // pause also cancels requests.
        while (downloadPaused && !downloadCancelled)
            co_await engine::WaitSeconds(0.15f);
        stats.individualFiles_List.push_back(Storage::GetFileName(path));
        if (downloadCancelled || path.empty()) co_return;
        // The document's timestamp goes into the URL and into the record of errors, so a newer
        // document has its missing files asked for again.
        const std::uint64_t ts = JsonRemoteTs();
        const std::string url = Storage::GetUrlFromPathWithFileTimestamp(path, ts);
        if (stats.retryCount > 0)
            Dbg::Log("DownloadFilesList: downloading " + ExtensionMethods::Quoted(url) + ".", Dbg::Red,
                     false);
        stats.currentSize = largestJsonSize;
        ++stats.filesStartedCount;
        co_await GetFromWWW(url);
        if (downloadCancelled) co_return;
        const std::string error = www.IsValid() ? www.Error() : "www null";
        if (www.IsValid() && www.Succeeded())
        {
            const auto bytes = www.Bytes();
            errno = 0;
            if (!Storage::WriteBinaryBytes(path, bytes))
            {
                diskFilled = diskFilled || errno == ENOSPC;
                failureReason = "Error saving " + path;
                downloadOrUnzipFailed = true;
                co_return;
            }
            const auto size = static_cast<std::int64_t>(bytes.size());
            Dbg::Log("Finished downloading " + path + ", size " +
                     engine::Culture::FormatFixed(static_cast<double>(size) / 1024.0, 1) + "KB.");
            stats.downloadedSize += size;
            stats.totalDownloadedFilesBytes += size;
            // The bar moves by the same estimate the file was started with, while downloadedSize
            // above counts the real bytes.
            stats.downloadedSize4Progress += stats.currentSize;
            stats.currentSize = 0;
            ++stats.filesFinishedCount;
            ++stats.individualFiles_Downloaded;
            // Removes an earlier "not found" for this file and timestamp, now that it has arrived.
            Settings::SetHttpErrorForAsset(path, ts, std::nullopt);
        }
        else if (error.find("404 Not Found") != std::string::npos)
        {
            // The server lacks the file: recorded, so the presence check does not demand it at
            // this document timestamp.
            Dbg::Log("For file " + path + " server returned www error:" + error + "; will continue");
            Settings::SetHttpErrorForAsset(path, ts, error);
        }
        else
        {
            Dbg::Log("finished downloading: for file " + path + " www error:" + error);
            failureReason = "Error downloading " + path;
            failureHttpError = error;
            // Any other error ends the list at once; the files after it stay missing and are found
            // by the next check.
            downloadOrUnzipFailed = true;
            co_return;
        }
        www = {};
    }
}

engine::Routine DownloadLessonAssetsController::DownloadAndUnzip(AssetType type)
{
    // A copy, so that path, name and size stay the same during the waits even if the lesson's
    // metadata changes.
    const Lesson::AssetsMeta meta = Meta(type);
    co_await DownloadAndUnzip(meta.path, meta.name, meta.size, type);
    // Must follow its own extraction directly: CorrectY7imagesIe reads the unzipper's last report,
    // which the next archive replaces.
    if ((type == AssetType::imagesZip || type == AssetType::imagesLocalizedZip) && !downloadOrUnzipFailed &&
        !downloadCancelled)
        co_await CorrectY7imagesIe();
}

engine::Routine DownloadLessonAssetsController::DownloadAndUnzip(std::string path, std::string name,
                                                                 std::int64_t size, AssetType type)
{
    downloadOrUnzipFailed = false;
    if (downloadCancelled) co_return;
    const bool isAlphabet = type == AssetType::alphabetImagesZip;
    // No archive to fetch counts as done and not as a failure, so the attempt goes on.
    if (name.empty() || size <= 0) co_return;
    std::uint64_t ts = 0;
    // The alphabet archive has its own timestamp and starts without waiting for a pause to end.
    if (isAlphabet)
        ts = Alphabet::getRemoteZipTs();
    else
    {
        while (downloadPaused && !downloadCancelled)
            co_await engine::WaitSeconds(0.15f);
        if (downloadCancelled) co_return;
        ts = Meta(type).remoteTs;
    }
    const std::string url = Storage::GetUrlFromPathWithFileTimestamp(path + name, ts);
    Dbg::Log("Downloading " + ExtensionMethods::Quoted(url) + ".");
    ++stats.filesStartedCount;
    if (isAlphabet) isAlphabetDownloading = true;
    stats.currentSize = size;
    co_await GetFromWWW(url);
    if (!downloadCancelled)
    {
        if (www.IsValid() && www.Succeeded())
        {
            // Copied out, as the response is released before extraction and the unzipper takes the
            // bytes over.
            std::vector<std::uint8_t> bytes(www.Bytes().begin(), www.Bytes().end());
            const auto received = static_cast<std::int64_t>(bytes.size());
            stats.downloadedSize += received;
            if (type == AssetType::imagesZip) stats.totalDownloadedImagesBytes += received;
            if (type == AssetType::audiosLocalizedZip) stats.totalDownloadedAudioLocBytes += received;
            stats.downloadedSize4Progress += stats.currentSize;
            stats.currentSize = 0;
            // Read before the response is released, since the header goes with it.
            const std::uint64_t lm = GetLastModifiedFromResponseHeader(ts);
            www = {};
            Meta(type).lastModTs = lm;
            // Distance in seconds between the file's date and the one the document promised, both
            // cut to signed 32 bits. With a promised 1000, a date of 1010 gives 10 and passes,
            // 1013 gives 13 and counts as a mismatch. A missing header reads as 0, which is far
            // from any real timestamp.
            const std::int64_t d = std::llabs(
                static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(lm))) -
                static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(ts))));
            bool mayStillNeedUpdate = false;
            if (d > 12)
            {
                Dbg::SendEventOnWarning("Json-LastMod > X ts", name, Lesson::AssetTypeName(type),
                                        lesson->language, lesson->number, 0,
                                        std::to_string(ts) + "-" + std::to_string(lm) + "=" +
                                            std::to_string(d) + "!! for " + url,
                                        true);
                mayNeedNewerJson = true;
                // On the first attempt a mismatch leaves the kind marked although it was
                // extracted, so FinalCheck asks for another attempt with a newer document. On a
                // retry the archive is accepted as it is, or the mismatch would use up all
                // attempts.
                mayStillNeedUpdate = stats.retryCount < 1;
                ++stats.lastModTimeIncorrect;
            }
            co_await unzipper->UnzipAsync(std::move(bytes), Storage::Directory());
            if (downloadCancelled) co_return;
            if (unzipper->result)
            {
                ++stats.filesFinishedCount;
                if (isAlphabet)
                    alphabet->SetNeedAssetsUpdate(!alphabet->CheckAllLocalImages());
                else
                {
                    lesson->AssetTypeFullyDownloaded(type);
                    // The next attempt then asks for files this archive lacked one by one, up to
                    // the higher threshold, and does not load the archive again.
                    archivesExtracted.insert(type);
                }
                // Comes after AssetTypeFullyDownloaded so that this value is the one that stays.
                SetNeedsUpdate(type, mayStillNeedUpdate, false);
            }
            else
            {
                // Kept over all attempts, so the final failure can name the full disk even if a
                // later attempt failed for another reason.
                diskFilled = diskFilled || unzipper->LastReport().diskFull;
                failureReason = "Error unzipping " + name;
                Dbg::SendEventOnWarning("Error unzipping", name, Lesson::AssetTypeName(type),
                                        lesson->language, lesson->number, static_cast<int>(received),
                                        unzipper->LastReport().errTxt, true);
                downloadOrUnzipFailed = true;
            }
        }
        else
        {
            const std::string error = www.IsValid() ? www.Error() : "www null";
            Dbg::Log("finished downloading: for file " + name + " www error:" + error);
            failureReason = "Error downloading " + name;
            failureHttpError = error;
            // The server answered that it has no such archive: the lesson is incomplete there,
            // which no network check mends.
            filesLackedOnServer = www.IsValid() && www.StatusCode() == 404;
            downloadOrUnzipFailed = true;
            www = {};
        }
    }
    // Lowered on failure too; otherwise other lessons would go on skipping this language's
    // archive.
    if (isAlphabet) isAlphabetDownloading = false;
}

// Runs one request to its end and leaves the answer in `www` for the caller, who must check that
// it is valid and succeeded. While a strong pause holds, the request may be dropped and later
// started again from the beginning; a weak pause does not touch it.
engine::Routine DownloadLessonAssetsController::GetFromWWW(std::string url)
{
    constexpr float step = 0.0165f;
    wwwInProgress = true;
    StartRequest(url);
    int measurements = 0;
    float p0 = 0.0f;
    while (www.IsValid() && !www.IsDone() && !downloadCancelled)
    {
        if (downloadPausedWithCancelWWW)
        {
            const float p = www.Progress();
            // The progress at the first measurement is the baseline for the speed.
            if (++measurements == 1) p0 = p;
            // Speed as a fraction of the file per second, judged from the eighth measurement on.
            // After 8 steps of 0.0165 s, going from 50 % to 51 % gives 0.01 / 0.134 = 0.07 and is
            // slow; reaching 52 % gives 0.15 and is not.
            const bool slow = measurements >= 8 && (p - p0) / ((measurements + 0.1f) * step) < 0.1f;
            // Below 30 % little is lost by starting again, so the request is dropped at once;
            // beyond that only a slow one is, and a fast one may finish.
            if (p < 0.3f || slow)
            {
                const std::string file = Storage::GetFileName(url);
                Dbg::Log("cancelling download of " + file, Dbg::Yellow, false);
                wwwInProgress = false;
                www = {};
                while (downloadPausedWithCancelWWW && !downloadCancelled)
                    co_await engine::WaitSeconds(step);
                if (downloadCancelled) co_return;
                wwwInProgress = true;
                StartRequest(url);
                // The new request starts from zero, so its speed needs a new baseline.
                measurements = 0;
                Dbg::Log("restarting download of " + file, Dbg::Yellow, false);
                continue;
            }
        }
        else
            measurements = 0;
        co_await engine::WaitSeconds(step);
    }
    wwwInProgress = false;
}

std::uint64_t DownloadLessonAssetsController::GetLastModifiedFromResponseHeader(std::uint64_t ts) const
{
    const auto header = www.Header("Last-Modified");
    if (!header) return 0;
    const auto parsed = engine::ParseHttpDate(*header);
    // A missing or unreadable header, or a date not after the start of 1970, gives 0, which the
    // caller sees as a mismatch with the document's timestamp.
    const std::uint64_t result = parsed && *parsed > 0 ? static_cast<std::uint64_t>(*parsed) : 0;
    if (stats.retryCount > 0)
        Dbg::Log("Last-Modified = " + std::string(*header) +
                     " dataTime=" + (parsed ? engine::FormatHttpDate(*parsed) : std::string()) +
                     " lmts=" + std::to_string(result) + " ts=" + std::to_string(ts) +
                     " diff=" + std::to_string(result > ts ? result - ts : ts - result),
                 Dbg::Green, false);
    return result;
}

// ==== Y7 variants ====

engine::Routine DownloadLessonAssetsController::CorrectY7imagesIe()
{
    if (!lesson->imageY7List) co_return;
    const std::string markKey = "l" + std::to_string(lesson->number);
    if (!Features::HasFlag("enableY7"))
    {
        // With the feature off, a lesson marked 1 goes back to 0; one that was never marked stays
        // without an entry.
        if (Settings::IntValueForKey("y7", markKey, -1) == 1) Settings::IntValueForKey("y7", markKey, 0);
        co_return;
    }
    // This job's own extraction: another job's archive can never be taken for it.
    const std::vector<std::string> entries = unzipper->LastReport().filePathsLst;
    // Names are changed in place: the lesson's own list loses its "_y7" marks, so "boat_y7.jpg"
    // becomes "boat.jpg" and matches the extracted file.
    for (std::string& name : *lesson->imageY7List)
    {
        const bool withMark = name.find("_y7.") != std::string::npos;
        if (withMark) ExtensionMethods::ReplaceAll(name, "_y7.", ".");
        const auto entry =
            std::find_if(entries.begin(), entries.end(),
                         [&name](const std::string& e) { return Storage::GetFileName(e) == name; });
        // A picture that is not in the archive just extracted is left alone, for example one that
        // belongs to the other picture archive.
        if (entry == entries.end()) continue;
        const std::string filePath = "/" + *entry;
        if (!withMark)
        {
            std::string target = filePath;
            if (target.find(".jpg") != std::string::npos)
                ExtensionMethods::ReplaceAll(target, ".jpg", "_y7.jpg");
            else
                ExtensionMethods::ReplaceAll(target, ".png", "_y7.png");
            const std::size_t slash = target.rfind('/');
            const std::size_t folderStart =
                slash == std::string::npos || slash == 0 ? std::string::npos : target.rfind('/', slash - 1);
            // The variant's folder takes the place of the last folder: "/images/12/boat.jpg"
            // becomes "/images/12/boat_y7.jpg" and then "/images/y7/boat_y7.jpg". A path with no
            // folder to replace is used as it is.
            const std::string source = folderStart == std::string::npos
                                           ? target
                                           : target.substr(0, folderStart + 1) + "y7" + target.substr(slash);
            co_await DownloadY7Variant(Storage::GetUrlFromPathNoCache(source));
            if (downloadCancelled) co_return;
            // The variant overwrites the extracted picture under its plain name, so nothing else
            // has to know of it. Without an answer the extracted picture is used through the
            // resizing call.
            if (y7Bytes)
                Storage::WriteBytes(filePath, *y7Bytes);
            else
                Storage::GetLocalImageFileAndResize(filePath, {}, false);
        }
        else
            Storage::GetLocalImageFileAndResize(filePath, {}, false);
        if (Settings::IntValueForKey("y7", markKey, -1) <= 0) Settings::IntValueForKey("y7", markKey, 1);
    }
}

engine::Routine DownloadLessonAssetsController::DownloadY7Variant(std::string url)
{
    // Emptied first, so a variant that does not arrive cannot leave the previous picture's bytes
    // to be written under this name.
    y7Bytes.reset();
    // The answer lands in shared state: the plain download may outlive this job.
    auto answer = std::make_shared<PlainAnswer>();
    DownloadScript* plain = DownloadScript::InstantiateDownload(1);
    y7Download = plain;
    plain->StartDownloadBytes(url,
                              [answer](std::optional<std::vector<std::uint8_t>> received)
                              {
                                  answer->bytes = std::move(received);
                                  answer->done = true;
                              });
    const double startedAt = Now();
    // Ends on the answer, on the plain download's disappearance (a cancel-all drops it without
    // a callback), on the time limit or with the job. The condition takes `answer` by reference:
    // GCC 12 mishandles a co_await operand's lambda that owns a shared_ptr and frees the answer early.
    co_await engine::WaitUntil(
        [this, &answer, startedAt] {
            return answer->done || !y7Download || downloadCancelled ||
                   Now() - startedAt > y7DownloadTimeLimit;
        });
    // Still running here means the time limit passed or the job was cancelled; the plain download
    // is destroyed so that it does not go on without anyone waiting for it.
    if (DownloadScript* running = y7Download.Get(); running && !answer->done)
    {
        Dbg::LogWarning("Y7 variant " + Storage::GetFileName(url) + " did not arrive in time.");
        GetWorld().Destroy(running->GetObject());
    }
    y7Download.Reset();
    // Empty after a timeout, a loss or a failure, and CorrectY7imagesIe then falls back to the
    // extracted picture.
    y7Bytes = std::move(answer->bytes);
}

} // namespace pelluvia

#pragma once

#include "app/PelluviaController.h"
#include "content/Lesson.h"

#include "engine/core/Handle.h"
#include "engine/core/Instance.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"
#include "engine/net/HttpRequest.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class Alphabet;
class DownloadScript;
class Unzipper;

// The download job of one lesson in one language: its document, then its media archives or
// the few files missing, the alphabet of letter tasks, extraction into the data folder, the Y7
// image variants and a final presence check. A job lives on its own object "DownloadLessonAssets"
// under the transient-object parent; destroying that object ends the job, its request and
// every routine it runs (no callback then).
//
// Ends: success (the lesson is marked downloaded, its version stored, the callback gets true),
// failure (after the attempts allowed for its download method, or at once on a stall; the
// callback gets false) and cancellation (no callback). A lesson is marked downloaded only
// after its final presence check passed, and from the moment a new document is written until
// then it is marked not downloaded, so an interrupted job never leaves a lesson that looks
// complete; the next job resumes from what is on disk.
//
// Priorities run from MinPriority to MaxPriority (system lessons have their own below 0). Jobs
// of the highest registered priority run; one step below, a job waits before each new archive
// or file request; two or more steps below, it also abandons a running request that is under
// 30 % done or slower than 10 % per second, and starts it again once it may.
//
// The job knows nothing of what shows it: the displays of its lesson (icons) follow its signals,
// found when it starts through displaysWanted and, when none follows, fallbackDisplaysWanted.
//
// Everything runs on the main thread; only extraction runs on the job's Unzipper worker, which a
// cancel stops between two archive entries. Times are seconds of the world clock's real time
// (so a fake clock drives them in tests).
class DownloadLessonAssetsController final : public PelluviaController
{
public:
    // (lesson number, lesson language, success)
    using OnFinishedCallback = std::function<void(int lessonNumber, std::string language, bool success)>;
    // (lesson number, lesson language, success, isSystemQueue)
    using SysLessonsCallback =
        std::function<void(int lessonNumber, std::string language, bool success, bool isSystemQueue)>;
    using AssetType = Lesson::AssetType;

    // A registered job.
    struct DownloadJob
    {
        int lessonNumber = 0;
        std::string language;
        // Remote timestamp of the registered asset kind at registration.
        std::uint64_t ts = 0;
        AssetType type = AssetType::jsonFile;
        int priority = 0;
        // Empty until the job object is attached.
        engine::Handle<DownloadLessonAssetsController> ctrl;
    };

    // Bytes assumed for a whole job until its real size is known, and for a document or file.
    static constexpr std::int64_t largestTotalSize = 52428800;
    static constexpr std::int64_t largestJsonSize = 204800;
    static constexpr int MaxPriority = 2;
    static constexpr int MinPriority = -3;
    static constexpr int LessonPriority = 0;
    static constexpr int SystemScenesPriority = -1;
    static constexpr int MusicScenePriority = -2;
    // Real seconds the Y7 correction waits for one variant before it makes it locally.
    static constexpr double y7DownloadTimeLimit = 60.0;

    // What a display of the job shows.
    enum class DisplayStatus
    {
        NeedDownload,
        BeingDownloaded,
    };

    // ---- static state ----
    struct State
    {
        // Job key (GetHashForAsset of the lesson document) -> job; one entry per lesson and language.
        std::map<std::string, DownloadJob, std::less<>> jobsRegistry;
        bool cancelAll = false;
        int sysLessonNumberLastDownloaded = 0;
        SysLessonsCallback sysLessonDownloadedCallback;
        bool isSysLessonsDownloadInProgress = false;
        engine::RoutineHandle systemQueueRoutine;
        // The running job last reported as "already being downloaded": asked for again frame
        // after frame, the log says so once for each job.
        engine::Handle<DownloadLessonAssetsController> reportedBusyJob;
    };
    static State state;
    // Read-only names of two state fields, for their readers in other folders.
    static const std::map<std::string, DownloadJob, std::less<>>& jobsRegistry;
    static const bool& isSysLessonsDownloadInProgress;

    // ---- signals to the layers above (subscriptions live as long as their owners) ----
    // Raised as a job starts, before its first request: listeners make the displays of the
    // job's lesson follow it (FollowedBy). `customDisplay`, when not empty, is the only display
    // the caller wants, and must show the same lesson.
    static inline engine::Signal<DownloadLessonAssetsController&, engine::InstanceSlot> displaysWanted;
    // Raised right after displaysWanted when no display followed: the screen in front offers
    // its own display of the lesson (OfferDisplay).
    static inline engine::Signal<DownloadLessonAssetsController&> fallbackDisplaysWanted;
    // A display offered for the job (by OfferDisplay); the display's own layer decides whether
    // it shows the job's lesson and then makes it follow.
    static inline engine::Signal<DownloadLessonAssetsController&, engine::InstanceSlot> displayOffered;
    // Raised once the job measured the space it needs and finds the disk short of it (free
    // space under 2.5 times its size): the warning the user should see.
    static inline engine::Signal<> lowDiskSpace;

    // ---- starting and stopping (main thread) ----
    // Starts a job; nothing (logged) when the lesson is already fetched in that language; a job
    // of the same number in another language is cancelled first ("language_change").
    // customDisplay (null: none) is handed to displaysWanted.
    static void InitializeDownload(std::shared_ptr<Lesson> lesson, bool isBackground, bool isUpdate,
                                   OnFinishedCallback callback, int priority,
                                   const engine::Instance* customDisplay);
    // Cancels ("manual") the live job of the lesson's number and language.
    static void CancelDownload(const Lesson& lesson);
    // Cancels ("global") every live job, or with systemOnly those of negative priority; then
    // always every plain download and the system-lesson queue.
    static void CancelAllDownloads(bool systemOnly);
    // Fetches the system lessons one at a time in the background, higher download priority
    // first (MaxPriority down to MinPriority, list order within one), only while no job of
    // priority 0 or above is registered. Runs on the root component (none: logged, nothing).
    static void StartDownloadingSystemLessons(std::vector<std::shared_ptr<Lesson>> lessons,
                                              SysLessonsCallback callback);
    // Developer switch: registers or removes a placeholder job of priority 2.
    static void PauseAllDownloadsTest();

    // ---- queries ----
    static bool IsDownloading(const Lesson& lesson);
    static DownloadLessonAssetsController* GetForLessonNumber(const Lesson& lesson);
    // Registered jobs of priority at least minPriority.
    static int ConcurentDownloads(int minPriority);
    // The same plus the plain downloads of at least that priority.
    static int TotalConcurrentDownloads(int minPriority);
    static bool isAlphabetDownloadingForLanguage(std::string_view language);

    // ---- the registry ----
    // "prod" or "stage", the lesson or alphabet part of the kind, "_" and the kind's name.
    static std::string GetHashForAsset(const Lesson& lesson, AssetType type);
    // False (logged) when the key is registered already.
    static bool AddJobToRegistry(const Lesson& lesson, AssetType type, int priority);
    static void AttachControllerToJob(const Lesson& lesson, AssetType type,
                                      DownloadLessonAssetsController& controller);
    static void RemoveJobFromRegistry(const Lesson& lesson, AssetType type);
    // Every live job gets the pause level "highest registered priority minus its own".
    static void RefreshPauseStateForAllControllers();

    // ---- one job ----
    void Cancel(std::string_view reason);
    int LessonNumber() const { return lesson ? lesson->number : 0; }
    std::string LessonLanguage() const { return lesson ? lesson->language : std::string(); }
    // 0 runs, 1 waits before new requests, 2 and above also abandons slow running requests.
    void Pause(int level);

    // ---- the job's displays ----
    // Makes `display` follow the job's signals below for as long as it lives; from then on the
    // job shows displays (ShowsDisplays).
    void FollowedBy(const engine::Instance& display, std::function<void(DisplayStatus)> onStatus,
                    std::function<void(float percent)> onProgress, std::function<void()> onSucceeded);
    // Marks the job as showing displays even while none follows, so that later ones may join.
    void ShowDisplays() { showsDisplays = true; }
    // Whether the display lookup found displays to show the job on (they may be gone since).
    bool ShowsDisplays() const { return showsDisplays; }
    // Raises displayOffered for this job.
    void OfferDisplay(engine::InstanceSlot display);

    // ---- job state, read by the displays, the developer console and tests ----
    // Counters and times of the job, for its progress and its analytics events (bytes, files,
    // seconds of real time).
    struct Stats
    {
        // 0..1.
        float totalProgress = 0.0f;
        // Bytes assumed for the request running.
        std::int64_t currentSize = 0;
        // Bytes received in this attempt.
        std::int64_t downloadedSize = 0;
        // Bytes counted for the progress (assumed sizes of completed requests).
        std::int64_t downloadedSize4Progress = 0;
        std::int64_t totalSize = 0;
        std::int64_t totalDownloadedBytes = 0;
        std::int64_t totalDownloadedImagesBytes = 0;
        std::int64_t totalDownloadedAudioLocBytes = 0;
        std::int64_t totalDownloadedFilesBytes = 0;
        double loadStart = 0.0;
        // Seconds of app time in focus at the start.
        float loadStartInFocus = 0.0f;
        double timeSpentInPause = 0.0;
        double timeSpentWaiting4L1 = 0.0;
        int filesStartedCount = 0;
        int filesFinishedCount = 0;
        double maxIntervalBetweenUpdates = 0.0;
        int updateFrames = 0;
        int retryCount = 0;
        int individualFiles_Missing = 0;
        int individualFiles_Downloaded = 0;
        std::vector<std::string> individualFiles_List;
        int lastModTimeIncorrect = 0;
    };
    Stats stats;
    std::shared_ptr<Lesson> lesson;
    bool downloadCancelled = false;
    bool downloadPaused = false;
    bool downloadPausedWithCancelWWW = false;
    bool wwwInProgress = false;
    bool isBackground = false;
    bool isUpdate = false;
    bool isAlphabetDownloading = false;
    std::string failureReason;
    std::string failureHttpError;
    bool downloadOrUnzipFailed = false;
    bool lowMemoryWarning = false;
    // A write of this job failed because the disk filled (ENOSPC); its failure then says so.
    bool diskFilled = false;
    bool shouldRetry = false;
    std::string retryReason;
    bool mayNeedNewerJson = false;
    // Lesson kinds whose archive this job extracted: files still missing afterwards are not in
    // it, so a later attempt asks them one by one instead of fetching the archive again.
    std::set<AssetType> archivesExtracted;
    // The last attempt found files still missing although every request of it succeeded, or the
    // server answered 404 for one of its archives: the server's copy of the lesson lacks them,
    // which no network check mends.
    bool filesLackedOnServer = false;

    DownloadLessonAssetsController();
    ~DownloadLessonAssetsController() override;

    void Update() override;
    void OnDestroy() override;

    // Forgets the registry, the queue and its flags (tests). Job objects are left to their world.
    static void ResetForTests();

private:
    // The lesson's kinds in fetch order, and those whose files the final check verifies.
    static constexpr AssetType archiveList[] = {AssetType::imagesZip, AssetType::imagesLocalizedZip,
                                                AssetType::audiosLocalizedZip, AssetType::audiosZip,
                                                AssetType::spineAudiosZip};
    static constexpr AssetType primaryList[] = {AssetType::imagesZip, AssetType::audiosLocalizedZip};

    // ---- life ----
    void Init(std::shared_ptr<Lesson> aLesson, bool background, bool update, OnFinishedCallback callback);
    void LookUpDisplays();
    void DownloadFinished();
    void DownloadFailed(std::string_view reason);
    void StopDownload();
    void Deinit();
    static engine::Routine SystemLessonsDownloader(std::vector<std::shared_ptr<Lesson>> lessons);
    static void SystemLessonsDownloaderCallback(int number, std::string language, bool success);

    // ---- the attempts ----
    engine::Routine DoDownloadAndRetry();
    // One attempt, in its steps; each step ends the attempt by returning (after Retry(), or
    // with downloadCancelled set) or leaves the next step to run.
    engine::Routine DoDownload(bool avoidZips, bool isRetrying);
    void ResetAttempt();
    engine::Routine FetchDocument(bool isRetrying);
    // The first pass and the alphabet document add the bytes of the archives still to fetch.
    engine::Routine FirstPass(bool avoidZips, bool isRetrying, std::int64_t& allZipsSize);
    engine::Routine FetchAlphabetDocument(std::int64_t& allZipsSize);
    void CheckSizeAndDisk(std::int64_t allZipsSize);
    engine::Routine FetchArchives();
    void FinalCheck();
    void Succeed();
    engine::Routine CheckAllFilesAndDownloadMissing(AssetType type, int threshold);
    engine::Routine DownloadFilesList(std::vector<std::string> filesList);
    engine::Routine DownloadAndUnzip(AssetType type);
    engine::Routine DownloadAndUnzip(std::string path, std::string name, std::int64_t size, AssetType type);
    engine::Routine GetFromWWW(std::string url);
    engine::Routine CorrectY7imagesIe();
    // Waits for the bytes of a Y7 variant from a plain download, within the time limit; they
    // are left in y7Bytes (none when nothing came).
    engine::Routine DownloadY7Variant(std::string url);
    std::uint64_t GetLastModifiedFromResponseHeader(std::uint64_t ts) const;
    void StartRequest(const std::string& url, std::vector<int> infoStatuses = {});
    // Ends the attempt asking for another.
    void Retry();
    Lesson::AssetsMeta& Meta(AssetType type) const;
    bool NeedsUpdate(AssetType type) const;
    void SetNeedsUpdate(AssetType type, bool value, bool withSiblings);
    std::uint64_t JsonRemoteTs() const;

    // ---- per frame ----
    void UpdateProgress(float percent);
    void UpdateTimeout(float percent);
    void ResetStallTimer();
    void SetDisplaysStatus(DisplayStatus status);

    // ---- events ----
    void SendAnEvent(std::string_view eventName, std::string_view status, bool withStatistics,
                     std::string_view reason);

    double Now() const;

    // The displays' signals, raised in the order the displays followed.
    engine::Signal<DisplayStatus> statusChanged;
    // Percent 0..100; -1 stops the display's progress.
    engine::Signal<float> progressChanged;
    // Raised first when the job succeeds, before the app hears of it.
    engine::Signal<> succeeded;
    bool showsDisplays = false;

    float prevProgress = -1.0f;
    double progressUpdatedLastTime = 0.0;
    double prevUpdateTime = 0.0;
    double prevProgressUpdateTime = 0.0;
    double progressReportingFrequency = 17.0;

    engine::HttpRequest www;
    std::unique_ptr<Unzipper> unzipper;
    Alphabet* alphabet = nullptr;
    engine::InstanceSlot customDisplay;
    OnFinishedCallback OnFinished;
    engine::Handle<DownloadScript> y7Download;
    std::optional<std::vector<std::uint8_t>> y7Bytes;
};

// Defined out of the class: the state's default member initializers must be complete first.
inline DownloadLessonAssetsController::State DownloadLessonAssetsController::state{};
inline const std::map<std::string, DownloadLessonAssetsController::DownloadJob, std::less<>>&
    DownloadLessonAssetsController::jobsRegistry = state.jobsRegistry;
inline const bool& DownloadLessonAssetsController::isSysLessonsDownloadInProgress =
    state.isSysLessonsDownloadInProgress;

} // namespace pelluvia

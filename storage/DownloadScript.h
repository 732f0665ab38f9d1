#pragma once

#include "storage/Storage.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/net/HttpRequest.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelluvia
{

// One plain download (bytes, a text, a set of images, one image, a sound) on its own object
// "Downloading" under the transient-object parent. Destroying the object stops the job: its
// request is aborted and its callback never comes. A job serves one start operation and
// destroys its object when done.
//
// Scheduling: priorities run from -5 to 5. A job starts when no job of a higher level runs
// (plain jobs here and registered lesson jobs) and fewer than 3 run on its own level;
// otherwise it polls every 0.03 s and takes its slot anyway at the 990th poll. Main thread only.
class DownloadScript final : public engine::Component
{
public:
    static constexpr int minPriority = -5;
    static constexpr int maxPriority = 5;
    static constexpr int totalPriorities = maxPriority - minPriority + 1;
    // A plain request that receives no byte for this long fails (seconds), so a hung server
    // cannot hold a slot for the rest of the run.
    static constexpr double stallTimeoutSeconds = 60.0;

    // Running jobs per level (index priority + 5).
    static std::array<int, totalPriorities>& concurrentDownloads;
    // The single-image job collecting requests for a relative path.
    static std::map<std::string, engine::Handle<DownloadScript>, std::less<>>& instHash;

    // Reachability flags set by the host probe; false until it ran.
    static bool& IsInternetReachable;
    static bool& IsServerReachable;
    static bool& IsCFNotReachable;
    static bool& IsOnlyHTTPSReachable;
    static bool& IsRuServerReachable;
    // Properties of the last "netStats" event, in event order.
    static std::vector<std::pair<std::string, std::string>>& netStatsReportDict;

    // The transient-object parent: the controller's "Temp", or a root "Temp" made when the
    // controller has none (tests).
    static engine::Object& TempObject();
    // A new job with the priority clamped to -5..5.
    static DownloadScript* InstantiateDownload(int priority);
    // Running plain jobs on levels at or above priority (-5..6; 6 gives 0).
    static int ConcurentDownloads(int priority);
    // Destroys every job object (no callbacks), forgets the de-duplication entries, zeroes the
    // counts and clears the running marks of the catalogue refreshes (AppRoot::updatingL1Table),
    // whose requests ended with it.
    static void CancelAllDownloads();
    // Raised by DownloadFailedCheckNetworkMessage and DamagedContentMessage with the message,
    // its title, the detail and `force`: the screens show the message box when the home screen
    // exists or when forced.
    static inline engine::Signal<std::string_view, std::string_view, std::string_view, bool>
        checkNetworkMessageRequested;
    static void DownloadFailedCheckNetworkMessage(std::string_view subhint, bool force);
    // What arrived was refused as damaged or incomplete: the app text `textKey` says so, with no
    // network advice, since fetching it again would bring the same bytes.
    static void DamagedContentMessage(std::string_view textKey, std::string_view subhint, bool force);
    // Logs a failed download; also a warning event unless the error is a resolve failure,
    // a time-out or "Gateway Timeout".
    static void ReportWWWErrorIfNeeded(std::string_view url, std::string_view errStr, std::string_view type);
    // The host probe: the callback gets the first genuine feature document, or nullopt.
    static void DetectReachableHost(std::function<void(std::optional<std::string>)> callback);
    // Raised by the start rule with a priority and a count: the lesson download jobs add how
    // many of them run at or above that priority, since those hold plain downloads back too.
    static inline engine::Signal<int, int&> lessonJobsCounting;
    // The start rule for a job of priority p: nothing runs above it (plain or lesson jobs) and
    // fewer than four run on its level.
    static bool IsNoWaitNeeded(int priority);
    // Clears the counts, the table and the reachability flags (tests).
    static void ResetForTests();

    // ---- job fields ----
    std::string urls;
    int priority = 0;
    int priorityIdx = 5;
    std::string localPath;
    std::uint64_t fileTs = 0;
    engine::Handle<DownloadScript> primaryInst;
    std::vector<Storage::TextureCallback> otherCallbacks;
    engine::RoutineHandle DoDownloadAudioCo;

    // Bytes received so far and the whole size when the server sent a Content-Length.
    using ProgressCallback = std::function<void(std::int64_t received, std::optional<std::int64_t> total)>;
    // The HTTP status of the reply's last response line; 0 when no reply came (no connection,
    // a time-out), 200 for a file read.
    using StatusCallback = std::function<void(int httpStatus)>;

    // ---- start operations ----
    // `progress` (optional) hears each frame in which more of the body arrived, and `status`
    // (optional) the reply's status once, both before `cb`: a caller tells a 404 from a fault
    // of the network by it.
    void StartDownloadBytes(std::string url, Storage::BytesCallback cb, ProgressCallback progress = {},
                            StatusCallback status = {});
    // Stores the text at the URL's local path.
    void StartDownloadString(std::string url, Storage::StringCallback cb);
    // Asks urlJson + ".zip" + suffix first, then the plain document once. A ZIP copy that the
    // server does not have (404) is logged as information only.
    void StartDownloadStringAsZip(std::string urlJson, std::string suffix, bool doStore,
                                  Storage::StringCallback cb);
    // Fetches the entries of `texs` that are still null (empty URLs are skipped).
    void StartDownloadTextures(std::vector<std::string> urlList,
                               std::vector<std::shared_ptr<engine::Texture>> texs,
                               Storage::TexturesCallback cb);
    void StartDownloadTextureDeduped(std::string path, std::uint64_t ts, Storage::TextureCallback cb);
    void StartDownloadAudio(std::string url, Storage::AudioCallback cb);
    // Stops a sound job: no callback, its slot is given back and its object destroyed.
    void StopDownloadingAudio();

    // ---- scheduling ----
    bool CheckNoWaitNeededAndLock();
    engine::Routine WaitBeforeDownload();
    void ReleaseLock();
    void FinalizeDownload();

    void OnDestroy() override;

private:
    engine::Routine DoDownloadBytes(std::string url, Storage::BytesCallback cb, StatusCallback status);
    engine::Routine DoDownloadString(std::string urlJson, std::string suffix, bool tryZip, bool doStore,
                                     Storage::StringCallback cb);
    engine::Routine DoDownloadTextures(std::vector<std::string> urlList,
                                       std::vector<std::shared_ptr<engine::Texture>> texs,
                                       Storage::TexturesCallback cb);
    engine::Routine DoDownloadTexture(std::string url, Storage::TextureCallback cb);
    engine::Routine DoDownloadAudio(std::string url, Storage::AudioCallback cb);
    // Takes a slot now or after waiting.
    engine::Routine TakeSlot();
    // Sends a GET and waits for it to end; a failure with one of infoStatuses is logged at info.
    engine::Routine Fetch(std::string url, std::vector<int> infoStatuses = {});
    // The reply's picture, decoded off the main thread into `picture` (null when the reply is
    // not a picture); `picture` outlives the wait, as a local of the routine awaiting it.
    engine::Routine DecodeReply(std::string source, std::shared_ptr<engine::Texture>& picture);
    void DestroyInstance();
    // Drops this instance's entry of instHash, if the entry is still this instance.
    void ForgetInstance();

    // Reports the body's arrival while the request runs; told only of changes.
    void ReportProgress();

    engine::HttpRequest request;
    ProgressCallback progressCallback;
    std::int64_t reportedBytes = -1;
    bool holdsSlot = false;
    int polls = 0;
};

} // namespace pelluvia

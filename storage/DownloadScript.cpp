/*
 * Runs downloads as job components, each on its own object under a shared "Temp" object.
 * InstantiateDownload creates the job and one Start method then launches its routine, or lets an
 * image request join a job already fetching the same path. A routine waits for a slot, fetches
 * into the member request, converts and perhaps stores the reply, calls back and destroys the job.
 * Slots are counted per priority and shared by all jobs, so a job that took one must give it back
 * through ReleaseLock, however it ends.
 */
#include "storage/DownloadScript.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/HostProbe.h"
#include "engine/net/HttpSystem.h"
#include "storage/Unzipper.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>

namespace pelluvia
{

namespace
{

// Everything DownloadScript keeps between calls, with its values at start.
struct DownloadScriptState
{
    // Slots taken per priority; index 0 stands for minPriority.
    std::array<int, DownloadScript::totalPriorities> concurrentDownloads = {};
    // The image job that collects further requests for a local path. A job downloading an older
    // file of that path can still be running without an entry here.
    std::map<std::string, engine::Handle<DownloadScript>, std::less<>> instHash;
    bool IsInternetReachable = false;
    bool IsServerReachable = false;
    bool IsCFNotReachable = false;
    bool IsOnlyHTTPSReachable = false;
    bool IsRuServerReachable = false;
    std::vector<std::pair<std::string, std::string>> netStatsReportDict;
};

DownloadScriptState& StateOfDownloadScript()
{
    static DownloadScriptState state;
    return state;
}

} // namespace

// Bound once to members of the function's static object; ResetForTests assigns new values into
// that object, so these references stay valid.
std::array<int, DownloadScript::totalPriorities>& DownloadScript::concurrentDownloads =
    StateOfDownloadScript().concurrentDownloads;
std::map<std::string, engine::Handle<DownloadScript>, std::less<>>& DownloadScript::instHash =
    StateOfDownloadScript().instHash;
bool& DownloadScript::IsInternetReachable = StateOfDownloadScript().IsInternetReachable;
bool& DownloadScript::IsServerReachable = StateOfDownloadScript().IsServerReachable;
bool& DownloadScript::IsCFNotReachable = StateOfDownloadScript().IsCFNotReachable;
bool& DownloadScript::IsOnlyHTTPSReachable = StateOfDownloadScript().IsOnlyHTTPSReachable;
bool& DownloadScript::IsRuServerReachable = StateOfDownloadScript().IsRuServerReachable;
std::vector<std::pair<std::string, std::string>>& DownloadScript::netStatsReportDict =
    StateOfDownloadScript().netStatsReportDict;

namespace
{

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string_view AudioStateName(engine::AudioLoadState state)
{
    switch (state)
    {
    case engine::AudioLoadState::Unloaded:
        return "Unloaded";
    case engine::AudioLoadState::Loading:
        return "Loading";
    case engine::AudioLoadState::Loaded:
        return "Loaded";
    case engine::AudioLoadState::Failed:
        return "Failed";
    }
    return "Unloaded";
}

} // namespace

// Prefers the controller's object, then a root named "Temp", and creates one as a last resort. A
// root already being destroyed is passed over, since new jobs would vanish with it. Needs a
// current world.
engine::Object& DownloadScript::TempObject()
{
    if (engine::Object* temp = PelluviaController::tempObj.Get()) return *temp;
    engine::World& world = *engine::World::Current();
    for (const auto& root : world.Roots())
        if (root->Name() == "Temp" && !root->IsBeingDestroyed()) return *root;
    return world.CreateObject("Temp");
}

// Only creates the job; nothing is fetched until a Start method is called. The job destroys its
// own object when it ends, so the returned pointer must not be kept past that.
DownloadScript* DownloadScript::InstantiateDownload(int priority)
{
    engine::World& world = *engine::World::Current();
    engine::Object& object = world.CreateObject("Downloading", &TempObject());
    auto& job = object.AddComponent<DownloadScript>();
    // Clamping keeps priorityIdx inside concurrentDownloads, which is indexed without a further
    // check.
    job.priority = std::clamp(priority, minPriority, maxPriority);
    job.priorityIdx = job.priority - minPriority;
    return &job;
}

// Sums the slots taken at this priority and above. With counts 2, 0, 1 from the lowest priority
// up, the lowest gives 3 and the next one 1. A priority above the maximum gives 0.
int DownloadScript::ConcurentDownloads(int priority)
{
    int count = 0;
    for (int p = std::max(priority, minPriority); p <= maxPriority; ++p)
        count += concurrentDownloads[p - minPriority];
    return count;
}

// Ends the jobs without calling their callbacks, so a caller waiting for an answer gets none.
void DownloadScript::CancelAllDownloads()
{
    engine::World* world = engine::World::Current();
    if (world)
        for (const auto& child : TempObject().Children())
        {
            if (auto* job = child->GetComponent<DownloadScript>())
            {
                // Cleared before the object is destroyed: the counts are zeroed below, and a later
                // ReleaseLock from OnDestroy would otherwise take away a slot that a new job has
                // since acquired.
                job->holdsSlot = false;
                job->request.Abort();
                job->StopAllRoutines();
            }
            if (child->GetComponent<DownloadScript>()) world->Destroy(*child);
        }
    instHash.clear();
    concurrentDownloads.fill(0);
    // The destroyed requests never call back, so the catalogue refreshes they served end here:
    // a mark left set would skip every later refresh of its language.
    if (AppRoot* root = AppRoot::GetInstance()) root->updatingL1Table.clear();
}

// Shows nothing itself; the listeners of checkNetworkMessageRequested get the translated text and
// title, with subhint and force passed on unchanged.
void DownloadScript::DownloadFailedCheckNetworkMessage(std::string_view subhint, bool force)
{
    checkNetworkMessageRequested.Raise(Localization::Translate("CheckNetworkHint"),
                                       Localization::Translate("DownloadFailedTitle"), subhint, force);
}

void DownloadScript::DamagedContentMessage(std::string_view textKey, std::string_view subhint, bool force)
{
    checkNetworkMessageRequested.Raise(Localization::Translate(textKey), Localization::Translate("Oops"),
                                       subhint, force);
}

// An empty error text means nothing to report. Unresolved hosts and timeouts are merely logged,
// while other errors are also sent as an event keyed by the file name.
void DownloadScript::ReportWWWErrorIfNeeded(std::string_view url, std::string_view errStr,
                                            std::string_view type)
{
    if (errStr.empty()) return;
    const std::string key = Storage::GetFileName(url);
    if (!Contains(errStr, "resolve destination host") && !Contains(errStr, "Request timeout") &&
        !Contains(errStr, "Gateway Timeout"))
        Dbg::SendEventOnWarning(errStr, key, type, Settings::Language(), 0, 0, url, false);
    Dbg::Log("Failed to download " + key + " from " + std::string(url) + ", error: " + std::string(errStr));
}

void DownloadScript::DetectReachableHost(std::function<void(std::optional<std::string>)> callback)
{
    HostProbe::Start(std::move(callback));
}

// A job may start when no higher priority is busy and fewer than three slots of its own priority
// are taken: with 2 taken, 2 + 1 < 4 holds; with 3 it does not. The higher count passes through
// lessonJobsCounting before the test. p must lie within the valid priorities, because it indexes
// the array directly.
bool DownloadScript::IsNoWaitNeeded(int p)
{
    int higher = ConcurentDownloads(p + 1);
    lessonJobsCounting.Raise(p + 1, higher);
    return higher == 0 && concurrentDownloads[p - minPriority] + 1 < 4;
}

void DownloadScript::ResetForTests()
{
    // Overwrites the counts without touching jobs that may still exist.
    StateOfDownloadScript() = DownloadScriptState{};
}

// ---- scheduling ----

bool DownloadScript::CheckNoWaitNeededAndLock()
{
    // Nothing suspends between the test and the increment, so no other routine can claim the same
    // slot in between.
    if (!IsNoWaitNeeded(priority)) return false;
    ++concurrentDownloads[priorityIdx];
    holdsSlot = true;
    return true;
}

engine::Routine DownloadScript::WaitBeforeDownload()
{
    // Tries again every 0.03 seconds. The 990th poll, after at least 29.7 seconds, takes a slot
    // whatever the counts say, so a priority can exceed its usual three.
    polls = 0;
    while (true)
    {
        co_await engine::WaitSeconds(0.03f);
        // The escape keeps a job from waiting for ever behind work that never ends.
        if (++polls >= 990)
        {
            ++concurrentDownloads[priorityIdx];
            holdsSlot = true;
            co_return;
        }
        if (CheckNoWaitNeededAndLock()) co_return;
    }
}

// Must not be awaited while a slot is held: the job would be counted twice, but ReleaseLock gives
// back only one.
engine::Routine DownloadScript::TakeSlot()
{
    if (!CheckNoWaitNeededAndLock()) co_await WaitBeforeDownload();
}

// May be called repeatedly, because holdsSlot lets only the first call after taking a slot lower
// the count. Jobs that never took one pass through unharmed.
void DownloadScript::ReleaseLock()
{
    if (!holdsSlot) return;
    holdsSlot = false;
    concurrentDownloads[priorityIdx] = std::max(0, concurrentDownloads[priorityIdx] - 1);
}

void DownloadScript::FinalizeDownload()
{
    ReleaseLock();
    DestroyInstance();
}

// The path entry goes before the object does, so a new request for the image cannot join a job
// whose callbacks have already run. A job that joined another leaves the entry alone, since it
// belongs to primaryInst.
void DownloadScript::DestroyInstance()
{
    if (!primaryInst) ForgetInstance();
    GetWorld().Destroy(GetObject());
}

// The comparison with this matters when a newer file was requested meanwhile: the entry then
// belongs to the newer job, and the older one must not remove it.
void DownloadScript::ForgetInstance()
{
    if (localPath.empty()) return;
    if (auto it = instHash.find(localPath); it != instHash.end() && it->second.Get() == this)
        instHash.erase(it);
}

// Also covers an object destroyed from outside in the middle of a download. After a normal end the
// slot and the path entry are already gone, and these calls change nothing.
void DownloadScript::OnDestroy()
{
    request.Abort();
    ReleaseLock();
    ForgetInstance();
}

// Returns when the request is done, successful or not; the caller reads the outcome from the
// member request. Keeping it in a member lets OnDestroy and CancelAllDownloads abort it. The next
// Fetch of the same job replaces it, so the reply must be used before that.
engine::Routine DownloadScript::Fetch(std::string url, std::vector<int> infoStatuses)
{
    engine::HttpRequestOptions options;
    options.stallTimeoutSeconds = stallTimeoutSeconds;
    options.infoStatuses = std::move(infoStatuses);
    request = engine::HttpSystem::CurrentClient().Get(url, options);
    co_await engine::WaitUntil(
        [this]
        {
            // Runs before the test for completion, so the final byte count is reported too.
            ReportProgress();
            return request.IsDone();
        });
}

void DownloadScript::ReportProgress()
{
    if (!progressCallback || !request.IsValid()) return;
    const std::int64_t received = request.ReceivedBytes();
    // Polls that brought no new bytes are not reported.
    if (received == reportedBytes) return;
    reportedBytes = received;
    progressCallback(received, request.ExpectedBytes());
}

// ---- bytes ----

void DownloadScript::StartDownloadBytes(std::string url, Storage::BytesCallback cb, ProgressCallback progress,
                                        StatusCallback status)
{
    urls = url;
    progressCallback = std::move(progress);
    StartRoutine(DoDownloadBytes(std::move(url), std::move(cb), std::move(status)));
}

// The status callback, if given, comes before the data callback and also after a failure. The data
// callback gets its own copy of the bytes, or nullopt.
engine::Routine DownloadScript::DoDownloadBytes(std::string url, Storage::BytesCallback cb,
                                                StatusCallback status)
{
    co_await TakeSlot();
    Dbg::Log("Downloading " + url);
    co_await Fetch(url);
    if (status) status(request.StatusCode());
    if (request.Succeeded())
    {
        const auto bytes = request.Bytes();
        cb(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    else
    {
        ReportWWWErrorIfNeeded(url, request.Error(), "bytes");
        cb(std::nullopt);
    }
    FinalizeDownload();
}

// ---- texts ----

void DownloadScript::StartDownloadString(std::string url, Storage::StringCallback cb)
{
    urls = url;
    // No suffix and no ZIP attempt, and the text is stored on success.
    StartRoutine(DoDownloadString(std::move(url), "", false, true, std::move(cb)));
}

void DownloadScript::StartDownloadStringAsZip(std::string urlJson, std::string suffix, bool doStore,
                                              Storage::StringCallback cb)
{
    urls = urlJson + suffix;
    StartRoutine(DoDownloadString(std::move(urlJson), std::move(suffix), true, doStore, std::move(cb)));
}

// Asks for the ZIP copy first if wanted, then at most once for the plain document. The suffix goes
// behind the ".zip": "a.json" with "?v=2" asks for "a.json.zip?v=2" and then "a.json?v=2". The
// callback runs once, with the text or nullopt.
engine::Routine DownloadScript::DoDownloadString(std::string urlJson, std::string suffix, bool tryZip,
                                                 bool doStore, Storage::StringCallback cb)
{
    co_await TakeSlot();
    while (true)
    {
        const std::string url = urlJson + (tryZip ? ".zip" : "") + suffix;
        Dbg::Log("Downloading " + url + (tryZip ? " as ZIP" : ""));
        std::vector<int> expectedMisses;
        if (tryZip) expectedMisses.push_back(404);
        co_await Fetch(url, std::move(expectedMisses));
        if (!request.Succeeded())
        {
            // Many documents have no ZIP copy, and the plain one is asked next: that miss is
            // expected, so it is no warning.
            if (tryZip && request.StatusCode() == 404)
                Dbg::Log("No ZIP copy at " + url + ", asking for the plain document");
            else
                ReportWWWErrorIfNeeded(url, request.Error(), tryZip ? "strZip" : "str");
            // Only a failure of the plain document is final; a failed ZIP request of whatever
            // status goes on to the plain one.
            if (!tryZip)
            {
                cb(std::nullopt);
                break;
            }
        }
        else if (!tryZip)
        {
            std::string text(request.Text());
            // Written before the callback runs, so the callback can already rely on the attempt to
            // store it.
            if (doStore) Storage::WriteString(Storage::GetPathFromUrl(url), text);
            cb(std::move(text));
            break;
        }
        else
        {
            const auto reply = request.Bytes();
            if (auto text = Unzipper::UnzipOneFile(reply))
            {
                // Stored under the address without ".zip", so both forms of the document end up in
                // the same local file.
                if (doStore) Storage::WriteString(Storage::GetPathFromUrl(urlJson + suffix), *text);
                cb(std::move(text));
                break;
            }
            if (reply.size() <= 19)
                Dbg::Log("Too short Zip file (" + std::to_string(reply.size()) + ") from " + url);
            else
                Dbg::Log("Failed to unzip file from " + url);
        }
        // The plain document is asked once, with the slot already held.
        tryZip = false;
    }
    FinalizeDownload();
}

// ---- images ----

void DownloadScript::StartDownloadTextures(std::vector<std::string> urlList,
                                           std::vector<std::shared_ptr<engine::Texture>> texs,
                                           Storage::TexturesCallback cb)
{
    urls.clear();
    for (std::size_t i = 0; i < urlList.size(); ++i)
        urls += (i ? "\n" : "") + urlList[i];
    StartRoutine(DoDownloadTextures(std::move(urlList), std::move(texs), std::move(cb)));
}

// Works through the list one picture after another and calls back once with all of them. Entries
// the caller already supplied are kept and not fetched.
engine::Routine DownloadScript::DoDownloadTextures(std::vector<std::string> urlList,
                                                   std::vector<std::shared_ptr<engine::Texture>> texs,
                                                   Storage::TexturesCallback cb)
{
    // Makes the result line up with urlList by index; added entries are null and so count as still
    // to be fetched.
    texs.resize(urlList.size());
    for (std::size_t i = 0; i < urlList.size(); ++i)
    {
        const std::string path = urlList[i].empty() ? std::string() : Storage::GetPathFromUrl(urlList[i]);
        if (!path.empty() && !texs[i])
        {
            co_await TakeSlot();
            Dbg::Log("Downloading " + urlList[i]);
            co_await Fetch(urlList[i]);
            // Given back before decoding, so other jobs can use the network meanwhile; the next
            // picture has to queue again.
            ReleaseLock();
            std::shared_ptr<engine::Texture> image;
            if (request.Succeeded()) co_await DecodeReply(urlList[i], image);
            if (image)
            {
                // Named by where it is kept, as the same picture read from the disk is.
                image->name = path;
                texs[i] = image;
                // Keeps the bytes as received, not the decoded picture, and only after decoding
                // succeeded, so an undecodable reply never reaches the disk.
                Storage::WriteBytes(path, request.Bytes());
            }
            else if (!request.Succeeded())
                ReportWWWErrorIfNeeded(urlList[i], request.Error(), "texture");
        }
        // Empty addresses, failed requests and undecodable replies all end here, so one bad
        // picture does not stop the rest.
        if (!texs[i]) texs[i] = Storage::OnePixel(true);
    }
    cb(std::move(texs));
    // No slot is held at this point, so FinalizeDownload is not needed.
    DestroyInstance();
}

// Requests for the same local path share one download if the running one is at least as new. A job
// fetching timestamp 100 also serves a request for 90, but a request for 120 starts its own
// download and takes over the entry.
void DownloadScript::StartDownloadTextureDeduped(std::string path, std::uint64_t ts,
                                                 Storage::TextureCallback cb)
{
    const std::string url =
        ts != 0 ? Storage::GetUrlFromPathWithFileTimestamp(path, ts) : Storage::GetUrlFromPath(path);
    urls = url;
    if (auto it = instHash.find(path); it != instHash.end())
    {
        DownloadScript* running = it->second.Get();
        if (running && running->fileTs >= ts)
        {
            Dbg::Log("Deduping req to download " + path);
            running->otherCallbacks.push_back(std::move(cb));
            // Set before DestroyInstance, which reads it to leave the running job's entry in
            // place. This job never starts a routine or takes a slot; its callback now lives in
            // the running job.
            primaryInst = running;
            DestroyInstance();
            return;
        }
        // A newer file is wanted: the older job runs on but collects no more requests.
        instHash.erase(it);
    }
    localPath = path;
    fileTs = ts;
    // Registered before the routine starts, so requests arriving while it waits for a slot can
    // already join.
    instHash[path] = this;
    StartRoutine(DoDownloadTexture(url, std::move(cb)));
}

// Holds its slot through decoding and the callbacks, unlike the list download. A failed request or
// an invalid picture still answers all callers, with a one-pixel picture that is not written to
// disk, so the failure is not stored as the image.
engine::Routine DownloadScript::DoDownloadTexture(std::string url, Storage::TextureCallback cb)
{
    co_await TakeSlot();
    Dbg::Log("Downloading " + url + ", concur." + std::to_string(concurrentDownloads[priorityIdx]));
    co_await Fetch(url);
    std::shared_ptr<engine::Texture> image;
    if (request.Succeeded())
    {
        co_await DecodeReply(url, image);
        if (Storage::IsTextureNotValid(image.get(), "DoDownloadTexture", url, false))
            image = Storage::OnePixel(false);
        else
            Storage::WriteBytes(Storage::GetPathFromUrl(url), request.Bytes());
    }
    else
    {
        ReportWWWErrorIfNeeded(url, request.Error(), "texture");
        image = Storage::OnePixel(false);
    }
    // Later requests for the same image may come in while the callbacks run.
    cb(image);
    if (!otherCallbacks.empty()) Dbg::Log("Calling deduped reqs: " + std::to_string(otherCallbacks.size()));
    // The size is read again on each round, so a request that joins from within a callback is
    // answered too.
    for (std::size_t i = 0; i < otherCallbacks.size(); ++i)
        otherCallbacks[i](image);
    request = {};
    FinalizeDownload();
}

// The picture parameter refers to a local of the awaiting routine, which must stay suspended here
// until the result is written.
engine::Routine DownloadScript::DecodeReply(std::string source, std::shared_ptr<engine::Texture>& picture)
{
    struct Decoded
    {
        std::shared_ptr<engine::Texture> picture;
        // Ends the wait instead of the picture itself, because a decode that yields a null picture
        // must end it as well.
        bool arrived = false;
    };
    // Shared with the callback, which may come after this routine has been stopped.
    const auto decoded = std::make_shared<Decoded>();
    const auto bytes = request.Bytes();
    Storage::DecodeImageAsync(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), std::move(source),
                              std::nullopt,
                              [decoded](std::shared_ptr<engine::Texture> texture)
                              {
                                  decoded->picture = std::move(texture);
                                  decoded->arrived = true;
                              });
    // A plain pointer is enough here, as the shared pointer above lives as long as this routine
    // does.
    const Decoded* waited = decoded.get();
    co_await engine::WaitUntil([waited] { return waited->arrived; });
    picture = std::move(decoded->picture);
}

// ---- sounds ----

void DownloadScript::StartDownloadAudio(std::string url, Storage::AudioCallback cb)
{
    urls = url;
    DoDownloadAudioCo = StartRoutine(DoDownloadAudio(std::move(url), std::move(cb)));
}

// Works only while the audio routine is running; its handle is cleared at the end, so a late call
// does nothing. The callback is not called for a stopped download.
void DownloadScript::StopDownloadingAudio()
{
    if (!DoDownloadAudioCo) return;
    StopRoutine(DoDownloadAudioCo);
    DoDownloadAudioCo = {};
    FinalizeDownload();
}

// Polls the request itself instead of using Fetch, because the wait has an upper limit. Each path
// through the routine calls back once, with the clip or nullptr, then clears the handle and
// finalizes the job.
engine::Routine DownloadScript::DoDownloadAudio(std::string url, Storage::AudioCallback cb)
{
    // Local files skip the slot queue, have a shorter limit and raise no network message when they
    // fail. Either kind is received completely before the clip is loaded.
    const bool streaming = !Contains(url, "file://");
    // Counted in polls of 0.1 seconds: about 77.7 seconds for remote sounds and 10 for local
    // files.
    const int limit = streaming ? 777 : 100;
    if (streaming) co_await TakeSlot();
    if (Contains(url, "http")) Dbg::Log("Downloading " + url + " as a " + (streaming ? "stream." : "file."));
    engine::HttpRequestOptions options;
    options.stallTimeoutSeconds = stallTimeoutSeconds;
    request = engine::HttpSystem::CurrentClient().Get(url, options);
    // Counts the polls of both waiting loops, so loading the clip gets only what the transfer left
    // of the limit. If a remote transfer took 700 polls, 77 remain.
    int i = 0;
    while (!request.IsDone())
    {
        if (i++ >= limit) break;
        co_await engine::WaitSeconds(0.1f);
    }
    if (!request.Succeeded())
    {
        // A request still running at the limit has no error of its own to report.
        ReportWWWErrorIfNeeded(url, request.IsDone() ? request.Error() : std::string(),
                               "audio, TO=" + std::to_string(i));
        if (streaming) DownloadFailedCheckNetworkMessage("Audio download error", false);
        cb(nullptr);
        DoDownloadAudioCo = {};
        FinalizeDownload();
        co_return;
    }
    // The format follows from the end of the address, not from the content; anything not ending in
    // "ogg" is loaded as MPEG.
    const bool ogg = url.ends_with("ogg");
    const auto reply = request.Bytes();
    auto clip = GetWorld().GetOrAddSystem<engine::AudioSystem>().LoadClip(
        std::vector<std::uint8_t>(reply.begin(), reply.end()), Storage::GetFileName(url),
        ogg ? engine::AudioFormat::OggVorbis : engine::AudioFormat::Mpeg);
    // The clip was given its own copy of the bytes, so the reply can be dropped before waiting for
    // it to load.
    request = {};
    if (!clip)
    {
        cb(nullptr);
        Dbg::LogWarning("Failed to load  audioClip = null!");
        DoDownloadAudioCo = {};
        FinalizeDownload();
        co_return;
    }
    while (clip->LoadState() == engine::AudioLoadState::Loading)
    {
        if (i++ >= limit) break;
        co_await engine::WaitSeconds(0.1f);
    }
    // A clip still loading at the limit is treated like a failed one.
    if (clip->LoadState() == engine::AudioLoadState::Loaded)
    {
        cb(std::move(clip));
    }
    else
    {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", i * 0.1);
        Dbg::Log("Failed to load audio clip - state=" + std::string(AudioStateName(clip->LoadState())) +
                 "; timeout=" + seconds + "sec.");
        cb(nullptr);
    }
    DoDownloadAudioCo = {};
    FinalizeDownload();
}

} // namespace pelluvia

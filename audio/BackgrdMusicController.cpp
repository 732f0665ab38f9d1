/*
 * Chooses, streams and resumes the app's background music. The chosen path, play mode, play list
 * and position are kept in Settings, while sound goes through the shared background audio control
 * and its streaming source. Play requests either resume that source or start one streaming
 * routine, which buffers a track, starts it, waits for the rest and may store the bytes as a local
 * file. The routine reports its state through subscribed callbacks. When the app goes to the
 * background, playback can move to the platform's player, and it comes back with the position on
 * return.
 */
#include "audio/BackgrdMusicController.h"

#include "app/AppStateController.h"
#include "app/CommonUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "audio/AudioControlBase.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/Lesson.h"
#include "content/LessonInPlay.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "storage/DownloadScript.h"
#include "storage/Storage.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/net/HttpSystem.h"
#include "engine/net/Url.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <span>

namespace pelluvia
{

namespace
{

// Frame limits of the streaming routine's phases, at 60 frames per second.
constexpr int bufferingFrames = 12001;
// The limits are compared with one counter that runs through the whole routine, so they count from
// its start and not from the start of a phase: 18001 frames are about 300 seconds in total.
constexpr int readinessFrames = 18001;
// Used twice: it ends the wait for a playable clip, and it is the latest frame at which a finished
// download is still kept, about 150 seconds in.
constexpr int keepBytesFrames = 8999;
constexpr int downloadEndFrames = 21601;
// A download smaller than this is not worth keeping.
constexpr std::size_t keepBytesMin = 15000;

// The %g format drops trailing zeros, so 12.50 gives "12.5"; the log lines use it for progress
// fractions as well as for times.
std::string Seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The callbacks stay empty until someone subscribes, and calling an empty std::function throws, so
// events go through these overloads.
void Call(const BackgrdMusicController::BoolCallback& callback, bool value)
{
    if (callback) callback(value);
}

void Call(const BackgrdMusicController::VoidCallback& callback)
{
    if (callback) callback();
}

void Call(const BackgrdMusicController::ProgressCallback& callback, float percent)
{
    if (callback) callback(percent);
}

// Where a track that is not on the device is streamed from: with the time stamp the lesson in
// play lists for the file, which keys the server's cache.
std::string StreamUrl(std::string_view pathTs, std::string_view path)
{
    if (const std::shared_ptr<Lesson>& lesson = LessonInPlay::Get())
    {
        // The lesson's stamps are keyed by file name without folders; a file that is not listed
        // falls back to the plain address.
        const auto& stamps = lesson->musicSceneAudiosTs;
        const auto stamp = stamps.find(Storage::GetFileName(path));
        if (stamp != stamps.end()) return Storage::GetUrlFromPathWithFileTimestamp(pathTs, stamp->second);
    }
    return Storage::GetUrlFromPath(pathTs);
}

} // namespace

bool BackgrdMusicController::IsOn() const
{
    return Settings::MusicOn();
}

void BackgrdMusicController::SetPlayingListMode(PlayMode mode)
{
    playingListMode = mode;
    // Stored as a number, which Init reads back and casts to the enum.
    Settings::SetBackgroundAudioListMode(static_cast<int>(mode));
}

bool BackgrdMusicController::IsMusicPath(std::string_view path)
{
    return path.ends_with("." + CommonUtils::GetAudioFormatExtension());
}

std::string BackgrdMusicController::RelativePathOfUrl(std::string_view url)
{
    if (const auto file = engine::PathFromFileUrl(url))
    {
        // Purely textual, with no disk access: with storage at /data/app, the file
        // /data/app/Music/a.ogg gives "/Music/a.ogg".
        const std::filesystem::path relative = file->lexically_normal().lexically_relative(
            std::filesystem::path(Storage::Directory()).lexically_normal());
        // A leading ".." means the file lies outside the storage directory; such addresses are
        // left to Storage below.
        if (!relative.empty() && *relative.begin() != "..") return "/" + relative.generic_string();
    }
    return Storage::GetPathFromUrl(url);
}

// ---- start-up and the background path ----

void BackgrdMusicController::Init()
{
    const std::string stored = Settings::BackgroundAudioPath();
    // Runs for an empty stored path too, so that the default can take its place if one is already
    // known.
    SetBackgroundMusicForPlay(stored, true);
    if (stored.empty()) return;
    // Clamped before the cast, so a stored 7 becomes 2. The mode has to be set before the list is
    // read, because GetFromPlayList shuffles according to it.
    playingListMode = static_cast<PlayMode>(std::clamp(Settings::BackgroundAudioListMode(), 0, 2));
    if (playingListMode != PlayMode::One) GetFromPlayList();
}

void BackgrdMusicController::SetBackgroundMusicForPlay(std::string_view audioPath, bool isLoop)
{
    // A path that is too short or has another extension does not replace the choice; the default
    // does, if there is one, and otherwise the old choice stays.
    if (audioPath.size() >= 4 && IsMusicPath(audioPath))
    {
        backgrdAudioPath = audioPath;
        Settings::SetBackgroundAudioPath(backgrdAudioPath);
    }
    else if (!DEFAULT_MUSIC_PATH.empty())
    {
        backgrdAudioPath = DEFAULT_MUSIC_PATH;
        backgrdAudioPathPrev = DEFAULT_MUSIC_PATH;
        Settings::SetBackgroundAudioPath(backgrdAudioPath);
    }
    PlatformAPIs::SetBackgroundMusicForPlay(audioPath, isLoop);
}

void BackgrdMusicController::SetDefaultMusic(std::string_view defPath, bool isUpdate)
{
    DEFAULT_MUSIC_PATH = defPath;
    // A track that was already chosen stays chosen and is only applied again. The new default
    // becomes the choice only when there is none, and isUpdate then also starts it.
    if (!backgrdAudioPath.empty())
    {
        // A copy is passed because the callee may reassign backgrdAudioPath, which would leave a
        // view into it dangling.
        SetBackgroundMusicForPlay(std::string(backgrdAudioPath), true);
        return;
    }
    backgrdAudioPath = DEFAULT_MUSIC_PATH;
    SetBackgroundMusicForPlay(DEFAULT_MUSIC_PATH, true);
    if (isUpdate) PlayBackgrdMusic();
}

void BackgrdMusicController::ResetBackgroundMusic()
{
    // The member and the stored setting are cleared together, so Init does not bring the old track
    // back at the next start.
    backgrdAudioPath.clear();
    backgrdAudioPathPrev.clear();
    Settings::SetBackgroundAudioPath("");
    if (AudioControlBase* music = PelluviaController::backgroundAudio.Get(); music && Settings::MusicOn())
        music->StopAudio();
}

// ---- playing ----

void BackgrdMusicController::PlayBackgrdMusic()
{
    if (!Settings::MusicOn()) return;
    AudioControlBase* music = PelluviaController::backgroundAudio.Get();
    if (!music) return;
    // Only the single-track mode loops; the list modes need the track to end.
    const bool loop = playingListMode == PlayMode::One;
    // A track started or remembered by path takes the place of the background music, so it is
    // stopped and forgotten before the background track returns.
    if (!lastBackgrdMusicByPath.empty() || !lastPlayedOnPause.empty())
    {
        music->StopAudio();
        lastBackgrdMusicByPath.clear();
        lastPlayedOnPause.clear();
    }
    const auto source = music->audioSource();
    if (!source)
    {
        // The streaming routine creates the missing source itself, so nothing further is done
        // here.
        if (!backgrdAudioPath.empty())
            PlayStreamAudio(backgrdAudioPath, false, true, false, true, loop, false, true);
        return;
    }
    // Saves the position before anything below can restart the source; a paused source or a zero
    // time leaves the stored value alone.
    if (!source->isPausing() && source->time() > 0.0)
        Settings::SetBackgroundAudioTime(static_cast<float>(source->time()));
    // A paused source continues and a playing one is left alone; only a stopped one is positioned
    // and started again.
    if (source->isPausing())
    {
        music->UnPauseAudio();
    }
    else if (!source->isPlaying())
    {
        const float resumeAt = Settings::BackgroundAudioTime();
        // The stored time may belong to a longer track: 95 seconds is ignored for a clip that
        // lasts 90.
        if (resumeAt > 0.0f && resumeAt < source->duration() && !backgrdAudioPath.empty())
        {
            source->SetTime(resumeAt);
            Dbg::LogDebug("HomeScene ***** -----> set  playTime =  " + Seconds(resumeAt));
        }
        // With a local file, the null clip replays what the source already holds; otherwise the
        // track is streamed again.
        if (Storage::FileExists(backgrdAudioPath))
            music->PlayAudio(nullptr, loop, music->audioKind, -1.0f);
        else
            PlayStreamAudio(backgrdAudioPath, false, true, false, true, loop, false, false);
    }
    // The source is fetched again because the calls above may have changed it. A source below the
    // music volume is raised to it over two seconds.
    if (const auto current = music->audioSource(); current && current->volume() < music->musicVolume_)
        current->DoFade(music->musicVolume_, 2.0f, nullptr);
}

void BackgrdMusicController::PlayBackgrdMusicByPath(std::string_view audioPath)
{
    // Nothing plays while music is off, but the path is remembered so that SwitchPlayback can
    // start it when called from a lesson.
    if (!Settings::MusicOn())
    {
        if (!audioPath.empty()) lastPlayedOnPause = audioPath;
        return;
    }
    // The extension may stand anywhere in the path here, unlike in IsMusicPath, so text may follow
    // it. Other paths fall back to the background music.
    if (audioPath.size() < 4 ||
        audioPath.find("." + CommonUtils::GetAudioFormatExtension()) == std::string_view::npos)
    {
        PlayBackgrdMusic();
        return;
    }
    // Asking again for the track that is paused resumes it at its position. Any other request
    // streams the track without making it the stored background choice.
    AudioControlBase* music = PelluviaController::backgroundAudio.Get();
    if (music && audioPath == lastBackgrdMusicByPath && music->IsPausing())
        music->UnPauseAudio();
    else
        PlayStreamAudio(audioPath, false, true, false, true, true, true, false);
    lastBackgrdMusicByPath = audioPath;
}

void BackgrdMusicController::SwitchPlayback(bool isSwOn, bool fromLesson)
{
    AudioControlBase* music = PelluviaController::backgroundAudio.Get();
    if (!isSwOn)
    {
        if (music) music->PauseAudio(0.0f, nullptr);
        return;
    }
    // A track requested while music was off comes first, but only for a lesson.
    if (!lastPlayedOnPause.empty() && fromLesson)
    {
        // The copy keeps the argument valid while the call clears or reassigns the member.
        PlayBackgrdMusicByPath(std::string(lastPlayedOnPause));
        return;
    }
    // Outside a lesson a paused by-path track is not resumed; PlayBackgrdMusic then stops it and
    // returns to the background track.
    if (music && music->IsPausing() && (lastBackgrdMusicByPath.empty() || fromLesson))
    {
        music->UnPauseAudio();
        return;
    }
    PlayBackgrdMusic();
}

// ---- the streaming routine ----

engine::RoutineHandle BackgrdMusicController::PlayStreamAudio(std::string_view path, bool isSetPause,
                                                              bool isNewClip, bool isStory, bool isMusicOpen,
                                                              bool isLoop, bool notSetAsBackgrd,
                                                              bool isFadeOut)
{
    // Paths of up to nine characters count as no track and select the default, so "/a.ogg" plays
    // the default music.
    std::string track = path.size() <= 9 ? DEFAULT_MUSIC_PATH : std::string(path);
    // The previous routine ends first, even when no new one follows, so two routines do not work
    // on the same source.
    StopPlayStreamAudioIe();
    if (track.empty())
    {
        // Without a default there is nothing to stream; the server's root is no track.
        Dbg::LogWarning("PlayStreamAudio: no track for '" + std::string(path) + "'");
        return {};
    }
    // The track is handed over by value, because a coroutine outlives this call and a view could
    // dangle at its first suspension.
    PlayStreamAudioCo = StartRoutine(PlayStreamAudioIe(std::move(track), isSetPause, isNewClip, isStory,
                                                       isMusicOpen, isLoop, notSetAsBackgrd, isFadeOut));
    return PlayStreamAudioCo;
}

void BackgrdMusicController::StopPlayStreamAudioIe()
{
    if (PlayStreamAudioCo.IsRunning()) StopRoutine(PlayStreamAudioCo);
    // Clearing the handle also drops one whose routine has already finished.
    PlayStreamAudioCo = {};
}

engine::Routine BackgrdMusicController::PlayStreamAudioIe(std::string pathTs, bool isSetPause, bool isNewClip,
                                                          bool isStory, bool isMusicOpen, bool isLoop,
                                                          bool notSetAsBackgrd, bool isFadeOut)
{
    // Counts the frames of all waiting phases and is not reset between them.
    int k = 0;
    // Drops bytes of an earlier track that were not saved, so that they cannot be written later by
    // mistake.
    lastDownloadedBytes.clear();
    _isMusicOpen = isMusicOpen;
    // The bare path serves for file lookup and storing, while the form with the time stamp is used
    // to build the remote address.
    const std::string path = Storage::GetPathWoTs(pathTs);
    Call(clipIsLoaded, false);
    const engine::AudioFormat format =
        path.ends_with(".ogg") ? engine::AudioFormat::OggVorbis : engine::AudioFormat::Mpeg;

    const bool local = Storage::FileExists(path);
    std::string url;
    if (local)
    {
        url = Storage::GetUrlPathFromPath(path);
        Call(clipIsLoaded, true);
    }
    else
    {
        url = StreamUrl(pathTs, path);
    }

    // Kept as a handle and resolved again after the waits, since the control can be destroyed
    // while the routine is suspended.
    const engine::Handle<AudioControlBase> musicHandle = PelluviaController::backgroundAudio;
    AudioControlBase* music = musicHandle.Get();
    if (!music) co_return;
    if (isNewClip) music->StopAudio();
    if (!music->audioSource())
        music->SetAudioSource(std::make_shared<StreamingAudioSourceInterop>(url, music->GetObject(), true));
    if (!local) Dbg::LogDebug("Downloading " + url + " as a stream.");

    // Before the clip exists the request is read directly; afterwards through the clip, which
    // owns it. A clip that vanishes (its source was replaced) ends the routine.
    engine::HttpRequest request = GetWorld().GetOrAddSystem<engine::HttpSystem>().Client().Get(url);
    // The owner holds the clip until the source takes it, and destroys it if the routine ends
    // earlier. The handle owns nothing and tells whether the clip still exists.
    std::unique_ptr<engine::AudioClip> streamedOwned;
    engine::Handle<engine::AudioClip> streamed;
    const auto download = [&]() -> const engine::HttpRequest*
    {
        // Once StreamClip has taken the request, the local one is no longer valid and the clip's
        // download answers instead.
        if (!request.IsValid() && streamed) return streamed->Download();
        return &request;
    };
    const auto done = [&] { return download() && download()->IsDone(); };
    const auto progress = [&] { return download() ? download()->Progress() : 0.0f; };
    const auto error = [&]() -> std::string
    {
        const engine::HttpRequest* current = download();
        if (!current) return {};
        if (!current->Error().empty()) return current->Error();
        // An unfinished transfer counts as a timeout, so this text is meaningful only when a wait
        // was given up; failedNow therefore asks done() first.
        if (!current->IsDone()) return "Request timeout";
        return {};
    };
    const auto clipFailed = [&]
    { return streamed && streamed->LoadState() == engine::AudioLoadState::Failed; };
    const auto errorEnd = [&](const std::string& why)
    {
        // The report carries the frame counter and the done flag, which show how far the routine
        // got.
        DownloadScript::ReportWWWErrorIfNeeded(
            url, why, "audio, TO=" + std::to_string(k) + " done=" + (done() ? "True" : "False"));
        DownloadScript::DownloadFailedCheckNetworkMessage("music download error", false);
    };
    const auto debugLine = [&]
    {
        // One line for every 60 frames, including frame 0.
        if (k % 60 == 0)
            Dbg::LogDebug("PlayStreamAudio k=" + std::to_string(k) + " progress=" + Seconds(progress()) +
                          " done=" + (done() ? "True" : "False") +
                          " error=" + (done() ? error() : std::string()));
    };
    const auto failedNow = [&] { return done() && !error().empty(); };

    if (!request.IsValid() || failedNow())
    {
        errorEnd(error());
        co_return;
    }

    // Buffering: a remote track is given some of its bytes before the clip is made.
    const float enough = local ? 0.99f : 0.12f;
    // A local track waits for more than 99 percent and a remote one for more than 12 percent,
    // unless the transfer ends or the frame limit is reached first.
    while (!done())
    {
        Call(OnLoadProgress, progress() * 100.0f);
        debugLine();
        if (progress() > enough || k >= bufferingFrames) break;
        co_await engine::NextFrame();
        ++k;
    }
    // Giving up at the limit with 3 percent loaded lands here, and error() then gives "Request
    // timeout".
    if (failedNow() || progress() < 0.05f)
    {
        errorEnd(error());
        co_return;
    }
    // Moves the request into the clip, so from here on progress and errors are read through it.
    streamedOwned = GetWorld().GetOrAddSystem<engine::AudioSystem>().StreamClip(
        std::move(request), Storage::GetFileName(path), format);
    if (!streamedOwned)
    {
        Dbg::LogWarning("Failed to load  audioClip = null!");
        co_return;
    }
    // Has to be set before SetClip moves the owner away, as the later phases watch the clip
    // through this handle.
    streamed = streamedOwned.get();

    // Readiness: until the clip can play.
    while (!done())
    {
        Call(OnLoadProgress, progress() * 100.0f);
        // Stops waiting when the clip can play, when it cannot be decoded, or when the limit is
        // reached.
        if (streamed->LoadState() == engine::AudioLoadState::Loaded || clipFailed() || k >= readinessFrames)
            break;
        co_await engine::NextFrame();
        ++k;
        // The clip may have been destroyed during the wait, so this is tested before it is used
        // again.
        if (!streamed) co_return;
    }
    if (failedNow())
    {
        errorEnd(error());
        co_return;
    }
    // A download that cannot be decoded is no network fault: it ends as a failed load, and is
    // not started, so that the music scene never shows it playing.
    if (clipFailed())
    {
        // The normal end sends -1 too, which tells a progress display that loading is over.
        Call(OnLoadProgress, -1.0f);
        co_return;
    }

    // Start of play.
    music = musicHandle.Get();
    // Both are looked up again, because the control or its source may have gone during the waits.
    std::shared_ptr<StreamingAudioSourceInterop> source = music ? music->audioSource() : nullptr;
    if (!source) co_return;
    if (isNewClip)
    {
        // Ownership passes to the source; if the source later drops this clip, the handle becomes
        // empty and the waits below end.
        source->SetClip(std::move(streamedOwned));
        if (local)
        {
            Call(clipIsLoaded, true);
            // A requested start position counts only together with isSetPause and inside the
            // track: 30 of 120 seconds is used, 130 becomes 0.
            if (playTime > 0.0f)
                source->SetTime(isSetPause && playTime < source->duration() ? playTime : 0.0f);
        }
        // The position is used once, so the next track does not inherit it.
        playTime = 0.0f;
    }
    // Only a warning for rates below 44100, such as 22050; playback goes on.
    if (const engine::AudioClip* current = source->clip(); current && current->Frequency() <= 44099)
        Dbg::LogWarning("!!!! PlayNewMusic frequency = " + std::to_string(current->Frequency()) +
                        "  audioPath = " + path);
    // Stories keep the output group the source has, as does music when the control or the group is
    // missing.
    if (!isStory)
        if (const AudioSoundControl* sound = PelluviaController::soundControl.Get();
            sound && sound->musicGroup)
            source->SetOutputGroup(*sound->musicGroup);
    // A stream start switches music on: the music scene's play button relies on it.
    Settings::SetMusicOn(true);
    if (isNewClip)
    {
        // Looping starts only for local music here; the isLoop argument is applied once a local
        // track has loaded fully.
        music->PlayAudio(nullptr, !isStory && local, AudioControlBase::AudioKind::Music,
                         isFadeOut ? 0.05f : 1.0f);
        if (isFadeOut) source->DoFade(1.0f, 0.5f, nullptr);
        Call(ForPlay, local);
    }
    else
    {
        Call(OnSetIconPlayStay);
    }
    // Sent only if the start really took effect.
    if (source->isPlaying()) Call(isSetStop, false);
    Call(OnPlayProgress, true);
    // Subscribers first hear that play began and then that it is paused, so their controls end in
    // the paused state.
    if (isSetPause)
    {
        if (source->clip() && source->time() > 0.0) music->UpdateProgress();
        Call(OnPlayProgress, false);
        Call(ForPause);
        if (Settings::MusicOn()) Call(musicButtonSetEnable);
    }

    // Full load: until the source's clip is playable.
    bool failed = false;
    // Playback may already be running; this loop waits only for the decoding result, and leaves at
    // once if the earlier phases have used up the frames.
    for (;;)
    {
        // Read anew in each round, because the source may be given another clip between frames.
        const engine::AudioClip* current = source->clip();
        if (current && current->LoadState() == engine::AudioLoadState::Failed)
        {
            // Remembered instead of ending the routine, so that the download still finishes and
            // the final -1 is sent.
            failed = true;
            break;
        }
        if (!current || current->LoadState() == engine::AudioLoadState::Loaded || k > keepBytesFrames ||
            failedNow())
            break;
        co_await engine::NextFrame();
        ++k;
        debugLine();
        if (!streamed) co_return;
    }
    if (failedNow())
    {
        errorEnd(error());
        co_return;
    }

    // Download end.
    while (!done())
    {
        Call(OnLoadProgress, progress() * 100.0f);
        // Giving up here leaves done() false, so nothing below is stored or selected and only the
        // final progress value goes out.
        if (k >= downloadEndFrames) break;
        co_await engine::NextFrame();
        ++k;
        if (!streamed) co_return;
    }
    if (failedNow())
    {
        errorEnd(error());
        co_return;
    }

    // Bytes that did not decode are not kept as the track's local copy.
    if (!failed && !clipFailed() && done())
    {
        if (!local)
        {
            const std::span<const std::uint8_t> bytes = download()->Bytes();
            // Both limits apply: 14000 bytes are dropped as too small, and a large file is dropped
            // if it finished after frame 8999.
            if (bytes.size() > keepBytesMin && k <= keepBytesFrames)
            {
                lastDownloadedBytes.assign(bytes.begin(), bytes.end());
                lastDownloadedPath = path;
                // Reads the member and not the parameter, so a change made during the download
                // counts. If it is false, the bytes stay in memory for a later call to
                // StoreWWWBytesIntoFile.
                if (_isMusicOpen) StoreWWWBytesIntoFile();
            }
        }
        else
        {
            source->SetLoop(isLoop);
            // Kept for the return from the background, where playback restarts with this loop
            // setting.
            if (!isStory) isLoopLast = isLoop;
            // A local track that began while loading is set back to its start.
            if (isNewClip && !isSetPause) source->SetTime(0.0);
        }
        // The background choice is stored only after this point, so a track that failed to load is
        // not remembered by this routine.
        Call(clipIsLoaded, true);
        if (!isStory && !path.empty() && _isMusicOpen && !notSetAsBackgrd)
            SetBackgroundMusicForPlay(path, true);
    }
    Call(OnLoadProgress, -1.0f);
}

void BackgrdMusicController::StoreWWWBytesIntoFile()
{
    // Clearing the bytes after the write makes a second call do nothing.
    if (lastDownloadedPath.empty() || lastDownloadedBytes.empty()) return;
    Dbg::LogDebug("SAVING!! bytes sz=" + std::to_string(lastDownloadedBytes.size()));
    Storage::WriteBytes(lastDownloadedPath, lastDownloadedBytes, false, true);
    lastDownloadedBytes.clear();
}

void BackgrdMusicController::SubscribeOnPlayStreamEvents(
    BoolCallback OnPlayCallback, VoidCallback OnPauseCallback, VoidCallback OnSetIconPlayStayCallback,
    VoidCallback musicButtonSetEnableCallback, ProgressCallback OnLoadProgressCallback,
    BoolCallback OnPlayProgressCallback, BoolCallback clipIsLoadedCallback, BoolCallback isSetStopCallback)
{
    // There is one set of callbacks: each subscription replaces all eight, and an empty argument
    // switches its event off.
    ForPlay = std::move(OnPlayCallback);
    ForPause = std::move(OnPauseCallback);
    OnSetIconPlayStay = std::move(OnSetIconPlayStayCallback);
    musicButtonSetEnable = std::move(musicButtonSetEnableCallback);
    OnLoadProgress = std::move(OnLoadProgressCallback);
    OnPlayProgress = std::move(OnPlayProgressCallback);
    clipIsLoaded = std::move(clipIsLoadedCallback);
    isSetStop = std::move(isSetStopCallback);
}

// ---- the play list ----

void BackgrdMusicController::SaveToPlayList(std::vector<std::string> audioPaths)
{
    playList = std::move(audioPaths);
    std::string stored;
    // Every entry is closed by a semicolon, giving "a.ogg;b.ogg;", so a path must not contain one
    // itself.
    for (const std::string& entry : playList)
        stored += entry + ";";
    Settings::SetBackgroundAudioPlayList(stored);
}

void BackgrdMusicController::ResetPlayList()
{
    playList.clear();
    Settings::SetBackgroundAudioPlayList("");
}

void BackgrdMusicController::GetFromPlayList()
{
    playList.clear();
    const std::string stored = Settings::BackgroundAudioPlayList();
    std::size_t start = 0;
    while (start <= stored.size())
    {
        // Without a further semicolon, find gives npos and min turns it into the text's end. For
        // "a;b;" the ends are 1, 3 and 4; the last piece is empty and skipped, and start becomes
        // 5, which ends the loop.
        const std::size_t end = std::min(stored.find(';', start), stored.size());
        if (end > start) playList.push_back(stored.substr(start, end - start));
        start = end + 1;
    }
    // Only the list in memory is shuffled; the stored order stays as it was saved.
    if (playingListMode == PlayMode::Shuffle) ShufflePlayList();
}

void BackgrdMusicController::ShufflePlayList()
{
    std::mt19937 random(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    // A Fisher-Yates shuffle: each step swaps a random entry of the first n into place n - 1.
    // Stopping at 2 leaves empty and single-entry lists alone and keeps n - 1 from wrapping.
    for (std::size_t n = playList.size(); n >= 2; --n)
    {
        std::uniform_int_distribution<std::size_t> draw(0, n - 1);
        std::swap(playList[draw(random)], playList[n - 1]);
    }
}

std::string BackgrdMusicController::GetNextFromPlayList(std::string_view audioPath) const
{
    const auto found = std::find(playList.begin(), playList.end(), audioPath);
    // A path that is not listed is its own successor; this also covers the empty list, so front()
    // below is not reached for it.
    if (found == playList.end()) return std::string(audioPath);
    const auto next = std::next(found);
    // Wraps around: in the list a, b, c the successor of c is a.
    return next == playList.end() ? playList.front() : *next;
}

std::string BackgrdMusicController::GetMusicIdxFromPath(std::string_view audioPath)
{
    std::string name = Storage::GetFileName(audioPath);
    // The extension goes first so that its digits do not count: "track12_v3.mp3" gives "12" and
    // "theme.mp3" gives an empty string.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    // The unsigned parameter matters, since isdigit is undefined for negative char values.
    const auto first =
        std::find_if(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
    const auto last = std::find_if(first, name.end(), [](unsigned char c) { return !std::isdigit(c); });
    return std::string(first, last);
}

// ---- the background hand-over ----

void BackgrdMusicController::OnEnable()
{
    // The subscription holds a handle instead of a bare pointer, so an event that arrives after
    // the controller is gone does nothing.
    const engine::Handle<BackgrdMusicController> self = this;
    appStateSubscription = AppStateController::SubscribeOnAppStateChange(
        [self](bool isBackground)
        {
            if (BackgrdMusicController* controller = self.Get())
                controller->OnAppStateChangeEvent(isBackground);
        });
}

void BackgrdMusicController::OnDisable()
{
    AppStateController::UnsubscribeOnAppStateChange(appStateSubscription);
    appStateSubscription = 0;
}

void BackgrdMusicController::OnAppStateChangeEvent(bool isBackground)
{
    AudioControlBase* music = PelluviaController::backgroundAudio.Get();
    const auto source = music ? music->audioSource() : nullptr;
    if (isBackground)
    {
        // Without music that is on and not paused, there is nothing to hand over.
        if (!Settings::MusicOn() || !source || source->isPausing()) return;
        const auto time = static_cast<float>(source->time());
        // A story's position is not stored, because it would overwrite the place in the background
        // track.
        if (!isAudioStory) Settings::SetBackgroundAudioTime(time);
        isLoopLast = source->loop();
        // The flag keeps a repeated background event from starting the platform's player twice,
        // and tells the return path that there is something to stop.
        if (Features::HasFlag("enableBgMusic") && !isBackgrdMusic)
        {
            PlatformAPIs::PlayBackgroundMusic(time);
            isBackgrdMusic = true;
        }
        return;
    }
    if (!Features::HasFlag("enableBgMusic") || !isBackgrdMusic) return;
    // The app's own source is stopped first; the callback then starts it at the position the
    // platform's player reached.
    if (source) source->Stop();
    isBackgrdMusic = false;
    const engine::Handle<BackgrdMusicController> self = this;
    PlatformAPIs::StopBackgroundMusic(
        [self](float position)
        {
            BackgrdMusicController* controller = self.Get();
            AudioControlBase* player = PelluviaController::backgroundAudio.Get();
            if (!controller || !player) return;
            // A position of zero or less carries no information, so the stored time and the
            // source's position are kept.
            if (position > 0.0f) Settings::SetBackgroundAudioTime(position);
            const auto current = player->audioSource();
            if (!current) return;
            if (position > 0.0f)
            {
                // Resumes slightly ahead of the reported position, at 42.1 for 42.0.
                current->SetTime(position + 0.1);
                Dbg::LogDebug("OnApplicationForeground ***** -----> set  playTime =  " + Seconds(position));
            }
            // The null clip restarts the one the source holds, with the loop setting saved on
            // leaving.
            player->PlayAudio(nullptr, controller->isLoopLast, player->audioKind, -1.0f);
        });
}

void BackgrdMusicController::OnApplicationQuit()
{
    // The platform's position is taken first, but a source that is playing in the app overrides
    // it. If neither gives a time above zero, the stored one stays.
    float position = PlatformAPIs::GetCurrentTimePosAndRelease();
    const AudioControlBase* music = PelluviaController::backgroundAudio.Get();
    if (const auto source = music ? music->audioSource() : nullptr; source && source->isPlaying())
        position = static_cast<float>(source->time());
    if (position > 0.0f && !isAudioStory) Settings::SetBackgroundAudioTime(position);
}

} // namespace pelluvia

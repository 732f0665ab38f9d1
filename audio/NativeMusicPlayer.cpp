/*
 * Hands a remembered track to the native backend and takes it back through one player id, musicID.
 * PlayBackgroundMusic starts an asynchronous load, and OnMusicLoaded applies looping and the start
 * position once the samples are there. StopBackgroundMusic runs RestoreMusic, which waits, reports
 * the position or raises OnStop, and releases the player. Both entry points first stop a restore
 * still under way, so at most one runs at a time.
 */
#include "audio/NativeMusicPlayer.h"

#include "audio/NativeMusicBackend.h"

#include "engine/core/World.h"

#include <utility>

namespace pelluvia
{

NativeMusicBackend& NativeMusicPlayer::Backend() const
{
    return GetWorld().GetOrAddSystem<NativeMusicBackend>();
}

void NativeMusicPlayer::SetMusicForPlay(std::string_view path, bool _isLoop)
{
    if (path.empty())
    {
        audioPath.clear();
        return;
    }
    audioPath = path;
    isLoop = _isLoop;
}

void NativeMusicPlayer::SubscribeOnStopEvent(std::function<void()> callback)
{
    OnStop = std::move(callback);
}

void NativeMusicPlayer::PlayBackgroundMusic(float time)
{
    if (restoring.IsRunning()) StopRoutine(restoring);
    if (musicID != -1) return;
    timePos = static_cast<int>(time * 1000.0f);
    // Only one slash is dropped, and from the member itself: "/music/a.mp3" becomes "music/a.mp3",
    // relative to the data folder.
    if (audioPath.starts_with('/')) audioPath.erase(0, 1);
    // The component may be destroyed before the load ends, so the callback holds a handle and
    // checks it instead of capturing this.
    const engine::Handle<NativeMusicPlayer> self = this;
    musicID = Backend().Load(audioPath,
                             [self](int id)
                             {
                                 if (NativeMusicPlayer* player = self.Get()) player->OnMusicLoaded(id);
                             });
}

void NativeMusicPlayer::OnMusicLoaded(int id)
{
    NativeMusicBackend& backend = Backend();
    backend.Play(id);
    backend.SetLooping(id, isLoop);
    if (timePos > 0) backend.SeekTo(id, timePos);
}

void NativeMusicPlayer::StopBackgroundMusic(PositionCallback callback)
{
    // A repeated call starts the wait afresh with the new callback; the earlier callback is
    // dropped with its routine.
    if (restoring.IsRunning()) StopRoutine(restoring);
    restoring = StartRoutine(RestoreMusic(std::move(callback)));
}

engine::Routine NativeMusicPlayer::RestoreMusic(PositionCallback callback)
{
    // Real time: a paused game (time scale 0) must not keep the music away.
    co_await engine::WaitRealSeconds(1.0f);
    NativeMusicBackend& backend = Backend();
    if (musicID >= 0 && backend.IsPlaying(musicID))
    {
        const int position = backend.GetCurrentPosition(musicID);
        if (position > 0 && callback) callback(static_cast<float>(position) / 1000.0f);
        // The engine's music has already started again; both play for this short overlap.
        co_await engine::WaitRealSeconds(0.1f);
        backend.Pause(musicID);
        Release();
    }
    else if (musicID >= 0)
    {
        // The track ended while the app was away.
        if (OnStop) OnStop();
        Release();
    }
    musicID = -1;
}

float NativeMusicPlayer::GetCurrentTimePosAndRelease()
{
    if (musicID < 0) return 0.0f;
    // The position must be read before Release, because a released id reads 0.
    const float seconds = static_cast<float>(Backend().GetCurrentPosition(musicID)) / 1000.0f;
    Release();
    return seconds;
}

void NativeMusicPlayer::Release()
{
    Backend().Release(musicID);
    musicID = -1;
}

void NativeMusicPlayer::Stop()
{
    if (musicID < 0) return;
    // The player is kept, so musicID stays set and PlayBackgroundMusic does nothing until Release.
    Backend().Pause(musicID);
    Backend().SeekTo(musicID, 0);
}

void NativeMusicPlayer::OnDestroy()
{
    // The native player outlives no owner.
    if (musicID >= 0) Release();
}

} // namespace pelluvia

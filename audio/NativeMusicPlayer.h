#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <functional>
#include <string>
#include <string_view>

namespace pelluvia
{

class NativeMusicBackend;

// Drives the platform's native music player (NativeMusicBackend) while the app is in the
// background: remembers which file of the data folder to play and whether to loop, starts it
// at the engine's position when the music is handed over, and on the take-back reports the
// native position so the engine goes on from there. Sits on the music player's object (the
// platform bridge adds it); the music never plays twice, since a second hand-over while a
// native player runs does nothing. Times are seconds unless named in milliseconds.
// Main thread only.
class NativeMusicPlayer final : public engine::Component
{
public:
    // Receives the native position in seconds; only called when the native player still played.
    using PositionCallback = std::function<void(float seconds)>;

    // Id of the native player in use; -1 when none.
    int musicID = -1;
    // Relative path of the music to hand over; "" when none.
    std::string audioPath;
    bool isLoop = false;
    // Start position in milliseconds.
    int timePos = 0;
    // Called at the take-back when the native player had already stopped.
    std::function<void()> OnStop;

    // An empty path clears audioPath (the loop flag stays).
    void SetMusicForPlay(std::string_view path, bool _isLoop);
    void SubscribeOnStopEvent(std::function<void()> callback);
    // The hand-over: loads audioPath (without a leading "/") and, once loaded, plays it from
    // `time`; nothing while a native player is already in use. A take-back still waiting is
    // called off, so a native player that is still playing goes on.
    void PlayBackgroundMusic(float time);
    void OnMusicLoaded(int id);
    // The take-back, 1 s later (RestoreMusic on this component).
    void StopBackgroundMusic(PositionCallback callback);
    // True from the take-back until the native player has been released.
    bool IsRestoring() const { return restoring.IsRunning(); }
    // The native position in seconds, after which the player is released; 0 without one.
    float GetCurrentTimePosAndRelease();
    void Release();
    // Pauses the native player and seeks it to 0.
    void Stop();

    void OnDestroy() override;

private:
    engine::Routine RestoreMusic(PositionCallback callback);

    engine::RoutineHandle restoring;
    NativeMusicBackend& Backend() const;
};

} // namespace pelluvia

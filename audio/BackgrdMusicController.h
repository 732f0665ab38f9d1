#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Decides what the music player (PelluviaController::backgroundAudio, kind Music) plays: the
// user's background music, a lesson's own music, or the tracks and audio stories of the music
// scene. Keeps the background path, the play-list mode and the play list in the preferences,
// starts tracks through one streaming routine that plays a local file of the data folder or
// streams it from the content server while it downloads (and may keep the bytes), remembers
// positions across screens and runs, and hands the music over to the platform's native player
// while the app is in the background (subscribed to AppStateController's event while enabled).
//
// Paths are server-relative ("/lessons/audios/5/a.ogg"); a path counts as music when it ends
// with "." + the platform's audio extension. Times are seconds. Download failures end the
// streaming routine with a warning and the network hint; nothing is raised. The frame limits
// of the streaming routine count frames at 60 per second. Main thread only.
class BackgrdMusicController final : public PelluviaBehaviour
{
public:
    enum class PlayMode
    {
        One = 0,     // repeat the current track
        All = 1,     // the play list in order, wrapping
        Shuffle = 2, // the play list in a shuffled order
    };

    using BoolCallback = std::function<void(bool value)>;
    using VoidCallback = std::function<void()>;
    using ProgressCallback = std::function<void(float percent)>;

    // The background music (also the preference "bgAudioPath").
    std::string backgrdAudioPath;
    // The background path before the music scene replaced it (the scene saves and restores it).
    std::string backgrdAudioPathPrev;
    // The music is handed over to the native player.
    bool isBackgrdMusic = false;
    // Loop flag of the music when it was last started or handed over.
    bool isLoopLast = false;
    // "" until the default-music system lesson sets it.
    static inline std::string DEFAULT_MUSIC_PATH;
    // The lesson music last started by path; lesson music asked for while music was off.
    std::string lastBackgrdMusicByPath;
    std::string lastPlayedOnPause;
    // The last streamed download worth keeping, and its relative path.
    std::vector<std::uint8_t> lastDownloadedBytes;
    std::string lastDownloadedPath;
    // The running streaming routine; not running when idle.
    engine::RoutineHandle PlayStreamAudioCo;
    // Start position of the next new clip (the music scene writes it); 0 after use.
    float playTime = 0.0f;
    std::vector<std::string> playList;

    PlayMode PlayingListMode() const { return playingListMode; }
    // Also stored as "bgAudioListMode".
    void SetPlayingListMode(PlayMode mode);
    // The music player plays an audio story rather than music.
    bool IsAudioStory() const { return isAudioStory; }
    void SetIsAudioStory(bool value) { isAudioStory = value; }
    // The music setting is on.
    bool IsOn() const;

    // ---- start-up and the background path ----
    void Init();
    // A valid music path becomes the background (and is stored); otherwise the default music,
    // when there is one. The native player gets what the caller passed.
    void SetBackgroundMusicForPlay(std::string_view audioPath, bool isLoop);
    void SetDefaultMusic(std::string_view defPath, bool isUpdate);
    void ResetBackgroundMusic();

    // ---- playing ----
    // The background music: resumes, restarts at the stored position or streams it; fades
    // up to the music volume. Only while the music setting is on.
    void PlayBackgrdMusic();
    // A lesson's own music; an invalid path falls back to the background music.
    void PlayBackgrdMusicByPath(std::string_view audioPath);
    void SwitchPlayback(bool isSwOn, bool fromLesson);
    void ClearMusicByPath() { lastPlayedOnPause.clear(); }

    // ---- the streaming routine ----
    // A path of 9 characters or fewer plays the default music. Stops the running routine.
    engine::RoutineHandle PlayStreamAudio(std::string_view path, bool isSetPause, bool isNewClip,
                                          bool isStory, bool isMusicOpen, bool isLoop, bool notSetAsBackgrd,
                                          bool isFadeOut);
    void StopPlayStreamAudioIe();
    // Writes the kept download to its path and forgets the bytes.
    void StoreWWWBytesIntoFile();
    // The playing item got opened (the music scene then calls StoreWWWBytesIntoFile).
    void SetMusicOpen() { _isMusicOpen = true; }
    // Replaces all eight callbacks of the music scene (empty ones unsubscribe).
    void SubscribeOnPlayStreamEvents(BoolCallback OnPlayCallback, VoidCallback OnPauseCallback,
                                     VoidCallback OnSetIconPlayStayCallback,
                                     VoidCallback musicButtonSetEnableCallback,
                                     ProgressCallback OnLoadProgressCallback,
                                     BoolCallback OnPlayProgressCallback, BoolCallback clipIsLoadedCallback,
                                     BoolCallback isSetStopCallback);

    // ---- the play list ("bgAudioPlayList": every path followed by ";") ----
    void SaveToPlayList(std::vector<std::string> audioPaths);
    void ResetPlayList();
    // From the stored text; shuffled in mode Shuffle.
    void GetFromPlayList();
    void ShufflePlayList();
    // The entry after `audioPath`, the first after the last; `audioPath` when not listed.
    std::string GetNextFromPlayList(std::string_view audioPath) const;
    int PlayListLength() const { return static_cast<int>(playList.size()); }
    // The first run of digits of the file name without extension; "" when none.
    static std::string GetMusicIdxFromPath(std::string_view audioPath);

    // The relative path a track's URL names: the server path of a server URL, the data-folder
    // path of a local-file URL inside the data folder, else the URL unchanged.
    static std::string RelativePathOfUrl(std::string_view url);
    // Ends with "." + the platform's audio extension.
    static bool IsMusicPath(std::string_view path);

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    // The app went to the background (true) or came back.
    void OnAppStateChangeEvent(bool isBackground);

private:
    engine::Routine PlayStreamAudioIe(std::string pathTs, bool isSetPause, bool isNewClip, bool isStory,
                                      bool isMusicOpen, bool isLoop, bool notSetAsBackgrd, bool isFadeOut);

    PlayMode playingListMode = PlayMode::One;
    bool isAudioStory = false;
    bool _isMusicOpen = false;
    int appStateSubscription = 0;

    BoolCallback ForPlay;
    VoidCallback ForPause;
    VoidCallback OnSetIconPlayStay;
    VoidCallback musicButtonSetEnable;
    ProgressCallback OnLoadProgress;
    BoolCallback OnPlayProgress;
    BoolCallback clipIsLoaded;
    BoolCallback isSetStop;
};

} // namespace pelluvia

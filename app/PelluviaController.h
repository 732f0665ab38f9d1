#pragma once

#include "app/ComponentS.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Camera;
class Object;
} // namespace engine

namespace pelluvia
{

class AchievementsHandler;
class AudioControlBase;
class AudioSoundControl;
class BackgrdMusicController;
class Console;
class CustomParticles;
class DoneButton;
class INaviBar;
class LessonNavigation;
class LessonScene;
class Main;
class OrientationHandler;
class PauseMenuScript;
class PelSprite;

// The common base of the app's components and the app-wide static hub: the root objects, the
// audio channels, the screen metrics after the safe-area adjustment, the depths of the overlay
// layers, the font and the mode flags, and the vocabulary enums. Its static operations build
// and initialise the hub during start-up, in the order the start-up sequence gives.
//
// Coordinates are scene units of the orthographic main camera: the full height is 2 x its
// orthographic size, the origin is the screen centre, y points up; a more negative z is nearer
// the camera and drawn over the rest. Everything here runs on the main thread. References kept
// across frames are handles and read as empty once their target is destroyed.
class PelluviaController : public ComponentS
{
public:
    // ---- vocabulary ----
    enum class PelluviaColors
    {
        Red = 0,
        Blue,
        Green,
        Yellow,
        White,
        ShadeWhite,
        WhiteTransp,
        ColdGray,
        WarmGray,
        Black,
        DarkBlack,
        BlackTransp,
        Cyan,
        Brown,
        DarkBrown,
        BrownTransp,
        ColdBrown,
        WarmBrown,
        TextDefault,
        TextDark,
        TextAlternative,
        TextInverse,
        TextHeader,
        TextDisabled,
        DragHandle,
        ProgressIndicator,
        ProgressBack,
        DrawMenuDefault,
        DrawMenuDisabled,
        ThumbBorder,
        ThumbSelectedBorder,
        NaviButtonHighlight,
        ResultStarBorder,
        TaskDone,
        TaskUncovered,
        TaskClosed,
        TaskHighlight,
        PanelGradientStart,
        PanelGradientEnd,
        DefaultBackground,
        AchievementIconBack,
        InputTextDefaultBack = 41,
    };

    enum class ButtonColors
    {
        Red = 0,
        RedDisabled,
        Blue,
        BlueDisabled,
        Green,
        GreenDisabled,
        Yellow,
        YellowDisabled,
        Gray,
        Black,
        Brown = 10,
    };

    enum class ScoreColors
    {
        Yellow = 0,
        White,
        ColdGray,
    };

    enum class DifficultySelectorColors
    {
        LevelBack = 0,
        LevelText,
        LevelTextSelected,
        PanelText,
        PanelTextHighlighted,
        SwipeButton,
    };

    enum class ButtonTypes
    {
        Forward = 0,
        Backward,
        Bible,
        Bin,
        Bug,
        Chat,
        CheckMark,
        Clean,
        Close,
        CloseApp,
        Download,
        EditPen,
        Feedback,
        Flag,
        Gift,
        Group,
        GroupV,
        Hint,
        Home,
        Heart,
        Info,
        Key,
        Lock,
        Lock2,
        Music,
        MusicStore,
        Notify,
        Paper,
        Pause,
        Play,
        Question,
        Ru,
        Rate,
        Replay,
        Rewind,
        RewindBack,
        Send,
        Settings,
        ShareAndroid,
        StoryStore,
        ShareiOS,
        SoundOff,
        SoundOn,
        Up,
        UserBoy,
        UserGirl,
        BibleHint,
        NoIcon,
        CustomIcon,
        Achievement,
        Plus,
        Asterisk,
        Google,
        ForwardBigBlu,
        About,
        Rules,
        Shop,
        Donate,
        Loop,
        LoopOne,
        Shuffle,
        Next,
        Prev,
        Stop,
        PlusBold,
        Minus,
        Reply,
        UpArrow,
        FontSize,
        Stat,
        Star,
        Zoom = 71,
    };

    enum class AchievementsIds
    {
        FirstHintUsed = 0,
        PieceOfCake,
        Rookie,
        Pro,
        Expert,
        AlarmClock,
        Diamonds3000,
        Stars500,
        ReadBible,
        Painter,
        SectionIntro,
        SectionEaster,
        SectionChristmas,
        ShareApp,
        View3AnimCams,
        View10AnimCams,
        CrosswordMaster,
        AnotherSong,
        GoodMusicList,
        MusicLover,
        AnotherStory,
        GoodListener,
        StoryCollection,
        Level1Done,
        Level2Done,
        Level3Done,
        Level4Done,
        TwoInRow,
        ThreeInRow,
        WeekInRow,
        RepeatLesson,
        ImproveTask,
        Lock,
        Progress,
        Unknown = 34,
    };

    enum class SystemLesson
    {
        None = -1,
        MusicScene = 0,
        VideoScene,
        DefaultMusic,
        ShareScene,
        WizardScene,
        UserInfo,
        RateScene,
        WelcomeScene,
        NotifyScene,
        EncourageScene,
        PaperScene,
        LabScene,
        StoryScene,
        AllScenes,
        Shop = 14,
    };

    enum class DirectionMode
    {
        None = 0,
        Horizontal,
        Vertical,
        Both,
    };

    enum class ShowDoneMode
    {
        None = 0,
        Default,
        DoneButtonClick,
        UpButtonClick,
        ThumbnailEffect,
    };

    enum class TransitionMode
    {
        None = 0,
        ForceOverlay,
        Norm,
        GroupScore,
    };

    enum class NaviMode
    {
        None = 0,
        Task,
        Pause,
        DoneQ,
        Done,
        LResult,
        LInfo,
        Video,
        LInfo_NoTasks,
    };

    enum class Fit
    {
        Best = 0,
        Height,
        Width,
        Stretch,
    };

    // Called when the star-fly effect ends: true when its object still existed.
    using EffectCallback = std::function<void(bool)>;

    // ---- group 1: shared objects (set during start-up) ----
    static inline engine::Handle<Main> mainScript;
    static inline engine::Handle<engine::Camera> mainCamera;
    static inline engine::Handle<engine::Object> tempObj;
    static inline engine::Handle<Console> console;
    // The Objects root under which every screen is built (objectsTrf is the same object).
    static inline engine::Handle<engine::Object> oObjects;
    static inline engine::Handle<engine::Object> objectsTrf;
    static inline engine::Handle<engine::Object> forDestroyTrf;
    static inline engine::Handle<AudioSoundControl> soundControl;
    static inline engine::Handle<AudioControlBase> voiceOverAudio;
    static inline engine::Handle<AudioControlBase> voiceOverAudio4KeyVerse;
    static inline engine::Handle<AudioControlBase> voiceOverAudio4BibleStory;
    static inline engine::Handle<AudioControlBase> voiceOverAudio4BibleHint;
    static inline engine::Handle<AudioControlBase> voiceoOver4Encouragement;
    static inline engine::Handle<AudioControlBase> voiceOver4Answers;
    static inline engine::Handle<AudioControlBase> backgroundAudio;
    static inline engine::Handle<BackgrdMusicController> backgrdMusicController;
    static inline engine::Handle<engine::Object> homeBackgroundObj;
    static inline engine::Handle<LessonScene> _LessonScene;
    static inline engine::Handle<LessonNavigation> _LessonNavigation;
    static inline engine::Handle<INaviBar> _NavigationBar;
    static inline engine::Handle<PauseMenuScript> pauseMenuScript;
    static inline engine::Handle<AchievementsHandler> achievementHandler;
    static inline engine::Handle<OrientationHandler> _OrientationHandler;
    // Nothing assigns it; readers skip their step while it is empty.
    static inline engine::Handle<DoneButton> _DoneButton;

    // ---- group 2: screen metrics (scene units), written by InitSafeArea ----
    static inline float ScreenHeightUnSafe = 0.0f;
    static inline float ScreenHeight = 0.0f;
    static inline float ScreenWidth = 0.0f;
    static inline float safeAspect = 0.0f;
    static inline bool landscape = false;
    static inline float unsafeAreaBotHeight = 0.0f;
    static inline float unsafeAreaTopHeight = 0.0f;
    static inline float objectsPosYoffset = 0.0f;
    // 1.25 % of the usable height: the app-wide margin unit.
    static inline float padding = 0.0f;
    static inline float doneStarPosY = 0.0f;
    static inline bool isSafeAreaOverlay = true;
    static float NaviBarHeight();
    static float GetNaviBarHeight();
    // y of the navigation bar's top edge.
    static float NaviBarTopYPos();
    static float GetPadding();

    // ---- group 3: depths of the overlay layers (z) ----
    static constexpr float settingsScenePosZ = -200.0f;
    static constexpr float defTopMaskPosZ = -25.0f;
    static constexpr float transScreenPosZ = -530.0f;
    static constexpr float donePanelPosZ = -550.0f;
    static constexpr float scoreFlyPosZ = -560.0f;
    static constexpr float topBarPosZ = -600.0f;
    static constexpr float naviBarPosZ = -600.0f;
    static constexpr float biblePanelPosZ = -615.0f;
    static constexpr float SharingDialogPosZ = -625.0f;
    static constexpr float handPosZ = -870.0f;
    static constexpr float inputDialogPosZ = -880.0f;
    static constexpr float dialogPosZ = -900.0f;
    static constexpr float messagePosZ = -905.0f;
    static constexpr float loadingProgressPosZ = -915.0f;
    static constexpr float unSafePosZ = -980.0f;
    static inline float borderFramePosZ = 0.0f;

    // ---- group 4: fonts ----
    // The cached name, else the stored "cur_font" (not cached by the read).
    static std::string CurrentFont();
    static void SetCurrentFont(std::string_view font);
    static const std::string& FontPrefabName();
    static float defaultFontLineSpacing();
    static float customFontLineSpacing();
    // Nothing assigns it.
    static inline std::string defaultFontName;

    // ---- group 5: modes and flags ----
    static inline bool IsNewNavi = true;
    static inline bool isForceNewNav = false;
    static inline bool IsTeacherMode = false;
    static inline bool IsDisableBiblePanel = false;
    static inline bool IsDisableHandHelper = false;
    static inline bool IsDemoMode = false;
    static inline bool IsMovieMode = false;
    // Only ever set, never cleared.
    static inline bool IsDisableDevPanel = false;
    static inline bool ShowMemPanel = false;
    static inline bool IsCalcBrushSize = false;
    static inline bool IsDrawLineUseCircles = false;
    static inline bool NeedIconsLabelUpdate = false;
    static inline bool isWebGl = false;
    static inline bool isSandboxExist = false;
    static inline bool firebaseReady = false;
    static inline bool isVolumeTooLowWasShown = false;
    static inline bool isStandalone = false;
    static inline bool isVolumeTooLowTest = false;
    static inline bool shouldTryToUpdateLevel1json = false;

    // ---- group 6: other values ----
    static constexpr int additionalScoreOnOpenLesson = 50;
    // Length of every pointer ray cast into the scene.
    static constexpr float RayDistance = 1010.0f;
    // Seconds.
    static inline float delayBeforeHighlightNaviButton = 5.0f;
    static constexpr engine::Color defaultBlackColor{0.1f, 0.1f, 0.1f, 0.95f};
    static constexpr engine::Vec3 zeroScale{std::numeric_limits<float>::denorm_min()};
    static constexpr engine::Vec3 nearZeroVector{0.000001f};
    static constexpr std::string_view ForceBgMusicFlag = "ForceMusic";
    static inline int iNumEff = 0;
    static inline std::string advertisingId;
    static inline int handShownOnDoneCount = 0;
    static inline std::string soonStr;
    static inline std::string avatarStr;

    // ---- properties from server switches and developer flags (read at each access) ----
    static bool unloadUnusedAssetsNewMode();
    static bool disableIconLazyLoad();
    static bool disableRateLesson();
    static bool enableBibleHints();
    static bool NotUseSafeScreenAreaOnly();
    static bool NotUseSilenceInAnimStory();
    static bool AbbreviateScores();
    static bool IsThumbCarousel();
    static bool IsBackController();
    static bool enableChat();
    static bool enableFullBible();
    // Cached while non-empty.
    static const std::vector<std::string>& CantReadTaskTypes();

    // ---- start-up steps ----
    // Frame rate, the Objects root, the holder for destruction, the GPU speed estimate.
    static void InitBaseObjs();
    // Screen metrics from the safe area, unsafe-band overlays, the Objects root's position.
    static void InitSafeArea();
    static void SetUnSafeAreaMask();
    static void SetTopMaskPos(bool isLesson);
    // Audio channels, language and avatar checks, score totals, navigation style, modes.
    static void Init();
    static void InitNewNav();
    static void InitMode();
    static void InitFont();
    static void InitFontPref();

    static void SwitchMusicPlayback(bool isSwOn, bool fromLesson);
    // The home background under the Objects root, or nullptr in editions without one.
    static engine::Object* LoadHomeBackground();
    static void UnloadHomeBackground();
    static void SetScreenAutoRotation(bool value, bool forceLandscape);
    static void LogLowMemoryEvent(std::string_view scene);
    static Fit GetFitFromString(std::string_view fitStr);

    // ---- the star-fly effect (instance operations) ----
    engine::RoutineHandle EffectTaskCoroutine;
    engine::Handle<CustomParticles> customParticles;
    // Stars fly across the screen for 3 s (scaled time); the caller starts it on itself and
    // keeps the handle in EffectTaskCoroutine. parentTransf may be null (the root component).
    engine::Routine EffectStarsFlyCo(engine::Object* parentTransf, EffectCallback callback);
    void DoPauseEffects(bool value);
    void DoStopEffects();

    // Restores every static member to its first-use value (tests).
    static void ResetForTests();

private:
    static inline std::string currentFont;
    static inline std::string fontPrefabName;
    static inline float defaultLineSpacing = 0.0f;
    static inline float customLineSpacing = 0.0f;
    static inline engine::Handle<PelSprite> topOverlaySpr;
    static inline engine::Handle<PelSprite> bottomOverlaySpr;
    static inline engine::Handle<engine::Object> topMask;
    static inline engine::Handle<engine::Object> bottomMask;
    static inline engine::Handle<engine::Object> oStarsEffect;
    static inline std::vector<std::string> cantReadTaskTypes;
};

} // namespace pelluvia

#pragma once

#include "app/AppConstants.h"
#include "app/ComponentS.h"
#include "app/Depths.h"
#include "app/AchievementsIds.h"
#include "app/ButtonColors.h"
#include "app/ButtonTypes.h"
#include "app/DifficultySelectorColors.h"
#include "app/DirectionMode.h"
#include "app/Fit.h"
#include "app/NaviMode.h"
#include "app/PelluviaColors.h"
#include "app/ScoreColors.h"
#include "app/ShowDoneMode.h"
#include "app/SystemLesson.h"
#include "app/TransitionMode.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <functional>
#include <limits>
#include <optional>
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
class DoneButton;
class INaviBar;
class LessonNavigation;
class LessonScene;
class AppRoot;
class OrientationHandler;
class PauseMenuScript;
class PelSprite;

// The mutable state of PelluviaController, with its values before start-up.
struct PelluviaControllerState
{
    // ---- group 1: shared objects (set during start-up) ----
    engine::Handle<AppRoot> mainScript;
    engine::Handle<engine::Camera> mainCamera;
    engine::Handle<engine::Object> tempObj;
    engine::Handle<Console> console;
    engine::Handle<engine::Object> oObjects;
    engine::Handle<engine::Object> objectsTrf;
    engine::Handle<engine::Object> forDestroyTrf;
    engine::Handle<AudioSoundControl> soundControl;
    engine::Handle<AudioControlBase> voiceOverAudio;
    engine::Handle<AudioControlBase> voiceOverAudio4KeyVerse;
    engine::Handle<AudioControlBase> voiceOverAudio4BibleStory;
    engine::Handle<AudioControlBase> voiceOverAudio4BibleHint;
    engine::Handle<AudioControlBase> voiceoOver4Encouragement;
    engine::Handle<AudioControlBase> voiceOver4Answers;
    engine::Handle<AudioControlBase> backgroundAudio;
    engine::Handle<BackgrdMusicController> backgrdMusicController;
    engine::Handle<engine::Object> homeBackgroundObj;
    engine::Handle<LessonScene> _LessonScene;
    engine::Handle<LessonNavigation> _LessonNavigation;
    engine::Handle<INaviBar> _NavigationBar;
    engine::Handle<PauseMenuScript> pauseMenuScript;
    engine::Handle<AchievementsHandler> achievementHandler;
    engine::Handle<OrientationHandler> _OrientationHandler;
    engine::Handle<DoneButton> _DoneButton;

    // ---- group 2: screen metrics (scene units), written by InitSafeArea ----
    float ScreenHeightUnSafe = 0.0f;
    float ScreenHeight = 0.0f;
    float ScreenWidth = 0.0f;
    float safeAspect = 0.0f;
    bool landscape = false;
    float unsafeAreaBotHeight = 0.0f;
    float unsafeAreaTopHeight = 0.0f;
    float objectsPosYoffset = 0.0f;
    float padding = 0.0f;
    float doneStarPosY = 0.0f;
    bool isSafeAreaOverlay = true;

    // ---- group 3: depths of the overlay layers (z): Depths, and the edition border's ----
    float borderFramePosZ = 0.0f;

    // ---- group 4: fonts ----
    // Chosen by InitFont (else read from the store by CurrentFont).
    std::string currentFont;
    std::string fontPrefabName;
    // The default font's spacings until InitFontPref runs: a spacing of 0 would draw every line
    // of a text on one baseline.
    float defaultLineSpacing = 1.0f;
    float customLineSpacing = 0.95f;
    std::string defaultFontName;

    // ---- group 5: modes and flags ----
    bool IsNewNavi = true;
    bool isForceNewNav = false;
    // The navigation style asked for this run (the command line), not stored: true new, false
    // old; empty lets InitNewNav choose.
    std::optional<bool> newNaviForThisRun;
    bool IsTeacherMode = false;
    bool IsDisableBiblePanel = false;
    bool IsDisableHandHelper = false;
    bool IsDemoMode = false;
    bool IsMovieMode = false;
    bool IsDisableDevPanel = false;
    bool ShowMemPanel = false;
    bool IsCalcBrushSize = false;
    bool IsDrawLineUseCircles = false;
    bool NeedIconsLabelUpdate = false;
    bool isWebGl = false;
    bool isSandboxExist = false;
    bool firebaseReady = false;
    bool isVolumeTooLowWasShown = false;
    bool isStandalone = false;
    bool isVolumeTooLowTest = false;
    bool shouldTryToUpdateLevel1json = false;

    // ---- group 6: other values (and AppConstants) ----
    float delayBeforeHighlightNaviButton = 5.0f;
    int iNumEff = 0;
    std::string advertisingId;
    int handShownOnDoneCount = 0;
    std::string soonStr;
    std::string avatarStr;

    // ---- held between calls ----
    // The bands over the unsafe area (overlay mode) and their masks (mask mode).
    engine::Handle<PelSprite> topOverlaySpr;
    engine::Handle<PelSprite> bottomOverlaySpr;
    engine::Handle<engine::Object> topMask;
    engine::Handle<engine::Object> bottomMask;
    std::vector<std::string> cantReadTaskTypes;
};

// The common base of the app's components and the app-wide static hub: the root objects, the
// audio channels, the screen metrics after the safe-area adjustment, the depths of the overlay
// layers, the font and the mode flags, and the vocabulary enums. Its static operations build
// and initialise the hub during start-up, in the order the start-up sequence gives.
//
// Coordinates are scene units of the orthographic main camera: the full height is 2 x its
// orthographic size, the origin is the screen centre, y points up; a more negative z is nearer
// the camera and drawn over the rest. Everything here runs on the main thread. References kept
// across frames are handles and read as empty once their target is destroyed.
class PelluviaController : public ComponentS, public Depths, public AppConstants
{
    static inline PelluviaControllerState state;

public:
    // ---- vocabulary (the app core's enums, by their old names here) ----
    using PelluviaColors = ::pelluvia::PelluviaColors;
    using ButtonColors = ::pelluvia::ButtonColors;
    using ScoreColors = ::pelluvia::ScoreColors;
    using DifficultySelectorColors = ::pelluvia::DifficultySelectorColors;
    using ButtonTypes = ::pelluvia::ButtonTypes;
    using AchievementsIds = ::pelluvia::AchievementsIds;
    using SystemLesson = ::pelluvia::SystemLesson;
    using DirectionMode = ::pelluvia::DirectionMode;
    using ShowDoneMode = ::pelluvia::ShowDoneMode;
    using TransitionMode = ::pelluvia::TransitionMode;
    using NaviMode = ::pelluvia::NaviMode;
    using Fit = ::pelluvia::Fit;

    // The fields below name the parts of the one state (ResetForTests assigns a fresh one).

    // ---- group 1: shared objects (set during start-up) ----
    static inline engine::Handle<AppRoot>& mainScript = state.mainScript;
    static inline engine::Handle<engine::Camera>& mainCamera = state.mainCamera;
    static inline engine::Handle<engine::Object>& tempObj = state.tempObj;
    static inline engine::Handle<Console>& console = state.console;
    // The Objects root under which every screen is built (objectsTrf is the same object).
    static inline engine::Handle<engine::Object>& oObjects = state.oObjects;
    static inline engine::Handle<engine::Object>& objectsTrf = state.objectsTrf;
    static inline engine::Handle<engine::Object>& forDestroyTrf = state.forDestroyTrf;
    static inline engine::Handle<AudioSoundControl>& soundControl = state.soundControl;
    static inline engine::Handle<AudioControlBase>& voiceOverAudio = state.voiceOverAudio;
    static inline engine::Handle<AudioControlBase>& voiceOverAudio4KeyVerse = state.voiceOverAudio4KeyVerse;
    static inline engine::Handle<AudioControlBase>& voiceOverAudio4BibleStory =
        state.voiceOverAudio4BibleStory;
    static inline engine::Handle<AudioControlBase>& voiceOverAudio4BibleHint = state.voiceOverAudio4BibleHint;
    static inline engine::Handle<AudioControlBase>& voiceoOver4Encouragement = state.voiceoOver4Encouragement;
    static inline engine::Handle<AudioControlBase>& voiceOver4Answers = state.voiceOver4Answers;
    static inline engine::Handle<AudioControlBase>& backgroundAudio = state.backgroundAudio;
    static inline engine::Handle<BackgrdMusicController>& backgrdMusicController =
        state.backgrdMusicController;
    static inline engine::Handle<engine::Object>& homeBackgroundObj = state.homeBackgroundObj;
    static inline engine::Handle<LessonScene>& _LessonScene = state._LessonScene;
    static inline engine::Handle<LessonNavigation>& _LessonNavigation = state._LessonNavigation;
    static inline engine::Handle<INaviBar>& _NavigationBar = state._NavigationBar;
    static inline engine::Handle<PauseMenuScript>& pauseMenuScript = state.pauseMenuScript;
    static inline engine::Handle<AchievementsHandler>& achievementHandler = state.achievementHandler;
    static inline engine::Handle<OrientationHandler>& _OrientationHandler = state._OrientationHandler;
    // Nothing assigns it; readers skip their step while it is empty.
    static inline engine::Handle<DoneButton>& _DoneButton = state._DoneButton;

    // ---- group 2: screen metrics (scene units), written by InitSafeArea ----
    static inline float& ScreenHeightUnSafe = state.ScreenHeightUnSafe;
    static inline float& ScreenHeight = state.ScreenHeight;
    static inline float& ScreenWidth = state.ScreenWidth;
    static inline float& safeAspect = state.safeAspect;
    static inline bool& landscape = state.landscape;
    static inline float& unsafeAreaBotHeight = state.unsafeAreaBotHeight;
    static inline float& unsafeAreaTopHeight = state.unsafeAreaTopHeight;
    static inline float& objectsPosYoffset = state.objectsPosYoffset;
    // 1.25 % of the usable height: the app-wide margin unit.
    static inline float& padding = state.padding;
    static inline float& doneStarPosY = state.doneStarPosY;
    static inline bool& isSafeAreaOverlay = state.isSafeAreaOverlay;
    static float NaviBarHeight();
    static float GetNaviBarHeight();
    // y of the navigation bar's top edge.
    static float NaviBarTopYPos();
    // The new navigation's bottom bar, scene units: 90 % of a landscape screen's width, a portrait
    // one's whole width; its round buttons' side (0.8 of the bar's height); the gap the bar
    // leaves between its edges and its outermost buttons; and the distance from the window's
    // side edges to those buttons' outer edges, which other edge buttons keep too.
    static float NaviBarWidth();
    static float NaviBarButtonSide();
    static float NaviBarButtonGap();
    static float NaviBarButtonEdgeMargin();
    static float GetPadding();

    // ---- group 3: depths of the overlay layers (z): Depths, and the edition border's ----
    static inline float& borderFramePosZ = state.borderFramePosZ;

    // ---- group 4: fonts ----
    // The cached name, else the stored "cur_font" (not cached by the read).
    static std::string CurrentFont();
    static void SetCurrentFont(std::string_view font);
    static const std::string& FontPrefabName();
    static float defaultFontLineSpacing();
    static float customFontLineSpacing();
    // Nothing assigns it.
    static inline std::string& defaultFontName = state.defaultFontName;

    // ---- group 5: modes and flags ----
    static inline bool& IsNewNavi = state.IsNewNavi;
    static inline bool& isForceNewNav = state.isForceNewNav;
    static inline bool& IsTeacherMode = state.IsTeacherMode;
    static inline bool& IsDisableBiblePanel = state.IsDisableBiblePanel;
    static inline bool& IsDisableHandHelper = state.IsDisableHandHelper;
    static inline bool& IsDemoMode = state.IsDemoMode;
    static inline bool& IsMovieMode = state.IsMovieMode;
    // Only ever set, never cleared.
    static inline bool& IsDisableDevPanel = state.IsDisableDevPanel;
    static inline bool& ShowMemPanel = state.ShowMemPanel;
    static inline bool& IsCalcBrushSize = state.IsCalcBrushSize;
    static inline bool& IsDrawLineUseCircles = state.IsDrawLineUseCircles;
    static inline bool& NeedIconsLabelUpdate = state.NeedIconsLabelUpdate;
    static inline bool& isWebGl = state.isWebGl;
    static inline bool& isSandboxExist = state.isSandboxExist;
    static inline bool& firebaseReady = state.firebaseReady;
    static inline bool& isVolumeTooLowWasShown = state.isVolumeTooLowWasShown;
    static inline bool& isStandalone = state.isStandalone;
    static inline bool& isVolumeTooLowTest = state.isVolumeTooLowTest;
    static inline bool& shouldTryToUpdateLevel1json = state.shouldTryToUpdateLevel1json;

    // ---- group 6: other values (and AppConstants) ----
    // Seconds.
    static inline float& delayBeforeHighlightNaviButton = state.delayBeforeHighlightNaviButton;
    static inline int& iNumEff = state.iNumEff;
    static inline std::string& advertisingId = state.advertisingId;
    static inline int& handShownOnDoneCount = state.handShownOnDoneCount;
    static inline std::string& soonStr = state.soonStr;
    static inline std::string& avatarStr = state.avatarStr;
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
    // Frame rate, the Objects root, the holder for destruction, then baseObjectsBuilt.
    static void InitBaseObjs();
    // Screen metrics from the safe area, then the unsafe bands (masks here, overlays through
    // unsafeBandsCovering), then the Objects root's position.
    static void InitSafeArea();
    static void SetUnSafeAreaMask();
    static void SetTopMaskPos(bool isLesson);
    static void InitNewNav();
    // From now on InitNewNav takes this style (true new, false old) over the stored developer
    // choice and the server's "ForceNewNav", and stores nothing.
    static void SetNaviStyleForThisRun(bool isNew) { state.newNaviForThisRun = isNew; }
    static void InitMode();
    static void InitFont();
    static void InitFontPref();

    // The home background under the Objects root, or nullptr in editions without one.
    static engine::Object* LoadHomeBackground();
    static void UnloadHomeBackground();
    static void SetScreenAutoRotation(bool value, bool forceLandscape);
    static Fit GetFitFromString(std::string_view fitStr);

    // The bands over the unsafe area in overlay mode, kept for reuse after a turn of the screen.
    static inline engine::Handle<PelSprite>& topOverlaySpr = state.topOverlaySpr;
    static inline engine::Handle<PelSprite>& bottomOverlaySpr = state.bottomOverlaySpr;

    // ---- screen loaders: the only way to change screens ----
    // Each records the screen name (a non-overlay screen restarts the name stack and
    // "loadScene" goes to analytics), pushes its back entry where the back key returns to the
    // screen, then has the root component clean the tree and build the screen; the lesson
    // loader builds first and records afterwards. Without a root component only the name and
    // the back entry are recorded.
    static void LoadHome(bool forceNotLoadSysScene);
    // With no pending lesson number a regular lesson cannot be built: goes home instead.
    static void LoadLesson(bool isSysLesson);
    // The developer settings (console) when developerMode, else the settings screen.
    static void LoadSettings(bool developerMode);
    static void LoadInfoScene();
    static void LoadStore();
    static void LoadAudioStory();
    static void LoadHowToPlay();
    static void LoadAbout();
    static void LoadAccount();
    static void LoadLangScene();
    static void LoadAvatars();
    static void LoadChatList();
    static void LoadShareScene();
    static void LoadRateScene();
    static void LoadWelcomeScene();
    static void LoadNotifyScene();
    static void LoadPaperScene();
    static void LoadLabScene();
    static void LoadLanguageSelection();
    // A Bible text page over the lesson scene, recorded as nameScene.
    static void LoadTextStory(std::string_view nameScene, std::string_view titleStr, std::string_view sVerse,
                              std::string_view sRef);
    // A text page (Page is the media tasks' TextScene): records the overlay nameScene, then
    // returns Page::CreateTextScene with the same arguments (null, the name recorded, without
    // items). A template because the page's layer lies above this one.
    template <class Page, class Items>
    static Page* LoadTextScene(std::string_view nameScene, std::string_view titleStr, const Items* infoItems,
                               int fontSize, float verticalStep, bool isSearch)
    {
        RecordOverlayScene(nameScene);
        return Page::CreateTextScene(nameScene, titleStr, infoItems, fontSize, verticalStep, isSearch);
    }
    // Records nameScene as an overlay screen (no back entry) without building anything.
    static void RecordOverlayScene(std::string_view nameScene);
    // The overlay on top closed (it removes itself): one name fewer, the screen below announced.
    static void UnloadTopScene();

    // ---- loading indicators of the root component (nothing without one) ----
    // The loading bar alone, centred, without the splash picture; a hidden bar (bHidden, only
    // while it was hidden before) is active but out of view.
    static void ShowLoadingIndicator(bool bHidden);
    static void HideLoadingIndicator();
    // The small spinning timer, created once until hidden.
    static void ShowLoadingIndicatorSimple();
    static void HideLoadingIndicatorSimple();
    // The bar's object is active (also while it is hidden out of view).
    static bool IsLoadingIndicatorActive();

    // ---- events for the layers above (subscriptions outlive ResetForTests) ----
    // InitBaseObjs built the Objects root and the holder for destruction; the GPU speed
    // estimate starts on it.
    static inline engine::Signal<> baseObjectsBuilt;
    // InitSafeArea measured the usable height (scene units), before the margins follow it.
    static inline engine::Signal<float> screenHeightMeasured;
    // InitSafeArea set the metrics: true when there are unsafe bands to cover with overlays,
    // false when there are none and earlier overlays must be hidden. Not raised when there are
    // bands in mask mode (isSafeAreaOverlay false), which InitSafeArea masks itself.
    static inline engine::Signal<bool> unsafeBandsCovering;
    // InitNewNav chose the navigation style (true for the new one), before it is stored and the
    // colour theme follows.
    static inline engine::Signal<bool> navigationStyleChosen;
    // InitFont chose a font other than the one before, after its prefab and spacings are set.
    static inline engine::Signal<> fontChanged;

    // Restores every static member to its first-use value (tests).
    static void ResetForTests();
};

} // namespace pelluvia

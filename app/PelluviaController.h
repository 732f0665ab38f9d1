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
class DoneButton;
class INaviBar;
class LessonNavigation;
class LessonScene;
class AppRoot;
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
class PelluviaController : public ComponentS, public Depths, public AppConstants
{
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

    // ---- group 1: shared objects (set during start-up) ----
    static inline engine::Handle<AppRoot> mainScript;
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

    // ---- group 3: depths of the overlay layers (z): Depths, and the edition border's ----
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

    // ---- group 6: other values (and AppConstants) ----
    // Seconds.
    static inline float delayBeforeHighlightNaviButton = 5.0f;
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
    static void InitNewNav();
    static void InitMode();
    static void InitFont();
    static void InitFontPref();

    // The home background under the Objects root, or nullptr in editions without one.
    static engine::Object* LoadHomeBackground();
    static void UnloadHomeBackground();
    static void SetScreenAutoRotation(bool value, bool forceLandscape);
    static Fit GetFitFromString(std::string_view fitStr);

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
    static inline std::vector<std::string> cantReadTaskTypes;
};

} // namespace pelluvia

#include "app/PelluviaController.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PlatformAPIs.h"
#include "app/SafeAreaHelper.h"
#include "devtools/Console.h"
#include "home/HomeScene.h"
#include "player/DonePanel.h"
#include "player/LessonScoreStars.h"
#include "player/TransitionScreen.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "shell/Main.h"
#include "tasks/drawing/TaskColorizeImageScript.h"
#include "tasks/framework/ScorePanel.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/media/VideoScreen.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/render/DepthMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Templates.h"

namespace pelluvia
{
namespace
{
engine::World* CurrentWorld()
{
    engine::World* world = engine::World::Current();
    if (!world) engine::Log::Warning("PelluviaController: no world exists.");
    return world;
}

// The template's object, or a plain object of that name when no template is registered
// (Templates logs the miss), so start-up goes on.
engine::Object& InstantiateOrCreate(engine::World& world, std::string_view path, std::string name)
{
    auto& templates = world.GetOrAddSystem<engine::Templates>();
    if (engine::Object* object = templates.Instantiate(path)) return *object;
    return world.CreateObject(std::move(name));
}

engine::Camera* CurrentCamera(engine::World& world)
{
    if (engine::Camera* camera = PelluviaController::mainCamera.Get()) return camera;
    return world.MainCamera();
}

// A mask band of the unsafe area, created once under no parent.
engine::DepthMask& MaskBand(engine::Handle<engine::Object>& handle, std::string name)
{
    if (!handle) handle = &CurrentWorld()->CreateObject(std::move(name));
    engine::Object& object = *handle;
    auto* mask = object.GetComponent<engine::DepthMask>();
    return mask ? *mask : object.AddComponent<engine::DepthMask>();
}

void PlaceOverlay(engine::Handle<PelSprite>& handle, std::string name, bool withCollider3d, float height,
                  float y, const engine::Color& color)
{
    const engine::Vec2 size{PelluviaController::ScreenWidth + PelluviaController::padding, height};
    if (!handle)
        handle = TaskUtils::CreateOverlay(nullptr, size, color, std::move(name), withCollider3d, true);
    PelSprite* overlay = handle.Get();
    if (!overlay) return;
    overlay->SetColor(color);
    // The band follows the geometry after an orientation change.
    overlay->SetSize(size);
    overlay->GetObject().SetActive(true);
    overlay->GetObject().SetLocalPosition({0.0f, y, PelluviaController::unSafePosZ});
}

void HideOverlay(const engine::Handle<PelSprite>& handle)
{
    if (PelSprite* overlay = handle.Get()) overlay->GetObject().SetActive(false);
}
} // namespace

// ---- metrics ----

float PelluviaController::NaviBarHeight()
{
    return ScreenHeight * 0.08f;
}

float PelluviaController::GetNaviBarHeight()
{
    return NaviBarHeight();
}

float PelluviaController::NaviBarTopYPos()
{
    return NaviBarHeight() - ScreenHeight * 0.5f;
}

float PelluviaController::GetPadding()
{
    return padding;
}

// ---- fonts ----

std::string PelluviaController::CurrentFont()
{
    if (!currentFont.empty()) return currentFont;
    return Settings::GetString("cur_font", "");
}

void PelluviaController::SetCurrentFont(std::string_view font)
{
    currentFont = std::string(font);
    if (auto* store = Settings::Store()) store->SetString("cur_font", font);
}

const std::string& PelluviaController::FontPrefabName()
{
    return fontPrefabName;
}

float PelluviaController::defaultFontLineSpacing()
{
    return defaultLineSpacing;
}

float PelluviaController::customFontLineSpacing()
{
    return customLineSpacing;
}

void PelluviaController::InitFontPref()
{
    const std::string font = CurrentFont();
    if (font == "NotoSans")
    {
        fontPrefabName = "TextUI";
        defaultLineSpacing = 1.0f;
        customLineSpacing = 0.95f;
    }
    else if (font == "PequenaNeo")
    {
        fontPrefabName = "TextUINew";
        defaultLineSpacing = 1.3f;
        customLineSpacing = 1.05f;
    }
    else if (font == "Siddhanta Orlev")
    {
        fontPrefabName = "TextUiHindi";
        defaultLineSpacing = 0.7f;
        customLineSpacing = 0.7f;
    }
    else
    {
        fontPrefabName = "TextUI";
        defaultLineSpacing = 1.0f;
    }
}

void PelluviaController::InitFont()
{
    const std::string oldFont = CurrentFont();
    SetCurrentFont(Settings::HasFlag(Settings::IsNewFont) ? "PequenaNeo" : "NotoSans");
    InitFontPref();
    if (oldFont != CurrentFont() && HomeScene::isGameObject()) HomeScene::RecreateInstance();
}

// ---- properties ----

bool PelluviaController::unloadUnusedAssetsNewMode()
{
    return Features::HasFlag("unloadAssetsAfterInit");
}

bool PelluviaController::disableIconLazyLoad()
{
    return Features::HasFlag("disableIconLazyLoad");
}

bool PelluviaController::disableRateLesson()
{
    return Features::HasFlag("disableRateLesson");
}

bool PelluviaController::enableBibleHints()
{
    return Features::HasFlag("enableBibleHints");
}

bool PelluviaController::NotUseSafeScreenAreaOnly()
{
    return Features::HasFlag("NotUseSafeScreenAreaOnly");
}

bool PelluviaController::NotUseSilenceInAnimStory()
{
    return Features::HasFlag("NotUseSilenceInAnimStory");
}

bool PelluviaController::AbbreviateScores()
{
    return Features::HasFlag("abbreviateScores");
}

bool PelluviaController::IsThumbCarousel()
{
    return Settings::HasFlag(Settings::NaviThumbCarousel);
}

bool PelluviaController::IsBackController()
{
    return Settings::HasFlag(Settings::IsBackController);
}

bool PelluviaController::enableChat()
{
    return Settings::HasFlag(Settings::EnableChat) &&
           (Settings::DeveloperMode() || !Features::HasFlag("disableChat"));
}

bool PelluviaController::enableFullBible()
{
    return AppConfig::EnableFullBible && !Features::HasFlag("disableFullBible");
}

const std::vector<std::string>& PelluviaController::CantReadTaskTypes()
{
    if (cantReadTaskTypes.empty())
    {
        const std::string list = Features::GetString("cantReadTaskTypes", "");
        std::size_t start = 0;
        while (start <= list.size())
        {
            const auto end = std::min(list.find(',', start), list.size());
            if (end > start) cantReadTaskTypes.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    return cantReadTaskTypes;
}

// ---- start-up steps ----

void PelluviaController::InitBaseObjs()
{
    engine::World* world = CurrentWorld();
    if (!world) return;
    world->GetTime().targetFrameRate = 60;
    engine::Object& objects = InstantiateOrCreate(*world, "Prefabs/Common/Objects", "Objects");
    oObjects = objects;
    objectsTrf = objects;
    forDestroyTrf = world->CreateObject("forDestroyObj");
    Settings::StartGPUSpeedEstimation();
}

void PelluviaController::InitSafeArea()
{
    engine::World* world = CurrentWorld();
    if (!world) return;
    const engine::Camera* camera = CurrentCamera(*world);
    if (!camera)
    {
        engine::Log::Warning("PelluviaController: the safe area needs the main camera.");
        return;
    }
    const bool simulate = Settings::HasFlag(Settings::SimulateSafeArea);
    const engine::Rect safe =
        (Settings::HasFlag(Settings::DisableSafeArea) || NotUseSafeScreenAreaOnly())
            ? engine::Rect{0.0f, 0.0f, 1.0f, 1.0f}
            : SafeAreaHelper::GetSafeAreaScale(simulate ? SafeAreaHelper::SimDevice::iPhoneX
                                                        : SafeAreaHelper::SimDevice::None);
    Dbg::LogDebug("saferect = " + SafeAreaHelper::RectText(safe));

    const float aspect = camera->Aspect();
    ScreenHeightUnSafe = 2.0f * camera->orthographicSize;
    ScreenHeight = safe.height * ScreenHeightUnSafe;
    ScreenWidth = ScreenHeightUnSafe * aspect;
    safeAspect = ScreenHeight > 0.0f ? ScreenWidth / ScreenHeight : 0.0f;
    objectsPosYoffset = ScreenHeightUnSafe * safe.y - (ScreenHeightUnSafe - ScreenHeight) * 0.5f;
    unsafeAreaBotHeight = ScreenHeightUnSafe * safe.y;
    unsafeAreaTopHeight = ScreenHeightUnSafe - ScreenHeight - unsafeAreaBotHeight;
    landscape = aspect > 1.0f;

    if (Console* developerConsole = console.Get()) developerConsole->SetSliderValue(ScreenHeight);
    padding = ScreenHeight * 0.5f * 0.025f;
    doneStarPosY = ScreenHeight * 0.16f;

    const bool editionColour = AppConfig::flavor == AppConfig::Flavor::Tovenka && !VideoScreen::IsInstance();
    const engine::Color overlayColor = editionColour ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f} : Dbg::Black;
    if (safe.height < 1.0f)
    {
        if (isSafeAreaOverlay)
        {
            PlaceOverlay(topOverlaySpr, "TopOverlay", true, unsafeAreaTopHeight,
                         ScreenHeightUnSafe * 0.5f - unsafeAreaTopHeight * 0.5f, overlayColor);
            PlaceOverlay(bottomOverlaySpr, "BottomOverlay", false, unsafeAreaBotHeight,
                         unsafeAreaBotHeight * 0.5f - ScreenHeightUnSafe * 0.5f, overlayColor);
        }
        else
        {
            SetUnSafeAreaMask();
        }
    }
    else
    {
        // After a turn to a screen without cut-outs the old bands would cover content.
        HideOverlay(topOverlaySpr);
        HideOverlay(bottomOverlaySpr);
    }

    if (engine::Object* objects = objectsTrf.Get())
    {
        engine::Vec3 position = objects->LocalPosition();
        position.y = objectsPosYoffset;
        objects->SetLocalPosition(position);
    }
}

void PelluviaController::SetUnSafeAreaMask()
{
    SetTopMaskPos(false);
    if (objectsPosYoffset == 0.0f) return;
    engine::DepthMask& mask = MaskBand(bottomMask, "BottomMask");
    mask.GetObject().SetLocalPosition(
        {0.0f, unsafeAreaBotHeight * 0.5f - ScreenHeightUnSafe * 0.5f, defTopMaskPosZ});
    mask.depth = 414.0f;
    mask.anchor = engine::Anchor::MiddleCenter;
    mask.size = {ScreenWidth + padding, unsafeAreaBotHeight};
}

void PelluviaController::SetTopMaskPos(bool isLesson)
{
    engine::DepthMask& mask = MaskBand(topMask, "TopMask");
    mask.GetObject().SetLocalPosition(
        {0.0f, ScreenHeightUnSafe * 0.5f - unsafeAreaTopHeight * 0.5f, defTopMaskPosZ});
    mask.depth = isLesson ? 400.0f : 420.0f;
    mask.anchor = engine::Anchor::MiddleCenter;
    mask.size = {ScreenWidth + padding, unsafeAreaTopHeight};
}

void PelluviaController::InitNewNav()
{
    const bool stored = Settings::HasFlag(Settings::NaviNewMode);
    const bool developerSet = Settings::HasFlag(Settings::NaviModeDevSetted);
    isForceNewNav = isForceNewNav || Features::HasFlag("ForceNewNav");
    IsNewNavi = (stored || developerSet) ? stored : isForceNewNav;

    TransitionScreen::isNewStyle = IsNewNavi;
    ScorePanel::isTopBar = IsNewNavi;
    LessonScoreStars::starsWoScoresStyle = IsNewNavi;
    TaskScript::newDoneButtonStyle = IsNewNavi;
    DonePanel::isNewStyle = IsNewNavi;
    TaskColorizeImageScript::isDoneBar = !IsNewNavi;

    // Once forced by the server, the new navigation stays even when the flag goes away.
    if (!developerSet && stored != IsNewNavi) Settings::SetFlag(Settings::NaviNewMode, IsNewNavi);
    ColorUtils::UpdateColorTheme();
}

void PelluviaController::InitMode()
{
    IsTeacherMode = Settings::HasFlag(Settings::TeacherMode);
    IsDisableBiblePanel = Settings::HasFlag(Settings::DisableBiblePanel);
    IsDisableHandHelper = Settings::HasFlag(Settings::DisableHandHelper);
    IsDemoMode = Settings::HasFlag(Settings::DemoMode);
    IsMovieMode = Settings::HasFlag(Settings::MovieMode);
    if (IsDemoMode || IsMovieMode) IsDisableDevPanel = true;
    if (Settings::HasFlag(Settings::FennowMode))
    {
        IsDisableDevPanel = true;
        IsDisableBiblePanel = true;
    }
    ShowMemPanel = Settings::HasFlag(Settings::ShowMemPanel);
    IsCalcBrushSize = Settings::HasFlag(Settings::CalcBrushSize);
    IsDrawLineUseCircles = Settings::HasFlag(Settings::DrawLineUseCircles);
}

engine::Object* PelluviaController::LoadHomeBackground()
{
    if (!AppConfig::isShowHomeBackGrd) return nullptr;
    engine::World* world = CurrentWorld();
    if (!world) return nullptr;
    engine::Object* background = homeBackgroundObj.Get();
    if (!background)
    {
        background = &InstantiateOrCreate(*world, "Prefabs/Common/Background", "HomeBackground");
        homeBackgroundObj = background;
        if (auto* sprite = background->GetComponent<engine::SpriteRenderer>())
            sprite->size = {ScreenWidth + 2.0f, ScreenHeightUnSafe + 2.0f};
    }
    else
    {
        background->SetActive(true);
    }
    background->SetName("HomeBackground");
    background->SetParent(objectsTrf.Get(), false);
    background->SetLocalPosition({0.0f, -objectsPosYoffset, 5.0f});
    return background;
}

void PelluviaController::UnloadHomeBackground()
{
    if (engine::Object* background = homeBackgroundObj.Get()) background->SetActive(false);
}

void PelluviaController::SetScreenAutoRotation(bool value, bool forceLandscape)
{
    engine::World* world = CurrentWorld();
    if (!world) return;
    engine::Screen& screen = world->GetScreen();
    screen.autorotateToPortrait = value;
    screen.autorotateToLandscapeLeft = value;
    screen.autorotateToLandscapeRight = value;
    // With auto-rotation the device decides; otherwise the orientation is fixed.
    if (!value)
        screen.orientation =
            forceLandscape ? engine::ScreenOrientation::LandscapeLeft : engine::ScreenOrientation::Portrait;
}

PelluviaController::Fit PelluviaController::GetFitFromString(std::string_view fitStr)
{
    if (fitStr == "height") return Fit::Height;
    if (fitStr == "width") return Fit::Width;
    if (fitStr == "stretch") return Fit::Stretch;
    return Fit::Best;
}

// ---- tests ----

void PelluviaController::ResetForTests()
{
    mainScript.Reset();
    mainCamera.Reset();
    tempObj.Reset();
    console.Reset();
    oObjects.Reset();
    objectsTrf.Reset();
    forDestroyTrf.Reset();
    soundControl.Reset();
    voiceOverAudio.Reset();
    voiceOverAudio4KeyVerse.Reset();
    voiceOverAudio4BibleStory.Reset();
    voiceOverAudio4BibleHint.Reset();
    voiceoOver4Encouragement.Reset();
    voiceOver4Answers.Reset();
    backgroundAudio.Reset();
    backgrdMusicController.Reset();
    homeBackgroundObj.Reset();
    _LessonScene.Reset();
    _LessonNavigation.Reset();
    _NavigationBar.Reset();
    pauseMenuScript.Reset();
    achievementHandler.Reset();
    _OrientationHandler.Reset();
    _DoneButton.Reset();
    ScreenHeightUnSafe = ScreenHeight = ScreenWidth = safeAspect = 0.0f;
    landscape = false;
    unsafeAreaBotHeight = unsafeAreaTopHeight = objectsPosYoffset = padding = doneStarPosY = 0.0f;
    isSafeAreaOverlay = true;
    borderFramePosZ = 0.0f;
    defaultFontName.clear();
    IsNewNavi = true;
    isForceNewNav = IsTeacherMode = IsDisableBiblePanel = IsDisableHandHelper = IsDemoMode = IsMovieMode =
        false;
    IsDisableDevPanel = ShowMemPanel = IsCalcBrushSize = IsDrawLineUseCircles = NeedIconsLabelUpdate = false;
    isWebGl = isSandboxExist = firebaseReady = isVolumeTooLowWasShown = false;
    isStandalone = isVolumeTooLowTest = shouldTryToUpdateLevel1json = false;
    delayBeforeHighlightNaviButton = 5.0f;
    iNumEff = 0;
    advertisingId.clear();
    handShownOnDoneCount = 0;
    soonStr.clear();
    avatarStr.clear();
    currentFont.clear();
    fontPrefabName.clear();
    defaultLineSpacing = customLineSpacing = 0.0f;
    topOverlaySpr.Reset();
    bottomOverlaySpr.Reset();
    topMask.Reset();
    bottomMask.Reset();
    cantReadTaskTypes.clear();
}

} // namespace pelluvia
